// Giving up the picture through the window, driven by keys and menu commands: what the
// frame commands do without a picture.

#include "main_window_fixture.h"

#include "cutter/commands/command_ids.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "shell_common/utf8_text.h"
#include "support/qt_test_suites.h"

#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

namespace {

using shelltest::Window;

} // namespace

class PictureCloseTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::string m_picture;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_picture = shell::toUtf8String(shelltest::writePicture(m_dir, "picture.png", QSize(300, 200)));
    }
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void withoutAPictureNoFrameCommandRuns()
    {
        Window w;
        QVERIFY(w.frame->openDocumentFile(m_picture));
        w.makeFrames();
        QTest::keyClick(w.frame.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(w.doc.clipboardCount(), 3);
        w.router().action(cmd::kFileClose)->trigger();
        QVERIFY(!w.doc.pictureLoaded());

        // The copied frames stay on the frame clipboard, but there is nothing to paste them on.
        QTest::keyClick(w.frame.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.doc.FrameCount(), 0);
        w.router().refresh();
        for (int id : FrameEditor::editingCommands()) {
            QVERIFY2(!w.router().isEnabled(id), qPrintable(QString::number(id)));
            QVERIFY2(!w.router().action(id)->isEnabled(), qPrintable(QString::number(id)));
        }

        // Nothing was made that the next open could ask about.
        QVERIFY(w.frame->openDocumentFile(m_picture));
        QCOMPARE(w.prompter.shown(), testpic::Texts{});
        QCOMPARE(w.doc.FrameCount(), 0);
    }
};

TRIMORA_QTEST_SUITE(PictureCloseTest)
#include "picture_close_test.moc"
