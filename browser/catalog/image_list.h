#pragma once
// A list of square 24-bit thumbnail images of one size, in index order. Images are kept
// as the bottom-up rows of the cell records they come from (S x 3 bytes a row; 96 and 48
// need no padding), one after another, so the list is written to a catalog as it is.
//
// Stored form (self-delimiting): "MIMG", side (32-bit), count (32-bit), then count images
// of side x side x 3 bytes. All integers little-endian.

#include "core/picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace browser {

class ImageList {
public:
    static constexpr size_t kHeaderBytes = 12;

    explicit ImageList(int side = 96) : m_side(side) {}

    int side() const { return m_side; }
    int count() const { return m_count; }
    size_t imageBytes() const { return size_t(m_side) * size_t(m_side) * 3; }

    // Appends a side x side 24-bit cell record; its index, or -1 when the record is not
    // such a cell or memory cannot be had.
    int add(const core::Picture& cell);
    // The image as a cell record of its own; null for an index out of range.
    core::Picture cell(int index) const;
    // Bottom-up rows of the image, or null.
    const uint8_t* pixels(int index) const;
    void clear();

    // Appends the stored form.
    void write(std::vector<uint8_t>& out) const;
    // Reads the stored form of a list of this side from the front of bytes, at most
    // maxCount images; the bytes taken, or 0 when the form is damaged (the list is then
    // unchanged).
    size_t read(std::span<const uint8_t> bytes, int maxCount);

private:
    int m_side;
    int m_count = 0;
    std::vector<uint8_t> m_pixels;
};

// A side x side 24-bit bottom-up cell record filled with white.
core::Picture whiteCell(int side);

} // namespace browser
