// Pictures drawn as images: every depth against the colours the picture builders read
// back, padded rows, indexes past the palette, and records that must not be drawn.

#include "shell_common/picture_image.h"
#include "support/picture_builders.h"
#include "support/qt_test_suites.h"

#include <QTest>

using core::Picture;
using shell::pictureToImage;

namespace {

// The first pixel whose colour differs from the picture's, or an empty string.
QString firstDifference(const Picture& pic, const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t expected = testpic::colourAt(pic, x, y);
            const uint32_t actual = image.pixel(x, y) & 0xFFFFFFu;
            if (expected != actual)
                return QString("(%1, %2): expected %3, got %4")
                    .arg(x).arg(y).arg(expected, 6, 16, QChar('0')).arg(actual, 6, 16, QChar('0'));
        }
    return {};
}

std::vector<uint32_t> smallPalette(int entries)
{
    std::vector<uint32_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back(uint32_t(i * 0x0B3A17 + 0x102030) & 0xFFFFFFu);
    return palette;
}

} // namespace

class PictureImageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void everyDepthDrawsItsColours_data()
    {
        QTest::addColumn<int>("bitCount");
        QTest::addColumn<int>("paletteEntries");
        QTest::addColumn<int>("width");
        // Odd widths put padding at the end of each row; 3 entries for 4 and 8 bits leave
        // indexes past the palette, which draw black.
        QTest::newRow("1 bit, 13 wide") << 1 << 2 << 13;
        QTest::newRow("4 bit, 7 wide, short palette") << 4 << 3 << 7;
        QTest::newRow("8 bit, 5 wide, full palette") << 8 << 256 << 5;
        QTest::newRow("8 bit, 6 wide, short palette") << 8 << 3 << 6;
        QTest::newRow("16 bit 5-5-5, 3 wide") << 16 << 0 << 3;
        QTest::newRow("24 bit, 5 wide") << 24 << 0 << 5;
    }

    void everyDepthDrawsItsColours()
    {
        QFETCH(int, bitCount);
        QFETCH(int, paletteEntries);
        QFETCH(int, width);
        const int height = 4;
        const uint32_t valueMask = bitCount == 24 ? 0xFFFFFFu : (1u << std::min(bitCount, 16)) - 1;
        const Picture pic = testpic::make(width, height, bitCount, smallPalette(paletteEntries),
                                          [valueMask](int x, int y) {
                                              return uint32_t(x * 2654435761u + y * 40503u) & valueMask;
                                          });
        QVERIFY(pic);
        const QImage image = pictureToImage(pic);
        QCOMPARE(image.size(), QSize(width, height));
        const QString difference = firstDifference(pic, image);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void theTopRowComesFirst()
    {
        // Rows are stored bottom-up; a mirrored image would pass a symmetric pattern.
        const Picture pic = testpic::make(2, 3, 24, {}, [](int, int y) { return y == 0 ? 0xFF0000u : 0u; });
        const QImage image = pictureToImage(pic);
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
        QCOMPARE(image.pixel(0, 2) & 0xFFFFFFu, 0u);
    }

    void recordsThatCannotBeDrawnGiveANullImage_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("bitCount");
        QTest::newRow("rows cut short") << 5 << 24;
        QTest::newRow("headers only") << -1 << 8;
        QTest::newRow("32 bits a pixel") << 0 << 32;
    }

    void recordsThatCannotBeDrawnGiveANullImage()
    {
        QFETCH(int, cut);
        QFETCH(int, bitCount);
        const Picture whole = testpic::make(8, 8, bitCount, bitCount == 8 ? testpic::greyPalette()
                                                                         : std::vector<uint32_t>{});
        QVERIFY(whole);
        const size_t keep = cut < 0 ? core::kPaletteOffset : whole.size() - size_t(cut);
        const Picture damaged = Picture::fromBytes(whole.bytes().first(keep));
        QVERIFY(pictureToImage(damaged).isNull());
        QVERIFY(pictureToImage(Picture()).isNull());
    }
};

TRIMORA_QTEST_SUITE(PictureImageTest)
#include "picture_image_test.moc"
