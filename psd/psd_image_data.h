#pragma once
// The image data section: the document's composite, held whole in memory after the
// open (raw or inflated planes, or the PackBits section as stored) and delivered one
// row at a time.

#include "psd/psd_header.h"
#include "psd/psd_input.h"
#include "psd/psd_resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace psd {

struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
using HeldBytes = std::unique_ptr<uint8_t, FreeDeleter>;

struct PsdImageData {
    static constexpr int kMaxPlanes = 4;

    HeldBytes data;        // planes one after another, or the PackBits section
    size_t size = 0;
    size_t rowSize = 0;    // bytes of one row of one channel
    size_t planeSize = 0;  // bytes of one channel of the whole image
    int planes = 0;        // channels the layout delivers
    bool packBits = false;
    // Offsets into data: each delivered channel's next row-length entry (PackBits only)
    // and its next row (compressed, or in its plane).
    size_t nextEntry[kMaxPlanes] = {};
    size_t nextRowData[kMaxPlanes] = {};
    int32_t nextRow = 0;
    HeldBytes scratch;     // one row per channel for PackBits layouts 4 to 7

    // Where the delivery stands, to look at rows and deliver them again from there.
    struct Cursor {
        size_t nextEntry[kMaxPlanes];
        size_t nextRowData[kMaxPlanes];
        int32_t nextRow;
    };
    Cursor cursor() const
    {
        Cursor c{};
        std::copy(nextEntry, nextEntry + kMaxPlanes, c.nextEntry);
        std::copy(nextRowData, nextRowData + kMaxPlanes, c.nextRowData);
        c.nextRow = nextRow;
        return c;
    }
    void restore(const Cursor& c)
    {
        std::copy(c.nextEntry, c.nextEntry + kMaxPlanes, nextEntry);
        std::copy(c.nextRowData, c.nextRowData + kMaxPlanes, nextRowData);
        nextRow = c.nextRow;
    }
};

// Reads the section from the current position to the end of the file. 0, or -532 (no
// row layout), -3 (raw data shorter than the image), -4 (memory, or a block the file
// cannot back), -20 (unknown compression), -101 (zip failure). layout receives the code.
int readImageData(PsdInput& in, const PsdHeader& header, const PsdResources& resources,
                  PsdImageData& out, int32_t& layout);

// Writes the next row in the given layout (the caller has checked the row index).
void deliverRow(PsdImageData& image, int32_t width, uint8_t* row);

} // namespace psd
