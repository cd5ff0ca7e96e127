#pragma once
// How libpng's errors and warnings reach the user during one read or write. libpng's
// error pointer points at a PngMessageTarget; both handlers show
// "ERROR(libpng): <libpng's text> - <path>\n". A warning lets the work go on; an error
// jumps back to the setjmp of the reader or writer that set the handlers up.

#include <png.h>

#include <functional>
#include <string_view>

namespace core::png_detail {

struct PngMessageTarget {
    const char* path = nullptr;
    const std::function<void(std::string_view)>* reporter = nullptr;
};

void reportLibpngError(png_structp png, png_const_charp text);
void reportLibpngWarning(png_structp png, png_const_charp text);

// Shows one text through the target's reporter.
void report(const PngMessageTarget& target, std::string_view text);

} // namespace core::png_detail
