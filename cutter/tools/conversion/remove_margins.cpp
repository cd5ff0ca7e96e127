/*
 * Trims the uniform margins of a picture and can add a margin back. The picture is first brought
 * to 8 or 24 bits. NearTest takes its reference from the first pixel of the layout's row 0, and
 * findContent scans inward from each side for the first row or column that holds a pixel not near
 * it. The box is cropped with CDibCtrl::CropPicture. addMargins builds a new picture filled with
 * the reference colour and copies the crop in, offset by the margin.
 */
#include "cutter/tools/conversion/remove_margins.h"

#include "core/dib.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace cutter {
namespace {

// The per-channel limit is inclusive: with a reference of 100, a channel of 120 is near and 121 is
// not.
constexpr int kNearness = 20;
// Every picture that gets a margin is given this palette, even a 24-bit one.
constexpr uint32_t kGreyEntries = 256;

struct ContentBox {
    int left, top, right, bottom;  // top-down, right and bottom exclusive
};

// Compares pixels with the reference, 1 byte (index) or 3 bytes (blue, green, red) each.
class NearTest {
public:
    // Only 8- and 24-bit layouts reach here, so m_bytes is 1 or 3 and the copy fits the three-byte
    // reference.
    NearTest(const core::DibLayout& layout) : m_bytes(layout.bitCount / 8)
    {
        std::memcpy(m_reference, layout.row(0), size_t(m_bytes));
    }
    const uint8_t* reference() const { return m_reference; }
    int bytes() const { return m_bytes; }

    // One channel beyond the limit is enough to fail the test.
    bool near(const uint8_t* pixel) const
    {
        for (int c = 0; c < m_bytes; ++c)
            if (std::abs(int(pixel[c]) - int(m_reference[c])) > kNearness)
                return false;
        return true;
    }
    bool rowIsMargin(const uint8_t* row, int width) const
    {
        for (int x = 0; x < width; ++x)
            if (!near(row + size_t(x) * size_t(m_bytes)))
                return false;
        return true;
    }

private:
    int m_bytes;
    uint8_t m_reference[3] = {};
};

std::optional<ContentBox> findContent(const core::DibLayout& layout, const NearTest& test)
{
    int top = 0;
    // The top scan is bounded by the height; if every row is margin, no box is returned.
    while (top < layout.height && test.rowIsMargin(layout.imageRow(top), layout.width))
        ++top;
    if (top == layout.height)
        return std::nullopt;
    int bottom = layout.height;
    // This loop needs no bound: row top is known not to be margin, so bottom stops at top + 1 at
    // the least.
    while (test.rowIsMargin(layout.imageRow(bottom - 1), layout.width))
        --bottom;

    auto columnIsMargin = [&](int x) {
        // Columns are tested only between top and bottom, so rows already trimmed cannot hold a
        // column back.
        for (int y = top; y < bottom; ++y)
            if (!test.near(layout.imageRow(y) + size_t(x) * size_t(test.bytes())))
                return false;
        return true;
    };
    int left = 0;
    // The left and right scans are unbounded for the same reason: a content row holds a pixel that
    // is not near, so some column fails the test.
    while (columnIsMargin(left))
        ++left;
    int right = layout.width;
    while (columnIsMargin(right - 1))
        --right;
    // Example: a 10×8 picture with a 2-dot border gives left 2, top 2, right 8 and bottom 6.
    return ContentBox{left, top, right, bottom};
}

// A picture of 8 or 24 bits, or null.
core::Picture workingDepth(core::CDibCtrl& dib, const core::Picture& pic, int bitCount)
{
    // Any other depth, 32 for instance, gives null, and RemoveMargins then returns null.
    switch (bitCount) {
    case 1: return dib.Conv1to8Grey(pic);
    case 4: return dib.Conv4to24(pic);
    case 16: return dib.Conv16to24(pic);
    case 8:
    case 24: return pic;
    default: return {};
    }
}

// The crop centred on a canvas of the reference colour, columns and rows wider on each side.
core::Picture addMargins(const core::Picture& crop, const uint8_t* reference, int columns, int rows)
{
    const auto layout = core::inspectDib(crop);
    if (!layout)
        return {};
    core::NewDib spec;
    // Example: a 100×60 crop with 5 columns and 5 rows becomes 110×70.
    spec.width = layout->width + 2 * columns;
    spec.height = layout->height + 2 * rows;
    spec.bitCount = layout->bitCount;
    spec.paletteEntries = kGreyEntries;
    spec.clrUsed = kGreyEntries;
    spec.xPelsPerMeter = layout->xPelsPerMeter;
    spec.yPelsPerMeter = layout->yPelsPerMeter;
    core::Picture out = core::createDib(spec);
    auto target = core::mutableDib(out);
    if (!target)
        return {};
    for (uint32_t i = 0; i < kGreyEntries; ++i)
        std::memset(target->palette() + 4 * i, int(i), 3);

    const size_t bytes = size_t(layout->bitCount / 8);
    // The whole canvas is painted with the reference colour first, so the margins are what remains
    // around the copied crop.
    for (int y = 0; y < spec.height; ++y) {
        uint8_t* row = target->imageRow(y);
        for (int x = 0; x < spec.width; ++x)
            std::memcpy(row + size_t(x) * bytes, reference, bytes);
    }
    for (int y = 0; y < layout->height; ++y)
        std::memcpy(target->imageRow(y + rows) + size_t(columns) * bytes, layout->imageRow(y),
                    size_t(layout->width) * bytes);
    return out;
}

} // namespace

core::Picture RemoveMargins(core::CDibCtrl& dib, const core::Picture& source, int mode, int amount)
{
    const auto sourceLayout = core::inspectDib(source);
    if (!sourceLayout)
        return {};
    // For 8 and 24 bits the source itself is used; a failed conversion gives null, which the next
    // check rejects.
    const core::Picture pic = workingDepth(dib, source, sourceLayout->bitCount);
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return {};

    const NearTest test(*layout);
    const std::optional<ContentBox> box = findContent(*layout, test);
    // A picture with no content box comes back after the depth change but without a crop.
    if (!box)
        return pic;

    core::CropRect rect{box->left, box->top, box->right, box->bottom};
    if (mode == kMarginsSides) {
        rect.top = 0;
        rect.bottom = layout->height;
    }
    const core::Picture crop = dib.CropPicture(rect, pic);
    if (!crop)
        return {};

    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // Any mode other than sides or square adds amount on all four sides.
    int columns = amount, rows = amount;
    if (mode == kMarginsSides) {
        rows = 0;
    } else if (mode == kMarginsSquare) {
        // Integer halves: an odd difference leaves the result one dot short of square.
        if (h < w)
            rows = (w + 2 * amount - h) / 2;
        else
            columns = (h + 2 * amount - w) / 2;
    }
    // With no margin to add, the crop is returned as cropped, without the grey palette.
    if (columns == 0 && rows == 0)
        return crop;
    return addMargins(crop, test.reference(), columns, rows);
}

} // namespace cutter
