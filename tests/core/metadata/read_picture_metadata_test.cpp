// Reading a file's profile and EXIF block by its content: files built by hand for each
// carrier (and each way it can be damaged), files ImageMagick writes, and the real PSD
// documents among the shared fixtures.
#include "core/metadata/picture_metadata.h"
#include "imagemagick_exif.h"
#include "metadata_builders.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using metatest::Bytes;
using metatest::TiffBuilder;

// A small block as cameras write it (little-endian), and one in the other order.
Bytes exifBlock(bool big = false)
{
    // IFD0 is added with a placeholder for the 0x8769 pointer. The sub-IFD is added after IFD0 and
    // its values, and link writes its offset into that placeholder.
    TiffBuilder b(big);
    const uint32_t ifd0 = b.addIfd({b.ascii(0x010F, "Fujifilm"), b.shorts(0x0112, {8}), b.raw(0x8769, 4, 1, 0)});
    b.link(ifd0, 0x8769, b.addIfd({b.rational(0x829A, 1, 125), b.shorts(0xA002, {640}), b.shorts(0xA003, {480})}));
    return b.bytes();
}

// An APP1 segment: "Exif", two zero bytes, then the TIFF block.
Bytes app1(const Bytes& block) { return metatest::jpegSegment(0xE1, metatest::prefixed("Exif\0\0", 6, block)); }

// The file name has no extension, so the reader must tell the type from the content.
core::PictureMetadata readBytes(const Bytes& file)
{
    testpic::TempDir dir;
    testpic::writeFileBytes(dir.file("picture"), file);
    return core::readPictureMetadata(dir.file("picture"));
}

struct FileCase {
    const char* name;
    Bytes file;
    Bytes profile; // expected
    Bytes exif;    // expected
};

// Sizes are compared first so a mismatch reports them. The profiles themselves go through
// EXPECT_TRUE so a failure does not print vectors of many kilobytes.
void checkCases(const std::vector<FileCase>& cases)
{
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const core::PictureMetadata read = readBytes(c.file);
        EXPECT_EQ(read.iccProfile.size(), c.profile.size());
        EXPECT_TRUE(read.iccProfile == c.profile);
        EXPECT_EQ(read.exif, c.exif);
    }
}

// Takes the list by value and returns it with more appended, so the caller's list stays unchanged.
std::vector<Bytes> withSegments(std::vector<Bytes> segments, std::initializer_list<Bytes> more)
{
    segments.insert(segments.end(), more);
    return segments;
}

TEST(ReadPictureMetadata, JpegSegments)
{
    const Bytes profile = metatest::iccProfile(150000);
    // 65519 data bytes plus the 14-byte chunk header make a 65533-byte payload; with the 2-byte
    // length field the segment length is 65535, the most a JPEG length holds. 150000 bytes need
    // three such chunks.
    const std::vector<Bytes> chunks = metatest::iccChunkSegments(profile, 65519); // 3 chunks
    const Bytes block = exifBlock();
    const Bytes other = exifBlock(true);
    const Bytes jfif = metatest::jpegSegment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    const Bytes xmp = metatest::jpegSegment(0xE1, {'h', 't', 't', 'p', ':', '/', '/', 0});
    // Cuts chunk index of the profile under any sequence number and count, to forge chunks that
    // disagree with the real ones.
    const auto chunk = [&](uint8_t sequence, uint8_t count, size_t index) {
        const size_t from = index * 65519, to = std::min(profile.size(), from + 65519);
        return metatest::iccChunkSegment(sequence, count, Bytes(profile.begin() + ptrdiff_t(from), profile.begin() + ptrdiff_t(to)));
    };
    Bytes wrongSize = profile;
    // The size field is big-endian, so flipping bit 0 of its last byte turns 150000 into 150001,
    // one more than the data holds.
    wrongSize[3] ^= 1;
    Bytes cutLength = metatest::jpegFile({app1(block), chunks[0], chunks[1], chunks[2]});
    // Keeps SOI, the whole APP1 segment and 300 bytes of the first profile chunk, whose length
    // field then runs past the end. The EXIF block before the cut is expected, the profile is not.
    cutLength.resize(2 + app1(block).size() + 300); // inside the second segment

    // In order or not, with fill bytes or behind other APP segments, the three chunks give the
    // profile. Any missing, repeated or misnumbered chunk, or a joined profile with a wrong size
    // field, drops the profile alone. Among APP1 EXIF segments the first wins, here the big-endian
    // one.
    checkCases({
        {"profile chunks in order, EXIF after XMP", metatest::jpegFile(withSegments({jfif, xmp, app1(block)}, {chunks[0], chunks[1], chunks[2]})), profile, block},
        {"profile chunks out of order", metatest::jpegFile({chunks[2], chunks[0], app1(block), chunks[1]}), profile, block},
        {"fill bytes before markers", metatest::jpegFile({Bytes{0xFF, 0xFF}, app1(block), Bytes{0xFF}, chunks[0], chunks[1], chunks[2]}), profile, block},
        {"big-endian EXIF; the first APP1 EXIF segment holds", metatest::jpegFile({app1(other), app1(block)}), {}, other},
        {"a chunk missing", metatest::jpegFile({chunks[0], chunks[2], app1(block)}), {}, block},
        {"a chunk twice", metatest::jpegFile({chunks[0], chunks[1], chunks[1], chunks[2], app1(block)}), {}, block},
        {"counts that disagree", metatest::jpegFile({chunks[0], chunks[1], chunk(3, 4, 2)}), {}, {}},
        {"a chunk numbered 0", metatest::jpegFile({chunk(0, 3, 0), chunks[1], chunks[2]}), {}, {}},
        {"a chunk numbered past the count", metatest::jpegFile({chunks[0], chunks[1], chunk(4, 3, 2)}), {}, {}},
        {"a count of 0", metatest::jpegFile({chunk(1, 0, 0)}), {}, {}},
        {"a profile whose size field is wrong", metatest::jpegFile(metatest::iccChunkSegments(wrongSize, 65519)), {}, {}},
        {"segments after the scan are not read", [&] {
             Bytes file = metatest::jpegFile({});
             // Inserting before file.end() - 2 puts each segment after the scan's data and before
             // EOI.
             for (const Bytes& part : {app1(block), chunks[0], chunks[1], chunks[2]})
                 file.insert(file.end() - 2, part.begin(), part.end());
             return file;
         }(), {}, {}},
        {"a segment whose length runs past the end", cutLength, {}, block},
        {"EXIF without the TIFF structure", metatest::jpegFile({metatest::jpegSegment(0xE1, {'E', 'x', 'i', 'f', 0, 0, 'X', 'X', 0, 0})}), {}, {}},
        {"no start of image", Bytes(cutLength.begin() + 2, cutLength.end()), {}, {}},
    });
}

TEST(ReadPictureMetadata, PngChunks)
{
    const Bytes profile = metatest::iccProfile(3000, "mntr", "GRAY");
    // The iCCP body is the profile name, its zero terminator, compression method 0 and the zlib
    // stream.
    const Bytes iccp = metatest::pngChunk("iCCP", metatest::concat({Bytes{'I', 'C', 'C', 0, 0}, metatest::zlibCompress(profile)}));
    const Bytes block = exifBlock(true);
    const Bytes exif = metatest::pngChunk("eXIf", block);
    // A text chunk body: keyword, zero byte, then the text.
    const auto text = [](const std::string& keyword, const std::string& body) {
        Bytes data(keyword.begin(), keyword.end());
        data.push_back(0);
        data.insert(data.end(), body.begin(), body.end());
        return data;
    };
    // The hex text carries the block with its "Exif\0\0" prefix, as a JPEG's APP1 payload.
    const std::string raw = metatest::rawProfileText("exif", metatest::prefixed("Exif\0\0", 6, block));
    // The same text under three keywords: the cases below expect the exif and app1 kinds to be
    // read and the iptc kind to be ignored.
    const Bytes rawText = metatest::pngChunk("tEXt", text("Raw profile type exif", raw));
    const Bytes rawApp1 = metatest::pngChunk("tEXt", text("Raw profile type app1", raw));
    const Bytes rawIptc = metatest::pngChunk("tEXt", text("Raw profile type iptc", raw));
    Bytes compressedRaw = text("Raw profile type exif", "");
    // text already ended the keyword with its zero byte; this zero is the compression method, and
    // the zlib stream of the hex text follows.
    compressedRaw.push_back(0);
    const Bytes rawBody = metatest::zlibCompress(Bytes(raw.begin(), raw.end()));
    compressedRaw.insert(compressedRaw.end(), rawBody.begin(), rawBody.end());
    const Bytes rawZtxt = metatest::pngChunk("zTXt", compressedRaw);
    // 17 MiB of zeros: a small stream that inflates past the profile bound
    const Bytes bomb = metatest::pngChunk(
        "iCCP", metatest::concat({Bytes{'I', 'C', 'C', 0, 0}, metatest::zlibCompress(Bytes(size_t(17) << 20, 0))}));
    Bytes cutStream = metatest::concat({Bytes{'I', 'C', 'C', 0, 0}, metatest::zlibCompress(profile)});
    // Dropping the last 10 bytes removes the stream's Adler-32 check and the end of its deflate
    // data, so inflating cannot complete.
    cutStream.resize(cutStream.size() - 10);
    Bytes hugeLength = metatest::pngFile({iccp});
    // The signature (8 bytes) and the IHDR chunk (4 + 4 + 13 + 4 = 25) put iCCP's length at byte
    // 33. The real length is below 65536, so setting its two low bytes gives 65535.
    hugeLength[33 + 3] = 0xFF; // iCCP's length, past what the file holds
    hugeLength[33 + 2] = 0xFF;

    // eXIf is read before or after the image data, with or without the JPEG prefix, and wins over
    // raw profile text wherever each sits. Wrong check sums, a cut stream, an unknown compression
    // method or an overlong chunk give nothing. An over-inflating profile is dropped while the
    // eXIf beside it is still read.
    checkCases({
        {"iCCP and eXIf before the image data", metatest::pngFile({iccp, exif}), profile, block},
        {"eXIf after the image data", metatest::pngFile({iccp}, {exif}), profile, block},
        {"eXIf with the JPEG prefix", metatest::pngFile({metatest::pngChunk("eXIf", metatest::prefixed("Exif\0\0", 6, block))}), {}, block},
        {"raw profile text", metatest::pngFile({}, {rawText}), {}, block},
        {"compressed raw profile text", metatest::pngFile({rawZtxt}), {}, block},
        {"raw profile text of a JPEG's APP1 segment", metatest::pngFile({rawApp1}), {}, block},
        {"raw profile text of another profile", metatest::pngFile({rawIptc}), {}, {}},
        {"eXIf is preferred to raw profile text", metatest::pngFile({rawZtxt}, {metatest::pngChunk("eXIf", exifBlock())}), {}, exifBlock()},
        {"damaged check sums", metatest::pngFile({metatest::pngChunk("iCCP", iccp, 1), metatest::pngChunk("eXIf", block, 1)}), {}, {}},
        {"a profile inflating past its bound", metatest::pngFile({bomb, exif}), {}, block},
        {"a cut profile stream", metatest::pngFile({metatest::pngChunk("iCCP", cutStream)}), {}, {}},
        {"an unknown compression method", metatest::pngFile({metatest::pngChunk("iCCP", metatest::concat({Bytes{'I', 'C', 'C', 0, 1}, metatest::zlibCompress(profile)}))}), {}, {}},
        {"a chunk length past the file's end", hugeLength, {}, {}},
        {"chunks after IEND are not read", metatest::concat({metatest::pngFile({}), iccp, exif}), {}, {}},
    });
}

// A little TIFF file: a 2x1 grey picture, its profile, camera fields, and EXIF and GPS
// IFDs whose values lie after the picture's strip.
Bytes tiffFile(bool big, const Bytes& profile, bool withExif)
{
    // The strip is added first and takes offset 8, which puts IFD0 after it and makes setFirstIfd
    // necessary.
    TiffBuilder b(big);
    const uint32_t strip = b.addBytes({0x10, 0x20});
    // Entries are in ascending tag order, the profile's 34675 falling between 0x8649 and 0x8769.
    // They mix picture fields (2 by 1 sides, 8 bits, one 2-byte strip at strip, resolutions) with
    // make, orientation and software text.
    std::vector<metatest::Entry> entries{
        b.longs(0x0100, {2}), b.longs(0x0101, {1}), b.shorts(0x0102, {8}), b.shorts(0x0103, {1}), b.shorts(0x0106, {1}),
        b.ascii(0x010F, "Pentax"), b.longs(0x0111, {strip}), b.shorts(0x0112, {3}), b.longs(0x0116, {1}),
        b.longs(0x0117, {2}), b.rational(0x011A, 300, 1), b.rational(0x011B, 300, 1), b.ascii(0x0131, "scanner 2.1"),
        b.undefined(0x8649, Bytes(64, 0x77))};
    if (!profile.empty())
        entries.push_back(b.undefined(34675, profile));
    if (withExif) {
        entries.push_back(b.raw(0x8769, 4, 1, 0));
        entries.push_back(b.raw(0x8825, 4, 1, 0));
    }
    const uint32_t ifd0 = b.addIfd(entries);
    b.setFirstIfd(ifd0);
    // The EXIF and GPS IFDs are added after IFD0 and its values, then linked through the zero
    // placeholders.
    if (withExif) {
        b.link(ifd0, 0x8769, b.addIfd({b.rational(0x829A, 1, 30), b.undefined(0x927C, Bytes(20, 0x42))}));
        b.link(ifd0, 0x8825, b.addIfd({b.ascii(0x0001, "S")}));
    }
    return b.bytes();
}

// What the reader gathers from it: the camera fields only.
Bytes tiffFileExif(bool big)
{
    // The expected block keeps only IFD0's make, orientation and software fields and both
    // pointers, with the same EXIF and GPS IFDs after it. The picture fields, the profile and the
    // 64-byte undefined field are left out.
    TiffBuilder b(big);
    const uint32_t ifd0 = b.addIfd({b.ascii(0x010F, "Pentax"), b.shorts(0x0112, {3}), b.ascii(0x0131, "scanner 2.1"),
                                    b.raw(0x8769, 4, 1, 0), b.raw(0x8825, 4, 1, 0)});
    b.link(ifd0, 0x8769, b.addIfd({b.rational(0x829A, 1, 30), b.undefined(0x927C, Bytes(20, 0x42))}));
    b.link(ifd0, 0x8825, b.addIfd({b.ascii(0x0001, "S")}));
    return b.bytes();
}

TEST(ReadPictureMetadata, TiffFields)
{
    const Bytes profile = metatest::iccProfile(700);
    Bytes cmykProfile = metatest::iccProfile(900, "prtr", "CMYK");
    Bytes damagedProfile = profile;
    // Byte 36 is the start of "acsp", so this profile is expected to be dropped while the EXIF
    // block is still read.
    damagedProfile[36] = 'X';
    // A CMYK profile is read as it stands. Without the pointer entries no block is gathered
    // although IFD0 has camera fields, and a file cut to 200 bytes gives nothing.
    checkCases({
        {"little-endian", tiffFile(false, profile, true), profile, tiffFileExif(false)},
        {"big-endian", tiffFile(true, profile, true), profile, tiffFileExif(true)},
        {"a CMYK profile is read as it stands", tiffFile(false, cmykProfile, false), cmykProfile, {}},
        {"no EXIF or GPS IFD: no block", tiffFile(false, {}, false), {}, {}},
        {"a damaged profile", tiffFile(true, damagedProfile, true), {}, tiffFileExif(true)},
        {"a cut file", [&] { Bytes f = tiffFile(false, profile, true); f.resize(200); return f; }(), {}, {}},
    });
}

// A TIFF file libtiff writes with a profile, camera fields and EXIF and GPS IFDs (both
// written before the picture's IFD): the block gathered from it reads in ImageMagick
// with the camera's fields and none of the file's picture fields.
TEST(ReadPictureMetadata, TiffFileLibtiffWrites)
{
    if (!metatest::haveImageMagick())
        GTEST_SKIP() << "ImageMagick is not installed";
    testpic::TempDir dir;
    const std::string path = dir.file("camera.tif");
    const Bytes profile = metatest::iccProfile(5000, "mntr", "GRAY");
    {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        // TIFFWriteCustomDirectory stores each written directory's offset here. The picture's
        // directory then takes them as its EXIF and GPS pointers, so both custom directories must
        // be written before it.
        uint64_t exifAt = 0, gpsAt = 0;
        TIFFCreateEXIFDirectory(tif);
        TIFFSetField(tif, EXIFTAG_EXPOSURETIME, 0.004);
        const uint16_t iso[1] = {200};
        TIFFSetField(tif, EXIFTAG_ISOSPEEDRATINGS, 1, iso);
        ASSERT_TRUE(TIFFWriteCustomDirectory(tif, &exifAt));
        TIFFFreeDirectory(tif); // libtiff keeps a written custom directory's fields otherwise
        TIFFCreateGPSDirectory(tif);
        TIFFSetField(tif, GPSTAG_LATITUDEREF, "S");
        ASSERT_TRUE(TIFFWriteCustomDirectory(tif, &gpsAt));
        TIFFFreeDirectory(tif);
        TIFFCreateDirectory(tif);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0);
        TIFFSetField(tif, TIFFTAG_MAKE, "Ricoh");
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTRIGHT);
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifAt);
        TIFFSetField(tif, TIFFTAG_GPSIFD, gpsAt);
        uint8_t row[2] = {1, 2};
        // One scanline of two 8-bit samples; TIFFClose then writes the picture's directory.
        ASSERT_EQ(TIFFWriteScanline(tif, row, 0, 0), 1);
        TIFFClose(tif);
    }
    const core::PictureMetadata read = core::readPictureMetadata(path);
    EXPECT_TRUE(read.iccProfile == profile);
    // The block is checked by what ImageMagick reads from it rather than byte for byte, since
    // libtiff chooses the file's layout.
    std::map<std::string, std::string> fields = metatest::imageMagickExifFields(read.exif, dir.path().string());
    EXPECT_EQ(fields["exif:Make"], "Ricoh");
    EXPECT_EQ(fields["exif:Orientation"], "3");
    // libtiff stores 0.004 as a fraction of its own choosing
    unsigned long numerator = 0, denominator = 0;
    ASSERT_EQ(std::sscanf(fields["exif:ExposureTime"].c_str(), "%lu/%lu", &numerator, &denominator), 2);
    EXPECT_NEAR(double(numerator) / double(denominator), 0.004, 1e-6);
    EXPECT_EQ(fields["exif:PhotographicSensitivity"], "200"); // the ISO speed
    EXPECT_EQ(fields["exif:GPSLatitudeRef"], "S");
    // The picture's directory had width, bits, strip offsets and resolution, and none of them may
    // reach the block.
    for (const char* pictureField : {"exif:ImageWidth", "exif:BitsPerSample", "exif:StripOffsets", "exif:XResolution"})
        EXPECT_EQ(fields.count(pictureField), 0u) << pictureField;
}

TEST(ReadPictureMetadata, PsdResources)
{
    const Bytes profile = metatest::iccProfile(2000);
    const Bytes block = exifBlock(true);
    // Resource 1039 carries the profile and 1058 the EXIF block; the 1005 resource is filler the
    // reader must step over.
    const Bytes icc = metatest::psdResource(1039, profile), exif = metatest::psdResource(1058, block);
    const Bytes other = metatest::psdResource(1005, Bytes(16, 0));
    Bytes hugeSize = metatest::psdResource(1039, profile);
    // The size field starts at byte 8 (after "8BIM", the id and the empty name), so 0x7F in its
    // top byte declares over 2 billion bytes. Neither this resource nor the one after it is
    // expected.
    hugeSize[8] = 0x7F; // a size far past the file's end
    // The rest of a resource, but with "8BIX" as its signature.
    const Bytes noSignature = metatest::concat({Bytes{'8', 'B', 'I', 'X'}, Bytes(other.begin() + 4, other.end())});
    // A bad signature ends the walk but keeps what came before. A section length past the file's
    // end still lets both resources be read, while one covering only the profile hides the EXIF
    // block after it. Setting byte 5, the low byte of the version word, to 7 gives nothing.
    checkCases({
        {"both resources among others", metatest::psdFile({other, icc, other, exif}), profile, block},
        {"EXIF with the JPEG prefix", metatest::psdFile({metatest::psdResource(1058, metatest::prefixed("Exif\0\0", 6, block))}), {}, block},
        {"a block without signature ends the walk", metatest::psdFile({icc, noSignature, exif}), profile, {}},
        {"a size past the file's end", metatest::psdFile({hugeSize, exif}), {}, {}},
        {"a section length past the file's end", metatest::psdFile({icc, exif}, 0x7FFFFFFF), profile, block},
        {"resources past the section's end are not read", metatest::psdFile({icc, exif}, int64_t(icc.size())), profile, {}},
        {"a damaged header", [&] { Bytes f = metatest::psdFile({icc, exif}); f[5] = 7; return f; }(), {}, {}},
    });
}

TEST(ReadPictureMetadata, OtherTypesAndNonFilesGiveNothing)
{
    testpic::TempDir dir;
    const Bytes bmp{'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
    testpic::writeFileBytes(dir.file("a.bmp"), bmp);
    testpic::writeFileBytes(dir.file("a.gif"), {'G', 'I', 'F', '8', '9', 'a'});
    testpic::writeFileBytes(dir.file("empty"), {});
    testpic::writeFileBytes(dir.file("short.jpg"), {0xFF});
    // A BMP, a GIF signature, an empty file, a single FF byte, a missing path and an empty name
    // must all give empty metadata.
    for (const std::string name : {"a.bmp", "a.gif", "empty", "short.jpg", "missing", ""})
        EXPECT_TRUE(core::readPictureMetadata(dir.file(name)).empty()) << name;
    // The named pipe has no writer, so a read that waited for one would hang the test.
    ASSERT_EQ(std::system(("mkfifo '" + dir.file("pipe") + "'").c_str()), 0);
    EXPECT_TRUE(core::readPictureMetadata(dir.file("pipe")).empty()); // does not wait for a writer
}

// ImageMagick embeds a profile and an EXIF block in JPEG (a profile of four chunks),
// PNG (eXIf after the image data, or raw profile text), TIFF (the profile) and PSD (the
// profile).
TEST(ReadPictureMetadata, FilesImageMagickWrites)
{
    if (!metatest::haveImageMagick())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    testpic::TempDir dir;
    // 200000 bytes is more than three chunks of at most 65519 bytes can hold (196557), so the JPEG
    // needs at least four.
    const Bytes profile = metatest::iccProfile(200000);
    const Bytes block = exifBlock();
    testpic::writeFileBytes(dir.file("big.icc"), profile);
    // The file holds the APP1 payload, prefix included, which -profile 'APP1:...' embeds.
    testpic::writeFileBytes(dir.file("camera.app1"), metatest::prefixed("Exif\0\0", 6, block));
    const std::string jpeg = dir.file("rose.jpg");
    ASSERT_EQ(std::system(("convert rose: -profile '" + dir.file("big.icc") + "' -profile 'APP1:" + dir.file("camera.app1")
                           + "' '" + jpeg + "'").c_str()), 0);
    // For TIFF and PSD copies only the profile is checked.
    const struct {
        const char* type;
        bool keepsExif;
    } outputs[] = {{"jpg", true}, {"png", true}, {"tif", false}, {"psd", false}};
    // Made straight from the profiles, a PNG keeps the APP1 segment as raw profile text.
    const std::string png = dir.file("rose.png");
    ASSERT_EQ(std::system(("convert rose: -profile '" + dir.file("big.icc") + "' -profile 'APP1:" + dir.file("camera.app1")
                           + "' '" + png + "'").c_str()), 0);
    const core::PictureMetadata fromPng = core::readPictureMetadata(png);
    EXPECT_TRUE(fromPng.iccProfile == profile);
    EXPECT_EQ(fromPng.exif, block);

    for (const auto& output : outputs) {
        SCOPED_TRACE(output.type);
        const std::string file = dir.file(std::string("copy.") + output.type);
        // Each copy is converted from the JPEG, so what it holds is what ImageMagick took from the
        // JPEG.
        ASSERT_EQ(std::system(("convert '" + jpeg + "' '" + file + "'").c_str()), 0);
        const core::PictureMetadata read = core::readPictureMetadata(file);
        EXPECT_TRUE(read.iccProfile == profile) << read.iccProfile.size() << " bytes";
        if (output.keepsExif)
            EXPECT_EQ(read.exif, block);
    }
}

// Real documents: each profile is whole and of the document's colour space, and the
// EXIF block of every document that has one, adjusted to an output, reads in ImageMagick
// with the output's sides and the writer's fields.
TEST(ReadPictureMetadata, RealPsdDocuments)
{
    // Without the fixtures folder the test is skipped, and documents missing from it are passed
    // over.
    const std::filesystem::path folder = std::filesystem::path(TRIMORA_FIXTURES_DIR) / "psd-real";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no real PSD files at " << folder;
    const struct {
        const char* file;
        const char* space; // the profile's colour space, "" for none
        size_t profileSize;
    } documents[] = {
        {"4x4_8bit_rgb.psd", "RGB ", 3144},    {"4x4_8bit_grayscale.psd", "GRAY", 912},
        {"4x4_8bit_cmyk.psd", "CMYK", 557168}, {"4x4_8bit_lab.psd", "", 0},
        {"0layers.psb", "RGB ", 9080},         {"cactus_top.psd", "RGB ", 3144},
        {"1layer.psd", "", 0},
    };
    for (const auto& document : documents) {
        SCOPED_TRACE(document.file);
        const std::filesystem::path path = folder / document.file;
        if (!std::filesystem::exists(path))
            continue;
        const core::PictureMetadata read = core::readPictureMetadata(path.string());
        // ASSERT ends the whole test at the first document whose profile size is wrong, so bytes
        // 16 to 19 are read only from a profile of the expected size.
        ASSERT_EQ(read.iccProfile.size(), document.profileSize);
        if (document.profileSize > 0)
            EXPECT_EQ(std::string(read.iccProfile.begin() + 16, read.iccProfile.begin() + 20), document.space);
        // These two documents are checked for their profile only.
        if (std::string(document.file) == "cactus_top.psd" || std::string(document.file) == "1layer.psd")
            continue;
        ASSERT_FALSE(read.exif.empty());
        // The block is adjusted to 31 by 17. ImageMagick must read those sides back, with
        // orientation 1, a software field and no resolution field.
        const std::vector<uint8_t> output = core::exifForOutput(read.exif, 31, 17);
        ASSERT_FALSE(output.empty());
        // Without ImageMagick only the non-empty result is checked.
        if (!metatest::haveImageMagick())
            continue;
        testpic::TempDir dir;
        std::map<std::string, std::string> fields = metatest::imageMagickExifFields(output, dir.path().string());
        EXPECT_EQ(fields["exif:Orientation"], "1");
        EXPECT_EQ(fields["exif:PixelXDimension"], "31");
        EXPECT_EQ(fields["exif:PixelYDimension"], "17");
        EXPECT_NE(fields["exif:Software"], "");
        EXPECT_EQ(fields.count("exif:XResolution"), 0u);
    }
}

} // namespace
