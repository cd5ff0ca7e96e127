#include "core/png/png_messages.h"

#include <cstdio>

namespace core::png_detail {

namespace {

// Formats and shows the message. Kept out of the error handler's own frame so that no
// object is left alive when that handler jumps.
void showLibpngMessage(png_structp png, png_const_charp text)
{
    const auto* target = static_cast<const PngMessageTarget*>(png_get_error_ptr(png));
    if (!target)
        return;
    char message[1024];
    const int n = std::snprintf(message, sizeof message, "ERROR(libpng): %s - %s\n",
                                text ? text : "", target->path ? target->path : "");
    if (n > 0)
        report(*target, std::string_view(message, size_t(n) < sizeof message ? size_t(n) : sizeof message - 1));
}

} // namespace

void report(const PngMessageTarget& target, std::string_view text)
{
    if (target.reporter && *target.reporter)
        (*target.reporter)(text);
}

void reportLibpngError(png_structp png, png_const_charp text)
{
    showLibpngMessage(png, text);
    png_longjmp(png, 1);
}

void reportLibpngWarning(png_structp png, png_const_charp text) { showLibpngMessage(png, text); }

} // namespace core::png_detail
