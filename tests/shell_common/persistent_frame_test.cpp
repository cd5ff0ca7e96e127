// The main window's place between runs. The stored "Rect" is the whole window's: its
// left and top are the frame's corner, so that the window manager's title bar stands
// where the rectangle says, and its size is the client area's. A window restored and
// closed unmoved stores the very rectangle it was restored from, in every show state.

#include "shell_common/persistent_frame.h"
#include "support/in_memory_profile.h"
#include "support/qt_test_suites.h"

#include <QTest>

#include <optional>
#include <string>

using shell::CPersistentFrame;

class PersistentFrameTest : public QObject {
    Q_OBJECT

private slots:
    void restoredWindowStandsOnTheStoredRectAndStoresItBack_data()
    {
        QTest::addColumn<QString>("stored");  // "Rect" before the start; empty: first start
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");  // "Rect" after closing unmoved
        QTest::addColumn<QRect>("normal");      // frame corner and client size when normal

        QTest::newRow("first start") << QString() << 0 << 0 << "0010 0010 0700 0500" << QRect(10, 10, 690, 490);
        QTest::newRow("normal") << "0120 0080 0920 0680" << 0 << 0 << "0120 0080 0920 0680" << QRect(120, 80, 800, 600);
        QTest::newRow("maximised") << "0120 0080 0920 0680" << 0 << 1 << "0120 0080 0920 0680"
                                   << QRect(120, 80, 800, 600);
        QTest::newRow("minimised") << "0120 0080 0920 0680" << 1 << 0 << "0120 0080 0920 0680"
                                   << QRect(120, 80, 800, 600);
        QTest::newRow("minimised from maximised") << "0120 0080 0920 0680" << 1 << 1 << "0120 0080 0920 0680"
                                                  << QRect(120, 80, 800, 600);
    }

    void restoredWindowStandsOnTheStoredRectAndStoresItBack()
    {
        QFETCH(QString, stored);
        QFETCH(int, icon);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QFETCH(QRect, normal);

        testpic::InMemoryProfile profile;
        if (!stored.isEmpty()) {
            profile.writeString("Window size", "Rect", stored.toStdString());
            profile.writeInt("Window size", "icon", icon);
            profile.writeInt("Window size", "max", max);
        }
        {
            CPersistentFrame frame(profile, "Test");
            frame.activateFrame();
            if (icon == 0 && max == 0) {
                QCOMPARE(frame.pos(), normal.topLeft());
                QCOMPARE(frame.frameGeometry().topLeft(), normal.topLeft());
                QCOMPARE(frame.size(), normal.size());
            }
            frame.savePlacement();
        }
        QCOMPARE(profile.stringAt("Window size", "Rect"), std::optional<std::string>(expected.toStdString()));
        QCOMPARE(profile.intAt("Window size", "icon"), std::optional<int>(icon));
        QCOMPARE(profile.intAt("Window size", "max"), std::optional<int>(max));

        // Back to normal, the window stands where the rectangle says, and stays there
        // through a later maximise.
        CPersistentFrame again(profile, "Test");
        again.activateFrame();
        again.showNormal();
        QCOMPARE(again.pos(), normal.topLeft());
        QCOMPARE(again.size(), normal.size());
        again.showMaximized();
        QCOMPARE(again.currentPlacement().rect, (shell::WindowRect{normal.left(), normal.top(), normal.right() + 1,
                                                                   normal.bottom() + 1}));
    }
};

TRIMORA_QTEST_SUITE(PersistentFrameTest)
#include "persistent_frame_test.moc"
