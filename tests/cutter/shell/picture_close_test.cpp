// Giving up the picture through the window, driven by keys and menu commands: what the
// frame commands do without a picture, and what becomes of frames whose saving did not
// happen.

#include "main_window_fixture.h"

#include "core/system_reason.h"
#include "cutter/commands/command_ids.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/frame_info_messages.h"
#include "cutter/view/frame_editing/frame_editor.h"
#include "shell_common/utf8_text.h"
#include "support/qt_test_suites.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

namespace {

using shelltest::kLeavingWays;
using shelltest::Leaving;
using shelltest::ModalScript;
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

    void aSaveOfFramesThatDidNotHappenKeepsThePicture_data()
    {
        QTest::addColumn<int>("leaving");
        QTest::addColumn<bool>("failing");
        for (const auto& [name, leaving] : kLeavingWays) {
            QTest::addRow("%s, store dialog cancelled", name) << int(leaving) << false;
            QTest::addRow("%s, store failing", name) << int(leaving) << true;
        }
    }
    void aSaveOfFramesThatDidNotHappenKeepsThePicture()
    {
        QFETCH(int, leaving);
        QFETCH(bool, failing);
        Window w;
        QVERIFY(w.frame->openDocumentFile(m_picture));
        w.makeFrames();
        w.doc.setFramesUnsaved(true);
        // A layout in a folder that does not exist cannot be written.
        const QString layout = m_dir.filePath(QStringLiteral("missing/layout.wif"));

        w.prompter.answerYesNo(true);
        ModalScript modals;
        modals.then([&](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            QVERIFY(chooser != nullptr);
            if (!failing) {
                chooser->reject();
                return;
            }
            chooser->selectFile(layout);
            static_cast<QDialog*>(chooser)->accept();
        });
        leavePicture(w, Leaving(leaving));

        // Nothing else opened: neither the open dialog nor anything after it.
        QVERIFY(modals.done());
        QCOMPARE(modals.texts(), QStringList{});
        QVERIFY(w.frame->isVisible());
        QVERIFY(w.doc.pictureLoaded());
        QCOMPARE(w.doc.FrameCount(), 3);
        QVERIFY(!QFileInfo::exists(layout));
        testpic::Texts asked{std::string(doc_text::kSaveFramesQuestion)};
        if (failing)
            asked.emplace_back(core::withReason(frame_info_text::kStoreFailed, "No such file or directory"));
        QCOMPARE(w.prompter.shown(), asked);

        // The frames are still unsaved: the next close asks again, and No gives them up.
        w.prompter.clearShown();
        w.prompter.answerYesNo(false);
        w.router().action(cmd::kFileClose)->trigger();
        QCOMPARE(w.prompter.shown(), testpic::Texts{std::string(doc_text::kSaveFramesQuestion)});
        QVERIFY(!w.doc.pictureLoaded());
        QCOMPARE(w.doc.FrameCount(), 0);
    }
};

TRIMORA_QTEST_SUITE(PictureCloseTest)
#include "picture_close_test.moc"
