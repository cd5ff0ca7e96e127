// What an output keeps: a profile only where its colour space fits the output's colour
// form, and the EXIF block adjusted to the output.
#include "core/metadata/picture_metadata.h"
#include "metadata_builders.h"

#include <gtest/gtest.h>

namespace {

using core::MetadataColour;
using metatest::Bytes;

// Each profile goes through metadataForOutput with no EXIF block. RGB profiles of display, input
// and colour space class fit a colour output, and grey ones of display and output class fit grey.
// Other colour spaces, device links, abstract profiles and a damaged profile are all dropped.
TEST(MetadataForOutput, ProfileKeptOnlyWhereItFits)
{
    Bytes damaged = metatest::iccProfile(400);
    // The size field is big-endian, so 0x7F in its top byte declares far more than the 400 bytes
    // present.
    damaged[0] = 0x7F; // size field no longer the profile's size
    const struct {
        const char* name;
        Bytes profile;
        MetadataColour colour;
        bool kept;
    } cases[] = {
        {"RGB display profile on colour", metatest::iccProfile(400, "mntr", "RGB "), MetadataColour::Rgb, true},
        {"RGB input profile on colour", metatest::iccProfile(400, "scnr", "RGB "), MetadataColour::Rgb, true},
        {"RGB colour space profile on colour", metatest::iccProfile(400, "spac", "RGB "), MetadataColour::Rgb, true},
        {"grey profile on grey", metatest::iccProfile(400, "mntr", "GRAY"), MetadataColour::Grey, true},
        {"grey output profile on grey", metatest::iccProfile(400, "prtr", "GRAY"), MetadataColour::Grey, true},
        {"RGB profile on grey", metatest::iccProfile(400, "mntr", "RGB "), MetadataColour::Grey, false},
        {"grey profile on colour", metatest::iccProfile(400, "mntr", "GRAY"), MetadataColour::Rgb, false},
        {"CMYK profile on colour", metatest::iccProfile(400, "prtr", "CMYK"), MetadataColour::Rgb, false},
        {"Lab profile on colour", metatest::iccProfile(400, "spac", "Lab "), MetadataColour::Rgb, false},
        {"device link on colour", metatest::iccProfile(400, "link", "RGB "), MetadataColour::Rgb, false},
        {"abstract profile on colour", metatest::iccProfile(400, "abst", "RGB "), MetadataColour::Rgb, false},
        {"damaged profile on colour", damaged, MetadataColour::Rgb, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const core::PictureMetadata output = core::metadataForOutput({c.profile, {}}, 10, 20, c.colour);
        EXPECT_EQ(output.iccProfile, c.kept ? c.profile : Bytes{});
        // With no EXIF block in, none comes out.
        EXPECT_TRUE(output.exif.empty());
    }
}

TEST(MetadataForOutput, ExifAdjustedToTheOutput)
{
    // A fresh builder's header already points at offset 8, where this first IFD lands, so no
    // setFirstIfd is needed.
    metatest::TiffBuilder b(false);
    b.addIfd({b.ascii(0x010F, "Sony"), b.shorts(0x0112, {6})});
    const Bytes exif = b.bytes();
    const core::PictureMetadata output =
        core::metadataForOutput({metatest::iccProfile(400, "prtr", "CMYK"), exif}, 30, 40, MetadataColour::Grey);
    EXPECT_TRUE(output.iccProfile.empty());
    EXPECT_EQ(output.exif, core::exifForOutput(exif, 30, 40));
    EXPECT_FALSE(output.exif.empty());
    EXPECT_NE(output.exif, exif);
    // Empty metadata in gives empty metadata out.
    EXPECT_TRUE(core::metadataForOutput({}, 30, 40, MetadataColour::Rgb).empty());
}

} // namespace
