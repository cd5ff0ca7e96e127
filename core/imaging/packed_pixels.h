#pragma once
// One pixel of a packed row of depth Bits (1, 4, 8, 16 or 24) read or written as an
// integer: the index for palette depths, the 5-5-5 word for 16 bits, blue | green << 8 |
// red << 16 for 24 bits. The depth is a template argument so that loops over whole rows
// compile to plain shifts and loads.

#include <cstdint>

namespace orvik {

template <int Bits>
inline uint32_t readPacked(const uint8_t* row, uint32_t x)
{
    if constexpr (Bits == 1)
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    else if constexpr (Bits == 4)
        return (x & 1) ? row[x >> 1] & 15u : uint32_t(row[x >> 1] >> 4);
    else if constexpr (Bits == 8)
        return row[x];
    else if constexpr (Bits == 16)
        return uint32_t(row[2 * size_t(x)]) | (uint32_t(row[2 * size_t(x) + 1]) << 8);
    else {
        static_assert(Bits == 24, "depth must be 1, 4, 8, 16 or 24");
        const uint8_t* p = row + 3 * size_t(x);
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    }
}

template <int Bits>
inline void writePacked(uint8_t* row, uint32_t x, uint32_t v)
{
    if constexpr (Bits == 1) {
        const uint8_t bit = uint8_t(0x80u >> (x & 7));
        row[x >> 3] = uint8_t((v & 1) ? row[x >> 3] | bit : row[x >> 3] & ~bit);
    } else if constexpr (Bits == 4) {
        uint8_t& b = row[x >> 1];
        b = uint8_t((x & 1) ? (b & 0xF0) | (v & 15) : (b & 0x0F) | ((v & 15) << 4));
    } else if constexpr (Bits == 8) {
        row[x] = uint8_t(v);
    } else if constexpr (Bits == 16) {
        row[2 * size_t(x)] = uint8_t(v);
        row[2 * size_t(x) + 1] = uint8_t(v >> 8);
    } else {
        static_assert(Bits == 24, "depth must be 1, 4, 8, 16 or 24");
        uint8_t* p = row + 3 * size_t(x);
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
}

// Calls f.template operator()<Bits>() for the run-time depth; false for another depth.
template <typename F>
inline bool withDepth(int bitCount, F&& f)
{
    switch (bitCount) {
    case 1: f.template operator()<1>(); return true;
    case 4: f.template operator()<4>(); return true;
    case 8: f.template operator()<8>(); return true;
    case 16: f.template operator()<16>(); return true;
    case 24: f.template operator()<24>(); return true;
    default: return false;
    }
}

} // namespace orvik
