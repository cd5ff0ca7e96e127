#include "core/loading/bmp_file.h"

#include "core/dib.h"
#include "core/loading/bmp_forms.h"

#include <algorithm>

namespace core {

bool ReadBmpHeaders(std::FILE* file, BmpHeaderInfo& info)
{
    uint8_t head[kBmpHeadBytes];
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (got < kFileHeaderSize + 4)
        return false;
    const uint32_t headerSize = readLe32(head + dib_field::biSize);
    if (got < kFileHeaderSize + std::min<size_t>(headerSize, kInfoHeaderSize))
        return false;
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    info.fileLength = std::ftell(file);
    if (info.fileLength < 0 || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    if (const auto form = readBmpForm({head, got}, uint64_t(info.fileLength))) {
        info.width = form->width;
        info.height = form->height;
    } else if (got >= kFileHeaderSize + kInfoHeaderSize) {
        // Headers the load refuses: their sides as written still meet the size limits first.
        info.width = readLeS32(head + dib_field::biWidth);
        info.height = readLeS32(head + dib_field::biHeight);
    }
    return true;
}

BmpRead ReadBmpRecord(std::FILE* file, long long fileLength, Picture& out)
{
    Picture pic = Picture::allocate(size_t(fileLength));
    if (!pic)
        return BmpRead::Short;
    if (std::fread(pic.mutableData(), 1, size_t(fileLength), file) != size_t(fileLength))
        return BmpRead::Short;
    switch (bmpToRecord(pic)) {
    case BmpConversion::Ok:
        out = std::move(pic);
        return BmpRead::Ok;
    case BmpConversion::OutOfMemory:
        return BmpRead::OutOfMemory;
    case BmpConversion::Damaged:
        break;
    }
    return BmpRead::Damaged;
}

} // namespace core
