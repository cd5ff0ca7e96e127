// The prompter of the windowed programs, answered through its real dialogs: the
// caption, the text and the buttons of each message box, and what each answer returns.

#include "shell_common/qt_prompter.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using shell::QtPrompter;
using testpic::findButton;
using testpic::onNextModal;

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box by clicking the named button, or by Escape when the name
// is empty, and records what the box showed.
void answerBox(SeenBox& seen, const QString& button)
{
    onNextModal([&seen, button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            seen.caption = "not a message box: " + QString(window->metaObject()->className());
            window->close();
            return;
        }
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else if (QAbstractButton* b = findButton<QAbstractButton>(box, button)) {
            QTest::mouseClick(b, Qt::LeftButton);
        } else {
            seen.caption = "no button " + button;
            box->done(QMessageBox::Cancel);
        }
    });
}

} // namespace

class QtPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void messagesShowTheTextUnderTheProgramsName_data()
    {
        QTest::addColumn<bool>("news");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("tell: a warning") << false << "メモリが足りません。" << int(QMessageBox::Warning);
        QTest::newRow("inform: news") << true << "バッチ処理終了" << int(QMessageBox::Information);
    }

    void messagesShowTheTextUnderTheProgramsName()
    {
        QFETCH(bool, news);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QtPrompter prompter("Trimorex");
        SeenBox seen;
        answerBox(seen, "OK");
        if (news)
            prompter.inform(text.toStdString());
        else
            prompter.tell(text.toStdString());
        QCOMPARE(seen.caption, QString("Trimorex"));
        QCOMPARE(seen.text, text);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QStringList{"OK"});
    }

    void askYesNo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes button gives yes") << "はい(&Y)" << true;
        QTest::newRow("no button gives no") << "いいえ(&N)" << false;
        QTest::newRow("escape gives no") << "" << false;
    }

    void askYesNo()
    {
        QFETCH(QString, button);
        QFETCH(bool, expected);
        QtPrompter prompter("Trimorex");
        SeenBox seen;
        answerBox(seen, button);
        QCOMPARE(prompter.askYesNo("本当に中止しますか？"), expected);
        QCOMPARE(seen.caption, QString("Trimorex"));
        QCOMPARE(seen.text, QString("本当に中止しますか？"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, (QStringList{"いいえ(&N)", "はい(&Y)"}));
    }

    void askYesNoCancel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("expected");
        QTest::newRow("yes button gives yes") << "はい(&Y)" << int(core::Answer::Yes);
        QTest::newRow("no button gives no") << "いいえ(&N)" << int(core::Answer::No);
        QTest::newRow("cancel button gives cancel") << "キャンセル" << int(core::Answer::Cancel);
        QTest::newRow("escape gives cancel") << "" << int(core::Answer::Cancel);
    }

    void askYesNoCancel()
    {
        QFETCH(QString, button);
        QFETCH(int, expected);
        QtPrompter prompter("Mirune Window");
        SeenBox seen;
        answerBox(seen, button);
        QCOMPARE(int(prompter.askYesNoCancel("保存しますか？")), expected);
        QCOMPARE(seen.caption, QString("Mirune Window"));
        QCOMPARE(seen.buttons.size(), 3);
    }

    void colourChooserStartsAtTheColourAndGivesTheChoice()
    {
        QtPrompter prompter("Trimorex");
        QColor start;
        onNextModal([&start](QWidget* window) {
            auto* chooser = qobject_cast<QColorDialog*>(window);
            if (!chooser) {
                window->close();
                return;
            }
            start = chooser->currentColor();
            chooser->setCurrentColor(QColor(200, 100, 50));
            chooser->accept();
        });
        const auto chosen = prompter.chooseColour(core::rgb(10, 20, 30));
        QCOMPARE(start, QColor(10, 20, 30));
        QVERIFY(chosen.has_value());
        QCOMPARE(*chosen, core::rgb(200, 100, 50));

        onNextModal([](QWidget* window) { window->close(); });
        QVERIFY(!prompter.chooseColour(core::rgb(1, 2, 3)).has_value());
    }

    void folderChooserShowsThePromptAndGivesTheFolder()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("開始/選択"));
        const QString start = root.path() + "/開始";
        const QString target = start + "/選択";
        QtPrompter prompter("Trimorex");
        QString title, shownFolder;
        onNextModal([&](QWidget* window) {
            auto* chooser = qobject_cast<QFileDialog*>(window);
            if (!chooser) {
                window->close();
                return;
            }
            title = chooser->windowTitle();
            shownFolder = chooser->directory().absolutePath();
            chooser->setDirectory(target);
            // QFileDialog hides its accept(); the dialog's own check of the choice runs.
            static_cast<QDialog*>(chooser)->accept();
        });
        const std::string chosen =
            prompter.chooseFolder("ﾌｫﾙﾀﾞを選択してください", start.toStdString());
        QCOMPARE(title, QString("ﾌｫﾙﾀﾞを選択してください"));
        QCOMPARE(shownFolder, start);
        QCOMPARE(QString::fromStdString(chosen), target);

        onNextModal([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
        QCOMPARE(QString::fromStdString(prompter.chooseFolder("ﾌｫﾙﾀﾞを選択してください", start.toStdString())),
                 QString());
    }
};

TRIMORA_QTEST_SUITE(QtPrompterTest)
#include "qt_prompter_test.moc"
