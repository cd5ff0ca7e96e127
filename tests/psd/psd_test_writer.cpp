/*
 * Builds PSD files byte by byte for the tests: big-endian put helpers feed resource blocks, image
 * sections and the Document header. documentWithPlanes makes one pseudo-random plane per channel
 * with testPlane and encodes them with imageData in the chosen compression. It returns a Document
 * whose bytes() lays out the header, colour mode data, resources, layer section and image in file
 * order. writeFile then stores that byte vector on disk.
 */
#include "psd/psd_test_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace psdtest {

void put8(Bytes& out, uint32_t v) { out.push_back(uint8_t(v)); }
// Most significant byte first: put16(out, 0x1234) appends 12 34.
void put16(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void put32(Bytes& out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v);
}
void putBytes(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
void putText(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
// The length in UTF-16 units comes first as a 32-bit count, then each unit; no terminator is
// written.
void putUnicode(Bytes& out, const std::u16string& text)
{
    put32(out, uint32_t(text.size()));
    for (char16_t unit : text)
        put16(out, unit);
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        putBytes(out, part);
    return out;
}

Plane testPlane(int k, size_t rowSize, int height)
{
    Plane plane(rowSize * size_t(height));
    // The seed differs per channel so the planes differ; each LCG step supplies a noisy sample
    // from the state's top byte.
    uint32_t state = 0x9E3779B9u * uint32_t(k + 1);
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < rowSize; ++x) {
            state = state * 1664525u + 1013904223u;
            // flat stretches every few columns give PackBits its runs
            const bool flat = ((x / 16) + size_t(y) / 8 + size_t(k)) % 3 == 0;
            // Flat samples hold 40 * k + y, so channel 1, row 2 reads 42 across the whole stretch.
            plane[size_t(y) * rowSize + x] = flat ? uint8_t(40 * k + y) : uint8_t(state >> 24);
        }
    return plane;
}

Bytes packBits(const uint8_t* row, size_t size)
{
    Bytes out;
    size_t i = 0;
    while (i < size) {
        size_t run = 1;
        // Runs stop at 128, the most one repeat packet can hold.
        while (i + run < size && run < 128 && row[i + run] == row[i])
            ++run;
        // Runs of three or more become a repeat packet with count byte 257 - run: a run of 3 gives
        // 254 (0xFE), a run of 128 gives 129 (0x81).
        if (run >= 3) {
            put8(out, uint32_t(257 - run));
            put8(out, row[i]);
            i += run;
            continue;
        }
        size_t literal = 0;
        // A literal stops where three equal bytes begin, so the next packet can repeat them, or
        // after 128 bytes.
        while (i + literal < size && literal < 128) {
            const size_t at = i + literal;
            if (at + 2 < size && row[at] == row[at + 1] && row[at] == row[at + 2])
                break;
            ++literal;
        }
        // The count byte is literal - 1, so 3 literal bytes are written as 2 followed by the
        // bytes.
        put8(out, uint32_t(literal - 1));
        out.insert(out.end(), row + i, row + i + literal);
        i += literal;
    }
    return out;
}

size_t rowBytes(int width, int depth)
{
    // Bitmap rows pack 8 pixels per byte; depths 8 and 16 take 1 or 2 bytes per sample.
    if (depth == 1)
        return (size_t(width) + 7) / 8;
    return size_t(width) * size_t(depth / 8);
}

namespace {

Bytes zipped(const Bytes& raw)
{
    // compressBound leaves room for the worst case; out is then shrunk to the size compress2
    // reports.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 6);
    out.resize(size);
    return out;
}

// The inverse of the reader's prediction: rows of width samples through all planes.
Bytes predicted(Bytes block, int width, int depth)
{
    const size_t sample = depth == 16 ? 2 : 1;
    const size_t row = size_t(width) * sample;
    // Rows run through the planes back to back, so each row's first sample stays as is and only
    // the later samples become differences.
    for (size_t start = 0; start < block.size(); start += row) {
        const size_t end = std::min(block.size(), start + row);
        if (sample == 1) {
            // Walking from the end means block[i - 1] is still unchanged when used: 10, 13, 11
            // become 10, 3, 254.
            for (size_t i = end - 1; i > start; --i)
                block[i] = uint8_t(block[i] - block[i - 1]);
        } else {
            for (size_t i = end - 2; i > start; i -= 2) {
                const unsigned value = unsigned(block[i]) << 8 | block[i + 1];
                const unsigned previous = unsigned(block[i - 2]) << 8 | block[i - 1];
                // Differences wrap modulo 65536: 0x0001 after 0x0003 gives 0xFFFE.
                const unsigned diff = (value - previous) & 0xFFFF;
                block[i] = uint8_t(diff >> 8);
                block[i + 1] = uint8_t(diff);
            }
        }
    }
    return block;
}

} // namespace

Bytes imageData(Compression compression, const std::vector<Plane>& planes, int width, int height, int depth, bool large)
{
    Bytes out;
    // The section opens with the 16-bit compression code; block joins all planes in channel order.
    put16(out, uint16_t(compression));
    Bytes block;
    for (const Plane& plane : planes)
        putBytes(block, plane);
    switch (compression) {
    case Compression::Raw:
        putBytes(out, block);
        break;
    case Compression::PackBits: {
        const size_t rowSize = rowBytes(width, depth);
        std::vector<Bytes> rows;
        for (const Plane& plane : planes)
            for (int y = 0; y < height; ++y)
                rows.push_back(packBits(plane.data() + size_t(y) * rowSize, rowSize));
        // The length table comes before all packet data and covers every row of plane 0, then
        // plane 1, and so on; large writes 32-bit lengths in place of 16-bit ones.
        for (const Bytes& row : rows) {
            if (large)
                put32(out, uint32_t(row.size()));
            else
                put16(out, uint32_t(row.size()));
        }
        for (const Bytes& row : rows)
            putBytes(out, row);
        break;
    }
    case Compression::Zip:
        putBytes(out, zipped(block));
        break;
    case Compression::ZipPredicted:
        putBytes(out, zipped(predicted(block, width, depth)));
        break;
    }
    return out;
}

Bytes resourceBlock(uint16_t id, const Bytes& data, const std::string& name)
{
    Bytes out;
    putText(out, "8BIM");
    put16(out, id);
    put8(out, uint32_t(name.size()));
    putText(out, name);
    // The length byte plus the name is padded to an even size: an empty name gives 00 00, and a
    // 1-character name needs no pad.
    if (name.size() % 2 == 0)
        put8(out, 0);
    put32(out, uint32_t(data.size()));
    putBytes(out, data);
    // The data is padded to an even length, but the size written before it stays unpadded.
    if (data.size() % 2)
        put8(out, 0);
    return out;
}

Bytes resolutionResource(double hres, double vres, uint16_t unit)
{
    Bytes data;
    // 16.16 fixed point: 72 becomes 72 * 65536 = 4718592.
    put32(data, uint32_t(int32_t(std::lround(hres * 65536.0))));
    put16(data, unit);
    put16(data, unit);
    put32(data, uint32_t(int32_t(std::lround(vres * 65536.0))));
    put16(data, unit);
    put16(data, unit);
    return resourceBlock(1005, data);
}

Bytes alphaNamesResource(const std::vector<std::string>& names)
{
    Bytes data;
    for (const std::string& name : names) {
        put8(data, uint32_t(name.size()));
        putText(data, name);
    }
    return resourceBlock(1006, data);
}

Bytes unicodeAlphaNamesResource(const std::vector<std::u16string>& names)
{
    Bytes data;
    for (const std::u16string& name : names)
        putUnicode(data, name);
    return resourceBlock(1045, data);
}

Bytes alphaIdsResource(const std::vector<uint32_t>& ids)
{
    Bytes data;
    for (uint32_t id : ids)
        put32(data, id);
    return resourceBlock(1053, data);
}

Bytes Document::bytes() const
{
    Bytes out;
    putText(out, signature);
    put16(out, version);
    // Six reserved zero bytes follow; with channels, height, width, depth and mode the header
    // comes to 26 bytes.
    out.insert(out.end(), 6, 0);
    put16(out, channels);
    put32(out, height);
    put32(out, width);
    put16(out, depth);
    put16(out, mode);
    put32(out, uint32_t(colourModeData.size()));
    putBytes(out, colourModeData);
    put32(out, uint32_t(resources.size()));
    putBytes(out, resources);
    // Version 2 writes a zero high word before the layer section length, making that length
    // 64-bit.
    if (version == 2)
        put32(out, 0);
    put32(out, uint32_t(layerSection.size()));
    putBytes(out, layerSection);
    putBytes(out, image);
    return out;
}

Document documentWithPlanes(uint16_t channels, int width, int height, uint16_t depth, uint16_t mode,
                            Compression compression, std::vector<Plane>* planesOut)
{
    Document doc;
    doc.channels = channels;
    doc.width = uint32_t(width);
    doc.height = uint32_t(height);
    doc.depth = depth;
    doc.mode = mode;
    std::vector<Plane> planes;
    // Channel k gets testPlane(k, ...), so the returned planes follow channel order.
    for (int k = 0; k < channels; ++k)
        planes.push_back(testPlane(k, rowBytes(width, depth), height));
    doc.image = imageData(compression, planes, width, height, depth);
    if (planesOut)
        *planesOut = std::move(planes);
    return doc;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // The file is closed even after a short write; the result is true only if both the write and
    // the close succeed.
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace psdtest
