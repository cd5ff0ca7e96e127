/*
 * Converts between packed DIB picture records and QImage. pictureToImage inspects the record,
 * builds a palette for depths up to 8 and expands each row into 32-bit RGB. imageToPicture blends
 * the image over white and copies it into a new 24-bit DIB, one row at a time.
 */
#include "shell_common/picture_image.h"

#include "core/dib.h"

#include <QPainter>

#include <array>

namespace shell {
namespace {

using Palette = std::array<QRgb, 256>;

// Indexes past the stored palette draw black, as the picture operations read them.
Palette lookupTable(const core::DibLayout& layout)
{
    Palette table{};
    for (uint32_t i = 0; i < table.size(); ++i) {
        uint8_t blue, green, red;
        // paletteEntry gives blue, green, red; they are reordered here into qRgb's red-first
        // order.
        layout.paletteEntry(i, blue, green, red);
        table[i] = qRgb(red, green, blue);
    }
    return table;
}

uint32_t paletteIndex(const uint8_t* row, int x, int bitCount)
{
    switch (bitCount) {
    // At 1 bit, the leftmost pixel is the byte's high bit: x = 3 reads bit 4 of byte 0.
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1u;
    // At 4 bits, an even x takes the high nibble and an odd x the low one: x = 5 reads the low
    // nibble of byte 2.
    case 4: return x % 2 ? row[x / 2] & 15u : uint32_t(row[x / 2] >> 4);
    default: return row[x];
    }
}

// 5-5-5 words widen to 8 bits a channel the way the depth conversions do (times 8).
QRgb colourOf555(const uint8_t* pixel)
{
    const uint32_t word = uint32_t(pixel[0]) | (uint32_t(pixel[1]) << 8);
    // Red sits in bits 10-14, green in 5-9 and blue in 0-4 of the little-endian word; 0x7FFF gives
    // 248 in each channel (31 times 8).
    return qRgb(int(((word >> 10) & 31u) << 3), int(((word >> 5) & 31u) << 3), int((word & 31u) << 3));
}

} // namespace

QImage pictureToImage(const core::Picture& picture)
{
    const std::optional<core::DibLayout> layout = core::inspectDib(picture);
    if (!layout)
        return {};
    QImage image(layout->width, layout->height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int bitCount = layout->bitCount;
    // Depths above 8 use no palette, so none is read for them.
    const Palette table = bitCount <= 8 ? lookupTable(*layout) : Palette{};
    for (int y = 0; y < layout->height; ++y) {
        const uint8_t* row = layout->imageRow(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        // One depth per picture: choose the row loop once, not per pixel.
        switch (bitCount) {
        case 16:
            for (int x = 0; x < layout->width; ++x)
                out[x] = colourOf555(row + 2 * size_t(x));
            break;
        case 24:
            for (int x = 0; x < layout->width; ++x) {
                const uint8_t* p = row + 3 * size_t(x);
                // 24-bit pixels are stored as blue, green, red.
                out[x] = qRgb(p[2], p[1], p[0]);
            }
            break;
        // The remaining depths look each pixel's index up in the palette.
        default:
            for (int x = 0; x < layout->width; ++x)
                out[x] = table[paletteIndex(row, x, bitCount)];
            break;
        }
    }
    return image;
}

core::Picture imageToPicture(const QImage& image)
{
    if (image.isNull())
        return {};
    core::NewDib spec;
    spec.width = image.width();
    spec.height = image.height();
    core::Picture picture = core::createDib(spec);
    std::optional<core::MutableDib> dib = core::mutableDib(picture);
    if (!dib)
        return {};
    // Painting onto a white RGB32 image blends any alpha over white and converts any source
    // format, so the copy below reads plain RGB32 words.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    for (int y = 0; y < spec.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
        uint8_t* out = dib->imageRow(y);
        for (int x = 0; x < spec.width; ++x) {
            // Each DIB pixel takes three bytes, in blue, green, red order.
            out[3 * x] = uint8_t(qBlue(in[x]));
            out[3 * x + 1] = uint8_t(qGreen(in[x]));
            out[3 * x + 2] = uint8_t(qRed(in[x]));
        }
    }
    return picture;
}

} // namespace shell
