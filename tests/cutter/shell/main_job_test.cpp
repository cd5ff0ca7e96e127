// The cutter's main job from start to end, the way a user does it, with keys, mouse and
// the real dialogs: open a picture, draw three frames, make one a grey JPEG at 200 %, cut
// all three out into a folder that does not exist yet, and look at the files written.

#include "main_window_fixture.h"

#include "cutter/shell/frame_dialog_link.h"
#include "shell_common/utf8_text.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

namespace {

const std::string kShiftHint =
    "枠を移動・拡大縮小・変形などの操作をする場合は\nSHIFTキーを押しながら操作してください。";

// Draws a frame in create mode from picture pixel `from` to `to`; SHIFT held at the
// release keeps the window in create mode.
void drawFrame(shelltest::Window& w, QPoint from, QPoint to, Qt::KeyboardModifiers atRelease = {})
{
    QWidget* vp = w.view().viewport();
    const QPoint a = w.screenOf(from.x(), from.y());
    const QPoint b = w.screenOf(to.x(), to.y());
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    QTest::mouseMove(vp, (a + b) / 2);
    QTest::mouseMove(vp, b);
    QTest::mouseRelease(vp, Qt::LeftButton, atRelease, b);
}

} // namespace

class MainJobTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void openDrawSetAndCutOut()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QImage source = shelltest::rampImage(QSize(400, 300));
        const QString picturePath = dir.filePath("scan.png");
        QVERIFY(source.save(picturePath));
        const QString outFolder = dir.filePath("cut/2026");

        shelltest::Window w;
        QWidget* window = w.frame.get();

        // Ctrl+O and the file dialog.
        testpic::onNextModal([&picturePath](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            QVERIFY(chooser != nullptr);
            chooser->selectFile(picturePath);
            static_cast<QDialog*>(chooser)->accept();  // as its Open button does
        });
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(window->windowTitle(), QString("scan.png - Trimorex"));
        // The desktop gives the focus back to the main window when the dialog goes.
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QApplication::setActiveWindow(window);

        // Ctrl+U, two frames drawn with SHIFT held (create mode stays), the third without.
        QTest::keyClick(window, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(w.view().mouseMode(), int(kMouseCreate));
        drawFrame(w, {20, 30}, {120, 110}, Qt::ShiftModifier);
        drawFrame(w, {150, 40}, {250, 100}, Qt::ShiftModifier);
        QCOMPARE(w.view().mouseMode(), int(kMouseCreate));
        drawFrame(w, {280, 150}, {380, 290});
        QCOMPARE(w.view().mouseMode(), int(kMouseSelect));
        QCOMPARE(w.doc.FrameCount(), 3);
        const std::vector<Rect> drawn = {{20, 30, 120, 110}, {150, 40, 250, 100}, {280, 150, 380, 290}};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.doc.GetFrame(i).rect, drawn[i]);

        // A click on the second frame selects it alone (and tells how to move frames).
        QTest::mouseClick(w.view().viewport(), Qt::LeftButton, {}, w.screenOf(200, 70));
        QCOMPARE(w.doc.SelectedCount(), 1);
        QCOMPARE(w.doc.GetFrame(1).state, int(kFrameSelected));
        QCOMPARE(w.prompter.shown(), testpic::Texts({kShiftHint}));

        // Alt+Enter, 200 % and "JPG グレースケール", OK.
        QTest::keyClick(window, Qt::Key_Return, Qt::AltModifier);
        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        auto* magnification = testpic::namedChild<QLineEdit>(*dialog, "magnificationEdit");
        magnification->selectAll();
        QTest::keyClicks(magnification, "200");
        auto* type = testpic::namedChild<QComboBox>(*dialog, "outputTypeCombo");
        type->setCurrentIndex(type->findText(QString::fromUtf8("JPG グレースケール")));
        QTest::mouseClick(testpic::namedChild<QPushButton>(*dialog, "okButton"), Qt::LeftButton);
        QTRY_VERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
        QCOMPARE(w.doc.GetFrame(1).magnification, 200);
        QCOMPARE(w.doc.GetFrame(1).outputType, 4);
        QCOMPARE(w.doc.GetFrame(0).outputType, 0);

        // Ctrl+N: all frames, into a folder that is made on the way.
        testpic::onNextModal([&outFolder](QWidget* modal) {
            testpic::namedChild<QRadioButton>(*modal, "allFramesRadio")->setChecked(true);
            testpic::namedChild<QLineEdit>(*modal, "folderEdit")->setText(outFolder);
            QTest::mouseClick(testpic::namedChild<QPushButton>(*modal, "okButton"), Qt::LeftButton);
        });
        w.prompter.answerYesNo(true);
        w.prompter.clearShown();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(w.prompter.shown(), testpic::Texts({shell::toUtf8String(outFolder) + " は存在しません。作成しますか？"}));

        QCOMPARE(QDir(outFolder).entryList(QDir::Files, QDir::Name),
                 QStringList({"scan-1.bmp", "scan-2.jpg", "scan-3.bmp"}));
        // The full-colour frames hold exactly the picture's pixels.
        for (int i : {0, 2}) {
            const QImage out(QDir(outFolder).filePath(QString("scan-%1.bmp").arg(i + 1)));
            const Rect& r = drawn[i];
            QCOMPARE(out.size(), QSize(r.width(), r.height()));
            QCOMPARE(out.convertToFormat(QImage::Format_RGB32), source.copy(r.left, r.top, r.width(), r.height()));
        }
        // The grey one is twice the size and grey.
        const QImage grey(QDir(outFolder).filePath("scan-2.jpg"));
        QCOMPARE(grey.size(), QSize(2 * drawn[1].width(), 2 * drawn[1].height()));
        QCOMPARE(grey.format(), QImage::Format_Grayscale8);
        // Its middle has the source's luma there (JPEG allows a little off).
        const QRgb middle = source.pixel(200, 70);
        const int luma = (299 * qRed(middle) + 587 * qGreen(middle) + 114 * qBlue(middle) + 500) / 1000;
        const int written = qGray(grey.pixel(100, 60));
        QVERIFY2(std::abs(written - luma) <= 2, qPrintable(QString("%1 vs %2").arg(written).arg(luma)));
    }
};

TRIMORA_QTEST_SUITE(MainJobTest)
#include "main_job_test.moc"
