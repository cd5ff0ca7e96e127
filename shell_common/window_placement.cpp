// Reading and writing the main window's place in the profile.
#include "shell_common/window_placement.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {
namespace {

// atoi over a substring: leading blanks, a sign and digits; 0 past the end.
int numberAt(std::string_view text, size_t pos)
{
    if (pos >= text.size())
        return 0;
    const std::string part(text.substr(pos));
    const long value = std::strtol(part.c_str(), nullptr, 10);
    if (value > 99999999)
        return 99999999;
    if (value < -99999999)
        return -99999999;
    return int(value);
}

// Four whitespace-separated integers, each within the range a window coordinate can hold.
bool splitNumbers(std::string_view text, int (&out)[4])
{
    const std::string copy(text);
    const char* p = copy.c_str();
    for (int& value : out) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p || v > 99999999 || v < -99999999)
            return false;
        value = int(v);
        p = end;
    }
    while (*p == ' ')
        ++p;
    return *p == '\0';
}

} // namespace

std::string formatPlacementRect(const WindowRect& rect)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

WindowRect parsePlacementRect(std::string_view text)
{
    if (text.empty())
        return WindowRect{};
    WindowRect rect;
    int numbers[4];
    if (splitNumbers(text, numbers))
        rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
    else
        rect = {numberAt(text, 0), numberAt(text, 5), numberAt(text, 10), numberAt(text, 15)};
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return WindowRect{};
    return rect;
}

WindowPlacement readPlacement(const core::Profile& profile)
{
    WindowPlacement placement;
    placement.rect = parsePlacementRect(profile.readString(kPlacementSection, "Rect", ""));
    const bool icon = profile.readInt(kPlacementSection, "icon", 0) != 0;
    const bool max = profile.readInt(kPlacementSection, "max", 0) != 0;
    if (icon)
        placement.show = max ? WindowShow::MinimisedToMaximised : WindowShow::Minimised;
    else if (max)
        placement.show = WindowShow::Maximised;
    return placement;
}

void writePlacement(core::Profile& profile, const WindowPlacement& placement)
{
    const WindowShow show = placement.show;
    const bool icon = show == WindowShow::Minimised || show == WindowShow::MinimisedToMaximised;
    const bool max = show == WindowShow::Maximised || show == WindowShow::MinimisedToMaximised;
    profile.writeInt(kPlacementSection, "icon", icon ? 1 : 0);
    profile.writeInt(kPlacementSection, "max", max ? 1 : 0);
    profile.writeString(kPlacementSection, "Rect", formatPlacementRect(placement.rect));
}

} // namespace shell
