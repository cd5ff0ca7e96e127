#include "core/listing/picture_extension.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureExtension, TypesByTheTextAfterTheLastDot)
{
    struct Case {
        const char* name;
        const char* extension;
        int type;
        bool picture;
    };
    for (const Case c : {Case{"a.bmp", "bmp", 0, true}, Case{"a.JPG", "JPG", 1, true}, Case{"a.Jpeg", "Jpeg", 1, true},
                         Case{"a.tif", "tif", 2, true}, Case{"a.tiff", "tiff", 255, false}, Case{"a.gif", "gif", 3, true},
                         Case{"a.b.PNG", "PNG", 4, true}, Case{"x.psd", "psd", 5, true},
                         Case{"x.jpeg.txt", "txt", 255, false}, Case{"x.txt.JPEG", "JPEG", 1, true},
                         Case{"BMP", "BMP", 0, false}, Case{"a.", "", 255, false}, Case{"", "", 255, false},
                         Case{".png", "png", 4, true}, Case{"a.jpg ", "jpg ", 255, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::ExtensionOf(c.name), c.extension);
        EXPECT_EQ(core::PictureTypeOf(c.name), c.type);
        EXPECT_EQ(core::HasPictureExtension(c.name), c.picture);
    }
}

} // namespace
