// Resources 2000 to 2998: one path each, as 26-byte records of subpaths and knots.
#include "psd/psd_resource_readers.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

// Every record, whatever its selector, takes 26 bytes: the 2-byte selector and 24 bytes of data.
// The skips below keep each record at that size.
constexpr uint64_t kRecordSize = 26;

enum Selector : uint16_t {
    kClosedSubpath = 0,
    kClosedLinkedKnot = 1,
    kClosedUnlinkedKnot = 2,
    kOpenSubpath = 3,
    kOpenLinkedKnot = 4,
    kOpenUnlinkedKnot = 5,
    kPathFillRule = 6,
    kClipboard = 7,
    kInitialFillRule = 8,
};

// Knots before any subpath or beyond the count their subpath announced have no place
// in the record and are dropped.
void readKnot(PsdInput& in, bool linked, PathRecord& path)
{
    // The six coordinates are read before any check, so the input moves past the knot's bytes even
    // when the knot is dropped.
    PathKnot knot;
    knot.linked = linked;
    for (float& value : knot.points)
        value = in.fixed8_24();
    if (path.subpaths.empty())
        return;
    PathSubpath& subpath = path.subpaths.back();
    if (subpath.knotsFilled < subpath.knots.size())
        subpath.knots[subpath.knotsFilled++] = knot;
}

int readRecord(PsdInput& in, PathRecord& path)
{
    const uint16_t selector = in.u16();
    switch (selector) {
    case kClosedSubpath:
    case kOpenSubpath: {
        // The knot count comes first and the rest of the record is skipped. The count is checked
        // against the file before any slots are made, since each knot needs a 26-byte record of
        // its own.
        const uint16_t knotCount = in.u16();
        in.skip(22);
        if (!in.backs(knotCount, kRecordSize))
            return kNoMemory;
        PathSubpath& subpath = path.subpaths.emplace_back();
        subpath.closed = selector == kClosedSubpath;
        subpath.knotCount = knotCount;
        subpath.knots.resize(knotCount);
        return 0;
    }
    case kClosedLinkedKnot:
    case kOpenLinkedKnot:
        readKnot(in, true, path);
        return 0;
    case kClosedUnlinkedKnot:
    case kOpenUnlinkedKnot:
        readKnot(in, false, path);
        return 0;
    case kPathFillRule:
        in.skip(24);
        return 0;
    case kClipboard:
        for (float& value : path.clipboard)
            value = in.fixed8_24();
        in.skip(4);
        return 0;
    case kInitialFillRule:
        path.initialFillRule = in.u16();
        in.skip(22);
        return 0;
    // Any other selector stops the path with -3.
    default:
        return kBadValue;
    }
}

} // namespace

// Each path block adds one PathRecord, even when reading stops partway through.
int readPath(PsdInput& in, const ResourceBlock& block, PsdResources& out)
{
    if (!in.backs(block.padded, 1))
        return kNoMemory;
    // When the vector is full, its capacity grows 4, 8, 16 and so on.
    if (out.paths.size() == out.paths.capacity())
        out.paths.reserve(out.paths.empty() ? 4 : out.paths.size() * 2);
    PathRecord& path = out.paths.emplace_back();
    path.resourceId = block.id;
    // The record count rounds down: a 60-byte block reads 2 records and leaves 8 bytes for the
    // section reader to pass.
    const uint64_t records = block.padded / kRecordSize;
    for (uint64_t i = 0; i < records; ++i)
        if (const int status = readRecord(in, path); status != 0)
            return status;
    return 0;
}

} // namespace psd
