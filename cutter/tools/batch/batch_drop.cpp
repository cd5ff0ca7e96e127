/*
 * Decides from a path's extension alone whether the batch list takes a dropped file; the file
 * itself is never opened.
 */
#include "cutter/tools/batch/batch_drop.h"

#include "core/listing/picture_extension.h"

namespace cutter {

bool IsBatchPicture(std::string_view path)
{
    // The dot is looked for only in the name after the last slash, so "pics.v2/scan" is refused.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    for (std::string_view accepted : {"jpg", "tif", "bmp", "psd"})
        if (core::equalsIgnoringCase(extension, accepted))
            return true;
    return false;
}

} // namespace cutter
