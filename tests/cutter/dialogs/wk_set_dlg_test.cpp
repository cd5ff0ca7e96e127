// The numeric frame dialog: its presets, the rectangle it gives, and its ranges.

#include "cutter/dialogs/wk_set_dlg.h"
#include "frame_dialog_fixture.h"
#include "support/qt_test_suites.h"

#include <QPushButton>

using cutter::CWkSetDlg;
using framedlgtest::click;
using framedlgtest::retype;
using framedlgtest::showActive;
using testpic::namedChild;
using testpic::Texts;

class WkSetDlgTest : public QObject {
    Q_OBJECT

private:
    static QLineEdit* edit(CWkSetDlg& dlg, const char* name) { return namedChild<QLineEdit>(dlg, name); }

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void presetsThePointAndGivesTheRectangle()
    {
        testpic::ScriptedPrompter prompter;
        CWkSetDlg dlg({37, 21}, prompter);
        showActive(dlg);
        QCOMPARE(dlg.windowTitle(), QString("枠数値設定"));
        const QStringList shown{edit(dlg, "leftEdit")->text(), edit(dlg, "topEdit")->text(),
                                edit(dlg, "widthEdit")->text(), edit(dlg, "heightEdit")->text()};
        QCOMPARE(shown, (QStringList{"37", "21", "10", "10"}));
        retype(edit(dlg, "leftEdit"), "-10000");
        retype(edit(dlg, "heightEdit"), "10000");
        click(namedChild<QPushButton>(dlg, "okButton"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.resultRect(), (cutter::Rect{-10000, 21, -9990, 10021}));
        QCOMPARE(prompter.shown(), Texts{});
    }

    void outOfRangeEditsAreRefusedInOrder_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString position = "-10000 から 10000 までの整数を入力してください。";
        const QString size = "10 から 10000 までの整数を入力してください。";
        QTest::newRow("X below") << "leftEdit" << "-10001" << position;
        QTest::newRow("Y above") << "topEdit" << "10001" << position;
        QTest::newRow("width below") << "widthEdit" << "9" << size;
        QTest::newRow("height above") << "heightEdit" << "10001" << size;
        QTest::newRow("not a number") << "widthEdit" << "1e3" << "整数を入力してください。";
    }

    void outOfRangeEditsAreRefusedInOrder()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        testpic::ScriptedPrompter prompter;
        CWkSetDlg dlg({0, 0}, prompter);
        showActive(dlg);
        QLineEdit* bad = edit(dlg, field.toUtf8().constData());
        retype(bad, text);
        click(namedChild<QPushButton>(dlg, "okButton"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(framedlgtest::joined(prompter), message);
        QVERIFY(bad->hasFocus());
        QCOMPARE(bad->selectedText(), text);
    }

    void cancelGivesNothing()
    {
        testpic::ScriptedPrompter prompter;
        CWkSetDlg dlg({5, 5}, prompter);
        showActive(dlg);
        click(namedChild<QPushButton>(dlg, "cancelButton"));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
};

TRIMORA_QTEST_SUITE(WkSetDlgTest)
#include "wk_set_dlg_test.moc"
