// The main window driven through its menus, keys, tool bars and events, offscreen, with
// the real document and view behind it.

#include "main_window_fixture.h"

#include "cutter/commands/command_ids.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/property_editor.h"
#include "cutter/shell/accelerators.h"
#include "cutter/shell/frame_dialog_link.h"
#include "cutter/shell/menu_layout.h"
#include "cutter/shell/status_bar.h"
#include "shell_common/qt_prompter.h"
#include "shell_common/utf8_text.h"
#include "support/foreign_names.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <filesystem>
#include <memory>

using namespace cutter;

namespace {

using shelltest::Window;
using shelltest::writePicture;

// Every action of the menu bar that carries a command id, with the menu's text.
std::map<int, QAction*> menuActions(QMenuBar* bar)
{
    std::map<int, QAction*> out;
    // The walker needs std::function because the lambda calls itself for submenus, which an auto
    // lambda cannot do by name. Submenu entries are walked into rather than recorded. Only actions
    // whose data holds a value are kept, keyed by data().toInt(). If two actions carry the same
    // id, the one met later in the walk replaces the earlier.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                walk(a->menu());
            else if (a->data().isValid())
                out[a->data().toInt()] = a;
        }
    };
    // Actions placed directly on the bar with no menu of their own are skipped, so they never
    // appear in the map.
    for (QAction* top : bar->actions())
        if (top->menu())
            walk(top->menu());
    return out;
}

} // namespace

// Each slot builds its own Window, so documents, views and prompts do not carry over between
// slots. The only shared state is the temporary directory and the two picture paths made once in
// initTestCase.
class MainFrameTest : public QObject {
    Q_OBJECT

private:
    // Holds every picture and layout file the slots write. A QTemporaryDir removes its directory
    // when destroyed, so nothing is left after the run.
    QTemporaryDir m_dir;
    // 64 x 48, small enough to fit the first-start window, so it opens without fitting.
    QString m_small;
    // 1600 x 1200, larger than the 690 x 490 first-start window, so opening it chooses zoom index
    // 0, the fit entry.
    QString m_large;

private slots:
    void initTestCase()
    {
        // Test mode points QStandardPaths at test locations, so the run does not read or write the
        // user's real directories.
        QStandardPaths::setTestModeEnabled(true);
        m_small = writePicture(m_dir, "small.png", QSize(64, 48));
        m_large = writePicture(m_dir, "large.bmp", QSize(1600, 1200));
    }
    // QtTest calls cleanup after every test function, so whatever the macro checks is checked once
    // per slot.
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    // Every id listed by menuCommandIds must appear once among the menu actions, with the layout
    // text and a non-empty status tip.
    void menusHoldTheLayoutTextsAndPrompts()
    {
        Window w;
        const auto actions = menuActions(w.frame->menuBar());
        for (int id : menuCommandIds()) {
            // The message is the numeric id, so a missing menu entry names itself in the failure
            // output.
            QVERIFY2(actions.count(id), qPrintable(QString::number(id)));
            QCOMPARE(actions.at(id)->text(), shell::toQString(menuText(id)));
            QVERIFY(!actions.at(id)->statusTip().isEmpty());
            // Keys come from the accelerator table, never from the menu text.
            QVERIFY(actions.at(id)->shortcut().isEmpty());
        }
        // The top-level titles are compared as an ordered list, so reordering or renaming a menu
        // fails here.
        QStringList titles;
        for (QAction* top : w.frame->menuBar()->actions())
            titles << top->text();
        QCOMPARE(titles, QStringList({"ファイル(&F)", "編集(&E)", "表示(&V)", "レイアウト(&L)", "ツール(&T)", "ヘルプ(&H)"}));
        QCOMPARE(w.router().action(cmd::kMirune)->statusTip(), QString("Miruneウィンドウを開きます。"));
        QCOMPARE(w.frame->windowTitle(), QString("無題 - Trimorex"));
    }

    // Each accelerator is pressed once on the window. The command must run exactly once if the
    // router reports it enabled, and not at all otherwise.
    void keysFollowTheAcceleratorTable()
    {
        Window w;
        // A picture is opened first so that commands which need one can be enabled.
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_small)));
        for (const Accelerator& a : acceleratorTable()) {
            if (a.id == cmd::kFileOpen || a.id == cmd::kFilePrint || a.id == cmd::kCutOut ||
                a.id == cmd::kConvertSource || a.id == cmd::kConversionTool)
                continue;  // these open windows; their keys are checked below or beside
            // Frames are rebuilt before every key, so a command run by the previous key, such as a
            // delete or an undo, does not change the setup the next key sees.
            w.makeFrames();
            // Enablement is read before the key is pressed, because running the command can change
            // it.
            const bool enabled = w.router().isEnabled(a.id);
            // A new spy is made on each pass, so its count covers only this key.
            QSignalSpy ran(&w.router(), &shell::CommandRouter::executed);
            // Delete asks a yes/no question. The scripted "no" answers it at once, so the test
            // does not block and the frames stay.
            if (a.id == cmd::kDelete)
                w.prompter.answerYesNo(false);
            // The key goes to the window rather than to the action, so the window's own shortcut
            // routing is what gets tested.
            QTest::keyClick(w.frame.get(), a.key.key(), a.key.keyboardModifiers());
            QVERIFY2(ran.count() == (enabled ? 1 : 0), qPrintable(QKeySequence(a.key).toString()));
            if (enabled)
                QCOMPARE(ran.at(0).at(0).toInt(), a.id);
            // Prompts raised by this key are dropped, so they do not build up across the loop.
            w.prompter.clearShown();
        }
        // Ctrl+B aligns bottoms (the menu shows Ctrl+D there); Ctrl+D spaces downwards.
        w.makeFrames();
        // All three frames made by makeFrames must end with the bottom of the frame at KeyIndex().
        QTest::keyClick(w.frame.get(), Qt::Key_B, Qt::ControlModifier);
        const int key = w.doc.KeyIndex();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.doc.GetFrame(i).rect.bottom, w.doc.GetFrame(key).rect.bottom);
        // Ctrl+N opens the cut-out dialog.
        bool cutOutShown = false;
        // The handler runs on the next modal dialog. Rejecting it lets that dialog's exec return,
        // so the key click comes back and the flag can be checked.
        testpic::onNextModal([&](QWidget* dialog) {
            cutOutShown = true;
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::keyClick(w.frame.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(cutOutShown);
    }

    void commandsReachTheViewAndTheDocument()
    {
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_large)));
        // The box lists "画面に合わせる" at index 0, and the large picture opens at that index.
        QCOMPARE(w.view().zoomIndex(), 0);  // larger than the window: fit
        QCOMPARE(w.frame->windowTitle(), QString("large.bmp - Trimorex"));
        // Pane 2 reports the picture's own pixel size, not its size on screen.
        QCOMPARE(w.frame->trimoraStatusBar().paneText(2), QString("  元画像ｻｲｽﾞ 1600 X 1200"));

        w.router().action(cmd::kZoom200)->trigger();
        // Index 7 is the "200%" entry of the zoom box, so the view, the checked action and the box
        // must all agree.
        QCOMPARE(w.view().zoomIndex(), 7);
        QVERIFY(w.router().action(cmd::kZoom200)->isChecked());
        QComboBox* box = w.frame->toolBars().zoomBox();
        QCOMPARE(box->currentText(), QString("200%"));
        // F1 returns to index 0, and the box follows the view back to its first entry.
        QTest::keyClick(w.frame.get(), Qt::Key_F1);
        QCOMPARE(w.view().zoomIndex(), 0);
        QCOMPARE(box->currentText(), QString("画面に合わせる"));

        w.router().action(cmd::kModeAreaXor)->trigger();
        QCOMPARE(w.view().displayMode(), int(kDisplayAreaInvert));
        QVERIFY(w.router().action(cmd::kModeAreaXor)->isChecked());

        w.makeFrames();
        // The left edge is saved first, so the undo can be checked against the exact value from
        // before the align.
        const Rect before = w.doc.GetFrame(0).rect;
        w.router().action(cmd::kAlignLeft)->trigger();
        QCOMPARE(w.doc.GetFrame(0).rect.left, w.doc.GetFrame(w.doc.KeyIndex()).rect.left);
        // The align must have left an undo step. Ctrl+Z, pressed on the window, then restores
        // frame 0's left edge.
        QVERIFY(w.router().isEnabled(cmd::kUndo));
        QTest::keyClick(w.frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.doc.GetFrame(0).rect.left, before.left);

        // The align bar starts shown. One trigger hides it and unchecks the action, so the checked
        // state tracks the bar's visibility.
        w.router().action(cmd::kViewAlignBar)->trigger();
        QVERIFY(w.frame->toolBars().align->isHidden());
        QVERIFY(!w.router().action(cmd::kViewAlignBar)->isChecked());

        w.router().action(cmd::kFileClose)->trigger();
        QVERIFY(!w.doc.hasPicture());
        QCOMPARE(w.frame->windowTitle(), QString("無題 - Trimorex"));
        // With no picture, whole-view is disabled.
        QVERIFY(!w.router().isEnabled(cmd::kWholeView));
    }

    void openingFromTheClipboardAndClosingLeaveNothingSelectedOnShow()
    {
        // Both give up every frame: pane 1 is emptied and an open property dialog shows
        // the default frame, so that its "適用" asks before it changes the default.
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "medium.png", QSize(300, 200)))));
        w.makeFrames();
        // screenOf turns picture coordinates into a viewport point. The click lands on one frame,
        // and pane 1 then shows that frame's position and size.
        QTest::mouseClick(w.view().viewport(), Qt::LeftButton, {}, w.screenOf(30, 25));
        QCOMPARE(w.doc.SelectedCount(), 1);
        // Prompts are cleared here, so the later check of shown texts sees only the apply
        // question.
        w.prompter.clearShown();  // the SHIFT hint
        CTrimoraStatusBar& status = w.frame->trimoraStatusBar();
        QCOMPARE(status.paneText(1), QString("  X=10, Y=10, W=40, H=30"));
        // With exactly one frame selected, the dialog opens in single-frame mode.
        w.router().action(cmd::kFrameProperties)->trigger();
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->mode(), int(kPropertySingle));

        QImage other(30, 20, QImage::Format_RGB32);
        other.fill(qRgb(10, 200, 30));
        QGuiApplication::clipboard()->setImage(other);
        // The clipboard change reaches the window through the event loop. QTRY_VERIFY waits until
        // the command is enabled before triggering it.
        QTRY_VERIFY(w.router().action(cmd::kOpenFromClipboard)->isEnabled());
        w.router().action(cmd::kOpenFromClipboard)->trigger();
        QCOMPARE(w.frame->windowTitle(), QString("無題.bmp - Trimorex"));
        // Opening a new picture drops the selection. Pane 1 is emptied and the open dialog
        // switches to the default frame.
        QCOMPARE(status.paneText(1), QString());
        QCOMPARE(dialog->mode(), int(kPropertyDefault));

        // The default name is recorded so the test can show that refusing the question leaves it
        // unchanged.
        const std::string defaultName = w.doc.DefaultFrame().outputName;
        auto* name = testpic::namedChild<QLineEdit>(*dialog, "nameEdit");
        name->selectAll();
        QTest::keyClicks(name, "renamed");
        // "No" is scripted before Apply. Apply must then ask exactly the default-frame question
        // and change nothing.
        w.prompter.answerYesNo(false);
        QTest::mouseClick(testpic::namedChild<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
        QCOMPARE(w.prompter.shown(), testpic::Texts({std::string(property_text::kDefaultQuestion)}));
        QCOMPARE(w.doc.DefaultFrame().outputName, defaultName);

        // Closing the picture: the pane is emptied too (the dialog closes with it).
        w.frame->frameDialogs().discardPropertyDialogChanges();
        w.makeFrames();
        // The selection is set on the document directly. UpdateSelectionStatus is called before
        // the pane is read, which confirms the pane is filled before the close empties it.
        w.doc.DeselectAll();
        w.doc.SelectFrame(1);
        w.view().UpdateSelectionStatus();
        QVERIFY(!status.paneText(1).isEmpty());
        w.router().action(cmd::kFileClose)->trigger();
        QVERIFY(!w.doc.hasPicture());
        QCOMPARE(status.paneText(1), QString());
        // After the close the dialog accessor returns null, so the dialog did not outlive the
        // picture.
        QVERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
    }

    void fileDialogsOpenOverThePropertyDialog_data()
    {
        // Each row is a command that shows a file dialog.
        QTest::addColumn<int>("command");
        QTest::newRow("開く") << cmd::kFileOpen;
        QTest::newRow("名前を付けて保存") << cmd::kFileSaveAs;
        QTest::newRow("枠情報ファイル記憶") << cmd::kStoreFrameInfo;
        QTest::newRow("枠情報ファイル読込") << cmd::kReadFrameInfo;
    }
    void fileDialogsOpenOverThePropertyDialog()
    {
        // The property dialog stays on top of the main window: a dialog owned by the main
        // window would open beneath it with its buttons hidden.
        QFETCH(int, command);
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "owned.png", QSize(300, 200)))));
        w.makeFrames();
        w.doc.setFramesUnsaved(false);  // no question before the open dialog
        QTest::mouseClick(w.view().viewport(), Qt::LeftButton, {}, w.screenOf(30, 25));
        w.prompter.clearShown();  // the SHIFT hint
        w.router().action(cmd::kFrameProperties)->trigger();
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        QVERIFY(dialog != nullptr);
        // Showing the dialog is not immediate, so the test waits until it is visible.
        QTRY_VERIFY(dialog->isVisible());

        // The window the command's file dialog belongs to; the dialog is cancelled.
        const auto ownerOfTheChooser = [&w, command] {
            QWidget* owner = nullptr;
            testpic::onNextModal([&owner](QWidget* modal) {
                auto* chooser = qobject_cast<QFileDialog*>(modal);
                QVERIFY(chooser != nullptr);
                owner = chooser->parentWidget();
                chooser->reject();
            });
            w.router().action(command)->trigger();
            return owner;
        };
        QCOMPARE(ownerOfTheChooser(), static_cast<QWidget*>(dialog));
        // Cancelling the chooser raises no prompt. The saved-state flag set earlier also kept the
        // open command from asking first.
        QCOMPARE(w.prompter.shown(), testpic::Texts{});
        // Cancelling the open dialog leaves the current picture in place.
        QVERIFY(w.doc.hasPicture());

        // Without the property dialog the main window owns it.
        w.frame->frameDialogs().discardPropertyDialogChanges();
        // The property command toggles the dialog: triggered while it is open, it closes it, and
        // QTRY waits for the pointer to go.
        w.router().action(cmd::kFrameProperties)->trigger();
        QTRY_VERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
        QCOMPARE(ownerOfTheChooser(), static_cast<QWidget*>(w.frame.get()));
    }

    void closingTheWindowAsksAboutUnsavedFrames_data()
    {
        // The answer is stored as an int so one column can carry all three rows.
        QTest::addColumn<int>("answer");
        QTest::newRow("はい stores the frames") << int(core::Answer::Yes);
        QTest::newRow("いいえ closes") << int(core::Answer::No);
        QTest::newRow("キャンセル keeps the window") << int(core::Answer::Cancel);
    }
    void closingTheWindowAsksAboutUnsavedFrames()
    {
        QFETCH(int, answer);
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "closing.png", QSize(300, 200)))));
        w.makeFrames();
        // Marking the frames unsaved makes closing the window ask about them.
        w.doc.setFramesUnsaved(true);
        // The answer value goes into the file name, so each row writes to its own layout file.
        const QString layout = m_dir.filePath(QStringLiteral("closing-%1.wif").arg(answer));
        if (answer == int(core::Answer::Cancel)) {
            // Cancel is offered while the picture itself has changes too.
            w.doc.SetModifiedFlag(true);
            w.prompter.answerYesNoCancel(core::Answer::Cancel);
        } else {
            // For the two-way question, Yes maps to true and No to false.
            w.prompter.answerYesNo(answer == int(core::Answer::Yes));
        }
        if (answer == int(core::Answer::Yes))
            testpic::onNextModal([&layout](QWidget* modal) {
                auto* chooser = qobject_cast<QFileDialog*>(modal);
                QVERIFY(chooser != nullptr);
                chooser->selectFile(layout);
                static_cast<QDialog*>(chooser)->accept();
            });
        QVERIFY(w.frame->isVisible());
        // close() goes through the window's close handling. Visibility is checked with QTRY
        // because the close may finish after further events.
        w.frame->close();
        const bool kept = answer == int(core::Answer::Cancel);
        QTRY_COMPARE(w.frame->isVisible(), kept);
        // A kept window keeps all three frames. A closed one leaves none in the document.
        QCOMPARE(w.doc.FrameCount(), kept ? 3 : 0);
        // Only Yes writes a layout file, and it writes one; No and Cancel leave no file.
        QCOMPARE(QFileInfo::exists(layout), answer == int(core::Answer::Yes));
        if (answer == int(core::Answer::Yes)) {
            // The stored layout brings the three frames back.
            CTrimoraDoc& doc = w.doc;
            // The layout is read back into the same, now empty, document, which must hold the
            // three frames again.
            QVERIFY(ReadFrameInfo(doc, shell::toUtf8String(layout)));
            QCOMPARE(doc.FrameCount(), 3);
        }
        // One question: about the frames, or (cancelled) about the picture before them.
        QCOMPARE(w.prompter.shown().size(), size_t(1));
        // Exactly one prompt appears. For Yes and No it is the frames question. For Cancel it is
        // the picture question, so the frames question was never reached.
        QCOMPARE(QString::fromStdString(w.prompter.shown()[0]).contains(QString::fromUtf8("枠が作成されています")), !kept);
    }

    void framesDrawnEditedAndUndoneThroughTheWindow()
    {
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "medium.png", QSize(300, 200)))));
        CTrimoraView& view = w.view();
        QWidget* vp = view.viewport();

        // Create mode from the "レイアウト" menu, then a frame drawn with the mouse.
        const auto actions = menuActions(w.frame->menuBar());
        QVERIFY(actions.at(cmd::kCreateMode)->isEnabled());
        actions.at(cmd::kCreateMode)->trigger();
        QCOMPARE(view.mouseMode(), int(kMouseCreate));
        QVERIFY(w.router().action(cmd::kCreateMode)->isChecked());
        const QPoint from = w.screenOf(30, 20);
        const QPoint to = w.screenOf(130, 100);
        // A press, two moves and a release make a drag. The resulting frame equals the two picture
        // points, 30,20 to 130,100.
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, (from + to) / 2);
        QTest::mouseMove(vp, to);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        QCOMPARE(w.doc.FrameCount(), 1);
        QCOMPARE(w.doc.GetFrame(0).rect, (Rect{30, 20, 130, 100}));
        QVERIFY(w.router().action(cmd::kDelete)->isEnabled());  // the editor asked for a refresh

        // The property dialog through its command: the magnification applied to the frame.
        w.router().action(cmd::kFrameProperties)->trigger();
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(dialog->mode(), int(kPropertySingle));
        QVERIFY(w.router().action(cmd::kFrameProperties)->isChecked());
        // Child widgets are found by object name, so renaming them in the dialog breaks this test.
        auto* magnification = dialog->findChild<QLineEdit*>("magnificationEdit");
        QVERIFY(magnification != nullptr);
        magnification->selectAll();
        QTest::keyClicks(magnification, "250");
        // Typing marks the dialog modified until Apply.
        QVERIFY(dialog->isModified());
        QTest::mouseClick(dialog->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
        // Apply changes only the magnification. The rectangle must stay at 30,20 to 130,100, and
        // the modified flag clears.
        QCOMPARE(w.doc.GetFrame(0).magnification, 250);
        QCOMPARE(w.doc.GetFrame(0).rect, (Rect{30, 20, 130, 100}));
        QVERIFY(!dialog->isModified());

        // Right click on the frame, "削除" from the context menu.
        bool found = false;
        // The handler picks the entry with this text from the next popup and sets found. "Yes" is
        // scripted for the delete question that follows.
        testpic::chooseFromNextPopupMenu(QString::fromUtf8("削除"), &found);
        w.prompter.answerYesNo(true);
        // The point 80,60 lies inside the frame spanning 30..130 by 20..100, so the right click
        // hits it.
        QTest::mouseClick(vp, Qt::RightButton, {}, w.screenOf(80, 60));
        QVERIFY(found);
        QCOMPARE(w.doc.FrameCount(), 0);
        // Nothing selected: the open dialog now shows the defaults of new frames.
        QCOMPARE(dialog->mode(), int(kPropertyDefault));

        // Ctrl+Z brings the frame back with its new magnification. The window's keys work
        // while it is the active window; the offscreen platform does not always hand that
        // back when a popup closes (a window manager would), so the test does, as the
        // fixture did when it opened the window.
        w.frame->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(w.frame.get()));
        // The undo must restore the frame as it stood after Apply, magnification 250 included, not
        // as first drawn.
        QTest::keyClick(w.frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.doc.FrameCount(), 1);
        QCOMPARE(w.doc.GetFrame(0).magnification, 250);

        // The command closes the dialog again; closing the picture closes a dialog left open.
        w.router().action(cmd::kFrameProperties)->trigger();
        QVERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
        w.router().action(cmd::kFrameProperties)->trigger();
        QVERIFY(w.frame->frameDialogs().propertyDialog() != nullptr);
        w.router().action(cmd::kFileClose)->trigger();
        QVERIFY(!w.doc.hasPicture());
        QVERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
    }

    void theProgramsBoxesOpenOverThePropertyDialogWhileItIsUp()
    {
        // A real QtPrompter is used here rather than the fixture's scripted one, so its owner can
        // be read.
        shell::QtPrompter boxes("Trimorex");
        Window w;
        // After placeBoxesOf, the prompter's owner follows the dialog. It is the window at first,
        // the property dialog while that is up, and the window again once the dialog is toggled
        // closed.
        w.frame->placeBoxesOf(boxes);
        QCOMPARE(boxes.owner(), static_cast<QWidget*>(w.frame.get()));
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "medium.png", QSize(300, 200)))));
        w.router().action(cmd::kFrameProperties)->trigger();
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QCOMPARE(boxes.owner(), static_cast<QWidget*>(dialog));
        w.router().action(cmd::kFrameProperties)->trigger();
        QCOMPARE(boxes.owner(), static_cast<QWidget*>(w.frame.get()));
    }

    void modalFrameDialogsOpenOverThePropertyDialog()
    {
        // The property dialog stays on top; the numeric and mesh dialogs opened while it is
        // up must belong to it, or they would open underneath.
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(writePicture(m_dir, "medium.png", QSize(300, 200)))));
        // The first pass runs without the property dialog and expects the window as parent. The
        // second opens the dialog and expects it.
        for (bool propertiesOpen : {false, true}) {
            if (propertiesOpen)
                w.router().action(cmd::kFrameProperties)->trigger();
            QWidget* expected = propertiesOpen ? static_cast<QWidget*>(w.frame->frameDialogs().propertyDialog())
                                               : static_cast<QWidget*>(w.frame.get());
            QVERIFY(expected != nullptr);
            std::vector<QWidget*> parents;
            // The handler records the modal's parent and rejects the modal, so its exec returns
            // and the next step can run.
            auto note = [&parents](QWidget* modal) {
                parents.push_back(modal->parentWidget());
                static_cast<QDialog*>(modal)->reject();
            };
            // Each step that opens a modal is preceded by its own handler registration: first the
            // mesh command, then a Ctrl+click in create mode.
            testpic::onNextModal(note);
            w.router().action(cmd::kFrameMesh)->trigger();
            w.router().action(cmd::kCreateMode)->trigger();
            testpic::onNextModal(note);
            QTest::mouseClick(w.view().viewport(), Qt::LeftButton, Qt::ControlModifier, w.screenOf(50, 50));
            // Both modals must have the same expected parent, in the order they opened.
            QCOMPARE(parents, (std::vector<QWidget*>{expected, expected}));
        }
    }

    void toolBarsHoldTheirButtonsAndControls()
    {
        Window w;
        const ToolBars& bars = w.frame->toolBars();
        QCOMPARE(bars.main->windowTitle(), QString("標準"));
        QCOMPARE(bars.mainSecond->windowTitle(), QString("標準"));
        QCOMPARE(bars.align->windowTitle(), QString("配置"));
        QCOMPARE(bars.size->windowTitle(), QString("スペース・サイズ"));
        // Every bar starts in the top area and can be moved and floated.
        for (QToolBar* bar : bars.all()) {
            QCOMPARE(w.frame->toolBarArea(bar), Qt::TopToolBarArea);
            QVERIFY(bar->isMovable() && bar->isFloatable());
        }
        // Only actions whose data holds a value are collected, so separators and data-less
        // controls drop out.
        auto idsOf = [](QToolBar* bar) {
            std::vector<int> ids;
            for (QAction* a : bar->actions())
                if (a->data().isValid())
                    ids.push_back(a->data().toInt());
            return ids;
        };
        QCOMPARE(idsOf(bars.align),
                 std::vector<int>({cmd::kAlignLeft, cmd::kAlignHorizontalCentre, cmd::kAlignRight, cmd::kAlignTop,
                                   cmd::kAlignVerticalCentre, cmd::kAlignBottom}));
        QCOMPARE(idsOf(bars.size), std::vector<int>({cmd::kSpaceAcross, cmd::kSpaceDown, cmd::kSameWidth,
                                                     cmd::kSameHeight, cmd::kSameSize}));
        // The main bar's buttons in order over its two halves.
        std::vector<int> mainIds = idsOf(bars.main);
        const std::vector<int> secondIds = idsOf(bars.mainSecond);
        mainIds.insert(mainIds.end(), secondIds.begin(), secondIds.end());
        QCOMPARE(mainIds,
                 std::vector<int>({cmd::kFileOpen, cmd::kCut, cmd::kCopy, cmd::kPaste, cmd::kFilePrint,
                                   cmd::kFilePrintPreview, cmd::kWholeView, cmd::kZoom100Tool, cmd::kZoomRectTool,
                                   cmd::kSelectMode, cmd::kCreateMode, cmd::kFrameProperties, cmd::kModeOutlineXor,
                                   cmd::kModeOutlineColour, cmd::kModeAreaXor, cmd::kFrameNames, cmd::kMirune,
                                   cmd::kAbout}));

        QComboBox* box = bars.zoomBox();
        // The box has 22 entries. Index 0 is fit, 7 is 200%, and 21, the last, is 1600%.
        QCOMPARE(box->count(), 22);
        QCOMPARE(box->itemText(0), QString("画面に合わせる"));
        QCOMPARE(box->itemText(7), QString("200%"));
        QCOMPARE(box->itemText(21), QString("1600%"));
        QVERIFY(!box->isEnabled());  // no picture yet
        QCOMPARE(bars.cutOutButton()->text(), QString("画像切り出し(O)"));
        // "ツールバー(&T)" hides and shows the main bar's two halves together.
        for (bool shown : {false, true}) {
            w.router().action(cmd::kViewToolBar)->trigger();
            QCOMPARE(!bars.main->isHidden(), shown);
            QCOMPARE(!bars.mainSecond->isHidden(), shown);
            QCOMPARE(w.router().action(cmd::kViewToolBar)->isChecked(), shown);
        }

        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_large)));
        QTRY_VERIFY(box->isEnabled());
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices.
        // Emitting it by hand stands in for picking index 4.
        box->setCurrentIndex(4);
        emit box->activated(4);
        QCOMPARE(w.view().zoomIndex(), 4);
    }

    // At the first-start size every button and control of every bar is on show inside the
    // window: none is folded away behind a bar's overflow button (»).
    void everyToolBarPlaceIsWithinReachAtTheFirstStartSize()
    {
        Window w;
        QCOMPARE(w.frame->size(), QSize(690, 490));
        const QRect window = w.frame->rect();
        // The first-start window is 690 x 490. Every bar must be visible there.
        for (QToolBar* bar : w.frame->toolBars().all()) {
            QVERIFY2(bar->isVisible(), qPrintable(bar->objectName()));
            // place counts separators too, so the number in a failure message matches the action's
            // position in actions().
            int place = 0;
            for (QAction* action : bar->actions()) {
                const QString where = QStringLiteral("%1, place %2 \"%3\"")
                                          .arg(bar->objectName())
                                          .arg(place++)
                                          .arg(action->text());
                if (action->isSeparator())
                    continue;
                QWidget* shown = bar->widgetForAction(action);
                QVERIFY2(shown != nullptr, qPrintable(where));
                QVERIFY2(shown->isVisible(), qPrintable(where));
                // The widget's top-left is mapped into window coordinates and paired with its
                // size. That rectangle must lie wholly inside the window.
                const QRect onWindow(shown->mapTo(w.frame.get(), QPoint(0, 0)), shown->size());
                QVERIFY2(window.contains(onWindow), qPrintable(where));
            }
        }
    }

    void statusBarHasSevenPanes()
    {
        Window w;
        CTrimoraStatusBar& bar = w.frame->trimoraStatusBar();
        QCOMPARE(bar.paneText(0), QString("レディ"));
        // Panes 1 and 2 have fixed widths: 200 and 160.
        QCOMPARE(bar.pane(1)->width(), 200);
        QCOMPARE(bar.pane(2)->width(), 160);
        QCOMPARE(bar.paneText(3), QString("カナ"));
        QCOMPARE(bar.paneText(6), QString("SCRL"));
    }

    void resizeRefitsTheZoomAfterATimer()
    {
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_large)));
        // The large picture is in fit mode, so a bigger window must end with a larger zoom factor.
        const double before = w.view().zoomFactor();
        w.frame->resize(w.frame->width() + 300, w.frame->height() + 200);
        // The refit is deferred to a timer, so the factor is unchanged right after the resize.
        // QTRY then waits until it grows.
        QCOMPARE(w.view().zoomFactor(), before);  // not at once: the timer refits
        QTRY_VERIFY(w.view().zoomFactor() > before);
    }

    void clipboardRoundTrip()
    {
        Window w;
        // Copying is disabled until a picture is open.
        QVERIFY(!w.router().isEnabled(cmd::kCopyToClipboard));
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_small)));
        w.router().action(cmd::kCopyToClipboard)->trigger();
        const QImage copied = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
        QCOMPARE(copied.size(), QSize(64, 48));
        // A single pixel is compared, so the content was copied and not only a same-sized image.
        QCOMPARE(copied.pixel(63, 0), qRgb(251, 0, 90));

        // Another picture placed on the clipboard by someone else opens as "無題.bmp".
        QImage other(30, 20, QImage::Format_RGB32);
        other.fill(qRgb(10, 200, 30));
        QGuiApplication::clipboard()->setImage(other);
        QTRY_VERIFY(w.router().isEnabled(cmd::kOpenFromClipboard));
        w.router().action(cmd::kOpenFromClipboard)->trigger();
        QCOMPARE(w.frame->windowTitle(), QString("無題.bmp - Trimorex"));
        QCOMPARE(w.view().zoomIndex(), 6);  // small: 100 %
        Rect size;
        // PictureRect fills size. Its right and bottom equal the 30 x 20 clipboard image.
        QVERIFY(w.doc.PictureRect(size));
        QCOMPARE(size.right, 30);
        QCOMPARE(size.bottom, 20);
    }

    void droppedFileOpensAndJoinsRecentFiles_data()
    {
        QTest::addColumn<QByteArray>("name");
        // The UTF-8 row uses m_small itself. The other row copies that picture under a name whose
        // bytes are not UTF-8.
        QTest::newRow("UTF-8 name") << QByteArray("small.png");
        // A name as older systems and Windows shares write it, which a QString cannot carry.
        QTest::newRow("name that is no UTF-8") << QByteArray::fromStdString(testpic::latinName(".png"));
    }

    void droppedFileOpensAndJoinsRecentFiles()
    {
        QFETCH(QByteArray, name);
        // The path is joined as raw bytes, so a name that is not UTF-8 reaches the file system
        // unchanged.
        const std::string path = m_dir.path().toStdString() + "/" + name.toStdString();
        if (name != "small.png")
            std::filesystem::copy_file(shell::toUtf8String(m_small), path);
        // The expected title is fromUtf8 of the raw bytes, the same conversion for both rows.
        const QString shownName = QString::fromUtf8(name);
        Window w;
        // The mime data is passed by pointer to both events and deleted only after the drop, once
        // neither event uses it.
        auto* data = new QMimeData;
        // The list starts with a path that was never written, then the picture. The drop still
        // opens the picture, and no prompt is shown in the whole test.
        testpic::setUriList(*data, {m_dir.filePath("nothing.txt").toStdString(), path});
        // A drag enters first, as the desktop delivers it.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        // A drop is delivered only after an accepted drag enter, as the desktop sends them, so
        // enter must be accepted first.
        QApplication::sendEvent(w.frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.frame.get(), &drop);
        QCOMPARE(w.frame->windowTitle(), shownName + " - Trimorex");
        // The dropped path heads the recent list, and the first recent entry shows it after "&1 ".
        QCOMPARE(w.frame->recentFiles().paths().front(), path);
        QCOMPARE(w.router().action(cmd::kRecentFileFirst)->text(), "&1 " + QString::fromUtf8(path));
        delete data;

        // After a close, the recent entry reopens the same file with the same title and no prompt.
        w.router().action(cmd::kFileClose)->trigger();
        w.router().action(cmd::kRecentFileFirst)->trigger();
        QCOMPARE(w.frame->windowTitle(), shownName + " - Trimorex");
        QCOMPARE(w.prompter.shown(), testpic::Texts{});
        w.frame->writeSettings();
        // writeSettings stores the list under "Recent File List". File1 holds the raw path bytes.
        QCOMPARE(w.profile.stringAt("Recent File List", "File1"), std::optional<std::string>(path));
    }

    void placementSavedAndRestored()
    {
        // The profile outlives the first window and receives a copy of its settings, so the second
        // window starts from what the first saved.
        testpic::InMemoryProfile profile;
        {
            Window w;
            // First start: the frame's corner at 10, 10 with a client area of 690 x 490.
            QCOMPARE(w.frame->pos(), QPoint(10, 10));
            QCOMPARE(w.frame->size(), QSize(690, 490));
            w.frame->resize(800, 600);
            w.frame->move(40, 50);
            // Maximizing and then minimizing sets both flags. savePlacement records them as icon 1
            // and max 1 beside the normal rectangle.
            w.frame->showMaximized();
            w.frame->showMinimized();
            QVERIFY(w.frame->windowState() & Qt::WindowMinimized);
            w.frame->savePlacement();
            QCOMPARE(w.profile.intAt("Window size", "icon"), 1);
            QCOMPARE(w.profile.intAt("Window size", "max"), 1);
            // Four zero-padded four-digit numbers: left 40 and top 50, then right 840 = 40 + 800
            // and bottom 650 = 50 + 600.
            QCOMPARE(w.profile.stringAt("Window size", "Rect"), "0040 0050 0840 0650");
            profile = w.profile;
        }
        testpic::ScriptedPrompter prompter;
        DocumentPictureWriter writer;
        // The second window is built directly from the copied profile, with its own prompter and
        // writer.
        CTrimoraDoc doc(prompter, profile, writer);
        CMainFrame frame(doc, profile, prompter, nullptr);
        // Activating restores the saved placement, so both the minimized and maximized flags come
        // back.
        frame.activateFrame();
        QCOMPARE(frame.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized),
                 Qt::WindowMinimized | Qt::WindowMaximized);
        // Once shown normally, the window takes the saved normal rectangle: 40,50 with size 800 x
        // 600.
        frame.showNormal();
        QCOMPARE(frame.pos(), QPoint(40, 50));
        QCOMPARE(frame.size(), QSize(800, 600));
        // Saving again writes the same rectangle, but now records neither minimized nor maximized.
        frame.savePlacement();
        QCOMPARE(profile.stringAt("Window size", "Rect"), "0040 0050 0840 0650");
        QCOMPARE(profile.intAt("Window size", "icon"), 0);
        QCOMPARE(profile.intAt("Window size", "max"), 0);
    }
};

TRIMORA_QTEST_SUITE(MainFrameTest)
#include "main_frame_test.moc"
