// The mesh dialog: the settings it opens with and stores, the sums check against the
// picture, its ranges, and the mesh command creating frames in the document.

#include "cutter/dialogs/mesh_illustration.h"
#include "cutter/dialogs/mk_wk_mesh_dlg.h"
#include "frame_dialog_fixture.h"
#include "support/qt_test_suites.h"

#include <QLabel>
#include <QPushButton>

using cutter::CMkWkMeshDlg;
using cutter::MeshParams;
using framedlgtest::click;
using framedlgtest::retype;
using framedlgtest::showActive;
using testpic::namedChild;
using testpic::Texts;

namespace {

const char* const kEdits[] = {"xEdit", "yEdit", "wEdit", "hEdit", "dxEdit", "dyEdit", "nxEdit", "nyEdit"};

void fill(QWidget& dlg, const MeshParams& p)
{
    const int values[] = {p.x, p.y, p.w, p.h, p.dx, p.dy, p.nx, p.ny};
    for (int i = 0; i < 8; ++i)
        retype(namedChild<QLineEdit>(dlg, kEdits[i]), QString::number(values[i]));
}

const MeshParams kTenByTen{0, 0, 100, 100, 10, 10, 10, 10};

} // namespace

class MkWkMeshDlgTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void opensWithTheStoredValuesOrTheDefaults()
    {
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        profile.writeInt("Settings", "WK_MESH_NX", 7);
        profile.writeInt("Settings", "WK_MESH_DY", 3);
        CMkWkMeshDlg dlg({0, 0, 500, 500}, profile, prompter);
        QCOMPARE(dlg.windowTitle(), QString("枠メッシュの作成"));
        QStringList shown;
        for (const char* name : kEdits)
            shown << namedChild<QLineEdit>(dlg, name)->text();
        QCOMPARE(shown, (QStringList{"0", "0", "100", "100", "10", "3", "7", "1"}));
        QStringList labels;
        for (QLabel* label : dlg.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY(labels.contains("All parameters in pixel"));
        for (const char* label : {"X", "Y", "W", "H", "DX", "DY", "NX", "NY"})
            QVERIFY2(labels.contains(label), label);
        QVERIFY(dlg.findChild<cutter::MeshIllustration*>());
        QCOMPARE(namedChild<QPushButton>(dlg, "createButton")->text(), QString("作成"));
        QCOMPARE(namedChild<QPushButton>(dlg, "cancelButton")->text(), QString("キャンセル"));
    }

    void aTenByTenMeshNeeds1090By1090_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("fits");
        QTest::newRow("exactly 1090 x 1090") << 1090 << 1090 << true;
        QTest::newRow("one column short") << 1089 << 1090 << false;
        QTest::newRow("one row short") << 1090 << 1089 << false;
    }

    void aTenByTenMeshNeeds1090By1090()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, fits);
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        CMkWkMeshDlg dlg({0, 0, width, height}, profile, prompter);
        showActive(dlg);
        fill(dlg, kTenByTen);
        click(namedChild<QPushButton>(dlg, "createButton"));
        if (fits) {
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(prompter.shown(), Texts{});
            QVERIFY(dlg.params() == kTenByTen);
            QCOMPARE(profile.writes().size(), size_t(8));
            QCOMPARE(profile.intAt("Settings", "WK_MESH_NY"), std::optional<int>(10));
        } else {
            QVERIFY(dlg.isVisible());
            QCOMPARE(framedlgtest::joined(prompter), QString("枠が元画像のサイズを超えます。\nX-SUM=1090, Y-SUM=1090"));
            QVERIFY(profile.writes().empty());
        }
    }

    void fieldRangesAreChecked_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("X above 4096") << 0 << "4097" << "0 から 4096 までの整数を入力してください。";
        QTest::newRow("W below 0") << 2 << "-1" << "0 から 4096 までの整数を入力してください。";
        QTest::newRow("NX 0") << 6 << "0" << "1 から 100 までの整数を入力してください。";
        QTest::newRow("NY 101") << 7 << "101" << "1 から 100 までの整数を入力してください。";
    }

    void fieldRangesAreChecked()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        CMkWkMeshDlg dlg({0, 0, 9000, 9000}, profile, prompter);
        showActive(dlg);
        QLineEdit* bad = namedChild<QLineEdit>(dlg, kEdits[field]);
        retype(bad, text);
        click(namedChild<QPushButton>(dlg, "createButton"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(framedlgtest::joined(prompter), message);
        QVERIFY(bad->hasFocus());
        QVERIFY(profile.writes().empty());
    }

    void theMeshCommandCreatesSelectedFramesWithoutASnapshot()
    {
        framedlgtest::FrameDocument fd;
        const int old = fd.addFrame({0, 0, 10, 10});
        fd.doc->SelectFrame(old);
        testpic::onNextModal([](QWidget* window) {
            fill(*window, MeshParams{5, 6, 30, 20, 4, 2, 3, 2});
            click(namedChild<QPushButton>(*window, "createButton"));
        });
        QVERIFY(cutter::runFrameMeshCommand(*fd.doc, fd.profile, fd.prompter, nullptr));
        QCOMPARE(fd.doc->FrameCount(), 7);
        QCOMPARE(fd.doc->SelectedCount(), 6);
        QVERIFY(!fd.doc->IsSelected(old));
        QVERIFY(fd.doc->GetFrame(6).rect == (cutter::Rect{73, 28, 103, 48}));
        QVERIFY(!fd.doc->canUndo());
        QCOMPARE(fd.profile.intAt("Settings", "WK_MESH_X"), std::optional<int>(5));
    }

    void aMeshOverTheLimitCreatesNone()
    {
        framedlgtest::FrameDocument fd;
        for (int i = 0; i < 991; ++i)
            fd.addFrame({0, 0, 10, 10});
        testpic::onNextModal([](QWidget* window) {
            fill(*window, MeshParams{0, 0, 10, 10, 0, 0, 5, 2});
            click(namedChild<QPushButton>(*window, "createButton"));
        });
        QVERIFY(!cutter::runFrameMeshCommand(*fd.doc, fd.profile, fd.prompter, nullptr));
        QCOMPARE(fd.doc->FrameCount(), 991);
        QCOMPARE(fd.prompter.shown(), Texts{"枠の数が制限値を超えます。メッシュの指定をやり直してください。"});
    }

    void cancelCreatesNothingAndStoresNothing()
    {
        framedlgtest::FrameDocument fd;
        testpic::onNextModal([](QWidget* window) { click(namedChild<QPushButton>(*window, "cancelButton")); });
        QVERIFY(!cutter::runFrameMeshCommand(*fd.doc, fd.profile, fd.prompter, nullptr));
        QCOMPARE(fd.doc->FrameCount(), 0);
        QVERIFY(fd.profile.intAt("Settings", "WK_MESH_X") == std::nullopt);
    }
};

TRIMORA_QTEST_SUITE(MkWkMeshDlgTest)
#include "mk_wk_mesh_dlg_test.moc"
