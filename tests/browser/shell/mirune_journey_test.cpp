// A new user's first session: a folder of 50 photos shown with the progress dialog,
// filtered, one renamed, one deleted, one dropped in, the catalog kept; the next visit
// reads the catalog and makes no thumbnail.
#include "browser/shell/command_ids.h"
#include "mirune_fixture.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace browsertest;
namespace cmd = browser::cmd;
namespace fs = std::filesystem;

// A QtTest class whose one slot runs two MiruneRun sessions over the same InMemoryProfile, so what
// the first session leaves in the profile is what the second one starts from.
class MiruneJourneyTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each test function, so TRIMORA_VERIFY_HELPERS is checked once per
    // slot.
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void firstVisitThenSecondVisitFromTheCatalog()
    {
        testpic::TempDir dir;
        testpic::TempDir outside;
        // Names img1000.jpg to img1049.jpg; with list.txt and the Parent cell they make the 52
        // cells counted below.
        for (int i = 0; i < 50; ++i)
            writePhoto(dir.file("img" + std::to_string(1000 + i) + ".jpg"), 200, 150, uint32_t(i + 1));
        writeText(dir.file("list.txt"), "index");
        writePhoto(outside.file("extra.jpg"), 150, 100, 77);
        testpic::InMemoryProfile profile;
        // Filled inside the first session's block and compared in the second session, so it is
        // declared outside the block.
        int imagesMade = 0;
        {
            // The inner block ends this run before the profile is read and the second run is made.
            MiruneRun run({dir.path().string()}, &profile);
            QVERIFY(run.started);
            QCOMPARE(run.app->feedback()->dialogsOpened(), 1);
            QCOMPARE(run.view().count(), 52); // "Parent", 50 photos, the text file
            QVERIFY(run.frame().isEnabled());

            QVERIFY(run.frame().router().execute(32773)); // JPG
            // 52 minus list.txt, which the filter hides, gives 51.
            QCOMPARE(run.view().count(), 51);

            run.view().clearSelection();
            run.item("img1000.jpg")->setSelected(true);
            QTest::keyClick(&run.view(), Qt::Key_F2); // no such key: nothing happens
            QVERIFY(run.frame().router().execute(cmd::kRename));
            typeLabel("cover.jpg");
            // QTRY_VERIFY polls, because the file is renamed after typeLabel has returned.
            QTRY_VERIFY(fs::exists(dir.file("cover.jpg")));

            run.view().clearSelection();
            run.item("img1001.jpg")->setSelected(true);
            // Queued before the key press, so the delete confirmation is answered Yes.
            run.prompter.answerYesNo(true);
            QTest::keyClick(&run.view(), Qt::Key_Delete);
            QVERIFY(!fs::exists(dir.file("img1001.jpg")));

            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(outside.file("extra.jpg")))});
            // Three pixels in from the viewport's bottom-right corner, a point away from the
            // cells, so the drop goes to the shown folder and not onto an item.
            const QPoint background = run.view().viewport()->rect().bottomRight() - QPoint(3, 3);
            // The enter event goes first and the drop follows at the same point.
            QDragEnterEvent enter(background, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(run.view().viewport(), &enter);
            QDropEvent drop(QPointF(background), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(run.view().viewport(), &drop);
            QTRY_VERIFY(run.labels().contains("extra.jpg"));

            QTest::keyClick(&run.view(), Qt::Key_C, Qt::ControlModifier); // keep catalogs
            QVERIFY(run.app->document()->saveCatalog());
            QVERIFY(fs::exists(run.app->document()->catalogPath()));
            // Kept so the second visit can be checked against the same number of thumbnails.
            imagesMade = run.app->document()->largeList().count();
        }
        // Read after the first run is destroyed, so these are the values the session left in the
        // profile.
        QCOMPARE(profile.intAt(browser::kEditMode, "SAVE_MIRUNE"), 1);
        QCOMPARE(profile.intAt(browser::kDisplayMode, "FILE_TYPE"), 4);

        MiruneRun again({dir.path().string()}, &profile);
        // No progress dialog, the document not dirty and the same thumbnail count together show
        // that the catalog was used as it was.
        QCOMPARE(again.app->feedback()->dialogsOpened(), 0);
        QVERIFY(!again.app->document()->dirty());
        QCOMPARE(again.app->document()->largeList().count(), imagesMade);
        QVERIFY(again.labels().contains("cover.jpg"));
        QVERIFY(again.labels().contains("extra.jpg"));
        QVERIFY(!again.labels().contains("img1001.jpg"));
        QVERIFY(!again.labels().contains("list.txt")); // the JPG filter was kept
        // 48 untouched img names, cover.jpg, extra.jpg and Parent make 51.
        QCOMPARE(again.view().count(), 51);
    }
};

TRIMORA_QTEST_SUITE(MiruneJourneyTest)
#include "mirune_journey_test.moc"
