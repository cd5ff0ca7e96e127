// The view's zoom behaviour driven through the real window: the first display, the zoom
// commands and their limits, the previous-zoom toggle, the zoom tools, the large-picture
// path and scrolling.
#include "cutter/convert/source_commands.h"
#include "cutter/view/zoom_table.h"
#include "support/qt_test_suites.h"
#include "view_fixture.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using cutter::CTrimoraView;
using viewtest::ViewRig;

class TrimoraViewZoomTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void opensAtFullSizeOrFitted_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("index");
        QTest::newRow("a picture with room to spare opens at 100 %") << 300 << 200 << 6;
        QTest::newRow("one within 20 pixels of the width opens fitted") << 810 << 200 << 0;
        QTest::newRow("a large one opens fitted") << 2100 << 1600 << 0;
    }
    void opensAtFullSizeOrFitted()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, index);
        ViewRig rig;
        QSignalSpy zoomBox(rig.view.get(), &CTrimoraView::zoomChanged);
        QVERIFY(rig.open(testpic::photoLike(width, height)));
        QCOMPARE(rig.view->zoomIndex(), index);
        QVERIFY(!zoomBox.isEmpty());
        QCOMPARE(zoomBox.last().at(0).toInt(), index);
        if (index == 0) {
            const double expected = std::min(600.0 / height, 800.0 / width);
            QCOMPARE(rig.view->zoomFactor(), expected);
            QCOMPARE(zoomBox.last().at(1).toString(), QStringLiteral("画面に合わせる"));
            QVERIFY(rig.view->displayIsCachedFit());
        } else {
            QCOMPARE(rig.view->zoomFactor(), 1.0);
            QCOMPARE(zoomBox.last().at(1).toString(), QStringLiteral("100%"));
            QVERIFY(rig.view->displayIsDocumentPicture());
            // Centred in the window.
            QCOMPARE(rig.view->centringOffset(), QPoint((820 - width) / 2, (620 - height) / 2));
        }
    }

    void framesOutsideTheNewPictureAreDeletedAfterOneMessage()
    {
        // Frames laid out before any picture (read from a frame info file) meet a
        // picture smaller than they are.
        ViewRig rig;
        const int inside = rig.addFrame({10, 10, 100, 100});
        rig.addFrame({250, 10, 301, 100});
        rig.addFrame({10, 150, 100, 201});
        rig.addFrame({300, 200, 400, 300});
        QVERIFY(rig.open(testpic::photoLike(300, 200), "second.bmp"));
        QCOMPARE(rig.doc->FrameCount(), 1);
        QVERIFY(rig.doc->IsFrame(inside));
        const testpic::Texts expected{
            "画像より大きい位置に枠があります。画像より大きい位置にある枠は全て削除されます。"};
        QVERIFY(rig.prompter.shown() == expected);
    }

    void trimmingThePictureRedrawsItAtItsNewSize()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(300, 200)));
        rig.addFrame({10, 20, 110, 70}, true);
        rig.doc->setObserver(rig.view.get()); // the main window forwards the same calls
        rig.prompter.answerYesNo(true);
        QVERIFY(cutter::TrimSourceCommand(*rig.doc));
        QCOMPARE(rig.doc->FrameCount(), 0);
        QCOMPARE(rig.view->zoomFactor(), 1.0);
        QVERIFY(rig.view->displayIsDocumentPicture());
        QCOMPARE(rig.view->centringOffset(), QPoint((820 - 100) / 2, (620 - 50) / 2));
    }

    void zoomStepsAndLimits()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(2000, 1500)));
        QCOMPARE(rig.view->zoomIndex(), 0);
        rig.view->OnZoomIn();
        QCOMPARE(rig.view->zoomIndex(), 3);
        QCOMPARE(rig.view->zoomFactor(), 0.25);
        rig.view->OnZoomOut();
        QCOMPARE(rig.view->zoomIndex(), 3);
        QCOMPARE(rig.view->zoomText(), QStringLiteral("25%"));
        rig.view->OnZoom1600();
        rig.view->OnZoomIn();
        QCOMPARE(rig.view->zoomIndex(), 21);
        QCOMPARE(rig.view->zoomFactor(), 16.0);
        QVERIFY(rig.view->isLarge());
        rig.view->OnZoomOut();
        QCOMPARE(rig.view->zoomText(), QStringLiteral("1500%"));
        rig.view->OnZoomCommand(32774);
        QCOMPARE(rig.view->zoomIndex(), 5);
        QCOMPARE(rig.view->scaledWidth(), 1500);
        rig.view->OnWholeView();
        QCOMPARE(rig.view->zoomIndex(), 0);
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
    }

    void fitWidthKeepsRoomForTheScrollBar()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(400, 2000)));
        rig.view->OnZoomFitWidth();
        QCOMPARE(rig.view->zoomFactor(), 780.0 / 400);
        QVERIFY(rig.view->verticalScrollBar()->maximum() > 0);
        // The picture fits across the client area left beside the scroll bar.
        QVERIFY(rig.view->scaledWidth() <= rig.view->viewport()->width());
    }

    void previousZoomTwiceReturns()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(2000, 1500)));
        rig.view->OnPreviousZoom(); // nothing before the first change
        QCOMPARE(rig.view->zoomIndex(), 0);
        rig.view->OnZoom200();
        rig.view->setScrollPosition({1200, 900});
        const QPoint at200 = rig.view->scrollPosition();
        QCOMPARE(at200, QPoint(1200, 900));
        rig.view->OnPreviousZoom();
        QCOMPARE(rig.view->zoomIndex(), 0);
        QCOMPARE(rig.view->zoomText(), QStringLiteral("画面に合わせる"));
        rig.view->OnPreviousZoom();
        QCOMPARE(rig.view->zoomIndex(), 7);
        QCOMPARE(rig.view->zoomFactor(), 2.0);
        QCOMPARE(rig.view->scrollPosition(), at200);
    }

    void zoomRectangleGivesAWholeFactorOfAtMost16()
    {
        ViewRig rig(300, 200);
        QVERIFY(rig.open(testpic::photoLike(100, 80)));
        QCOMPARE(rig.view->zoomIndex(), 6);
        rig.view->OnZoomRectTool();
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseZoomRect));
        const QPoint origin = rig.view->drawingOrigin();
        QWidget* vp = rig.view->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, origin + QPoint(40, 30));
        QTest::mouseMove(vp, origin + QPoint(45, 35));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, origin + QPoint(50, 40));
        QCOMPARE(rig.view->zoomIndex(), cutter::zoom::kFreeZoom);
        QCOMPARE(rig.view->zoomFactor(), 16.0);
        QCOMPARE(rig.view->zoomText(), QStringLiteral("1600%"));
        QCOMPARE(rig.view->zoomBoxIndex(), -1);
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
        // The rectangle's centre (45, 35) comes to the middle, on whole zoomed pixels.
        const QPoint scroll = rig.view->scrollPosition();
        QCOMPARE(scroll.x() % 16, 0);
        QVERIFY(std::abs(scroll.x() + 150 - 45 * 16) <= 16);
        QVERIFY(std::abs(scroll.y() + 100 - 35 * 16) <= 16);
        // F5 returns to the zoom before the tool.
        rig.view->OnPreviousZoom();
        QCOMPARE(rig.view->zoomIndex(), 6);
    }

    void zoom100ToolCentresTheClickedPoint()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(2400, 1800)));
        rig.view->OnZoom100Tool();
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseZoom100));
        QTest::keyClick(rig.view.get(), Qt::Key_Escape);
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
        rig.view->OnZoom100Tool();
        const double f = rig.view->zoomFactor();
        const QPoint origin = rig.view->drawingOrigin();
        QTest::mouseClick(rig.view->viewport(), Qt::LeftButton, {}, origin + QPoint(int(1500 * f), int(1000 * f)));
        QCOMPARE(rig.view->zoomIndex(), 6);
        const QPoint scroll = rig.view->scrollPosition();
        const QSize client = rig.view->viewport()->size();
        QVERIFY(std::abs(scroll.x() - (1500 - client.width() / 2)) <= 3);
        QVERIFY(std::abs(scroll.y() - (1000 - client.height() / 2)) <= 3);
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
    }

    void largePictureDrawsOnlyTheVisiblePart_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fromDocument");
        QTest::newRow("2100 x 2100 at 100 % from the document's picture") << 6 << 2100 << 2100 << true;
        QTest::newRow("4200 x 1800 at 50 % from a reduced copy") << 4 << 4200 << 1800 << false;
        QTest::newRow("300 x 200 at 1600 % from the document's picture") << 21 << 300 << 200 << true;
    }
    void largePictureDrawsOnlyTheVisiblePart()
    {
        QFETCH(int, index);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fromDocument);
        ViewRig rig(400, 300);
        const core::Picture picture = testpic::photoLike(width, height);
        QVERIFY(rig.open(picture));
        rig.view->OnZoomIndex(index);
        QVERIFY(rig.view->isLarge());
        QCOMPARE(rig.view->displayIsDocumentPicture(), fromDocument);
        const double f = rig.view->zoomFactor();
        rig.view->setScrollPosition({int(1234 * f) + 3, int(777 * f) + 5});
        QVERIFY(rig.view->scrollPosition().x() > 0);
        const QPoint scroll = rig.view->scrollPosition();
        const QImage screen = rig.screen();
        const core::Picture& shown = rig.view->displayPicture();
        for (int y = 0; y < screen.height(); y += 7) {
            for (int x = 0; x < screen.width(); x += 5) {
                // Above 1 each window pixel repeats the picture pixel under it; at 50 %
                // it is the reduced copy's pixel.
                const int px = f > 1.0 ? int((scroll.x() + x) / f) : scroll.x() + x;
                const int py = f > 1.0 ? int((scroll.y() + y) / f) : scroll.y() + y;
                const QRgb expected = viewtest::pictureColour(f > 1.0 ? picture : shown, px, py);
                if (screen.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("window pixel (%1, %2): %3, picture pixel (%4, %5): %6")
                                         .arg(x).arg(y).arg(screen.pixel(x, y), 8, 16).arg(px).arg(py)
                                         .arg(expected, 8, 16)));
            }
        }
    }

    void scrollingByWheelKeysAndHand()
    {
        ViewRig rig(400, 300);
        QVERIFY(rig.open(testpic::photoLike(1000, 200)));
        rig.view->OnZoom100();
        QWidget* vp = rig.view->viewport();
        // Only wider than the window: the wheel scrolls across, 15 pixels a notch.
        QWheelEvent down(QPointF(50, 50), vp->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &down);
        QCOMPARE(rig.view->scrollPosition(), QPoint(30, 0));
        QTest::keyClick(rig.view.get(), Qt::Key_End);
        QCOMPARE(rig.view->scrollPosition().x(), rig.view->horizontalScrollBar()->maximum());
        QTest::keyClick(rig.view.get(), Qt::Key_Home);
        QCOMPARE(rig.view->scrollPosition(), QPoint(0, 0));
        QTest::keyClick(rig.view.get(), Qt::Key_6, Qt::KeypadModifier);
        QCOMPARE(rig.view->scrollPosition().x(), rig.view->horizontalScrollBar()->singleStep());
        QTest::keyClick(rig.view.get(), Qt::Key_2, Qt::KeypadModifier); // not taller: no change
        QCOMPARE(rig.view->scrollPosition().y(), 0);
        // The arrows move selected frames only: with none selected they do nothing.
        rig.view->setScrollPosition({300, 0});
        for (Qt::Key arrow : {Qt::Key_Right, Qt::Key_Left}) {
            QTest::keyClick(rig.view.get(), arrow);
            QCOMPARE(rig.view->scrollPosition(), QPoint(300, 0));
        }
        // ALT-drag: the picture follows the hand.
        QTest::mousePress(vp, Qt::LeftButton, Qt::AltModifier, QPoint(200, 100));
        QMouseEvent move(QEvent::MouseMove, QPointF(150, 90), vp->mapToGlobal(QPointF(150, 90)), Qt::NoButton,
                         Qt::LeftButton, Qt::AltModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::AltModifier, QPoint(150, 90));
        QCOMPARE(rig.view->scrollPosition(), QPoint(350, 0));
    }

    void selectionStatusAndSettings()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(300, 200)));
        QSignalSpy status(rig.view.get(), &CTrimoraView::statusTextChanged);
        rig.addFrame({5, 6, 55, 46}, true);
        rig.view->UpdateSelectionStatus();
        QCOMPARE(status.last().at(0).toInt(), 1);
        QCOMPARE(status.last().at(1).toString(), QStringLiteral("  X=5, Y=6, W=50, H=40"));
        rig.view->OnFrameNames();
        rig.view->OnDisplayOutlineColour();
        rig.prompter.answerColour(0x00FF00);
        rig.view->OnFrameColour();
        rig.view.reset();
        QCOMPARE(rig.profile.intAt("Settings", "WKNAMEDISP"), 1);
        QCOMPARE(rig.profile.intAt("Settings", "WKDISPMODE"), 2);
        QCOMPARE(rig.profile.intAt("Settings", "CLINECOLOR"), 0x00FF00);
        QCOMPARE(rig.profile.intAt("Settings", "BGCOLOR"), 15137530);
    }

    void resetDisplayAfterClose()
    {
        ViewRig rig;
        QVERIFY(rig.open(testpic::photoLike(300, 200)));
        rig.view->OnZoom200();
        rig.doc->ClosePicture();
        rig.view->ResetDisplay();
        QCOMPARE(rig.view->zoomIndex(), 0);
        QVERIFY(!rig.view->hasPreviousZoom());
        QVERIFY(!rig.view->displayPicture());
        QVERIFY(!rig.view->canZoom());
        rig.view->OnZoomIn(); // refused without a picture
        QCOMPARE(rig.view->zoomIndex(), 0);
    }
};

TRIMORA_QTEST_SUITE(TrimoraViewZoomTest)
#include "trimora_view_test.moc"
