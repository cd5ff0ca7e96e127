#include "core/loading/bmp_forms.h"

#include "core/dib.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace core {
namespace {

// An RLE stream can describe many pixels in few bytes (a run of 255 in two, a jump of
// 255 x 255 in four). Real files stay far below this many pixels a byte; a header that
// promises more is taken as contradicting its file, so a few hostile bytes cannot ask
// for gigabytes.
constexpr uint64_t kMaxRlePixelsPerByte = 1024;

bool isRun(uint32_t mask) { return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1); }

// One channel of a direct-colour pixel scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t top = 0; // largest value the channel can hold
    explicit Channel(uint32_t m) : mask(m)
    {
        if (mask) {
            shift = std::countr_zero(mask);
            top = mask >> shift;
        }
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (!top)
            return 0;
        return uint8_t((uint64_t((pixel & mask) >> shift) * 255 + top / 2) / top);
    }
};

uint64_t uncompressedRowBytes(const BmpForm& f) { return dibStride(f.width, f.bitCount); }

bool isStandard(const BmpForm& f)
{
    return f.headerSize == kInfoHeaderSize && !f.topDown && f.compression == kBiRgb && f.bitCount != 32;
}

NewDib recordSpec(const BmpForm& f, int bitCount)
{
    NewDib spec;
    spec.width = f.width;
    spec.height = f.height;
    spec.bitCount = bitCount;
    if (bitCount <= 8) {
        spec.paletteEntries = 1u << bitCount;
        spec.clrUsed = spec.clrImportant = std::min(f.paletteEntries, spec.paletteEntries);
    }
    spec.xPelsPerMeter = f.xPelsPerMeter;
    spec.yPelsPerMeter = f.yPelsPerMeter;
    return spec;
}

void copyPalette(const BmpForm& f, const uint8_t* file, MutableDib& out)
{
    uint8_t* palette = out.palette();
    const uint32_t count = std::min(f.paletteEntries, out.layout.paletteEntries);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = file + f.paletteAt + size_t(i) * f.paletteEntrySize;
        palette[4 * i] = entry[0];
        palette[4 * i + 1] = entry[1];
        palette[4 * i + 2] = entry[2];
    }
}

// Rows of an uncompressed file in the record's order (bottom-up), depth kept.
void copyRows(const BmpForm& f, const uint8_t* file, MutableDib& out)
{
    const uint64_t rowBytes = uncompressedRowBytes(f);
    for (int stored = 0; stored < f.height; ++stored) {
        const int fileRow = f.topDown ? f.height - 1 - stored : stored;
        std::memcpy(out.row(stored), file + f.offBits + rowBytes * uint64_t(fileRow), out.layout.stride);
    }
}

// Rows of a 16-, 24- or 32-bit file as 24-bit ones.
void directRows(const BmpForm& f, const uint8_t* file, MutableDib& out)
{
    const uint64_t rowBytes = uncompressedRowBytes(f);
    const Channel red(f.masks[0]), green(f.masks[1]), blue(f.masks[2]);
    const int bytes = f.bitCount / 8;
    for (int stored = 0; stored < f.height; ++stored) {
        const int fileRow = f.topDown ? f.height - 1 - stored : stored;
        const uint8_t* src = file + f.offBits + rowBytes * uint64_t(fileRow);
        uint8_t* dst = out.row(stored);
        for (int x = 0; x < f.width; ++x, src += bytes, dst += 3) {
            if (bytes == 3) {
                std::memcpy(dst, src, 3);
                continue;
            }
            const uint32_t pixel = bytes == 2 ? readLe16(src) : readLe32(src);
            dst[0] = blue(pixel);
            dst[1] = green(pixel);
            dst[2] = red(pixel);
        }
    }
}

// RLE8 or RLE4 into a record of the same depth, whose rows are bottom-up as the file's.
// Every write is held inside the picture; what the stream leaves out stays index 0, and
// a stream that ends early (or says more than the picture holds) ends the picture there.
void decodeRle(const BmpForm& f, std::span<const uint8_t> data, MutableDib& out)
{
    const bool four = f.compression == kBiRle4;
    int x = 0, y = 0;
    auto put = [&](uint8_t index) {
        if (x < f.width && y < f.height) {
            uint8_t* row = out.row(y);
            if (four) {
                uint8_t& pair = row[x / 2];
                pair = x % 2 ? uint8_t((pair & 0xF0) | (index & 0x0F)) : uint8_t((pair & 0x0F) | (index << 4));
            } else {
                row[x] = index;
            }
        }
        ++x;
    };
    size_t i = 0;
    while (i + 2 <= data.size() && y < f.height) {
        const uint8_t count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) { // a run: for RLE4 the two nibbles alternate
            for (int k = 0; k < count && x < f.width; ++k)
                put(four ? uint8_t(k % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // a jump right and up
            if (i + 2 > data.size())
                break;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else { // value literal pixels, padded to a whole word
            const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (i + bytes > data.size())
                break;
            for (int k = 0; k < value; ++k)
                put(four ? uint8_t(k % 2 ? data[i + k / 2] & 0x0F : data[i + k / 2] >> 4) : data[i + k]);
            i += (bytes + 1) & ~size_t(1);
        }
    }
}

uint32_t le32(std::span<const uint8_t> b, size_t at) { return readLe32(b.data() + at); }
uint16_t le16(std::span<const uint8_t> b, size_t at) { return readLe16(b.data() + at); }

} // namespace

std::optional<BmpForm> readBmpForm(std::span<const uint8_t> head, uint64_t fileLength)
{
    if (head.size() < kFileHeaderSize + 4 || le16(head, 0) != kBitmapMark)
        return std::nullopt;
    BmpForm f;
    f.offBits = le32(head, dib_field::bfOffBits);
    f.headerSize = le32(head, dib_field::biSize);
    const uint32_t h = f.headerSize;
    if (h != 12 && h != 40 && h != 52 && h != 56 && h != 108 && h != 124)
        return std::nullopt;
    if (head.size() < kFileHeaderSize + h || fileLength < kFileHeaderSize + h)
        return std::nullopt;

    int64_t height = 0;
    if (h == 12) {
        f.width = le16(head, 18);
        height = le16(head, 20);
        f.bitCount = le16(head, 24);
        if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 24)
            return std::nullopt;
        f.paletteEntrySize = 3;
    } else {
        f.width = readLeS32(head.data() + dib_field::biWidth);
        height = readLeS32(head.data() + dib_field::biHeight);
        f.bitCount = le16(head, dib_field::biBitCount);
        f.compression = le32(head, dib_field::biCompression);
        f.sizeImage = le32(head, dib_field::biSizeImage);
        f.xPelsPerMeter = readLeS32(head.data() + dib_field::biXPelsPerMeter);
        f.yPelsPerMeter = readLeS32(head.data() + dib_field::biYPelsPerMeter);
    }
    f.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (f.width <= 0 || height <= 0 || height > INT32_MAX)
        return std::nullopt;
    f.height = int(height);

    size_t paletteAt = kFileHeaderSize + h;
    switch (f.compression) {
    case kBiRgb:
        if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 16 && f.bitCount != 24
            && f.bitCount != 32)
            return std::nullopt;
        if (f.bitCount == 16)
            f.masks[0] = 0x7C00, f.masks[1] = 0x03E0, f.masks[2] = 0x001F;
        if (f.bitCount == 32)
            f.masks[0] = 0xFF0000, f.masks[1] = 0x00FF00, f.masks[2] = 0x0000FF;
        break;
    case kBiRle8:
    case kBiRle4:
        // Run-length pictures are stored bottom-up only.
        if (f.bitCount != (f.compression == kBiRle8 ? 8 : 4) || f.topDown)
            return std::nullopt;
        break;
    case kBiBitfields: {
        if (f.bitCount != 16 && f.bitCount != 32)
            return std::nullopt;
        // A 40-byte header is followed by the three masks; the later headers hold them.
        const size_t at = kFileHeaderSize + kInfoHeaderSize;
        if (h == kInfoHeaderSize) {
            paletteAt += 12;
            if (head.size() < at + 12 || fileLength < at + 12)
                return std::nullopt;
        }
        const uint32_t used = f.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        for (int c = 0; c < 3; ++c) {
            f.masks[c] = le32(head, at + 4 * size_t(c));
            if (!isRun(f.masks[c]) || (f.masks[c] & ~used))
                return std::nullopt;
        }
        break;
    }
    default:
        return std::nullopt;
    }

    // The colour table lies between the headers and the pixels; a table its header gives
    // more entries than fit there is taken as far as it goes.
    if (f.offBits < paletteAt || f.offBits > fileLength)
        return std::nullopt;
    f.paletteAt = paletteAt;
    if (f.bitCount <= 8) {
        const uint32_t clrUsed = h == 12 ? 0 : le32(head, dib_field::biClrUsed);
        const uint32_t full = 1u << f.bitCount;
        const uint32_t given = clrUsed == 0 || clrUsed > full ? full : clrUsed;
        f.paletteEntries = std::min<uint64_t>(given, (f.offBits - paletteAt) / f.paletteEntrySize);
    }

    const uint64_t pixelBytes = fileLength - f.offBits;
    if (f.compression == kBiRle8 || f.compression == kBiRle4) {
        if (uint64_t(f.width) * uint64_t(f.height) > std::max<uint64_t>(pixelBytes, 1) * kMaxRlePixelsPerByte)
            return std::nullopt;
    } else {
        const uint64_t rowBytes = uncompressedRowBytes(f);
        if (rowBytes == 0 || rowBytes * uint64_t(f.height) > pixelBytes)
            return std::nullopt;
    }
    return f;
}

BmpConversion bmpToRecord(Picture& file)
{
    const std::span<const uint8_t> bytes(file.data(), file.size());
    const auto form = readBmpForm(bytes.first(std::min(bytes.size(), kBmpHeadBytes)), bytes.size());
    if (!form)
        return BmpConversion::Damaged;
    if (isStandard(*form))
        return inspectDib(file) ? BmpConversion::Ok : BmpConversion::Damaged;

    const bool palette = form->bitCount <= 8;
    const NewDib spec = recordSpec(*form, palette ? form->bitCount : 24);
    if (dibByteSize(spec) == 0)
        return BmpConversion::Damaged;
    Picture record = createDib(spec);
    auto out = mutableDib(record);
    if (!out)
        return BmpConversion::OutOfMemory;
    if (palette)
        copyPalette(*form, file.data(), *out);
    if (form->compression == kBiRle8 || form->compression == kBiRle4) {
        size_t length = bytes.size() - form->offBits;
        if (form->sizeImage != 0)
            length = std::min<size_t>(length, form->sizeImage);
        decodeRle(*form, bytes.subspan(form->offBits, length), *out);
    } else if (palette) {
        copyRows(*form, file.data(), *out);
    } else {
        directRows(*form, file.data(), *out);
    }
    file = std::move(record);
    return BmpConversion::Ok;
}

} // namespace core
