// Turning a record into a picture (PngLoad, PngLoadNew, RecordToPicture): 24 bits, the
// rows copied, or alpha blended over a background colour, or alpha dropped; a grey record
// into an 8-bit picture with a grey ramp for palette.

#include "core/dib.h"
#include "core/png/png_load.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

bool isGrey(const PngRecord& record) { return record.bitsPerPixel() == 8; }

NewDib pictureSpec(const PngRecord& record)
{
    NewDib spec;
    spec.width = record.width();
    spec.height = record.height();
    spec.bitCount = 24;
    if (isGrey(record)) {
        spec.bitCount = 8;
        spec.paletteEntries = spec.clrUsed = spec.clrImportant = 256;
    }
    return spec;
}

// One channel over the background: each of the two terms is truncated on its own.
inline uint8_t blend(uint32_t background, uint32_t colour, uint32_t alpha)
{
    return uint8_t(background * (255 - alpha) / 255 + colour * alpha / 255);
}

// Writes the picture of the record into a buffer of exactly its byte size.
void writePicture(const PngRecord& record, CPngLoad::AlphaMode mode, COLORREF background, uint8_t* out)
{
    const NewDib spec = pictureSpec(record);
    std::memset(out, 0, size_t(dibByteSize(spec)));
    writeDibHeader(out, spec);
    const size_t stride = size_t(dibStride(record.width(), spec.bitCount));
    for (uint32_t i = 0; i < spec.paletteEntries; ++i) {
        uint8_t* entry = out + kPaletteOffset + 4 * size_t(i);
        entry[0] = entry[1] = entry[2] = uint8_t(i);
    }
    uint8_t* pixels = out + kPaletteOffset + 4 * size_t(spec.paletteEntries);
    const uint32_t bgBlue = blueOf(background);
    const uint32_t bgGreen = greenOf(background);
    const uint32_t bgRed = redOf(background);
    // Record and picture are both bottom-up, so stored row r maps to stored row r.
    for (int r = 0; r < record.height(); ++r) {
        const uint8_t* src = record.storedRow(r);
        uint8_t* dst = pixels + size_t(r) * stride;
        if (record.bitsPerPixel() != 32) {
            std::memcpy(dst, src, std::min(stride, size_t(record.rowBytes())));
            continue;
        }
        const bool blendPixels = mode == CPngLoad::AlphaMode::Blend && record.alpha();
        for (int x = 0; x < record.width(); ++x, src += 4, dst += 3) {
            if (blendPixels) {
                dst[0] = blend(bgBlue, src[0], src[3]);
                dst[1] = blend(bgGreen, src[1], src[3]);
                dst[2] = blend(bgRed, src[2], src[3]);
            } else {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
    }
}

bool convertible(const PngRecord& record)
{
    return record && (isGrey(record) || record.bitsPerPixel() == 24 || record.bitsPerPixel() == 32)
           && dibByteSize(pictureSpec(record)) != 0;
}

} // namespace

int64_t CPngLoad::pictureSizeFor(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return (3 * int64_t(width) + 3) / 4 * 4 * int64_t(height) + 54;
}

int64_t CPngLoad::pictureSizeOf(const PngRecord& record)
{
    return convertible(record) ? int64_t(dibByteSize(pictureSpec(record))) : 0;
}

Picture CPngLoad::RecordToPicture(const PngRecord& record, AlphaMode mode, COLORREF background)
{
    if (!convertible(record))
        return {};
    Picture pic = Picture::allocate(size_t(dibByteSize(pictureSpec(record))));
    if (!pic)
        return {};
    writePicture(record, mode, background, pic.mutableData());
    return pic;
}

Picture CPngLoad::RecordToPicture(AlphaMode mode, COLORREF background) const
{
    return RecordToPicture(m_record, mode, background);
}

int CPngLoad::PngLoad(std::span<uint8_t> buffer, COLORREF background)
{
    if (!convertible(m_record))
        return -1;
    const uint64_t size = dibByteSize(pictureSpec(m_record));
    if (buffer.size() < size)
        return -1;
    writePicture(m_record, AlphaMode::Blend, background, buffer.data());
    return 0;
}

Picture CPngLoad::PngLoadNew(COLORREF background) { return RecordToPicture(AlphaMode::Blend, background); }

Picture CPngLoad::TakePicture(AlphaMode mode, COLORREF background)
{
    // The record's rows are the picture's, headers included: nothing is left to convert.
    Picture pic = m_record.inPicture() ? m_record.takePicture() : RecordToPicture(mode, background);
    PngAbort();
    return pic;
}

} // namespace core
