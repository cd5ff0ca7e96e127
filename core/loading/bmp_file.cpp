#include "core/loading/bmp_file.h"

#include "core/dib.h"

namespace core {

bool ReadBmpHeaders(std::FILE* file, BmpHeaderInfo& info)
{
    unsigned char headers[kFileHeaderSize + kInfoHeaderSize];
    if (std::fread(headers, 1, kFileHeaderSize, file) != kFileHeaderSize)
        return false;
    if (std::fread(headers + kFileHeaderSize, 1, kInfoHeaderSize, file) != kInfoHeaderSize)
        return false;
    info.width = readLeS32(headers + dib_field::biWidth);
    info.height = readLeS32(headers + dib_field::biHeight);
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    info.fileLength = std::ftell(file);
    return info.fileLength >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
}

BmpRead ReadBmpRecord(std::FILE* file, long long fileLength, Picture& out)
{
    Picture pic = Picture::allocate(size_t(fileLength));
    if (!pic)
        return BmpRead::Short;
    if (std::fread(pic.mutableData(), 1, size_t(fileLength), file) != size_t(fileLength))
        return BmpRead::Short;
    if (!inspectDib(pic))
        return BmpRead::Damaged;
    out = std::move(pic);
    return BmpRead::Ok;
}

} // namespace core
