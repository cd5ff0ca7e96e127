// BMP files Qt writes (QImage::save) through the picture loader, in every form Qt gives
// them: colour, colour with alpha (left out), palette and two levels.
#include "core/dib.h"
#include "core/loading/loader_fixture.h"
#include "support/picture_builders.h"
#include "support/temp_dir.h"

#include <QImage>

#include <gtest/gtest.h>

using Messages = std::vector<std::string>;

namespace {

QImage sample(QImage::Format format)
{
    QImage image(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 19, y * 36, (x * y * 7) % 256, 40 + x * 10));
    if (format == QImage::Format_Mono)
        return image.convertToFormat(format, Qt::ThresholdDither);
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(QImage::Format_RGB32).convertToFormat(format, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

TEST(BmpForms, FilesQtWritesOpenWithTheirPixels)
{
    struct Case {
        const char* what;
        QImage::Format format;
    };
    const Case cases[] = {
        {"colour", QImage::Format_RGB32},
        {"colour with alpha", QImage::Format_ARGB32},
        {"palette", QImage::Format_Indexed8},
        {"two levels", QImage::Format_Mono},
    };
    testpic::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = sample(c.format);
        const std::string path = dir.file("qt.bmp");
        ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
        loadtest::Loader loader;
        const core::Picture pic = loader.ctrl.LoadPictureFile(path.c_str(), 0);
        ASSERT_TRUE(pic);
        EXPECT_EQ(loader.messages, Messages{});
        const auto l = core::inspectDib(pic);
        ASSERT_TRUE(l);
        ASSERT_EQ(l->width, image.width());
        ASSERT_EQ(l->height, image.height());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(testpic::colourAt(pic, x, y), image.pixel(x, y) & 0xFFFFFFu) << "at " << x << "," << y;
    }
}

} // namespace
