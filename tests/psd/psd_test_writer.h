#pragma once
// A small PSD writer for tests and benchmarks: builds documents byte by byte so that
// every field, including wrong ones, can be chosen.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace psdtest {

using Bytes = std::vector<uint8_t>;

// Big-endian appending.
void put8(Bytes& out, uint32_t v);
void put16(Bytes& out, uint32_t v);
void put32(Bytes& out, uint32_t v);
void putBytes(Bytes& out, const Bytes& more);
void putText(Bytes& out, const std::string& text); // the bytes, no length
void putUnicode(Bytes& out, const std::u16string& text); // 32-bit count, UTF-16BE
Bytes join(std::initializer_list<Bytes> parts);

enum class Compression : uint16_t { Raw = 0, PackBits = 1, Zip = 2, ZipPredicted = 3 };

// One channel of the whole image: height rows of rowSize bytes.
using Plane = Bytes;

// Channel k of a deterministic test image, with runs (for PackBits) and texture.
Plane testPlane(int k, size_t rowSize, int height);

// One row in PackBits (runs of 3 or more repeat, the rest literal).
Bytes packBits(const uint8_t* row, size_t size);

// The image data section (compression field included) for the given planes; rows of
// width samples of depth bits. Zip with prediction stores each row's differences. A large
// document (version 2) counts PackBits rows in four bytes.
Bytes imageData(Compression compression, const std::vector<Plane>& planes, int width, int height, int depth,
                bool large = false);

// One "8BIM" resource block: id, name (padded to even with its length byte), size, data
// padded to even.
Bytes resourceBlock(uint16_t id, const Bytes& data, const std::string& name = "");

// 1005 with the same pixels-per-inch value both ways; unit codes as given.
Bytes resolutionResource(double hres, double vres, uint16_t unit = 1);
// 1006 with one Pascal string per name.
Bytes alphaNamesResource(const std::vector<std::string>& names);
// 1045 with one Unicode string per name.
Bytes unicodeAlphaNamesResource(const std::vector<std::u16string>& names);
// 1053 with the given identifiers.
Bytes alphaIdsResource(const std::vector<uint32_t>& ids);

struct Document {
    std::string signature = "8BPS";
    uint16_t version = 1;
    uint16_t channels = 3;
    uint32_t height = 4;
    uint32_t width = 5;
    uint16_t depth = 8;
    uint16_t mode = 3;
    Bytes colourModeData;       // written after its 32-bit length
    Bytes resources;            // resource blocks, written after the section length
    Bytes layerSection;         // written after its 32-bit length (none when empty)
    Bytes image;                // the whole image data section

    // The header, then each section with its length (the layer section's in eight bytes
    // for version 2).
    Bytes bytes() const;
};

// rowSize for a depth: (width + 7) / 8 bytes for 1 bit, width for 8, 2 x width for 16.
size_t rowBytes(int width, int depth);

// A document whose image data holds testPlane() for each channel.
Document documentWithPlanes(uint16_t channels, int width, int height, uint16_t depth, uint16_t mode,
                            Compression compression, std::vector<Plane>* planesOut = nullptr);

bool writeFile(const std::string& path, const Bytes& bytes);

} // namespace psdtest
