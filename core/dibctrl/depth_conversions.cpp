#include "core/dib_ctrl.h"
#include "core/dibctrl/derived_dib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace core {

namespace {

// A checked source of exactly the given depth.
std::optional<DibLayout> sourceOfDepth(const Picture& pic, int bitCount)
{
    auto src = inspectDib(pic);
    if (!src || src->bitCount != bitCount)
        return std::nullopt;
    return src;
}

// Hands every stored row of the source with the same row of the new record (of the
// same size) to convert(source row, target row, width).
template <class RowConverter>
Picture convertRows(const DibLayout& src, Picture out, RowConverter convert)
{
    const auto dst = mutableDib(out);
    if (!dst)
        return {};
    for (int y = 0; y < src.height; ++y)
        convert(src.row(y), dst->row(y), src.width);
    return out;
}

// Every pixel of a 1-, 4- or 8-bit picture takes its palette entry's colour; indices
// past the palette the record really holds read as black.
Picture paletteTo24(const Picture& pic, int bitCount)
{
    const auto src = sourceOfDepth(pic, bitCount);
    if (!src)
        return {};
    uint8_t table[256][3] = {};
    for (uint32_t i = 0; i < 256; ++i)
        src->paletteEntry(i, table[i][0], table[i][1], table[i][2]);
    return convertRows(*src, createDib(derivedDib(*src, src->width, src->height, 24)),
                       [&](const uint8_t* s, uint8_t* d, int width) {
                           for (int x = 0; x < width; ++x, d += 3)
                               std::memcpy(d, table[paletteIndexAt(s, x, bitCount)], 3);
                       });
}

// A 1-bit picture of the source's size whose palette is black (entry 0) and white (entry 1).
Picture blackAndWhite(const DibLayout& src, uint32_t clrUsed)
{
    NewDib spec = derivedDib(src, src.width, src.height, 1);
    spec.paletteEntries = 2;
    spec.clrUsed = spec.clrImportant = clrUsed;
    Picture out = createDib(spec);
    if (out)
        setPaletteEntry(out.mutableData() + kPaletteOffset, 1, 255, 255, 255);
    return out;
}

} // namespace

Picture CDibCtrl::Conv1to8Grey(const Picture& pic)
{
    const auto src = sourceOfDepth(pic, 1);
    if (!src)
        return {};
    NewDib spec = derivedDib(*src, src->width, src->height, 8);
    spec.paletteEntries = spec.clrUsed = spec.clrImportant = 256;
    Picture out = createDib(spec);
    if (!out)
        return {};
    // A set bit becomes index 255, so the grey ramp runs the way that keeps the
    // picture's light and dark sides where they were.
    uint8_t b0, g0, r0, b1, g1, r1;
    src->paletteEntry(0, b0, g0, r0);
    src->paletteEntry(1, b1, g1, r1);
    writeGreyPalette(out.mutableData() + kPaletteOffset, g0 < g1);
    return convertRows(*src, std::move(out), [](const uint8_t* s, uint8_t* d, int width) {
        for (int x = 0; x < width; ++x)
            d[x] = paletteIndexAt(s, x, 1) ? 255 : 0;
    });
}

Picture CDibCtrl::Conv4to8(const Picture& pic)
{
    const auto src = sourceOfDepth(pic, 4);
    if (!src)
        return {};
    // The palette bytes of the source are kept as they stand (so is its bfOffBits), but
    // the new record always has room for the 16 entries it declares: a shorter source
    // palette is padded with black, which is what its missing entries read as.
    const uint32_t offBits = std::max<uint32_t>(src->offBits, uint32_t(kPaletteOffset) + 16 * 4);
    const uint64_t image = dibStride(src->width, 8) * uint64_t(src->height);
    if (image == 0 || image > std::numeric_limits<uint32_t>::max() - offBits)
        return {};
    Picture out = Picture::allocate(size_t(offBits + image));
    if (!out)
        return {};
    NewDib spec = derivedDib(*src, src->width, src->height, 8);
    spec.clrUsed = spec.clrImportant = 16;
    uint8_t* b = out.mutableData();
    writeDibHeader(b, spec);
    writeLe32(b + dib_field::bfOffBits, offBits);
    writeLe32(b + dib_field::bfSize, uint32_t(offBits + image));
    std::memcpy(b + kPaletteOffset, src->palette, src->offBits - kPaletteOffset);
    // The last pixel of an odd-width row is the high nibble of the row's last byte.
    return convertRows(*src, std::move(out), [](const uint8_t* s, uint8_t* d, int width) {
        for (int x = 0; x < width; ++x)
            d[x] = uint8_t(paletteIndexAt(s, x, 4));
    });
}

Picture CDibCtrl::Conv1to24(const Picture& pic) { return paletteTo24(pic, 1); }
Picture CDibCtrl::Conv4to24(const Picture& pic) { return paletteTo24(pic, 4); }
Picture CDibCtrl::Conv8to24(const Picture& pic) { return paletteTo24(pic, 8); }

Picture CDibCtrl::Conv16to24(const Picture& pic)
{
    const auto src = sourceOfDepth(pic, 16);
    if (!src)
        return {};
    // The low three bits stay 0: full 5-bit white becomes 248.
    return convertRows(*src, createDib(derivedDib(*src, src->width, src->height, 24)),
                       [](const uint8_t* s, uint8_t* d, int width) {
                           for (int x = 0; x < width; ++x, s += 2, d += 3) {
                               const unsigned p = unsigned(s[0]) | (unsigned(s[1]) << 8);
                               d[0] = uint8_t((p & 31) * 8);
                               d[1] = uint8_t(((p >> 5) & 31) * 8);
                               d[2] = uint8_t(((p >> 10) & 31) * 8);
                           }
                       });
}

Picture CDibCtrl::Threshold24to1(const Picture& pic, int threshold)
{
    const auto src = sourceOfDepth(pic, 24);
    if (!src)
        return {};
    return convertRows(*src, blackAndWhite(*src, 2), [threshold](const uint8_t* s, uint8_t* d, int width) {
        for (int x = 0; x < width; ++x, s += 3)
            if (s[0] > threshold || s[1] > threshold || s[2] > threshold)
                setBit(d, x);
    });
}

Picture CDibCtrl::Threshold8to1(const Picture& pic, int threshold)
{
    const auto src = sourceOfDepth(pic, 8);
    if (!src)
        return {};
    // Only red and green decide; blue is not looked at.
    bool white[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint8_t b, g, r;
        src->paletteEntry(i, b, g, r);
        white[i] = r > threshold || g > threshold;
    }
    return convertRows(*src, blackAndWhite(*src, 0), [&white](const uint8_t* s, uint8_t* d, int width) {
        for (int x = 0; x < width; ++x)
            if (white[s[x]])
                setBit(d, x);
    });
}

int CDibCtrl::HasColourPalette(const Picture& pic)
{
    const auto src = sourceOfDepth(pic, 8);
    if (!src)
        return 0;
    // biClrUsed 0 stands for 256. Entries past the real palette read as black, which is
    // grey, so the scan can stop at the palette's end.
    const uint32_t declared = src->clrUsed == 0 ? 256 : src->clrUsed;
    const uint32_t count = std::min(declared, src->paletteEntries);
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t b, g, r;
        src->paletteEntry(i, b, g, r);
        if (b != g || g != r)
            return 1;
    }
    return 0;
}

} // namespace core
