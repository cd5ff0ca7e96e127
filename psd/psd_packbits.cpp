/*
 * Decodes PackBits rows in two ways that walk the packets identically: unpackBitsRow writes the
 * bytes into a row of fixed size, and measurePackBitsRow only totals how many bytes the packets
 * would produce. Both stop once count compressed bytes are consumed or the source ends. Both cut a
 * literal run short to the bytes the source still holds, and both pass over 128 headers.
 */
#include "psd/psd_packbits.h"

#include <algorithm>
#include <cstring>

namespace psd {

size_t unpackBitsRow(const uint8_t* source, size_t sourceSize, size_t count, uint8_t* row, size_t rowSize)
{
    size_t used = 0, written = 0;
    while (used < count && used < sourceSize) {
        const uint8_t n = source[used++];
        if (n < 128) {
            // Clamped to what the source still holds: with n = 5 and only 3 bytes left, 3 bytes
            // are copied and used reaches sourceSize.
            const size_t literal = std::min<size_t>(n + 1u, sourceSize - used);
            const size_t fits = std::min(literal, rowSize - written);
            std::memcpy(row + written, source + used, fits);
            written += fits;
            used += literal;
        } else if (n > 128) {
            // A repeat header as the source's last byte has no value byte, so the walk ends
            // without reading past the source.
            if (used == sourceSize)
                break;
            // n = 255 repeats the byte 2 times and n = 129 repeats it 128 times; the count is cut
            // to the room left in the row.
            const size_t fits = std::min<size_t>(257u - n, rowSize - written);
            std::memset(row + written, source[used++], fits);
            written += fits;
        }
    }
    std::memset(row + written, 0, rowSize - written);
    return used;
}

size_t measurePackBitsRow(const uint8_t* source, size_t sourceSize, size_t count, uint64_t& produced)
{
    size_t used = 0;
    while (used < count && used < sourceSize) {
        const uint8_t n = source[used++];
        if (n < 128) {
            const size_t literal = std::min<size_t>(n + 1u, sourceSize - used);
            produced += literal;
            used += literal;
        } else if (n > 128) {
            if (used == sourceSize)
                break;
            ++used;
            produced += 257u - n;
        }
    }
    return used;
}

} // namespace psd
