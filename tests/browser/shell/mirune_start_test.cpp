// Starting and ending the browser: the command line, the start folder, the settings read
// once and written once, "/mt", the window on top, and the first thumbnails.
#include "browser/catalog/list_folder.h"
#include "browser/shell/about_dlg.h"
#include "browser/shell/command_ids.h"
#include "mirune_fixture.h"
#include "support/qt_test_suites.h"

#include <QLabel>
#include <QTest>

using namespace browsertest;
namespace fs = std::filesystem;
using browser::kDisplayMode;
using browser::kEditMode;

// Each slot builds its own MiruneRun on a new temporary folder, so no slot sees the folders,
// settings or windows of another.
class MiruneStartTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function, including one that failed, so the fixture's
    // helper checks run for each slot.
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    // The folder holds one subfolder, five pictures and a text file with no extension, so the view
    // shows eight labels: Parent, album, README and scan0.jpg to scan4.jpg.
    void startsOnTheFolderWithItsThumbnails()
    {
        testpic::TempDir dir;
        std::filesystem::create_directory(dir.file("album"));
        for (int i = 0; i < 5; ++i)
            writePhoto(dir.file("scan" + std::to_string(i) + ".jpg"), 160, 120, uint32_t(i + 1));
        writeText(dir.file("README"), "notes");
        MiruneRun run({"/ipd", dir.path().string()});
        QVERIFY(run.started);
        // The order is Parent first, then the folder, then the files by name, with README ahead of
        // scan0.jpg; the eight labels match the count 8 in the status line below.
        QCOMPARE(run.labels(), (QStringList{"Parent", "album", "README", "scan0.jpg", "scan1.jpg", "scan2.jpg",
                                            "scan3.jpg", "scan4.jpg"}));
        QCOMPARE(run.frame().windowTitle(), QString::fromStdString("MIRUNE - " + dir.path().string()));
        // 96 by 96 is the large icon size; the view test shows Ctrl+S dropping it to 48 by 48.
        QCOMPARE(run.view().iconSize(), QSize(96, 96));
        // A thumbnail shows the photo, not an icon: its centre is not white.
        const QImage cell = run.item("scan2.jpg")->icon().pixmap(96, 96).toImage();
        // Point (48, 48) is the centre of the 96 by 96 pixmap, where a photo's colour and not the
        // white around an icon is expected.
        QVERIFY(cell.pixelColor(48, 48) != QColor(Qt::white));
        QCOMPARE(run.frame().statusMessage(), QString::fromUtf8("表示対象 [*]   総数 8"));
        // "/ipd" keeps the progress dialog from opening while the first catalog is built.
        QCOMPARE(run.app->feedback()->dialogsOpened(), 0); // "/ipd"
        QVERIFY(run.frame().isVisible());
    }

    // Both sides are converted to ARGB32 before comparing, so a difference in pixel format alone
    // cannot fail the test.
    void windowAndAboutBoxBearTheProgramsIcon()
    {
        // The icon the desktop's theme shows for the program.
        const QImage painted = QImage(TRIMORA_ICON_DIR "/48x48/apps/mirune.png").convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!painted.isNull());
        testpic::TempDir dir;
        MiruneRun run({"/ipd", dir.path().string()});
        // Checks the frame's own icon and the application-wide icon against the same image.
        for (const QIcon& icon : {run.frame().windowIcon(), QApplication::windowIcon()})
            QCOMPARE(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32), painted);
        browser::CAboutDlg about(&run.frame());
        // findChild returns the first QLabel it meets, so the test relies on the about box's
        // picture being that label.
        auto* picture = about.findChild<QLabel*>();
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), painted);
    }

    // n0.jpg and its 499 copies make 500 pictures, and the view counts 501 with Parent; Ctrl+R
    // opens the dialog exactly once even under "/ipd", and it is gone and the frame enabled
    // afterwards.
    void noProgressDialogUnderIpdButTheRebuildShowsIt()
    {
        // 500 new pictures, far over the count that brings the dialog up without "/ipd".
        testpic::TempDir dir;
        writePhoto(dir.file("n0.jpg"), 32, 24, 11);
        // Copying one written photo is far quicker than encoding 500 of them.
        for (int i = 1; i < 500; ++i)
            fs::copy_file(dir.file("n0.jpg"), dir.file("n" + std::to_string(i) + ".jpg"));
        MiruneRun run({"/ipd", dir.path().string()});
        QCOMPARE(run.app->feedback()->dialogsOpened(), 0);
        QCOMPARE(run.view().count(), 501);
        QTest::keyClick(&run.view(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(run.app->feedback()->dialogsOpened(), 1);
        QVERIFY(run.app->feedback()->dialog() == nullptr); // closed again
        QVERIFY(run.frame().isEnabled());
        QCOMPARE(run.view().count(), 501);
    }

    // "file" names the photo written in the test, "missing" names nothing on disk, and the empty
    // row passes no folder at all.
    void endsWithoutWindowOnAFilePathOrNoFolder_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("chooserCancelled");
        QTest::newRow("a file path") << "file" << false;
        QTest::newRow("a missing folder") << "missing" << false;
        QTest::newRow("no folder, chooser cancelled") << "" << true;
    }
    void endsWithoutWindowOnAFilePathOrNoFolder()
    {
        QFETCH(QString, argument);
        QFETCH(bool, chooserCancelled);
        testpic::TempDir dir;
        writePhoto(dir.file("file"));
        std::vector<std::string> args{"/ipd"};
        // With only "/ipd" on the command line, the program has to ask for a folder.
        if (!argument.isEmpty())
            args.push_back(dir.file(argument.toStdString()));
        testpic::InMemoryProfile profile;
        {
            // Passing false delays the start so the chooser's answer can be queued first; the
            // inner scope ends the run before the profile is checked.
            MiruneRun run(args, &profile, false);
            if (chooserCancelled)
                run.prompter.answerFolder("");
            run.start();
            QVERIFY(!run.started);
            QVERIFY(run.app->mainFrame() == nullptr);
            QVERIFY(run.app->document() == nullptr);
            // The folder prompt appears only when the chooser was asked; a file path or a missing
            // folder ends the run with nothing shown.
            const testpic::Texts expected =
                chooserCancelled ? testpic::Texts{"ﾌｫﾙﾀﾞを選択してください"} : testpic::Texts{};
            QCOMPARE(run.prompter.shown(), expected);
        }
        // This is checked after the run has gone out of scope, so whatever its teardown writes is
        // already included.
        QVERIFY(profile.writes().empty()); // settings never read, so never written
    }

    // With "/mt" the catalog file is written and the program ends without a main frame, yet the
    // document still exists to report its catalog path.
    void makeOnlyWritesTheCatalogAndEnds()
    {
        testpic::TempDir dir;
        for (int i = 0; i < 3; ++i)
            writePhoto(dir.file("p" + std::to_string(i) + ".jpg"), 100, 80, uint32_t(i + 7));
        testpic::InMemoryProfile profile;
        // SAVE_MIRUNE at 1 switches catalog saving on before the run reads its settings.
        profile.writeInt(kEditMode, "SAVE_MIRUNE", 1);
        MiruneRun run({"/mt", "/ipd", dir.path().string()}, &profile);
        QVERIFY(!run.started);
        QVERIFY(run.app->mainFrame() == nullptr);
        QVERIFY(std::filesystem::exists(run.app->document()->catalogPath()));
        QCOMPARE(profile.intAt(kEditMode, "SAVE_MIRUNE"), 1);
        QCOMPARE(profile.intAt(kDisplayMode, "FILE_TYPE"), 0);
    }

    // The first run starts on top, Ctrl+T turns that off, and the value written when it ends makes
    // the second run start off top as well.
    void topMostKeptBetweenRunsAndSwitchedWithCtrlT()
    {
        testpic::TempDir dir;
        testpic::InMemoryProfile profile;
        profile.writeInt(kDisplayMode, "TOPMOST", 1);
        {
            MiruneRun run({"/ipd", dir.path().string()}, &profile);
            QVERIFY(run.frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(run.frame().router().isChecked(browser::cmd::kTopMost));
            QTest::keyClick(&run.view(), Qt::Key_T, Qt::ControlModifier);
            QVERIFY(!run.frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // Changing window flags hides a Qt widget, so this checks that the frame was shown
            // again after the switch.
            QVERIFY(run.frame().isVisible());
        }
        QCOMPARE(profile.intAt(kDisplayMode, "TOPMOST"), 0);
        MiruneRun again({"/ipd", dir.path().string()}, &profile);
        QVERIFY(!again.frame().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void theRootHasNoParentAndNoWayUp()
    {
        // The test expects "/" to hold a "usr" folder, as it does on common Unix systems.
        MiruneRun run({"/ipd", "/"});
        QVERIFY(run.started);
        QVERIFY(!run.labels().contains("Parent"));
        QVERIFY(!run.frame().router().isEnabled(browser::cmd::kFolderUp));
        QVERIFY(run.labels().contains("usr"));
        // One level down, "Parent" leads back to the root.
        run.frame().openFolder("/usr");
        QCOMPARE(run.labels().front(), QString("Parent"));
        QVERIFY(run.frame().router().execute(browser::cmd::kFolderUp));
        QCOMPARE(run.app->document()->folder(), std::string("/"));
    }

    // Five resizes in a row add one refill, because the refill waits out its delay; four new files
    // likewise give a single refresh.
    void resizeBurstRefillsOnceAndChangeBurstRefreshesOnce()
    {
        testpic::TempDir dir;
        writePhoto(dir.file("a.jpg"));
        MiruneRun run({"/ipd", dir.path().string()});
        QTRY_COMPARE(run.frame().refills(), 1); // the first show's resize
        const int before = run.frame().refills();
        for (int i = 0; i < 5; ++i)
            run.frame().resize(500 + 10 * i, 400 + 7 * i);
        QTRY_COMPARE(run.frame().refills(), before + 1);
        // Waiting three refill delays gives a second, late refill time to appear if there were
        // one.
        QTest::qWait(3 * browser::kRefillDelayMs);
        QCOMPARE(run.frame().refills(), before + 1);

        for (int i = 0; i < 4; ++i)
            writePhoto(dir.file("new" + std::to_string(i) + ".jpg"), 100, 80, uint32_t(i + 3));
        // The 15 second timeout leaves time for the folder watch to notice the files and for the
        // delayed refresh to run.
        QTRY_VERIFY_WITH_TIMEOUT(run.labels().contains("new3.jpg"), 15000);
        QTest::qWait(browser::kRefreshDelayMs + 500);
        QCOMPARE(run.frame().refreshes(), 1);
    }

    void aChangedCatalogIsSavedWhileTheProgramRuns()
    {
        testpic::TempDir dir;
        writePhoto(dir.file("a.jpg"));
        browsertest::MiruneRun run({"/ipd", dir.path().string()}, nullptr, false);
        // At 300 ms the periodic save runs well within QTRY_VERIFY's default wait.
        run.services.catalogSaveInterval = std::chrono::milliseconds(300);
        run.start();
        QVERIFY(run.started);
        run.app->document()->setSaveCatalog(true); // as "カタログ保存" switched on
        // The first visit built the catalog in memory; nothing is on the disk yet.
        const std::string catalog = run.app->document()->catalogPath();
        // The first visit leaves the document dirty until the periodic save writes it, which then
        // clears the flag.
        QVERIFY(run.app->document()->dirty());
        QVERIFY(!fs::exists(catalog));
        QTRY_VERIFY(fs::exists(catalog));
        QVERIFY(!run.app->document()->dirty());

        // A picture appears: the refresh makes its cell and the next save keeps it.
        writePhoto(dir.file("b.jpg"), 90, 60, 5);
        QTRY_VERIFY_WITH_TIMEOUT(run.labels().contains("b.jpg"), 15000);
        // b.jpg makes the document dirty again, and the next periodic save clears it.
        QTRY_VERIFY(!run.app->document()->dirty());
        testpic::InMemoryProfile profile;
        // A second run on the same folder starts clean and lists b.jpg, which shows the saved
        // catalog already held it.
        browsertest::MiruneRun again({"/ipd", dir.path().string()}, &profile);
        QVERIFY(!again.app->document()->dirty());
        QVERIFY(again.labels().contains("b.jpg"));
    }
};

TRIMORA_QTEST_SUITE(MiruneStartTest)
#include "mirune_start_test.moc"
