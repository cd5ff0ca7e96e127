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
    // Cursors for each delivered plane, and after them one for the transparency.
    static constexpr int kSlots = kMaxPlanes + 1;

    HeldBytes data;        // planes one after another, or the PackBits section
    size_t size = 0;
    size_t rowSize = 0;    // bytes of one row of one channel
    size_t planeSize = 0;  // bytes of one channel of the whole image
    int planes = 0;        // channels the layout delivers
    bool packBits = false;
    // Offsets into data: each delivered channel's next row-length entry (PackBits only)
    // and its next row (compressed, or in its plane); slot `planes` is the transparency's.
    size_t nextEntry[kSlots] = {};
    size_t nextRowData[kSlots] = {};
    int32_t nextRow = 0;
    HeldBytes scratch;     // one row per channel decoded from PackBits
    // The composite's transparency, laid over white on the delivered colours (1 grey or
    // 3 RGB); 0 when the rows are delivered as stored.
    int transparencyColours = 0;

    // Where the delivery stands, to look at rows and deliver them again from there.
    struct Cursor {
        size_t nextEntry[kSlots];
        size_t nextRowData[kSlots];
        int32_t nextRow;
    };
    Cursor cursor() const
    {
        Cursor c{};
        std::copy(nextEntry, nextEntry + kSlots, c.nextEntry);
        std::copy(nextRowData, nextRowData + kSlots, c.nextRowData);
        c.nextRow = nextRow;
        return c;
    }
    void restore(const Cursor& c)
    {
        std::copy(c.nextEntry, c.nextEntry + kSlots, nextEntry);
        std::copy(c.nextRowData, c.nextRowData + kSlots, nextRowData);
        nextRow = c.nextRow;
    }
};

// Reads the section from the current position to the end of the file. 0, or -532 (no
// row layout), -3 (raw data shorter than the image), -4 (memory, or a block the file
// cannot back), -20 (unknown compression), -101 (zip failure). layout receives the code.
// transparency is the channel holding the composite's transparency, or -1.
int readImageData(PsdInput& in, const PsdHeader& header, const PsdResources& resources, int transparency,
                  PsdImageData& out, int32_t& layout);

// Writes the next row in the given layout (the caller has checked the row index).
void deliverRow(PsdImageData& image, int32_t width, uint8_t* row);

} // namespace psd
