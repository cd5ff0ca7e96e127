/*
 * Produces the freedesktop thumbnail text keys for a file. fileUri makes the path absolute and
 * percent-encodes every byte that is not a letter, a digit or in kPlainInPath. thumbnailKeys first
 * stats the file, and if that fails it returns no keys at all. It then adds the URI, the
 * modification time and, when known, the source sides and a MIME type taken from content
 * detection.
 */
#include "thumbnailer/thumbnail_keys.h"

#include "core/loading/type_detection.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string_view>

namespace thumbnailer {

namespace {

// Besides letters and digits, the characters GLib leaves as they are in a file URI's path.
constexpr std::string_view kPlainInPath = "!$&'()*+,-./:=@_~";

bool plainInPath(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || (c != 0 && kPlainInPath.find(char(c)) != std::string_view::npos);
}

// Returns null for a mark not in the table, and then no Thumb::Mimetype key is written.
const char* mimeTypeOfMark(const std::string& mark)
{
    struct Entry {
        const char* mark;
        const char* mime;
    };
    static constexpr Entry kTypes[] = {
        {"psd", "image/vnd.adobe.photoshop"}, {"bmp", "image/bmp"}, {"jpg", "image/jpeg"},
        {"tif", "image/tiff"}, {"gif", "image/gif"}, {"png", "image/png"},
    };
    for (const Entry& e : kTypes)
        if (mark == e.mark)
            return e.mime;
    return nullptr;
}

} // namespace

std::string fileUri(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the path cannot be made absolute, it is used as given.
    const std::string full = error ? path : absolute.string();
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : full) {
        if (plainInPath(c)) {
            uri += char(c);
        } else {
            uri += '%';
            // High nibble then low, in upper case: a space (0x20) becomes "%20", and the UTF-8
            // bytes C3 A9 become "%C3%A9".
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::vector<core::PngText> thumbnailKeys(const std::string& path, int sourceWidth, int sourceHeight)
{
    std::vector<core::PngText> keys;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return keys;
    keys.push_back({"Thumb::URI", fileUri(path)});
    // Seconds as a decimal integer, widened to long long so it prints the same wherever time_t
    // differs.
    keys.push_back({"Thumb::MTime", std::to_string(static_cast<long long>(info.st_mtime))});
    // A caller without the source sides passes 0 and the size keys are left out.
    if (sourceWidth > 0 && sourceHeight > 0) {
        keys.push_back({"Thumb::Image::Width", std::to_string(sourceWidth)});
        keys.push_back({"Thumb::Image::Height", std::to_string(sourceHeight)});
    }
    std::string mark;
    // Only a detection result of 1 whose mark is in the table adds a type.
    if (core::DetectType(path.c_str(), mark, core::OpenRetry::once()) == 1)
        if (const char* mime = mimeTypeOfMark(mark))
            keys.push_back({"Thumb::Mimetype", mime});
    return keys;
}

} // namespace thumbnailer
