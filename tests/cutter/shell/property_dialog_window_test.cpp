// The property dialog beside the main window, driven by real keys and mouse clicks with the
// program's own message boxes: where the keys go after a refusal.

#include "main_window_fixture.h"

#include "cutter/dialogs/wk_prop_dlg.h"
#include "cutter/document/property_editor.h"
#include "cutter/shell/frame_dialog_link.h"
#include "shell_common/utf8_text.h"
#include "support/qt_test_suites.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

namespace {

using shelltest::BoxedWindow;
using shelltest::ModalScript;

} // namespace

class PropertyDialogWindowTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::string m_picture;

    // One frame at (20, 20, 120, 80) of a 300 x 200 picture, selected with Ctrl+A, and
    // the property dialog opened with Alt+Enter, as the user does it.
    CWkPropDlg* openDialogOnOneFrame(BoxedWindow& w)
    {
        if (!w.frame->openDocumentFile(m_picture))
            return nullptr;
        const int slot = w.doc.NewFrame();
        w.doc.GetFrame(slot).rect = Rect{20, 20, 120, 80};
        QTest::keyClick(w.frame.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.frame.get(), Qt::Key_Return, Qt::AltModifier);
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        if (dialog == nullptr || !QTest::qWaitForWindowActive(dialog))
            return nullptr;
        return dialog;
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
        QTest::mouseDClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);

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
};

TRIMORA_QTEST_SUITE(PropertyDialogWindowTest)
#include "property_dialog_window_test.moc"
