/*
 * Picks the metadata reader by the file's first four bytes: a JPEG, PNG or TIFF mark sends the
 * open file to its reader, and a PSD mark sends the path; an unopenable file, one under four bytes
 * or another mark gives empty metadata.
 */
#include "core/metadata/picture_metadata.h"

#include "core/loading/type_detection.h"
#include "core/metadata/file_source.h"
#include "core/metadata/format_metadata.h"

#include <array>

namespace core {

PictureMetadata readPictureMetadata(const std::string& path)
{
    const metadata::FileSource file(path);
    std::array<uint8_t, 4> mark{};
    if (!file.open() || !file.read(0, mark))
        return {};
    const std::string type = TypeOfMark(mark.data(), mark.size());
    if (type == "jpg")
        return metadata::readJpegMetadata(file);
    if (type == "png")
        return metadata::readPngMetadata(file);
    if (type == "tif")
        return metadata::readTiffMetadata(file);
    if (type == "psd")
        return metadata::readPsdMetadata(path);
    return {}; // BMP and GIF files hold neither
}

} // namespace core
