// The property dialog beside the main window, driven by real keys and mouse clicks: where
// the keys go after a refusal (with the program's own message boxes), and what becomes of
// changes typed but not applied when the picture is given up.

#include "main_window_fixture.h"

#include "cutter/commands/command_ids.h"
#include "cutter/dialogs/wk_prop_dlg.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/property_editor.h"
#include "cutter/shell/frame_dialog_link.h"
#include "shell_common/qt_geometry.h"
#include "shell_common/utf8_text.h"
#include "support/qt_test_suites.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

namespace {

using shelltest::BoxedWindow;
using shelltest::kLeavingWays;
using shelltest::Leaving;
using shelltest::ModalScript;
using shelltest::Window;

// Where a dialog stands against the frames it does not overlap.
enum class Side { Right, Left, Below, Above };
Side sideOf(const QRect& dialog, const QRect& frames)
{
    if (dialog.left() > frames.right())
        return Side::Right;
    if (dialog.right() < frames.left())
        return Side::Left;
    return dialog.top() > frames.bottom() ? Side::Below : Side::Above;
}

// Replaces an edit's text from the keyboard, as the user does.
void typeInto(QLineEdit* edit, const QString& text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

} // namespace

class PropertyDialogWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::string m_picture;

    // One frame (at (20, 20, 120, 80) unless told) of a 300 x 200 picture, selected with
    // Ctrl+A, and the property dialog opened with Alt+Enter, as the user does it.
    template <typename AnyWindow>
    CWkPropDlg* openDialogOnOneFrame(AnyWindow& w, Rect frame = Rect{20, 20, 120, 80})
    {
        if (!w.frame->openDocumentFile(m_picture))
            return nullptr;
        const int slot = w.doc.NewFrame();
        w.doc.GetFrame(slot).rect = frame;
        w.doc.setFramesUnsaved(false);
        QTest::keyClick(w.frame.get(), Qt::Key_A, Qt::ControlModifier);
        return toggleDialog(w);
    }

    // Alt+Enter: opens the property dialog (returned once it is active) or closes it.
    template <typename AnyWindow>
    static CWkPropDlg* toggleDialog(AnyWindow& w)
    {
        QTest::keyClick(w.frame.get(), Qt::Key_Return, Qt::AltModifier);
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        if (dialog == nullptr || !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
    }

    // "キャンセル" clicked, and the main window active again for the next Alt+Enter.
    template <typename AnyWindow>
    static void closeDialog(AnyWindow& w, CWkPropDlg* dialog)
    {
        QTest::mouseClick(testpic::findButton<QPushButton>(dialog, QStringLiteral("キャンセル")), Qt::LeftButton);
        QTRY_VERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
        w.frame->activateWindow();
        QApplication::setActiveWindow(w.frame.get());
    }

    // A frame's rectangle on the screen, as the user sees it.
    static QRect frameOnScreen(Window& w, const Rect& frame)
    {
        const QPoint topLeft = w.screenOf(frame.left, frame.top);
        const QPoint bottomRight = w.screenOf(frame.right, frame.bottom);
        return QRect(w.view().viewport()->mapToGlobal(topLeft), QSize(bottomRight.x() - topLeft.x(),
                                                                      bottomRight.y() - topLeft.y()));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_picture = shell::toUtf8String(shelltest::writePicture(m_dir, "picture.png", QSize(300, 200)));
    }
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void aRefusalGivesTheKeysBackToTheOffendingEdit_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("倍率 out of range") << "magnificationEdit" << "600"
                                        << QString::fromUtf8("20 から 500 までの整数を入力してください。");
        QTest::newRow("位置X beyond the picture")
            << "leftEdit" << "500" << shell::toQString(property_text::kOutsidePicture);
        QTest::newRow("高さ beyond the picture")
            << "heightEdit" << "190" << shell::toQString(property_text::kOutsidePicture);
    }
    void aRefusalGivesTheKeysBackToTheOffendingEdit()
    {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        BoxedWindow w;
        CWkPropDlg* dialog = openDialogOnOneFrame(w);
        QVERIFY(dialog != nullptr);
        auto* field = testpic::namedChild<QLineEdit>(*dialog, edit.toUtf8().constData());
        typeInto(field, typed);

        ModalScript boxes;
        boxes.clickInBox(QStringLiteral("OK"));
        QTest::mouseClick(testpic::namedChild<QPushButton>(*dialog, "applyButton"), Qt::LeftButton);
        QVERIFY(boxes.done());
        QCOMPARE(boxes.texts(), QStringList{message});

        // The dialog is the window the keys go to, the edit has the focus and its text is
        // selected, so typing replaces it.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(field));
        QCOMPARE(field->selectedText(), typed);
        QTest::keyClicks(QApplication::focusWidget(), "25");
        QCOMPARE(field->text(), QStringLiteral("25"));
        QCOMPARE(w.doc.FrameCount(), 1);
    }

    void changesNotAppliedAreAskedAboutBeforeThePictureGoes_data()
    {
        QTest::addColumn<int>("leaving");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("apply");
        for (const auto& [name, leaving] : kLeavingWays) {
            QTest::addRow("%s, はい applies", name) << int(leaving) << "magnificationEdit" << "250" << true;
            QTest::addRow("%s, いいえ forgets", name) << int(leaving) << "magnificationEdit" << "250" << false;
            QTest::addRow("%s, はい refused", name) << int(leaving) << "leftEdit" << "500" << true;
        }
    }
    void changesNotAppliedAreAskedAboutBeforeThePictureGoes()
    {
        QFETCH(int, leaving);
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(bool, apply);
        Window w;
        CWkPropDlg* dialog = openDialogOnOneFrame(w);
        QVERIFY(dialog != nullptr);
        typeInto(testpic::namedChild<QLineEdit>(*dialog, edit.toUtf8().constData()), typed);
        QVERIFY(dialog->isModified());

        // An applied change makes the frames unsaved: the frames question follows.
        const bool refused = apply && typed == QStringLiteral("500");
        w.prompter.answerYesNo(apply);
        if (apply && !refused)
            w.prompter.answerYesNo(false);
        ModalScript modals;
        if (Leaving(leaving) == Leaving::OpenAnother && !refused)
            modals.then([](QWidget* chooser) {
                QVERIFY(qobject_cast<QFileDialog*>(chooser) != nullptr);
                static_cast<QDialog*>(chooser)->reject();
            });
        leavePicture(w, Leaving(leaving));
        QVERIFY(modals.done());
        QCOMPARE(modals.texts(), QStringList{});

        testpic::Texts asked{std::string(property_text::kPendingQuestion)};
        if (refused)
            asked.emplace_back(property_text::kOutsidePicture);
        else if (apply)
            asked.emplace_back(doc_text::kSaveFramesQuestion);
        QCOMPARE(w.prompter.shown(), asked);
        // A refused change keeps the picture, its frame and the dialog's fields; otherwise
        // the frames go as the user asked, and with "閉じる" the picture too (the open
        // dialog was cancelled, and a window that ends keeps its picture to the last).
        QCOMPARE(w.doc.pictureLoaded(), refused || Leaving(leaving) != Leaving::Close);
        QCOMPARE(w.doc.FrameCount(), refused ? 1 : 0);
        QCOMPARE(w.frame->isVisible(), refused || Leaving(leaving) != Leaving::Quit);
        if (refused) {
            QVERIFY(dialog->isModified());
            QCOMPARE(w.doc.GetFrame(0).rect, (Rect{20, 20, 120, 80}));
        }
    }

    void theDialogOpensBesideTheSelectedFrames_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("side");
        QTest::newRow("a frame on the left: to its right") << QRect(20, 20, 100, 60) << int(Side::Right);
        QTest::newRow("a frame on the right: to its left") << QRect(200, 20, 90, 60) << int(Side::Left);
        QTest::newRow("a frame across the picture: below it") << QRect(0, 0, 300, 40) << int(Side::Below);
    }
    void theDialogOpensBesideTheSelectedFrames()
    {
        QFETCH(QRect, rect);
        QFETCH(int, side);
        const auto frame = shell::fromQRect<Rect>(rect);
        Window w;
        CWkPropDlg* dialog = openDialogOnOneFrame(w, frame);
        QVERIFY(dialog != nullptr);
        const QRect frames = frameOnScreen(w, frame);
        const QRect placed = dialog->frameGeometry();
        QVERIFY(!placed.intersects(frames));
        QVERIFY(dialog->screen()->availableGeometry().contains(placed));
        QCOMPARE(int(sideOf(placed, frames)), side);
    }

    // Unmoved, the dialog follows the frames each time it opens; once the user has moved
    // it, it opens where they put it.
    void theDialogReopensWhereTheUserMovedIt()
    {
        Window w;
        CWkPropDlg* dialog = openDialogOnOneFrame(w);
        QVERIFY(dialog != nullptr);
        QCOMPARE(sideOf(dialog->frameGeometry(), frameOnScreen(w, Rect{20, 20, 120, 80})), Side::Right);
        closeDialog(w, dialog);

        const Rect right{200, 20, 290, 80};
        w.doc.GetFrame(0).rect = right;
        dialog = toggleDialog(w);
        QVERIFY(dialog != nullptr);
        QCOMPARE(sideOf(dialog->frameGeometry(), frameOnScreen(w, right)), Side::Left);

        // As the window system moves it when the user drags it by its title: over the
        // frame, where it would never be put.
        const QPoint moved = frameOnScreen(w, right).topLeft() - QPoint(30, 40);
        dialog->move(moved);
        closeDialog(w, dialog);
        w.doc.GetFrame(0).rect = Rect{20, 20, 120, 80};
        dialog = toggleDialog(w);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->pos(), moved);
        closeDialog(w, dialog);
        dialog = toggleDialog(w);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->pos(), moved);
    }
};

TRIMORA_QTEST_SUITE(PropertyDialogWindowTest)
#include "property_dialog_window_test.moc"
