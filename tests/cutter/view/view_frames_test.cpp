// The frames as the window shows them: the three display modes, names, the trackers of
// a selection, and the background colour around a centred picture.
#include "support/qt_test_suites.h"
#include "view_fixture.h"

#include <QTest>

using viewtest::ViewRig;

namespace {

constexpr QRgb kGrey = 0xFF808080u;
constexpr QRgb kInverted = 0xFF7F7F7Fu;

// Set TRIMORA_VIEW_SHOTS to a folder to keep what the window showed.
void keepShot(const QImage& image, const QString& name)
{
    const QByteArray folder = qgetenv("TRIMORA_VIEW_SHOTS");
    if (!folder.isEmpty())
        image.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QString describe(const QImage& image, QPoint at, QRgb expected)
{
    return QStringLiteral("pixel (%1, %2) is %3, expected %4")
        .arg(at.x()).arg(at.y()).arg(image.pixel(at), 8, 16).arg(expected, 8, 16);
}

#define EXPECT_PIXEL(image, point, colour)                                                                   \
    QVERIFY2((image).pixel(point) == (colour), qPrintable(describe((image), (point), (colour))))

} // namespace

class ViewFramesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void displayModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<uint>("outline");
        QTest::addColumn<uint>("inside");
        QTest::newRow("outline drawn with XOR") << 0 << uint(kInverted) << uint(kGrey);
        QTest::newRow("area inverted") << 1 << uint(kInverted) << uint(kInverted);
        QTest::newRow("outline in the frame colour") << 2 << uint(0xFFFF0000u) << uint(kGrey);
    }
    void displayModes()
    {
        QFETCH(int, mode);
        QFETCH(uint, outline);
        QFETCH(uint, inside);
        ViewRig rig(400, 300);
        QVERIFY(rig.open(testpic::make(200, 150, 24, {}, [](int, int) { return 0x808080u; })));
        rig.addFrame({20, 30, 80, 70});
        rig.prompter.answerColour(0x0000FF); // red as 0x00BBGGRR
        rig.view->OnFrameColour();
        switch (mode) {
        case 0: rig.view->OnDisplayOutlineXor(); break;
        case 1: rig.view->OnDisplayAreaInvert(); break;
        default: rig.view->OnDisplayOutlineColour(); break;
        }
        QCOMPARE(rig.view->displayMode(), mode);
        const QImage screen = rig.screen();
        keepShot(screen, QStringLiteral("mode%1").arg(mode));
        const QPoint o = rig.view->drawingOrigin();
        QCOMPARE(o, QPoint(100, 75));
        // The outline runs through (left, top) and (right - 1, bottom - 1).
        for (const QPoint p : {QPoint(20, 30), QPoint(79, 30), QPoint(79, 69), QPoint(20, 50), QPoint(50, 69)})
            EXPECT_PIXEL(screen, o + p, QRgb(outline));
        EXPECT_PIXEL(screen, o + QPoint(50, 50), QRgb(inside));
        EXPECT_PIXEL(screen, o + QPoint(80, 50), kGrey);
        EXPECT_PIXEL(screen, o + QPoint(50, 70), kGrey);
        // The margins around the centred picture carry the background colour.
        EXPECT_PIXEL(screen, QPoint(5, 5), QRgb(0xFFFAFAE6u));
    }

    void namesInRedInsideTheFrame()
    {
        ViewRig rig(400, 300);
        QVERIFY(rig.open(testpic::make(200, 150, 24, {}, [](int, int) { return 0xFFFFFFu; })));
        const int index = rig.addFrame({10, 10, 190, 60});
        rig.doc->GetFrame(index).outputName = "切り出し_01";
        const QImage before = rig.screen();
        rig.view->OnFrameNames();
        QVERIFY(rig.view->frameNamesShown());
        const QImage screen = rig.screen();
        keepShot(screen, QStringLiteral("names"));
        const QPoint o = rig.view->drawingOrigin();
        int red = 0;
        int left = 1000, right = -1;
        for (int y = o.y() + 11; y < o.y() + 59; ++y)
            for (int x = o.x() + 11; x < o.x() + 189; ++x)
                if (qRed(screen.pixel(x, y)) > 200 && qGreen(screen.pixel(x, y)) < 80) {
                    ++red;
                    left = std::min(left, x - o.x());
                    right = std::max(right, x - o.x());
                }
        QVERIFY2(red > 40, qPrintable(QString::number(red)));
        // Centred across the frame.
        QVERIFY2(std::abs((left + right) / 2 - 100) <= 3, qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        QVERIFY(before != screen);
    }

    void aNameWiderThanItsFrameIsClippedAndShowsItsEnd()
    {
        // Two names that differ only before their last five characters, both far wider
        // than the frame: right-aligned and clipped, the window shows the same end of
        // each and nothing outside the frame narrowed by 5 pixels on each side.
        std::vector<QImage> shown;
        for (const char* name : {"xxxxxxxxxxxxxxxxxxxxxxxx_0001", "yyyyyyyyyyyyyyyyyyyyyyyy_0001"}) {
            ViewRig rig(400, 300);
            QVERIFY(rig.open(testpic::make(200, 150, 24, {}, [](int, int) { return 0xFFFFFFu; })));
            const int index = rig.addFrame({50, 20, 90, 60});
            rig.doc->GetFrame(index).outputName = name;
            rig.view->OnFrameNames();
            const QImage screen = rig.screen();
            keepShot(screen, QStringLiteral("clipped-name-%1").arg(name[0]));
            const QPoint o = rig.view->drawingOrigin();
            int red = 0;
            for (int y = 0; y < 150; ++y)
                for (int x = 0; x < 200; ++x) {
                    const QRgb p = screen.pixel(o + QPoint(x, y));
                    if (qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80) {
                        ++red;
                        QVERIFY2(x >= 55 && x < 85 && y >= 20 && y < 60,
                                 qPrintable(QStringLiteral("red at (%1, %2)").arg(x).arg(y)));
                    }
                }
            QVERIFY2(red > 20, qPrintable(QString::number(red)));
            shown.push_back(screen);
        }
        QVERIFY(shown[0] == shown[1]);
    }

    void selectionTrackersAndKeyMarker()
    {
        ViewRig rig(400, 300);
        QVERIFY(rig.open(testpic::make(200, 150, 24, {}, [](int, int) { return 0xFFFFFFu; })));
        rig.view->OnDisplayOutlineColour();
        rig.prompter.answerColour(0x00FF00);
        rig.view->OnFrameColour();
        rig.addFrame({20, 20, 60, 60});
        rig.addFrame({100, 80, 180, 140});
        rig.doc->SelectAll();
        QVERIFY(rig.doc->KeyIndex() >= 0);
        const QImage screen = rig.screen();
        keepShot(screen, QStringLiteral("selection"));
        const QPoint o = rig.view->drawingOrigin();
        // The group tracker's 6-pixel handles inside the union of the selection.
        EXPECT_PIXEL(screen, o + QPoint(22, 22), 0xFF000000u);
        EXPECT_PIXEL(screen, o + QPoint(177, 137), 0xFF000000u);
        // The midpoint handle of the group's top edge.
        EXPECT_PIXEL(screen, o + QPoint(20 + (160 - 6) / 2 + 2, 22), 0xFF000000u);
        QCOMPARE(rig.view->pictureAreaOnScreen(), QRect(o, QSize(200, 150)));
    }

    void backgroundColourCommand()
    {
        ViewRig rig(400, 300);
        QVERIFY(rig.open(testpic::photoLike(100, 100)));
        rig.view->OnZoom200();
        rig.prompter.answerColour(0x203040);
        rig.view->OnBackgroundColour();
        QCOMPARE(rig.view->backgroundColour(), 0x203040u);
        // The picture comes back at 100 % (or fit) after the change.
        QCOMPARE(rig.view->zoomIndex(), 6);
        const QImage screen = rig.screen();
        EXPECT_PIXEL(screen, QPoint(3, 3), 0xFF403020u);
        rig.prompter.answerColour(std::nullopt);
        rig.view->OnBackgroundColour();
        QCOMPARE(rig.view->backgroundColour(), 0x203040u);
    }
};

TRIMORA_QTEST_SUITE(ViewFramesTest)
#include "view_frames_test.moc"
