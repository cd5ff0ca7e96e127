/*
 * Checks EXIF blocks against ImageMagick as a second reader. haveImageMagick asks the shell for
 * both tools. imageMagickExifFields writes the block, with its "Exif\0\0" prefix, as an APP1
 * profile file and has convert embed it in its built-in rose: picture. It then parses identify's
 * name=value listing of that JPEG.
 */
#include "imagemagick_exif.h"

#include "metadata_builders.h"
#include "support/file_bytes.h"

#include <cstdlib>

namespace metatest {

bool haveImageMagick()
{
    // std::system gives 0 only when both command -v lookups succeed, so one missing tool gives
    // false.
    return std::system("command -v convert >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") == 0;
}

std::map<std::string, std::string> imageMagickExifFields(const std::vector<uint8_t>& block, const std::string& folder)
{
    const std::string segment = folder + "/block.app1", jpeg = folder + "/exif.jpg", listing = folder + "/exif.txt";
    testpic::writeFileBytes(segment, prefixed("Exif\0\0", 6, block));
    if (std::system(("convert rose: -profile 'APP1:" + segment + "' '" + jpeg + "'").c_str()) != 0
        || std::system(("identify -format '%[exif:*]' '" + jpeg + "' > '" + listing + "'").c_str()) != 0)
        return {};
    std::map<std::string, std::string> fields;
    const std::string text = testpic::readFileText(listing);
    for (size_t at = 0; at < text.size();) {
        // With no newline left, find gives npos and min clamps it to the text's end, so a last
        // line without a newline is still read and at then passes the end.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        // The line splits at its first '=', so values may contain '='; a name listed twice keeps
        // its last value.
        if (const size_t eq = line.find('='); eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
        at = end + 1;
    }
    return fields;
}

} // namespace metatest
