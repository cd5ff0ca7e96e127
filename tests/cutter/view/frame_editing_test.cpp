// Frame editing in the real view with real mouse and key events: creating frames at
// several zooms, the size check, the SHIFT hint, dragging the group tracker with and
// without the aspect lock, arrow keys, auto-scroll, the context menu, the dialog host,
// and undo and redo after each gesture.
#include "cutter/commands/command_ids.h"
#include "cutter/view/frame_editing/editing_texts.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/viewport_points.h"
#include "view_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <functional>

using cutter::Rect;
using testpic::Texts;
using viewtest::ViewRig;
namespace cmd = cutter::cmd;

Q_DECLARE_METATYPE(cutter::Rect)

namespace {

using cutter::zoom::kIndex100;
using cutter::zoom::kIndex25;
const int kIndex50 = cutter::zoom::indexOfCommand(cmd::kZoom50);
const int kIndex75 = cutter::zoom::indexOfCommand(cmd::kZoom75);
const int kIndex400 = cutter::zoom::indexOfCommand(cmd::kZoom400);

struct EditRig : ViewRig {
    std::unique_ptr<cutter::FrameEditor> editor;

    EditRig(int width = 600, int height = 500) : ViewRig(width, height)
    {
        editor = std::make_unique<cutter::FrameEditor>(*view, prompter);
    }
    ~EditRig() { editor.reset(); }

    bool openPlain(int width = 400, int height = 300)
    {
        return open(testpic::make(width, height, 24, {}, [](int, int) { return 0x808080u; }));
    }
    QWidget* vp() const { return view->viewport(); }
    // The window pixel of a picture point at the current zoom and scroll position.
    QPoint screenOf(int x, int y) const { return testpic::viewportPointOf(*view, x, y); }
    void zoomTo(int index)
    {
        view->SetZoom(index);
        view->setScrollPosition({0, 0});
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(vp(), Qt::LeftButton, keys, from);
        QTest::mouseMove(vp(), (from + to) / 2);
        QTest::mouseMove(vp(), to);
        QTest::mouseRelease(vp(), Qt::LeftButton, keys, to);
    }
    Rect frameRect(int index) const { return doc->GetFrame(index).rect; }
};

QString describe(const Rect& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}

#define COMPARE_RECT(actual, expected)                                                                       \
    QVERIFY2((actual) == (expected),                                                                         \
             qPrintable(QStringLiteral("got %1, expected %2").arg(describe(actual), describe(expected))))

// A dialog host whose property dialog has unapplied changes and whose numeric dialog
// answers a fixed rectangle.
class FakeDialogs : public cutter::FrameDialogHost {
public:
    bool unapplied = false;
    int applied = 0;
    int discarded = 0;
    std::optional<Rect> numbers;
    std::vector<cutter::Point> presets;

    bool propertyDialogHasUnappliedChanges() const override { return unapplied; }
    void applyPropertyDialog() override { ++applied; unapplied = false; }
    void discardPropertyDialogChanges() override { ++discarded; unapplied = false; }
    std::optional<Rect> askFrameNumbers(cutter::Point preset) override
    {
        presets.push_back(preset);
        return numbers;
    }
};

} // namespace

class FrameEditingTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void createsFramesAtEveryZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("25 %") << kIndex25;
        QTest::newRow("100 %") << kIndex100;
        QTest::newRow("400 %") << kIndex400;
    }
    void createsFramesAtEveryZoom()
    {
        QFETCH(int, zoom);
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(zoom);
        rig.view->setMouseMode(cutter::kMouseCreate);
        rig.drag(rig.screenOf(20, 16), rig.screenOf(100, 80));
        QCOMPARE(rig.doc->FrameCount(), 1);
        COMPARE_RECT(rig.frameRect(0), (Rect{20, 16, 100, 80}));
        QVERIFY(rig.doc->IsSelected(0));
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
        QVERIFY(rig.prompter.shown().empty());

        QVERIFY(rig.editor->runCommand(cmd::kUndo));
        QCOMPARE(rig.doc->FrameCount(), 0);
        QVERIFY(!rig.editor->isCommandEnabled(cmd::kUndo));
        QVERIFY(rig.editor->runCommand(cmd::kRedo));
        QCOMPARE(rig.doc->FrameCount(), 1);
        COMPARE_RECT(rig.frameRect(0), (Rect{20, 16, 100, 80}));
    }

    void bandUnderTenScreenPixelsCreatesNothing_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("size");
        QTest::newRow("9 wide at 25 %") << kIndex25 << QPoint(9, 40);
        QTest::newRow("9 high at 100 %") << kIndex100 << QPoint(40, 9);
        QTest::newRow("9 wide at 400 %") << kIndex400 << QPoint(9, 40);
        QTest::newRow("a click") << kIndex100 << QPoint(0, 0);
    }
    void bandUnderTenScreenPixelsCreatesNothing()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, size);
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(zoom);
        rig.view->setMouseMode(cutter::kMouseCreate);
        const QPoint from = rig.screenOf(20, 20);
        rig.drag(from, from + size);
        QCOMPARE(rig.doc->FrameCount(), 0);
        QCOMPARE(rig.prompter.shown(), (Texts{cutter::editing_text::kFrameTooSmall}));
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
    }

    void shiftKeepsCreatingAndTheBandStaysOnThePicture()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.view->setMouseMode(cutter::kMouseCreate);
        rig.drag(rig.screenOf(10, 10), rig.screenOf(50, 40), Qt::ShiftModifier);
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseCreate));
        // Dragged far beyond the picture's bottom-right corner: the band stops at its edge.
        rig.drag(rig.screenOf(300, 200), rig.screenOf(300, 200) + QPoint(180, 180));
        QCOMPARE(rig.doc->FrameCount(), 2);
        COMPARE_RECT(rig.frameRect(0), (Rect{10, 10, 50, 40}));
        COMPARE_RECT(rig.frameRect(1), (Rect{300, 200, 400, 300}));
        QVERIFY(!rig.doc->IsSelected(0));
        QVERIFY(rig.doc->IsSelected(1));
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));
    }

    void pressOnTheSelectionShowsTheHintOnce()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({20, 20, 80, 80});
        rig.addFrame({200, 100, 300, 200});
        rig.doc->SelectAll();
        QVERIFY(rig.editor->shiftHintPending());
        QTest::mouseClick(rig.vp(), Qt::LeftButton, {}, rig.screenOf(50, 50));
        QCOMPARE(rig.prompter.shown(), (Texts{cutter::editing_text::kShiftHint}));
        QVERIFY(rig.doc->IsSelected(0));
        QVERIFY(!rig.doc->IsSelected(1));
        rig.prompter.clearShown();
        QTest::mouseClick(rig.vp(), Qt::LeftButton, {}, rig.screenOf(50, 50));
        QVERIFY(rig.prompter.shown().empty());
        // Without SHIFT nothing moved.
        COMPARE_RECT(rig.frameRect(0), (Rect{20, 20, 80, 80}));
        QCOMPARE(rig.doc->SelectedCount(), 1);
    }

    void theBandShowsWhileDraggingAndEscapeDropsIt()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.view->setMouseMode(cutter::kMouseCreate);
        const QPoint from = rig.screenOf(20, 20);
        QTest::mousePress(rig.vp(), Qt::LeftButton, {}, from);
        QTest::mouseMove(rig.vp(), from + QPoint(60, 40));
        QVERIFY(rig.editor->isTracking());
        // The outline is inverted over the grey picture, the inside is left alone.
        const QImage during = rig.screen();
        QCOMPARE(during.pixel(from), QRgb(0xFF7F7F7Fu));
        QCOMPARE(during.pixel(from + QPoint(30, 20)), QRgb(0xFF808080u));
        QTest::keyClick(rig.view.get(), Qt::Key_Escape);
        QVERIFY(!rig.editor->isTracking());
        QTest::mouseRelease(rig.vp(), Qt::LeftButton, {}, from + QPoint(60, 40));
        QCOMPARE(rig.doc->FrameCount(), 0);
        QCOMPARE(rig.screen().pixel(from), QRgb(0xFF808080u));
        // The right button drops a drag too, without a context menu.
        QTest::mousePress(rig.vp(), Qt::LeftButton, {}, from);
        QTest::mouseMove(rig.vp(), from + QPoint(60, 40));
        QTest::mousePress(rig.vp(), Qt::RightButton, {}, from + QPoint(60, 40));
        QVERIFY(!rig.editor->isTracking());
        QTest::mouseRelease(rig.vp(), Qt::RightButton, {}, from + QPoint(60, 40));
        QTest::mouseRelease(rig.vp(), Qt::LeftButton, {}, from + QPoint(60, 40));
        QCOMPARE(rig.doc->FrameCount(), 0);
    }

    void cursorsFollowTheModeAndTheGroupTracker()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({100, 100, 200, 150}, true);
        struct Case {
            QPoint at;
            Qt::CursorShape shape;
        };
        const Case cases[] = {
            {rig.screenOf(101, 101), Qt::SizeFDiagCursor}, {rig.screenOf(198, 101), Qt::SizeBDiagCursor},
            {rig.screenOf(150, 101), Qt::SizeVerCursor},   {rig.screenOf(101, 125), Qt::SizeHorCursor},
            {rig.screenOf(150, 125), Qt::SizeAllCursor},   {rig.screenOf(20, 20), Qt::ArrowCursor},
        };
        for (const Case& c : cases) {
            QTest::mouseMove(rig.vp(), c.at);
            QCOMPARE(rig.vp()->cursor().shape(), c.shape);
        }
        rig.view->setMouseMode(cutter::kMouseCreate);
        QTest::mouseMove(rig.vp(), rig.screenOf(150, 125));
        QCOMPARE(rig.vp()->cursor().shape(), Qt::CrossCursor);
    }

    void rubberBandSelectsFramesWhollyInside()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex25);
        rig.addFrame({20, 20, 80, 80});
        rig.addFrame({300, 200, 400, 300}); // on the border
        rig.addFrame({100, 100, 390, 150});
        // From an empty spot to beyond the bottom-right corner of the picture.
        rig.drag(rig.screenOf(200, 160), rig.screenOf(400, 300) + QPoint(30, 30));
        QVERIFY(!rig.doc->IsSelected(0));
        QVERIFY(rig.doc->IsSelected(1));
        QVERIFY(!rig.doc->IsSelected(2));
        // CTRL adds to the selection.
        rig.drag(rig.screenOf(10, 10), rig.screenOf(90, 90), Qt::ControlModifier);
        QCOMPARE(rig.doc->SelectedCount(), 2);
        QVERIFY(rig.doc->IsSelected(0));
    }

    void shiftDragOfTheGroupTracker_data()
    {
        QTest::addColumn<QPoint>("grab");      // picture point grabbed
        QTest::addColumn<QPoint>("to");        // window pixels moved
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<Rect>("expected");
        QTest::newRow("corner keeps the aspect") << QPoint(198, 148) << QPoint(42, 7) << false
                                                 << Rect{100, 100, 214, 157};
        QTest::newRow("corner with CTRL follows the mouse") << QPoint(198, 148) << QPoint(42, 7) << true
                                                            << Rect{100, 100, 242, 157};
        QTest::newRow("inside moves") << QPoint(150, 125) << QPoint(-30, 20) << false << Rect{70, 120, 170, 170};
        QTest::newRow("edge resizes one side") << QPoint(150, 101) << QPoint(5, -40) << false
                                               << Rect{100, 60, 200, 150};
    }
    void shiftDragOfTheGroupTracker()
    {
        QFETCH(QPoint, grab);
        QFETCH(QPoint, to);
        QFETCH(bool, ctrl);
        QFETCH(Rect, expected);
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({100, 100, 200, 150}, true);
        const Qt::KeyboardModifiers keys = Qt::ShiftModifier | (ctrl ? Qt::ControlModifier : Qt::NoModifier);
        const QPoint from = rig.screenOf(grab.x(), grab.y());
        rig.drag(from, from + to, keys);
        COMPARE_RECT(rig.frameRect(0), expected);
        QVERIFY(rig.doc->framesUnsaved());
        QVERIFY(rig.prompter.shown().empty());
        QVERIFY(rig.editor->runCommand(cmd::kUndo));
        COMPARE_RECT(rig.frameRect(0), (Rect{100, 100, 200, 150}));
        QVERIFY(rig.editor->runCommand(cmd::kRedo));
        COMPARE_RECT(rig.frameRect(0), expected);
    }

    void resizingTheGroupScalesEverySelectedFrame()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex400);
        rig.view->setScrollPosition({0, 0});
        rig.addFrame({10, 10, 20, 20}, true);
        rig.addFrame({20, 20, 30, 30}, true);
        rig.addFrame({60, 60, 70, 70});
        // The group's bottom-right handle, dragged with CTRL to twice the group's size.
        rig.drag(rig.screenOf(30, 30) - QPoint(2, 2), rig.screenOf(50, 50) - QPoint(2, 2),
                 Qt::ShiftModifier | Qt::ControlModifier);
        COMPARE_RECT(rig.frameRect(0), (Rect{10, 10, 30, 30}));
        COMPARE_RECT(rig.frameRect(1), (Rect{30, 30, 50, 50}));
        COMPARE_RECT(rig.frameRect(2), (Rect{60, 60, 70, 70}));
        QVERIFY(rig.editor->runCommand(cmd::kUndo));
        COMPARE_RECT(rig.frameRect(1), (Rect{20, 20, 30, 30}));
    }

    void shiftPressOnAnUnselectedFrameSelectsAndDragsIt()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({20, 20, 80, 80});
        rig.addFrame({200, 100, 300, 200}, true);
        rig.drag(rig.screenOf(50, 50), rig.screenOf(60, 70), Qt::ShiftModifier);
        COMPARE_RECT(rig.frameRect(0), (Rect{30, 40, 90, 100}));
        COMPARE_RECT(rig.frameRect(1), (Rect{200, 100, 300, 200}));
        QVERIFY(rig.prompter.shown().empty());
    }

    void arrowKeysMoveAndResizeTheSelection_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("keys");
        QTest::addColumn<Rect>("expected");
        const int shift = int(Qt::ShiftModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("400 %: one picture pixel") << kIndex400 << int(Qt::Key_Right) << 0 << Rect{41, 40, 101, 100};
        QTest::newRow("400 %: five with SHIFT") << kIndex400 << int(Qt::Key_Up) << shift << Rect{40, 35, 100, 95};
        QTest::newRow("400 %: CTRL widens") << kIndex400 << int(Qt::Key_Right) << ctrl << Rect{40, 40, 101, 100};
        QTest::newRow("400 %: CTRL shortens") << kIndex400 << int(Qt::Key_Up) << ctrl << Rect{40, 40, 100, 99};
        QTest::newRow("100 %: one pixel") << kIndex100 << int(Qt::Key_Left) << 0 << Rect{39, 40, 99, 100};
        QTest::newRow("100 %: ten with SHIFT") << kIndex100 << int(Qt::Key_Down) << shift << Rect{40, 50, 100, 110};
        QTest::newRow("25 %: one window pixel") << kIndex25 << int(Qt::Key_Right) << 0 << Rect{44, 40, 104, 100};
        QTest::newRow("25 %: pushed back inside") << kIndex25 << int(Qt::Key_Left) << shift << Rect{0, 40, 60, 100};
    }
    void arrowKeysMoveAndResizeTheSelection()
    {
        QFETCH(int, zoom);
        QFETCH(int, key);
        QFETCH(int, keys);
        QFETCH(Rect, expected);
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(zoom);
        rig.addFrame({40, 40, 100, 100}, true);
        rig.doc->setFramesUnsaved(false);
        QTest::keyClick(rig.view.get(), Qt::Key(key), Qt::KeyboardModifiers(keys));
        COMPARE_RECT(rig.frameRect(0), expected);
        // Keyboard moves take no undo snapshot and leave the unsaved mark alone.
        QVERIFY(!rig.doc->canUndo());
        QVERIFY(!rig.doc->framesUnsaved());
    }

    void movesKeepTheSizeAtAZoomThatIsNoWholeNumber()
    {
        // At 75 % the group's edges round to picture pixels one by one; a move must still
        // move the frames and never scale them.
        constexpr int kZoom75 = 5;
        for (bool byKey : {true, false}) {
            for (int left = 40; left < 44; ++left) {
                for (int pixels = 1; pixels <= 3; ++pixels) {
                    EditRig rig;
                    QVERIFY(rig.openPlain());
                    rig.zoomTo(kZoom75);
                    const Rect start{left, 41, left + 59, 100};
                    rig.addFrame(start, true);
                    if (byKey) {
                        for (int i = 0; i < pixels; ++i)
                            QTest::keyClick(rig.view.get(), Qt::Key_Right);
                    } else {
                        const QPoint grab = rig.screenOf(left + 30, 70);
                        rig.drag(grab, grab + QPoint(pixels, pixels), Qt::ShiftModifier);
                    }
                    const Rect moved = rig.frameRect(0);
                    const QString what = QStringLiteral("%1 from %2 by %3 window pixels: %4")
                                             .arg(byKey ? "key" : "drag", describe(start))
                                             .arg(pixels)
                                             .arg(describe(moved));
                    QVERIFY2(moved.width() == start.width() && moved.height() == start.height(), qPrintable(what));
                    QVERIFY2(moved.left > start.left, qPrintable(what));
                }
            }
        }
        // Pushed against an edge of the picture the frame ends on it, whole.
        const struct {
            Rect start;
            Qt::Key key;
            Rect expected;
        } pushes[] = {
            {{339, 40, 398, 100}, Qt::Key_Right, {341, 40, 400, 100}},
            {{3, 40, 62, 100}, Qt::Key_Left, {0, 40, 59, 100}},
            {{40, 238, 99, 299}, Qt::Key_Down, {40, 239, 99, 300}},
        };
        for (const auto& push : pushes) {
            EditRig rig;
            QVERIFY(rig.openPlain());
            rig.zoomTo(kZoom75);
            rig.addFrame(push.start, true);
            QTest::keyClick(rig.view.get(), push.key, Qt::ShiftModifier);
            COMPARE_RECT(rig.frameRect(0), push.expected);
        }
    }

    void dragNearTheEdgeScrollsAndTheFrameEndsUnderTheMouse()
    {
        EditRig rig(400, 300);
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex400);
        rig.view->setMouseMode(cutter::kMouseCreate);
        const QPoint start = rig.screenOf(10, 10);
        QTest::mousePress(rig.vp(), Qt::LeftButton, {}, start);
        const QPoint edge(rig.vp()->width() - 3, 200);
        QTest::mouseMove(rig.vp(), edge);
        QCOMPARE(rig.view->scrollPosition(), QPoint(20, 0));
        // The steps go on while the cursor stays in the margin.
        QTRY_VERIFY_WITH_TIMEOUT(rig.view->scrollPosition().x() >= 60, 3000);
        QCOMPARE(rig.view->scrollPosition().x() % 20, 0);
        QTest::mouseRelease(rig.vp(), Qt::LeftButton, {}, edge);
        const QPoint scroll = rig.view->scrollPosition();
        QCOMPARE(rig.doc->FrameCount(), 1);
        const int right = cutter::zoom::viewToPicture(edge.x() + scroll.x(), 4.0);
        const int bottom = cutter::zoom::viewToPicture(edge.y() + scroll.y(), 4.0);
        COMPARE_RECT(rig.frameRect(0), (Rect{10, 10, right, bottom}));
    }

    void shiftDragNearTheEdgeScrollsAndMovesTheFrameWithTheMouse()
    {
        EditRig rig(400, 300);
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex400);
        rig.addFrame({10, 10, 40, 40}, true);
        const QPoint grab = rig.screenOf(20, 20);
        QTest::mousePress(rig.vp(), Qt::LeftButton, Qt::ShiftModifier, grab);
        const QPoint edge(rig.vp()->width() - 3, 200);
        QTest::mouseMove(rig.vp(), edge);
        QTRY_VERIFY_WITH_TIMEOUT(rig.view->scrollPosition().x() >= 60, 3000);
        QTest::mouseRelease(rig.vp(), Qt::LeftButton, Qt::ShiftModifier, edge);
        // The frame moved as far on the picture as the mouse did, scrolling included.
        const QPoint moved = edge + rig.view->scrollPosition() - grab;
        const int left = cutter::zoom::viewToPicture(40 + moved.x(), 4.0);
        const int top = cutter::zoom::viewToPicture(40 + moved.y(), 4.0);
        COMPARE_RECT(rig.frameRect(0), (Rect{left, top, left + 30, top + 30}));
        QVERIFY(rig.editor->runCommand(cmd::kUndo));
        COMPARE_RECT(rig.frameRect(0), (Rect{10, 10, 40, 40}));
    }

    void noAutoScrollWhenThePictureIsCentred()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex25);
        rig.view->setMouseMode(cutter::kMouseCreate);
        QTest::mousePress(rig.vp(), Qt::LeftButton, {}, rig.screenOf(10, 10));
        // The move itself takes the first step, and only a step taken repeats: none now
        // means none later.
        QTest::mouseMove(rig.vp(), QPoint(rig.vp()->width() - 2, rig.vp()->height() - 2));
        QCOMPARE(rig.view->scrollPosition(), QPoint(0, 0));
        QTest::mouseRelease(rig.vp(), Qt::LeftButton, {}, QPoint(rig.vp()->width() - 2, rig.vp()->height() - 2));
        // (10, 10) is 3 window pixels in at 25 %, which is picture pixel 12.
        COMPARE_RECT(rig.frameRect(0), (Rect{12, 12, 400, 300}));
    }

    void rightClickThenDeleteDeletesTheFrameUnderTheCursor()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({20, 20, 80, 80});
        rig.addFrame({200, 100, 300, 200}, true);
        rig.prompter.answerYesNo(true);
        bool found = false;
        testpic::chooseFromNextPopupMenu(QStringLiteral("削除(&D)"), &found);
        QTest::mousePress(rig.vp(), Qt::RightButton, {}, rig.screenOf(50, 50));
        QTest::mouseRelease(rig.vp(), Qt::RightButton, {}, rig.screenOf(50, 50));
        QVERIFY(found);
        QCOMPARE(rig.prompter.shown(), (Texts{cutter::editing_text::kDeleteQuestion}));
        QVERIFY(!rig.doc->IsFrame(0));
        QVERIFY(rig.doc->IsFrame(1));
        // Undo brings the frame back as the right click left it: selected alone.
        QVERIFY(rig.editor->runCommand(cmd::kUndo));
        QVERIFY(rig.doc->IsSelected(0));
        QVERIFY(!rig.doc->IsSelected(1));
        QVERIFY(rig.editor->runCommand(cmd::kRedo));
        QVERIFY(!rig.doc->IsFrame(0));
    }

    void rightClickInsideTheSelectionKeepsIt()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.addFrame({20, 20, 80, 80});
        rig.addFrame({100, 20, 160, 80});
        rig.doc->SelectAll();
        bool found = false;
        testpic::chooseFromNextPopupMenu(QStringLiteral("コピー"), &found);
        QTest::mouseClick(rig.vp(), Qt::RightButton, {}, rig.screenOf(50, 50));
        QVERIFY(found);
        QCOMPARE(rig.doc->SelectedCount(), 2);
        QCOMPARE(rig.doc->clipboardCount(), 2);
    }

    void commandsAreEnabledByTheSelection()
    {
        EditRig rig;
        QVERIFY(rig.openPlain());
        QVERIFY(rig.editor->isCommandEnabled(cmd::kCreateMode));
        QVERIFY(!rig.editor->isCommandEnabled(cmd::kDelete));
        QVERIFY(!rig.editor->isCommandEnabled(cmd::kSelectAll));
        QVERIFY(!rig.editor->runCommand(cmd::kDelete));
        for (int i = 0; i < 3; ++i)
            rig.addFrame({10 + 40 * i, 10, 40 + 40 * i, 50});
        QVERIFY(rig.editor->runCommand(cmd::kSelectAll));
        QVERIFY(rig.editor->isCommandEnabled(cmd::kAlignLeft));
        QVERIFY(rig.editor->isCommandEnabled(cmd::kSpaceAcross));
        QVERIFY(rig.editor->runCommand(cmd::kAlignTop));
        QVERIFY(rig.editor->isCommandChecked(cmd::kSelectMode));
        QVERIFY(rig.editor->runCommand(cmd::kCreateMode));
        QVERIFY(rig.editor->isCommandChecked(cmd::kCreateMode));
        // Every frame selected already: no key frame, nothing to align to.
        QVERIFY(rig.editor->runCommand(cmd::kSelectAll));
        QVERIFY(!rig.editor->isCommandEnabled(cmd::kAlignLeft));
        QVERIFY(rig.editor->isCommandEnabled(cmd::kSpaceAcross));
        QVERIFY(!rig.editor->isCommandEnabled(cmd::kPaste));
    }

    void unappliedPropertiesAreAskedAboutFirst_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("keys");
        QTest::newRow("select") << int(cutter::kMouseSelect) << 0;
        QTest::newRow("create") << int(cutter::kMouseCreate) << 0;
        QTest::newRow("ALT-drag") << int(cutter::kMouseSelect) << int(Qt::AltModifier);
        QTest::newRow("zoom-rectangle tool") << int(cutter::kMouseZoomRect) << 0;
        QTest::newRow("zoom-to-100 tool") << int(cutter::kMouseZoom100) << 0;
    }
    void unappliedPropertiesAreAskedAboutFirst()
    {
        QFETCH(int, mode);
        QFETCH(int, keys);
        EditRig rig(300, 250);
        FakeDialogs dialogs;
        rig.editor->setDialogHost(&dialogs);
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.view->setScrollPosition({20, 20});
        rig.addFrame({40, 40, 80, 80});
        rig.view->setMouseMode(mode);
        // Every left press asks first, and the question ends the click: Yes applies the
        // dialog, No discards its changes.
        for (bool yes : {true, false}) {
            dialogs.unapplied = true;
            rig.prompter.answerYesNo(yes);
            rig.drag(rig.screenOf(50, 50), rig.screenOf(110, 100), Qt::KeyboardModifiers(keys));
        }
        QCOMPARE(dialogs.applied, 1);
        QCOMPARE(dialogs.discarded, 1);
        QCOMPARE(rig.prompter.shown(), (Texts{cutter::editing_text::kUnappliedProperties,
                                              cutter::editing_text::kUnappliedProperties}));
        QVERIFY(!rig.doc->IsSelected(0));
        QCOMPARE(rig.doc->FrameCount(), 1);
        QCOMPARE(rig.view->mouseMode(), mode);
        QCOMPARE(rig.view->zoomIndex(), int(kIndex100));
        QCOMPARE(rig.view->scrollPosition(), QPoint(20, 20));
        // Settled, the next press acts.
        rig.view->setMouseMode(cutter::kMouseSelect);
        QTest::mouseClick(rig.vp(), Qt::LeftButton, {}, rig.screenOf(50, 50));
        QVERIFY(rig.doc->IsSelected(0));
    }

    void framesNeverEndPastThePicture_data()
    {
        // 401 x 302 pixels: at 50 % the width, at 75 % the height rounds back one past
        // the edge (as 5001 does at 50 % and 3002 at 75 %).
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("gesture");
        for (int zoom : {kIndex50, kIndex75})
            for (const char* gesture : {"create band", "resize drag", "CTRL arrows"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %").arg(gesture).arg(zoom == kIndex50 ? 50 : 75)))
                    << zoom << QString::fromLatin1(gesture);
    }
    void framesNeverEndPastThePicture()
    {
        QFETCH(int, zoom);
        QFETCH(QString, gesture);
        EditRig rig(600, 500);
        QVERIFY(rig.openPlain(401, 302));
        rig.zoomTo(zoom);
        const QRect area = rig.view->pictureAreaOnScreen();
        const QPoint beyond = area.bottomRight() + QPoint(30, 30);
        if (gesture == "create band") {
            rig.view->setMouseMode(cutter::kMouseCreate);
            rig.drag(rig.screenOf(300, 200), beyond);
            QCOMPARE(rig.doc->FrameCount(), 1);
            COMPARE_RECT(rig.frameRect(0), (Rect{300, 200, 401, 302}));
        } else if (gesture == "resize drag") {
            rig.addFrame({300, 200, 360, 260}, true);
            // The group's bottom-right handle, without the aspect lock.
            rig.drag(rig.screenOf(360, 260) - QPoint(2, 2), beyond, Qt::ShiftModifier | Qt::ControlModifier);
            COMPARE_RECT(rig.frameRect(0), (Rect{300, 200, 401, 302}));
        } else {
            rig.addFrame({300, 200, 360, 260}, true);
            for (int i = 0; i < 6; ++i) {
                QTest::keyClick(rig.view.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
                QTest::keyClick(rig.view.get(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
            }
            const Rect r = rig.frameRect(0);
            QVERIFY2(r.right <= 401 && r.bottom <= 302 && r.left >= 0 && r.top >= 0, qPrintable(describe(r)));
            QCOMPARE(r.right, 401);
            QCOMPARE(r.bottom, 302);
        }
        // The property dialog's check agrees: the frame lies on the picture.
        Rect picture;
        QVERIFY(rig.doc->PictureRect(picture));
        QVERIFY(rig.frameRect(0).right <= picture.right && rig.frameRect(0).bottom <= picture.bottom);
    }

    void keyMovesAndArrangementsRepaintCleanly()
    {
        // The window's own pixels (what earlier paints left) against a fresh paint of the
        // whole view: a name drawn outside the area a change repaints would stay behind.
        EditRig rig(500, 400);
        QVERIFY(rig.open(testpic::make(400, 300, 24, {}, [](int, int) { return 0xFFFFFFu; })));
        rig.zoomTo(kIndex100);
        rig.view->OnFrameNames();
        for (int i = 0; i < 3; ++i) {
            const int index = rig.addFrame({60 + 90 * i, 40 + 50 * i, 110 + 90 * i, 70 + 50 * i});
            rig.doc->GetFrame(index).outputName = "a_rather_long_frame_name_" + std::to_string(i);
            // Clicked into the selection (CTRL adds), the last one the key frame.
            QTest::mouseClick(rig.vp(), Qt::LeftButton, i > 0 ? Qt::ControlModifier : Qt::NoModifier,
                              rig.screenOf(85 + 90 * i, 55 + 50 * i));
        }
        QCOMPARE(rig.doc->SelectedCount(), 3);
        QVERIFY(rig.doc->KeyIndex() >= 0);
        auto onWindow = [&rig] {
            QWidget* vp = rig.vp();
            const QPoint at = vp->mapTo(vp->window(), QPoint(0, 0));
            return QGuiApplication::primaryScreen()
                ->grabWindow(vp->window()->winId(), at.x(), at.y(), vp->width(), vp->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QTRY_COMPARE(onWindow(), rig.screen());
        const std::vector<std::function<void()>> changes = {
            [&] { QTest::keyClick(rig.view.get(), Qt::Key_Right, Qt::ShiftModifier); },
            [&] { QTest::keyClick(rig.view.get(), Qt::Key_Down, Qt::ShiftModifier); },
            [&] { QTest::keyClick(rig.view.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier); },
            [&] { QVERIFY(rig.editor->runCommand(cmd::kAlignLeft)); },
            [&] { QVERIFY(rig.editor->runCommand(cmd::kSameSize)); },
            [&] { QVERIFY(rig.editor->runCommand(cmd::kSpaceDown)); },
        };
        for (size_t i = 0; i < changes.size(); ++i) {
            changes[i]();
            QTRY_VERIFY2(onWindow() == rig.screen(), qPrintable(QStringLiteral("change %1").arg(i)));
        }
    }

    void ctrlClickInCreateModeAsksForNumbers()
    {
        EditRig rig;
        FakeDialogs dialogs;
        rig.editor->setDialogHost(&dialogs);
        QVERIFY(rig.openPlain());
        rig.zoomTo(kIndex100);
        rig.view->setMouseMode(cutter::kMouseCreate);
        dialogs.numbers = Rect{30, 40, 130, 90};
        QTest::mouseClick(rig.vp(), Qt::LeftButton, Qt::ControlModifier, rig.screenOf(395, 25));
        QCOMPARE(dialogs.presets.size(), size_t(1));
        QCOMPARE(dialogs.presets[0], (cutter::Point{390, 25})); // limited to size - 10
        QCOMPARE(rig.doc->FrameCount(), 1);
        COMPARE_RECT(rig.frameRect(0), (Rect{30, 40, 130, 90}));
        QCOMPARE(rig.view->mouseMode(), int(cutter::kMouseSelect));

        rig.view->setMouseMode(cutter::kMouseCreate);
        dialogs.numbers = Rect{350, 40, 450, 90};
        QTest::mouseClick(rig.vp(), Qt::LeftButton, Qt::ControlModifier, rig.screenOf(50, 50));
        QCOMPARE(rig.doc->FrameCount(), 1);
        QCOMPARE(rig.prompter.shown(), (Texts{cutter::editing_text::kNumbersOutsidePicture}));
    }
};

TRIMORA_QTEST_SUITE(FrameEditingTest)
#include "frame_editing_test.moc"
