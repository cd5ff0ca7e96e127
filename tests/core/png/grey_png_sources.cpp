/*
 * Builds the grey test sources and the ImageMagick oracle that the grey PNG tests compare with.
 * writeGreySources packs a sample pattern into rows for each depth and encodes them into libpng
 * files. When convert runs, it also has ImageMagick draw a gradient file of the same size and
 * depth. imageMagickSamples has convert dump any file as raw 8-bit samples into one scratch file,
 * so each call overwrites the last. readsAsTheSource compares two such dumps byte by byte within
 * greyTolerance.
 */
#include "grey_png_sources.h"

#include "png_test_files.h"
#include "support/file_bytes.h"
#include "support/shell_quote.h"

#include <cstdlib>

namespace pngtest {
namespace {

// Every level of the depth appears, in a pattern that differs from row to row.
unsigned greySample(int x, int y, int depth)
{
    if (depth == 16)
        return unsigned(x * 1789 + y * 4099) & 0xFFFFu;
    // Below 16 bits the sum wraps at the depth's level count: at depth 2, x = 3 and y = 1 give 21
    // + 13 = 34, which is 2 modulo 4.
    return unsigned(x * 7 + y * 13) % (1u << depth);
}

std::vector<uint8_t> packedRows(int depth)
{
    std::vector<uint8_t> rows;
    for (int y = 0; y < kGreyHeight; ++y) {
        // 16-bit samples take two bytes each, high byte first, so a row is 74 bytes and needs no
        // sub-byte packing.
        if (depth == 16) {
            for (int x = 0; x < kGreyWidth; ++x) {
                const unsigned v = greySample(x, y, depth);
                rows.push_back(uint8_t(v >> 8));
                rows.push_back(uint8_t(v));
            }
            continue;
        }
        const size_t start = rows.size();
        // Each packed row starts on a fresh byte and is zero-filled first, so the |= below only
        // ever sets bits; depth 1 needs (37 + 7) / 8 = 5 bytes, depth 4 needs 19 and depth 8 needs
        // 37.
        rows.resize(start + (size_t(kGreyWidth) * size_t(depth) + 7) / 8, 0);
        for (int x = 0; x < kGreyWidth; ++x) {
            const size_t bit = size_t(x) * size_t(depth);
            // Samples go most significant bits first: at depth 2, x = 3 sits at bit 6 of byte 0
            // and is shifted by 8 - 2 - 6 = 0 into the low two bits.
            rows[start + bit / 8] |= uint8_t(greySample(x, y, depth) << (8 - depth - bit % 8));
        }
    }
    return rows;
}

std::string sourceName(const char* writer, int depth, bool transparent)
{
    return std::string(writer) + "-" + std::to_string(depth) + (transparent ? "-trns" : "") + ".png";
}

} // namespace

bool haveImageMagick()
{
    return std::system("command -v convert >/dev/null 2>&1") == 0;
}

std::vector<GreySource> writeGreySources(const std::string& folder)
{
    std::vector<GreySource> sources;
    const bool magick = haveImageMagick();
    // Five depths times two transparency settings give ten libpng sources, and ImageMagick can add
    // up to ten more.
    for (const int depth : {1, 2, 4, 8, 16}) {
        for (const bool transparent : {false, true}) {
            PngImage image;
            image.width = kGreyWidth;
            image.height = kGreyHeight;
            image.colourType = PNG_COLOR_TYPE_GRAY;
            image.bitDepth = depth;
            image.rows = packedRows(depth);
            image.hasTransparentColour = transparent;
            // The transparent grey is the level of pixel (3, 1), so at least that pixel of each
            // keyed libpng source is transparent.
            image.transparentColour.gray = png_uint_16(greySample(3, 1, depth));
            GreySource source{sourceName("libpng", depth, transparent), {}, depth, transparent};
            source.path = folder + "/" + source.name;
            testpic::writeFileBytes(source.path, encode(image));
            sources.push_back(source);

            if (!magick)
                continue;
            GreySource drawn{sourceName("magick", depth, transparent), {}, depth, transparent};
            drawn.path = folder + "/" + drawn.name;
            const std::string d = std::to_string(depth);
            // A black-to-white gradient forced to grey colour type at the depth; with
            // transparency, -transparent black makes its black pixels transparent. A file that
            // convert fails to write is left out of the list.
            const std::string command = "convert -size " + std::to_string(kGreyWidth) + "x"
                                        + std::to_string(kGreyHeight) + " gradient:black-white -depth " + d
                                        + (transparent ? " -transparent black" : "")
                                        + " -define png:color-type=0 -define png:bit-depth=" + d + " "
                                        + testpic::quoted(drawn.path);
            if (std::system(command.c_str()) == 0)
                sources.push_back(drawn);
        }
    }
    return sources;
}

std::vector<uint8_t> imageMagickSamples(const std::string& path, const char* form, const std::string& scratch,
                                        int left, int top, int width, int height)
{
    const std::string out = scratch + "/magick." + form;
    std::string crop;
    // A width of 0 means the whole file; with a crop, +repage drops the page offset so that the
    // dump starts at the crop's top-left pixel.
    if (width > 0)
        crop = " -crop " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+"
               + std::to_string(top) + " +repage";
    const std::string command =
        "convert " + testpic::quoted(path) + crop + " -depth 8 " + form + ":" + testpic::quoted(out);
    if (std::system(command.c_str()) != 0)
        return {};
    return testpic::readFileBytes(out);
}

::testing::AssertionResult readsAsTheSource(const GreySource& source, const std::string& made,
                                            const std::string& scratch, int left, int top, int width, int height)
{
    const char* form = source.transparent ? "rgba" : "gray";
    // The source is cropped to the given part, but the made file is read whole, so the made file
    // must be exactly that part for the sizes to agree.
    const std::vector<uint8_t> expected = imageMagickSamples(source.path, form, scratch, left, top, width, height);
    const std::vector<uint8_t> got = imageMagickSamples(made, form, scratch);
    if (expected.empty() || got.size() != expected.size())
        return ::testing::AssertionFailure() << got.size() << " samples read from " << made << ", "
                                             << expected.size() << " from the source";
    for (size_t i = 0; i < got.size(); ++i)
        if (std::abs(int(got[i]) - int(expected[i])) > greyTolerance(source.depth))
            return ::testing::AssertionFailure() << "sample " << i << " is " << int(got[i]) << ", "
                                                 << int(expected[i]) << " in the source";
    return ::testing::AssertionSuccess();
}

} // namespace pngtest
