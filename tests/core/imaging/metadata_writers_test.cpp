// The JPEG, PNG and TIFF writers store a picture's profile and EXIF data so that the codec
// libraries and ImageMagick find them again, and add nothing when there is none.
#include "core/imaging/codec_loads.h"
#include "core/metadata/exif_tree.h"
#include "core/orvik32.h"
#include "core/png/png_load.h"
#include "support/file_bytes.h"
#include "support/picture_builders.h"
#include "support/sample_metadata.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using core::PictureMetadata;

namespace {

enum class Writer { Jpeg, PngPicture, PngRecord, Tiff, TiffGrey };

struct WriterCase {
    const char* name;
    Writer writer;
    const char* extension;
};

const WriterCase kWriters[] = {
    {"JPEG", Writer::Jpeg, "jpg"},
    {"PNG from a picture", Writer::PngPicture, "png"},
    {"PNG from an alpha record", Writer::PngRecord, "png"},
    {"TIFF", Writer::Tiff, "tif"},
    {"grey TIFF", Writer::TiffGrey, "tif"},
};

int write(Writer writer, const std::string& path, const PictureMetadata& metadata)
{
    switch (writer) {
    case Writer::Jpeg:
        return orvik::CJpgLoad().JpgSave(path.c_str(), testpic::photoLike(40, 30), metadata);
    case Writer::PngPicture:
        return core::CPngLoad().PngSave(path.c_str(), testpic::photoLike(40, 30), {metadata, {}});
    case Writer::PngRecord: {
        core::PngRecord record = core::PngRecord::allocate(40, 30, 32, true);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40 * 4; ++x)
                record.row(y)[x] = uint8_t(x * 3 + y);
        return core::CPngLoad().PngSaveRecord(path.c_str(), record, {metadata, {}});
    }
    case Writer::Tiff: {
        orvik::CTiffLoad tiff;
        tiff.TifCompressCtrl(1);
        return tiff.TifSave(path.c_str(), testpic::photoLike(40, 30), metadata);
    }
    case Writer::TiffGrey:
        return orvik::CTiffLoad().TifSaveGray8(
            path.c_str(),
            testpic::make(40, 30, 8, testpic::greyPalette(), [](int x, int y) { return uint32_t(x * 5 + y) % 256; }),
            metadata);
    }
    return -1;
}

bool isTiff(Writer w) { return w == Writer::Tiff || w == Writer::TiffGrey; }

PictureMetadata readBack(Writer writer, const std::string& path)
{
    if (writer == Writer::Jpeg)
        return testpic::jpegMetadata(path);
    if (isTiff(writer))
        return {testpic::tiffProfile(path), {}};
    return testpic::pngMetadata(path);
}

std::string expectedTiffExif(uint32_t width, uint32_t height)
{
    using namespace testpic::sample_exif;
    return std::string("Make=") + kMake + "\nModel=" + kModel + "\nExposureTime=1/250\nDateTimeOriginal=" +
           kDateTimeOriginal + "\nPixelXDimension=" + std::to_string(width) + "\nPixelYDimension=" +
           std::to_string(height) + "\nUserComment=Hello\nGPSLatitudeRef=" + kLatitudeRef + "\n";
}

// The file without the segments or chunks the predicate picks.
std::vector<uint8_t> withoutJpegSegments(const std::vector<uint8_t>& file, const std::function<bool(uint8_t)>& drop)
{
    std::vector<uint8_t> out(file.begin(), file.begin() + 2);
    size_t at = 2;
    while (at + 4 <= file.size() && file[at] == 0xFF && file[at + 1] != 0xDA) {
        const size_t length = 2 + (size_t(file[at + 2]) << 8 | file[at + 3]);
        if (!drop(file[at + 1]))
            out.insert(out.end(), file.begin() + ptrdiff_t(at), file.begin() + ptrdiff_t(at + length));
        at += length;
    }
    out.insert(out.end(), file.begin() + ptrdiff_t(at), file.end());
    return out;
}

std::vector<uint8_t> withoutPngChunks(const std::vector<uint8_t>& file, const std::vector<std::string>& drop)
{
    std::vector<uint8_t> out(file.begin(), file.begin() + 8);
    size_t at = 8;
    while (at + 12 <= file.size()) {
        const size_t length = 12 + (size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3]);
        const std::string type(file.begin() + ptrdiff_t(at + 4), file.begin() + ptrdiff_t(at + 8));
        if (std::find(drop.begin(), drop.end(), type) == drop.end())
            out.insert(out.end(), file.begin() + ptrdiff_t(at), file.begin() + ptrdiff_t(at + length));
        at += length;
    }
    return out;
}

TEST(MetadataWriters, TheCodecLibrariesReadBackTheProfileAndTheExifData)
{
    const std::vector<uint8_t> rgb = testpic::adobeRgbProfile(), grey = testpic::greyProfile();
    if (rgb.empty() || grey.empty())
        GTEST_SKIP() << "no ICC profiles in /usr/share/color/icc/ghostscript";
    testpic::TempDir dir;
    for (const WriterCase& w : kWriters)
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (bigEndian ? ", big-endian EXIF" : ", little-endian EXIF"));
            const PictureMetadata metadata{w.writer == Writer::TiffGrey ? grey : rgb,
                                           testpic::sampleExifBlock(bigEndian, 1, 40, 30)};
            const std::string path = dir.file(std::string("out.") + w.extension);
            ASSERT_EQ(write(w.writer, path, metadata), 0);
            const PictureMetadata back = readBack(w.writer, path);
            EXPECT_TRUE(back.iccProfile == metadata.iccProfile) << "profile of " << back.iccProfile.size() << " bytes";
            if (isTiff(w.writer))
                EXPECT_EQ(testpic::tiffExifValues(path), expectedTiffExif(40, 30));
            else
                EXPECT_TRUE(back.exif == metadata.exif) << "EXIF block of " << back.exif.size() << " bytes";
        }
}

TEST(MetadataWriters, ImageMagickSeesTheProfileAndTheExifData)
{
    const std::vector<uint8_t> rgb = testpic::adobeRgbProfile();
    testpic::TempDir dir;
    if (rgb.empty() || !testpic::imageMagickInstalled())
        GTEST_SKIP() << "needs ImageMagick and the system's ICC profiles";
    for (const WriterCase& w : kWriters) {
        if (w.writer == Writer::TiffGrey)
            continue;
        SCOPED_TRACE(w.name);
        const std::string path = dir.file(std::string("seen.") + w.extension);
        ASSERT_EQ(write(w.writer, path, {rgb, testpic::sampleExifBlock(true, 1, 40, 30)}), 0);
        const std::string report = testpic::identifyVerbose(path);
        EXPECT_NE(report.find("Profile-icc: " + std::to_string(rgb.size()) + " bytes"), std::string::npos) << report;
        // ImageMagick 6 shows no eXIf chunk of a PNG file, not even one it wrote itself
        // (it reads its own text copies of the tags); libpng's reading is checked above.
        if (w.writer == Writer::PngPicture || w.writer == Writer::PngRecord)
            continue;
        // It reads TIFF tags through libtiff, which gives rationals as numbers.
        const std::string exposure = isTiff(w.writer) ? "0.004" : "1/250";
        EXPECT_NE(report.find("exif:ExposureTime: " + exposure + "\n"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("exif:DateTimeOriginal: ") + testpic::sample_exif::kDateTimeOriginal),
                  std::string::npos) << report;
    }
}

TEST(MetadataWriters, WithoutMetadataTheFilesAreThePlainOnes)
{
    testpic::TempDir dir;
    const PictureMetadata metadata{std::vector<uint8_t>(testpic::adobeRgbProfile()),
                                   testpic::sampleExifBlock(false, 1, 40, 30)};
    for (const WriterCase& w : kWriters) {
        SCOPED_TRACE(w.name);
        const std::string plain = dir.file(std::string("plain.") + w.extension);
        const std::string rich = dir.file(std::string("rich.") + w.extension);
        ASSERT_EQ(write(w.writer, plain, {}), 0);
        ASSERT_EQ(write(w.writer, rich, metadata), 0);
        EXPECT_TRUE(readBack(w.writer, plain).empty());
        const auto plainBytes = testpic::readFileBytes(plain), richBytes = testpic::readFileBytes(rich);
        if (w.writer == Writer::Jpeg) {
            // Taking the APP1 and APP2 markers out of the rich file gives the plain one.
            EXPECT_TRUE(withoutJpegSegments(plainBytes, [](uint8_t m) { return m == 0xE1 || m == 0xE2; }) == plainBytes);
            EXPECT_TRUE(withoutJpegSegments(richBytes, [](uint8_t m) { return m == 0xE1 || m == 0xE2; }) == plainBytes);
        } else if (!isTiff(w.writer)) {
            EXPECT_TRUE(withoutPngChunks(plainBytes, {"iCCP", "eXIf", "tEXt"}) == plainBytes);
            EXPECT_TRUE(withoutPngChunks(richBytes, {"iCCP", "eXIf"}) == plainBytes);
        } else {
            EXPECT_EQ(testpic::tiffExifValues(plain), "");
            EXPECT_TRUE(testpic::sameColours(codectest::loadTiff(plain), codectest::loadTiff(rich)));
        }
    }
}

TEST(MetadataWriters, PngLeavesOutAProfileLibpngRefusesWithoutAMessage)
{
    std::vector<uint8_t> grey = testpic::greyProfile(), rgb = testpic::adobeRgbProfile();
    if (grey.empty() || rgb.empty())
        GTEST_SKIP() << "no ICC profiles in /usr/share/color/icc/ghostscript";
    std::vector<uint8_t> wrongLength = rgb;
    wrongLength[3] ^= 4;
    std::vector<uint8_t> cmykClaim = rgb;
    std::copy_n("CMYK", 4, cmykClaim.begin() + 16);
    const struct {
        const char* name;
        std::vector<uint8_t> profile;
    } cases[] = {
        {"grey profile on an RGB picture", grey},
        {"length field not the profile's length", wrongLength},
        {"CMYK colour space", cmykClaim},
        {"shorter than a header", {rgb.begin(), rgb.begin() + 100}},
    };
    testpic::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        core::CPngLoad png([&](std::string_view text) { messages.emplace_back(text); });
        const std::string path = dir.file("refused.png");
        const PictureMetadata metadata{c.profile, testpic::sampleExifBlock(false)};
        ASSERT_EQ(png.PngSave(path.c_str(), testpic::photoLike(8, 8), {metadata, {}}), 0);
        const PictureMetadata back = testpic::pngMetadata(path);
        EXPECT_TRUE(back.iccProfile.empty());
        EXPECT_TRUE(back.exif == metadata.exif);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST(MetadataWriters, JpegSplitsALargeProfileAndLeavesOutExifThatOutgrowsItsMarker)
{
    // libjpeg stores any bytes as a profile; a size past one marker shows the split.
    std::vector<uint8_t> bigProfile(150000);
    for (size_t i = 0; i < bigProfile.size(); ++i)
        bigProfile[i] = uint8_t(i * 7 + i / 251);
    std::vector<uint8_t> fitting = testpic::sampleExifBlock(false);
    fitting.resize(65533 - 6, 0xEE);
    std::vector<uint8_t> tooLarge = fitting;
    tooLarge.push_back(0xEE);
    testpic::TempDir dir;
    const std::string path = dir.file("large.jpg");
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(path.c_str(), testpic::photoLike(16, 16), {bigProfile, fitting}), 0);
    PictureMetadata back = testpic::jpegMetadata(path);
    EXPECT_TRUE(back.iccProfile == bigProfile);
    EXPECT_TRUE(back.exif == fitting);
    ASSERT_EQ(orvik::CJpgLoad().JpgSave(path.c_str(), testpic::photoLike(16, 16), {bigProfile, tooLarge}), 0);
    back = testpic::jpegMetadata(path);
    EXPECT_TRUE(back.iccProfile == bigProfile);
    EXPECT_TRUE(back.exif.empty());
}

TEST(MetadataWriters, TiffWritesThePictureWhateverADamagedExifBlockHolds)
{
    const std::vector<uint8_t> good = testpic::sampleExifBlock(true, 1, 40, 30);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> blocks;
    for (size_t cut : {size_t(0), size_t(7), size_t(20), size_t(70), good.size() / 2, good.size() - 3})
        blocks.emplace_back("cut to " + std::to_string(cut) + " bytes", std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(cut)));
    for (size_t at : {size_t(4), size_t(10), size_t(22), size_t(60), size_t(100)}) {
        std::vector<uint8_t> b = good;
        b[at] = 0xFF;
        b[at + 1] = 0xFF;
        blocks.emplace_back("0xFFFF at " + std::to_string(at), b);
    }
    testpic::TempDir dir;
    for (const auto& [name, block] : blocks) {
        SCOPED_TRACE(name);
        const std::string path = dir.file("damaged.tif");
        ASSERT_EQ(write(Writer::Tiff, path, {{}, block}), 0);
        EXPECT_TRUE(testpic::sameColours(testpic::photoLike(40, 30), codectest::loadTiff(path)));
    }
}

// A block whose EXIF pointer leads back to IFD0: the loop is not followed, so the file gets
// the camera's text but no EXIF directory copied from IFD0 with a pointer gone stale.
TEST(MetadataWriters, TiffLeavesOutAnExifDirectoryThatLoopsBackToIfd0)
{
    const std::vector<uint8_t> block = {
        'I', 'I', 42, 0, 8, 0, 0, 0,                  // header, IFD0 at 8
        2, 0,                                         // two entries
        0x0F, 0x01, 2, 0, 4, 0, 0, 0, 'C', 'a', 'm', 0, // Make "Cam"
        0x69, 0x87, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0,     // EXIF IFD at 8: IFD0 again
        0, 0, 0, 0,
    };
    testpic::TempDir dir;
    const std::string path = dir.file("looped.tif");
    ASSERT_EQ(write(Writer::Tiff, path, {{}, block}), 0);
    EXPECT_EQ(testpic::tiffExifValues(path), "Make=Cam\n");
    const std::vector<uint8_t> file = testpic::readFileBytes(path);
    const core::metadata::MemorySource source(file);
    const auto tree = core::metadata::readExifTree(source, [](uint16_t) { return true; }, 1 << 20);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->exif);
}

} // namespace
