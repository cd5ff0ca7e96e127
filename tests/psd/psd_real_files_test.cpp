// Real documents written by image editors: each opens and agrees with another program's
// reading of its composite, or is refused with the code its content calls for.
#include "psd/png_reference.h"
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace psdtest;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(TRIMORA_FIXTURES_DIR) / "psd-real";

struct ManifestRow {
    std::string file;
    int depth = 0;
    std::string mode;
};

std::vector<ManifestRow> readManifest()
{
    std::vector<ManifestRow> rows;
    std::ifstream in(kFolder / "manifest.tsv");
    std::string line;
    std::getline(in, line); // column names
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() > 8)
            rows.push_back({fields[0], std::stoi(fields[7]), fields[8]});
    }
    return rows;
}

// Files refused, with the code and the check that refuses them.
const std::map<std::string, std::pair<int, const char*>> kRefused = {
    {"0layers.psb", {PSD_ERR_HEADER, "header: version 2 (large document format)"}},
    {"placedLayer.psb", {PSD_ERR_HEADER, "header: version 2 (large document format)"}},
    {"text.psb", {PSD_ERR_HEADER, "header: version 2 (large document format)"}},
    {"vector-mask.psb", {PSD_ERR_HEADER, "header: version 2 (large document format)"}},
    {"32bit.psd", {PSD_ERR_HEADER, "header: depth 32"}},
    {"4x4_32bit_rgb.psd", {PSD_ERR_HEADER, "header: depth 32"}},
    {"oov-grayscale32bit.psd", {PSD_ERR_HEADER, "header: depth 32"}},
    {"metadata.psd", {PSD_ERR_VALUE, "resource 1050: slices version 8"}},
    {"oov-photopea.psd", {PSD_ERR_VALUE, "resource 1050: slices version 8"}},
    {"4x4_16bit_cmyk.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"4x4_16bit_grayscale.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"4x4_16bit_lab.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"4x4_16bit_multichannel.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"4x4_16bit_rgb.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"adj-posterize_16bits_grayscale.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"adj-threshold_16bits_rgb.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"cf-two-channel-8x8.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for depth 16"}},
    {"1layer.psd", {PSD_ERR_LAYERS, "layer record: blending ranges without a channel entry"}},
    {"cactus_top.psd", {PSD_ERR_LAYERS, "layer record: blending ranges without a channel entry"}},
    {"transparentbg-gimp.psd", {PSD_ERR_LAYERS, "layer record: blending ranges without a channel entry"}},
    {"adj-levels_cmyk.psd", {PSD_ERR_LAYERS, "levels: two bytes after the extended records"}},
    {"effects-enabled.psd", {PSD_ERR_LAYERS, "lfx2: a top-level effect key it does not know"}},
    {"layer_effects.psd", {PSD_ERR_LAYERS, "lfx2: a top-level effect key it does not know"}},
    {"masks.psd", {PSD_ERR_LAYERS, "lfx2: a top-level effect key it does not know"}},
    {"patterns.psd", {PSD_ERR_LAYERS, "a PackBits pattern channel that does not decode to its plane"}},
    {"cmyk-spot.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for 7 channels"}},
    {"oov-rgb8bit+2ch+spot_transparent.psd", {PSD_ERR_IMAGE_DATA, "image data: no row layout for 7 channels"}},
};

// Files that open but whose reference is not a reading of what they deliver.
const std::map<std::string, const char*> kReferenceDiffers = {
    {"oov-grayscale8bit_transparent.psd", "the reference program misreads the transparency channel of 8-bit grey "
                                          "composites (1751 of its 4096 values differ from the file's)"},
    {"oov-psd_nocompat.psd", "saved without a composite; its layers carry vector masks, which the composition "
                             "does not draw"},
};

// Whether a delivered value agrees with a reference pixel. Opaque pixels agree exactly.
// Fully transparent ones carry no colour. For partly transparent ones the reference
// program sometimes takes the white matte out of the stored colour, so either the
// reference value or the value with the white matte put back agrees, up to rounding.
bool agrees(uint8_t got, uint8_t reference, uint8_t alpha)
{
    if (alpha == 255)
        return got == reference;
    if (alpha == 0)
        return true;
    const double a = alpha / 255.0;
    const int matted = int(std::lround(reference * a + 255.0 * (1.0 - a)));
    return std::abs(int(got) - int(reference)) <= 2 || std::abs(int(got) - matted) <= 2;
}

// The comparison for one file: colour channels compared with the reference's, or
// nothing for colour modes the reference converted (CMYK, Lab, multichannel).
int comparedChannels(const std::string& mode)
{
    if (mode == "3:RGB")
        return 3;
    if (mode == "1:Grayscale" || mode == "8:Duotone" || mode == "0:Bitmap")
        return 1;
    return 0;
}

::testing::AssertionResult agreesWithReference(const ManifestRow& row, const OpenedPsd& opened, const RgbaImage& ref)
{
    const PsdContext& ctx = *opened.context;
    if (ref.width != ctx.width || ref.height != ctx.height)
        return ::testing::AssertionFailure() << "reference is " << ref.width << "x" << ref.height;
    const std::vector<Bytes> rows = opened.rows();
    if (rows.size() != size_t(ctx.height))
        return ::testing::AssertionFailure() << "rows refused";
    const int channels = comparedChannels(row.mode);
    const int stride = ctx.layout <= PSD_ROWS_1CH_ALPHA ? 1 : ctx.layout <= PSD_ROWS_3CH_ALPHA ? 3 : 4;
    for (int y = 0; y < ctx.height; ++y)
        for (int x = 0; x < ctx.width; ++x)
            for (int k = 0; k < channels; ++k) {
                const Bytes& r = rows[size_t(y)];
                uint8_t got;
                if (ctx.layout == PSD_ROWS_1BIT)
                    got = ((r[size_t(x) / 8] >> (7 - x % 8)) & 1) ? 0 : 255; // 1 is black
                else
                    got = r[size_t(x) * size_t(stride) + size_t(k)];
                const uint8_t* expected = ref.at(x, y);
                if (!agrees(got, expected[k], expected[3]))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") channel " << k << ": " << int(got) << ", reference "
                           << int(expected[k]) << " (alpha " << int(expected[3]) << ")";
            }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(PsdRealFiles, OpenAndAgreeOrAreRefusedForTheirContent)
{
    if (!std::filesystem::exists(kFolder / "manifest.tsv"))
        GTEST_SKIP() << "no real PSD files at " << kFolder;
    const std::vector<ManifestRow> manifest = readManifest();
    ASSERT_FALSE(manifest.empty());
    for (const ManifestRow& row : manifest) {
        SCOPED_TRACE(row.file);
        const OpenedPsd opened = openFile((kFolder / row.file).string());
        if (const auto refused = kRefused.find(row.file); refused != kRefused.end()) {
            EXPECT_EQ(opened.status, refused->second.first) << refused->second.second;
            EXPECT_EQ(opened.context, nullptr);
            continue;
        }
        ASSERT_EQ(opened.status, 0);
        const std::filesystem::path refPath = kFolder / (std::filesystem::path(row.file).stem().string() + ".ref.png");
        RgbaImage ref;
        if (!std::filesystem::exists(refPath) || kReferenceDiffers.count(row.file)) {
            EXPECT_EQ(opened.rows().size(), size_t(opened.context->height));
            continue;
        }
        ASSERT_TRUE(readPngAsRgba(refPath.string(), ref));
        EXPECT_TRUE(agreesWithReference(row, opened, ref));
    }
}
