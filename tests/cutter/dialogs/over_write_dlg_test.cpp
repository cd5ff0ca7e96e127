// The overwrite confirmation: its texts, and each of its four answers by mouse and key.

#include "cutter/dialogs/over_write_dlg.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using cutter::COverWriteDlg;
using cutter::OverwriteAnswer;

namespace {

// What a dialog that was never answered returns in these tests.
constexpr int kNoAnswer = -1;

QStringList labelTexts(QWidget* window)
{
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts;
}

} // namespace

class OverWriteDlgTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void showsTheQuestionForThePath()
    {
        COverWriteDlg dlg;
        QStringList seen;
        QString title;
        QStringList buttons;
        testpic::onNextModal([&](QWidget* window) {
            title = window->windowTitle();
            seen = labelTexts(window);
            for (QPushButton* b : window->findChildren<QPushButton*>())
                buttons << b->text();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        dlg.askOverwrite("/出力/枠 01.jpg");
        QCOMPARE(title, QString("上書き確認"));
        QCOMPARE(seen, (QStringList{"ファイル", "/出力/枠 01.jpg", "は、既に存在します。上書きしますか？"}));
        QCOMPARE(buttons, (QStringList{"はい(&Y)", "全て上書き(&A)", "いいえ(&N)", "キャンセル"}));
    }

    void eachAnswer_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes button") << "yesButton" << 0 << 6;
        QTest::newRow("overwrite all button") << "allButton" << 0 << 3;
        QTest::newRow("no button") << "noButton" << 0 << 7;
        QTest::newRow("cancel button") << "cancelButton" << 0 << 2;
        QTest::newRow("escape is cancel") << "" << int(Qt::Key_Escape) << 2;
        QTest::newRow("enter is yes") << "" << int(Qt::Key_Return) << 6;
        QTest::newRow("alt+A is overwrite all") << "" << int(Qt::Key_A) << 3;
        QTest::newRow("alt+N is no") << "" << int(Qt::Key_N) << 7;
    }

    void eachAnswer()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, expected);
        COverWriteDlg dlg;
        testpic::onNextModal([&](QWidget* window) {
            if (!button.isEmpty()) {
                QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
                return;
            }
            // Keys go to the active window, as the user's keys do.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                qWarning("the overwrite question did not become active");
            const bool mnemonic = key == Qt::Key_A || key == Qt::Key_N;
            QTest::keyClick(window, Qt::Key(key), mnemonic ? Qt::AltModifier : Qt::NoModifier);
            // A key the dialog ignored must fail the row, not leave it waiting forever.
            QTimer::singleShot(1000, window, [window] {
                if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                    dialog->done(kNoAnswer);
            });
        });
        QCOMPARE(int(dlg.askOverwrite("/a/b.bmp")), expected);
        QCOMPARE(dlg.result(), expected);
    }

    void oneDialogAnswersEveryQuestionOfARun()
    {
        COverWriteDlg dlg;
        QStringList paths;
        const auto answerNo = [&](QWidget* window) {
            paths << window->findChild<QLabel*>("pathLabel")->text();
            QTest::mouseClick(window->findChild<QPushButton*>("noButton"), Qt::LeftButton);
        };
        testpic::onNextModal(answerNo);
        QCOMPARE(dlg.askOverwrite("/run/first.png"), OverwriteAnswer::No);
        testpic::onNextModal(answerNo);
        QCOMPARE(dlg.askOverwrite("/run/second.png"), OverwriteAnswer::No);
        QCOMPARE(paths, (QStringList{"/run/first.png", "/run/second.png"}));
    }
};

TRIMORA_QTEST_SUITE(OverWriteDlgTest)
#include "over_write_dlg_test.moc"
