// The EXIF block an output carries: the source's fields byte for byte, the orientation
// reset, the output's sides, no thumbnail, fresh offsets; damaged pieces left out one by
// one, and nothing when IFD0 itself cannot be read. Expected blocks are laid out by hand
// with the builder, so each case is checked byte for byte.
#include "core/metadata/picture_metadata.h"
#include "imagemagick_exif.h"
#include "metadata_builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <optional>

namespace {

using metatest::Bytes;
using metatest::Entry;
using metatest::TiffBuilder;

// Tag numbers of the IFD0 fields and the three IFD pointers the cases use.
constexpr uint16_t kMake = 0x010F, kModel = 0x0110, kOrientation = 0x0112, kDateTime = 0x0132;
constexpr uint16_t kExifIfd = 0x8769, kGpsIfd = 0x8825, kInteropIfd = 0xA005;
constexpr uint16_t kExposureTime = 0x829A, kMakerNote = 0x927C;
constexpr uint16_t kPixelX = 0xA002, kPixelY = 0xA003;
// The output's sides that the writer must state in the EXIF IFD.
constexpr int kWidth = 1200, kHeight = 800;

Bytes makerNote()
{
    // Forty distinct bytes (0xA0 upward), so a byte-for-byte comparison catches any change to the
    // maker note.
    Bytes note(40);
    for (size_t i = 0; i < note.size(); ++i)
        note[i] = uint8_t(0xA0 + i);
    return note;
}

// The block the writer must give: each IFD's entries sorted by tag with its pointers
// among them, IFD0, EXIF, interoperability and GPS IFDs in that order.
struct Expected {
    std::vector<Entry> primary;
    // An empty optional means that IFD and its pointer are not written at all.
    std::optional<std::vector<Entry>> exif, interop, gps;
};

Bytes layOut(bool big, Expected e)
{
    TiffBuilder b(big);
    const auto sorted = [](std::vector<Entry> entries) {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.tag < y.tag; });
        return entries;
    };
    // Pointer entries start with value 0 and get their offsets through link once each IFD is
    // placed. Sorting then puts 0x8769 after 0x0132 in IFD0.
    if (e.exif)
        e.primary.push_back(b.raw(kExifIfd, 4, 1, 0));
    if (e.gps)
        e.primary.push_back(b.raw(kGpsIfd, 4, 1, 0));
    // An interoperability IFD is written only under an EXIF IFD, because only the EXIF IFD carries
    // its pointer.
    if (e.exif && e.interop)
        e.exif->push_back(b.raw(kInteropIfd, 4, 1, 0));
    const uint32_t ifd0 = b.addIfd(sorted(e.primary));
    if (e.exif) {
        const uint32_t exif = b.addIfd(sorted(*e.exif));
        b.link(ifd0, kExifIfd, exif);
        if (e.interop)
            b.link(exif, kInteropIfd, b.addIfd(sorted(*e.interop)));
    }
    if (e.gps)
        b.link(ifd0, kGpsIfd, b.addIfd(sorted(*e.gps)));
    return b.bytes();
}

// A camera's block: IFD0 with resolution and orientation 6, an EXIF IFD with a maker
// note, the interoperability and GPS IFDs, and IFD1 with its thumbnail.
Bytes cameraBlock(bool big)
{
    TiffBuilder b(big);
    const uint32_t ifd0 = b.addIfd({b.ascii(kMake, "Canon"), b.ascii(kModel, "EOS 5D"), b.shorts(kOrientation, {6}),
                                    b.rational(0x011A, 72, 1), b.rational(0x011B, 72, 1), b.shorts(0x0128, {2}),
                                    b.ascii(kDateTime, "2024:05:01 10:00:00"), b.raw(kExifIfd, 4, 1, 0),
                                    b.raw(kGpsIfd, 4, 1, 0)});
    const uint32_t exif = b.addIfd({b.rational(kExposureTime, 1, 250), b.undefined(kMakerNote, makerNote()),
                                    b.shorts(kPixelX, {4000}), b.shorts(kPixelY, {3000}), b.raw(kInteropIfd, 4, 1, 0)});
    const uint32_t interop = b.addIfd({b.ascii(0x0001, "R98")});
    const uint32_t gps = b.addIfd({{0x0000, 1, 4, {2, 3, 0, 0}}, b.ascii(0x0001, "N")});
    // A 100-byte thumbnail that IFD1 points at. The output must carry neither the thumbnail nor
    // IFD1.
    const uint32_t thumbnail = b.addBytes(Bytes(100, 0x55));
    const uint32_t ifd1 = b.addIfd({b.longs(0x0201, {thumbnail}), b.longs(0x0202, {100})});
    b.link(ifd0, kExifIfd, exif);
    b.link(ifd0, kGpsIfd, gps);
    b.link(exif, kInteropIfd, interop);
    // Makes IFD1 the IFD after IFD0.
    b.setNext(ifd0, ifd1);
    return b.bytes();
}

Bytes cameraBlockForOutput(bool big)
{
    TiffBuilder b(big);
    // From the camera block, orientation 6 becomes 1, the resolution entries and IFD1 go, and the
    // 4000 × 3000 short sides become long sides 1200 × 800.
    return layOut(big, {.primary = {b.ascii(kMake, "Canon"), b.ascii(kModel, "EOS 5D"), b.shorts(kOrientation, {1}),
                                    b.ascii(kDateTime, "2024:05:01 10:00:00")},
                        .exif = {{b.rational(kExposureTime, 1, 250), b.undefined(kMakerNote, makerNote()),
                                  b.longs(kPixelX, {kWidth}), b.longs(kPixelY, {kHeight})}},
                        .interop = {{b.ascii(0x0001, "R98")}},
                        .gps = {{{0x0000, 1, 4, {2, 3, 0, 0}}, b.ascii(0x0001, "N")}}});
}

class ByteOrders : public testing::TestWithParam<bool> {};

TEST_P(ByteOrders, CameraBlockKeepsItsFieldsWithOrientationSidesAndFreshOffsets)
{
    const bool big = GetParam();
    const Bytes output = core::exifForOutput(cameraBlock(big), kWidth, kHeight);
    EXPECT_EQ(output, cameraBlockForOutput(big));
    // What the writer gives reads back to itself.
    EXPECT_EQ(core::exifForOutput(output, kWidth, kHeight), output);
}

INSTANTIATE_TEST_SUITE_P(Exif, ByteOrders, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "BigEndian" : "LittleEndian"; });

struct Case {
    const char* name;
    // The source and the expected result each get their own builder, so their offsets are laid out
    // independently.
    std::function<Bytes(TiffBuilder&)> source; // lays out the source with the builder
    std::function<std::optional<Expected>(TiffBuilder&)> expected; // nothing: an empty result
};

// A source of IFD0 with Make and the given entries, and no other IFD.
std::function<Bytes(TiffBuilder&)> primaryWith(std::function<std::vector<Entry>(TiffBuilder&)> extra)
{
    // Make always comes first, so a later Make entry is a repeated tag.
    return [extra](TiffBuilder& b) {
        std::vector<Entry> entries{b.ascii(kMake, "Nikon")};
        for (Entry& entry : extra(b))
            entries.push_back(entry);
        b.addIfd(entries);
        return b.bytes();
    };
}

// A source whose EXIF IFD holds the exposure time and the given entries; the pointer
// tags in it are linked to the offsets the callback returns (the source so far given).
Bytes withExifIfd(TiffBuilder& b, std::vector<Entry> primaryExtra, std::vector<Entry> exifExtra,
                  const std::function<void(TiffBuilder&, uint32_t ifd0, uint32_t exif)>& link = {})
{
    // The EXIF pointer starts at 0 and is linked once the EXIF IFD's offset is known.
    std::vector<Entry> primary{b.ascii(kMake, "Nikon"), b.raw(kExifIfd, 4, 1, 0)};
    primary.insert(primary.end(), primaryExtra.begin(), primaryExtra.end());
    const uint32_t ifd0 = b.addIfd(primary);
    std::vector<Entry> exif{b.rational(kExposureTime, 1, 60)};
    exif.insert(exif.end(), exifExtra.begin(), exifExtra.end());
    const uint32_t exifAt = b.addIfd(exif);
    b.link(ifd0, kExifIfd, exifAt);
    // Runs after the EXIF pointer is linked, so the callback can add links that point back at
    // earlier IFDs.
    if (link)
        link(b, ifd0, exifAt);
    return b.bytes();
}

// Orientation 1 is expected even when the source had none. Sides are expected only where an EXIF
// IFD survives, so here there are none.
Expected makeOnly(TiffBuilder& b) { return {.primary = {b.ascii(kMake, "Nikon"), b.shorts(kOrientation, {1})}}; }

Expected makeAndExif(TiffBuilder& b)
{
    return {.primary = {b.ascii(kMake, "Nikon"), b.shorts(kOrientation, {1})},
            .exif = {{b.rational(kExposureTime, 1, 60), b.longs(kPixelX, {kWidth}), b.longs(kPixelY, {kHeight})}}};
}

// Worked sizes: a count of 100 of type 2 from offset 8 needs 100 bytes the small block lacks. A
// count of 0x40000001 of type 4 needs 4 × 0x40000001 = 0x100000004 bytes, which wraps to 4 in 32
// bits. The cut header keeps 6 bytes.
const Case kCases[] = {
    {"no orientation and no sides: both are added",
     [](TiffBuilder& b) { return withExifIfd(b, {}, {}); }, makeAndExif},
    {"fields describing the source's pixels are left out",
     primaryWith([](TiffBuilder& b) {
         // Every entry here is dropped, leaving Make and the added orientation.
         return std::vector<Entry>{b.longs(0x0100, {4000}), b.longs(0x0101, {3000}), b.longs(0x0111, {8}),
                                   b.rational(0x011A, 300, 1), b.shorts(0x0128, {2}), b.longs(0x0201, {8})};
     }),
     makeOnly},
    {"a value beyond the block's end is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kModel, 2, 10, 0xFFFF0)}; }), makeOnly},
    {"a value running past the block's end is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kModel, 2, 100, 8)}; }), makeOnly},
    {"a count whose size overflows 32 bits is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kModel, 4, 0x40000001, 8)}; }), makeOnly},
    {"an entry of an unknown type is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kModel, 99, 1, 0)}; }), makeOnly},
    {"an entry of the IFD type is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(0xC612, 13, 1, 8)}; }), makeOnly},
    {"a repeated tag keeps its first value",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.ascii(kMake, "Other maker")}; }), makeOnly},
    {"an interoperability pointer in IFD0 is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kInteropIfd, 4, 1, 8)}; }), makeOnly},
    {"an EXIF pointer back to IFD0 (a loop) is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kExifIfd, 4, 1, 8)}; }), makeOnly},
    {"an EXIF pointer beyond the block's end is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kExifIfd, 4, 1, 0x7FFFFFF0)}; }), makeOnly},
    {"an EXIF pointer with two values is left out",
     primaryWith([](TiffBuilder& b) { return std::vector<Entry>{b.raw(kExifIfd, 4, 2, 8)}; }), makeOnly},
    {"an EXIF IFD whose entries run past the end is left out",
     [](TiffBuilder& b) {
         const uint32_t ifd0 = b.addIfd({b.ascii(kMake, "Nikon"), b.raw(kExifIfd, 4, 1, 0)});
         // 0x20, 0x20 reads as 8224 entries in either byte order, far more than the six bytes
         // hold.
         const uint32_t exif = b.addBytes({0x20, 0x20, 0, 0, 0, 0});
         b.link(ifd0, kExifIfd, exif);
         return b.bytes();
     },
     makeOnly},
    {"an interoperability pointer to its own EXIF IFD is left out",
     [](TiffBuilder& b) {
         // The interoperability pointer names the EXIF IFD it sits in.
         return withExifIfd(b, {}, {b.raw(kInteropIfd, 4, 1, 0)},
                            [](TiffBuilder& t, uint32_t, uint32_t exif) { t.link(exif, kInteropIfd, exif); });
     },
     makeAndExif},
    {"a GPS pointer to the EXIF IFD is left out",
     [](TiffBuilder& b) {
         // The GPS pointer names the EXIF IFD, which is already read as EXIF.
         return withExifIfd(b, {b.raw(kGpsIfd, 4, 1, 0)}, {},
                            [](TiffBuilder& t, uint32_t ifd0, uint32_t exif) { t.link(ifd0, kGpsIfd, exif); });
     },
     makeAndExif},
    {"pointers in the wrong IFD are left out",
     [](TiffBuilder& b) {
         return withExifIfd(b, {}, {b.raw(kExifIfd, 4, 1, 0), b.raw(kGpsIfd, 4, 1, 0)},
                            [](TiffBuilder& t, uint32_t ifd0, uint32_t exif) {
                                // Pointers that belong in IFD0 appear in the EXIF IFD, and both
                                // point back at IFD0.
                                t.link(exif, kExifIfd, ifd0);
                                t.link(exif, kGpsIfd, ifd0);
                            });
     },
     makeAndExif},
    {"IFD1 pointing back to IFD0 is never read",
     [](TiffBuilder& b) {
         const uint32_t ifd0 = b.addIfd({b.ascii(kMake, "Nikon")});
         // IFD0's next IFD is IFD0 itself.
         b.setNext(ifd0, ifd0);
         return b.bytes();
     },
     makeOnly},
    {"IFD0 beyond the end gives nothing",
     [](TiffBuilder& b) {
         b.addIfd({b.ascii(kMake, "Nikon")});
         // The first IFD's offset lies past the block.
         b.setFirstIfd(0x10000);
         return b.bytes();
     },
     [](TiffBuilder&) { return std::optional<Expected>(); }},
    {"IFD0 whose entries run past the end gives nothing",
     [](TiffBuilder& b) {
         b.addIfd({b.ascii(kMake, "Nikon")});
         // Removes the last 12 bytes so the count IFD0 states no longer fits.
         b.bytes().resize(b.bytes().size() - 12);
         return b.bytes();
     },
     [](TiffBuilder&) { return std::optional<Expected>(); }},
    {"a block without the TIFF mark gives nothing",
     [](TiffBuilder& b) {
         b.addIfd({b.ascii(kMake, "Nikon")});
         // In little-endian order 42 becomes 43. In big-endian order 0x002A becomes 0x2B2A.
         b.bytes()[2] = 43;
         return b.bytes();
     },
     [](TiffBuilder&) { return std::optional<Expected>(); }},
    {"a cut header gives nothing",
     [](TiffBuilder& b) { return Bytes(b.bytes().begin(), b.bytes().begin() + 6); },
     [](TiffBuilder&) { return std::optional<Expected>(); }},
};

TEST(ExifForOutput, DamagedPiecesAreLeftOutOneByOne)
{
    for (const bool big : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (big ? " (big-endian)" : " (little-endian)"));
            TiffBuilder sourceBuilder(big), expectedBuilder(big);
            const Bytes source = c.source(sourceBuilder);
            const std::optional<Expected> expected = c.expected(expectedBuilder);
            const Bytes output = core::exifForOutput(source, kWidth, kHeight);
            // An empty optional expects an empty block.
            EXPECT_EQ(output, expected ? layOut(big, *expected) : Bytes{});
        }
    }
}

TEST(ExifForOutput, AliasedValuesCannotMakeTheBlockGrowWithoutBound)
{
    // Thousands of entries of one IFD all naming the same 40000-byte value.
    TiffBuilder b(false);
    // Copying the value once per entry would give 2000 × 40000 = 80,000,000 bytes. The output must
    // stay within 4 << 20 = 4,194,304 bytes.
    const uint32_t value = b.addBytes(Bytes(40000, 0x41));
    std::vector<Entry> entries;
    // Tags 0x9000 to 0x97CF, each of type 7, each naming the same value.
    for (uint16_t tag = 0x9000; tag < 0x9000 + 2000; ++tag)
        entries.push_back(b.raw(tag, 7, 40000, value));
    b.setFirstIfd(b.addIfd(entries));
    const Bytes output = core::exifForOutput(b.bytes(), kWidth, kHeight);
    EXPECT_LE(output.size(), size_t(4) << 20);
}

TEST(ExifForOutput, RefusesSidesThatCannotBeStatedAndOversizedBlocks)
{
    const Bytes block = cameraBlock(false);
    // A zero width or negative height cannot be stated, so nothing is written.
    EXPECT_TRUE(core::exifForOutput(block, 0, kHeight).empty());
    EXPECT_TRUE(core::exifForOutput(block, kWidth, -1).empty());
    EXPECT_TRUE(core::exifForOutput({}, kWidth, kHeight).empty());
    Bytes huge = block;
    // One byte over the 4 MiB limit must be refused.
    huge.resize((size_t(4) << 20) + 1);
    EXPECT_TRUE(core::exifForOutput(huge, kWidth, kHeight).empty());
}

// ImageMagick reads the block in a JPEG as any camera's: the fields, the reset
// orientation and the output's sides.
TEST(ExifForOutput, ImageMagickReadsTheBlock)
{
    // This test needs ImageMagick at run time, and is skipped when it is absent.
    if (!metatest::haveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        testpic::TempDir dir;
        std::map<std::string, std::string> fields =
            metatest::imageMagickExifFields(core::exifForOutput(cameraBlock(big), kWidth, kHeight), dir.path().string());
        EXPECT_EQ(fields["exif:Make"], "Canon");
        EXPECT_EQ(fields["exif:Model"], "EOS 5D");
        EXPECT_EQ(fields["exif:Orientation"], "1");
        EXPECT_EQ(fields["exif:PixelXDimension"], "1200");
        EXPECT_EQ(fields["exif:PixelYDimension"], "800");
        EXPECT_EQ(fields["exif:ExposureTime"], "1/250");
        EXPECT_EQ(fields["exif:GPSLatitudeRef"], "N");
        EXPECT_EQ(fields["exif:GPSVersionID"], "2, 3, 0, 0");
        // ImageMagick names the interoperability index after the thumbnail's IFD
        EXPECT_EQ(fields["exif:thumbnail:InteroperabilityIndex"], "R98");
        // The thumbnail pointer and the resolution fields must be gone.
        EXPECT_EQ(fields.count("exif:JPEGInterchangeFormat"), 0u);
        EXPECT_EQ(fields.count("exif:XResolution"), 0u);
    }
}

} // namespace
