/*
 * Draws 32 by 32, 24-bit squares with a two-pixel black border around one fill colour, taken from
 * the path's hash for file icons and from the id for resource icons.
 */
#include "browser/recording_feedback.h"

#include "support/picture_builders.h"

#include <functional>

namespace browsertest {

namespace {

core::Picture square(uint32_t colour)
{
    return testpic::make(32, 32, 24, {}, [=](int x, int y) {
        return x < 2 || y < 2 || x > 29 || y > 29 ? 0x000000u : colour;
    });
}

} // namespace

core::Picture SquareIcons::fileIcon(const std::string& path)
{
    ++fileIconsAsked;
    return square(uint32_t(std::hash<std::string>()(path)) & 0xFFFFFF);
}

core::Picture SquareIcons::resourceIcon(int id) { return square(id == 142 ? 0x00E0C000u : 0x00A0A0A0u); }

} // namespace browsertest
