#pragma once
// The main window's place between runs, kept in the section "Window size": the normal
// rectangle as "Rect" ("%04d %04d %04d %04d": left, top, right, bottom), "icon" (1 when
// the window was minimised) and "max" (1 when it was, or restores to, maximised).

#include "core/profile.h"

#include <string>
#include <string_view>

namespace shell {

inline constexpr std::string_view kPlacementSection = "Window size";

struct WindowRect {
    int left = 10;
    int top = 10;
    int right = 700;
    int bottom = 500;
    bool operator==(const WindowRect&) const = default;
};

// How the window stood when it closed, and how it shows again.
enum class WindowShow { Normal, Maximised, Minimised, MinimisedToMaximised };

struct WindowPlacement {
    WindowRect rect;
    WindowShow show = WindowShow::Normal;
    bool operator==(const WindowPlacement&) const = default;
};

// "%04d %04d %04d %04d".
std::string formatPlacementRect(const WindowRect& rect);

// The rectangle of a stored "Rect": the numbers at character positions 0, 5, 10 and 15.
// A value whose numbers are wider than four characters (a window left of the screen at
// -1000) is read number by number instead, so that it cannot shift the others. An empty
// string gives the first-start rectangle 10, 10, 700, 500, and so does a string that
// makes no window (no width or no height).
WindowRect parsePlacementRect(std::string_view text);

// The stored placement ("Rect", "icon", "max"), or the first-start one.
WindowPlacement readPlacement(const core::Profile& profile);
// Stores the placement as the window closes: icon and max follow the show state.
void writePlacement(core::Profile& profile, const WindowPlacement& placement);

} // namespace shell
