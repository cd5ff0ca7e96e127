// Where a dialog opens beside the frames it edits: right, left, below, above, kept on the
// screen, and what happens where no side has room.

#include "cutter/shell/dialog_placement.h"
#include "support/qt_test_suites.h"

#include <QTest>

using namespace cutter;

class DialogPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstSideWithRoomIsTaken_data()
    {
        QTest::addColumn<QRect>("frames");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1000, 800);
        const QSize dialog(300, 200);
        QTest::newRow("right, level with the frames") << QRect(100, 100, 100, 50) << dialog << screen << QPoint(208, 100);
        QTest::newRow("left when the right is short") << QRect(800, 100, 100, 50) << dialog << screen << QPoint(492, 100);
        QTest::newRow("below when both sides are short") << QRect(50, 100, 900, 50) << dialog << screen << QPoint(50, 158);
        QTest::newRow("above when below is short too") << QRect(50, 650, 900, 100) << dialog << screen << QPoint(50, 442);
        QTest::newRow("right, slid up to stay on the screen")
            << QRect(100, 700, 100, 50) << dialog << screen << QPoint(208, 600);
        QTest::newRow("below, slid left to stay on the screen")
            << QRect(500, 100, 400, 50) << QSize(600, 200) << screen << QPoint(400, 158);
        QTest::newRow("no side with room: right, pushed onto the screen")
            << QRect(0, 0, 1000, 800) << dialog << screen << QPoint(700, 0);
        QTest::newRow("a screen that does not start at 0")
            << QRect(1100, 100, 100, 50) << dialog << QRect(1000, 0, 800, 600) << QPoint(1208, 100);
        QTest::newRow("left on a screen that does not start at 0")
            << QRect(1600, 100, 100, 50) << dialog << QRect(1000, 0, 800, 600) << QPoint(1292, 100);
    }
    void theFirstSideWithRoomIsTaken()
    {
        QFETCH(QRect, frames);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(placeBeside(frames, size, screen), expected);
    }

    void keepInsideMovesTheLeast_data()
    {
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("inside already") << QPoint(100, 100) << QSize(300, 200) << QPoint(100, 100);
        QTest::newRow("beyond the right and bottom") << QPoint(900, 700) << QSize(300, 200) << QPoint(700, 600);
        QTest::newRow("before the left and top") << QPoint(-50, -20) << QSize(300, 200) << QPoint(0, 0);
        QTest::newRow("larger than the screen: its corner in") << QPoint(100, 100) << QSize(1200, 900) << QPoint(0, 0);
    }
    void keepInsideMovesTheLeast()
    {
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(keepInside(topLeft, size, QRect(0, 0, 1000, 800)), expected);
    }
};

TRIMORA_QTEST_SUITE(DialogPlacementTest)
#include "dialog_placement_test.moc"
