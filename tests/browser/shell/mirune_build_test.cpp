// The window while a catalog is built: the progress dialog's cancel, a window that paints,
// resizes and closes while cells are made (also without the dialog), and messages that
// open above the dialog. The build runs as the browser starts, so the test acts from the
// build's own handling of events, with real key and mouse events.
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/list_folder.h"
#include "mirune_fixture.h"
#include "shell_common/qt_prompter.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace browsertest;
namespace fs = std::filesystem;

namespace {

constexpr int kPictures = 200;
constexpr int kPollMs = 5;

// A folder of many small photos, p000.jpg on, with the catalog switch on.
void fillFolder(const testpic::TempDir& dir, testpic::InMemoryProfile& profile)
{
    writePhoto(dir.file("p000.jpg"), 64, 48, 3);
    for (int i = 1; i < kPictures; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%03d.jpg", i);
        fs::copy_file(dir.file("p000.jpg"), dir.file(name));
    }
    profile.writeInt(browser::kEditMode, "SAVE_MIRUNE", 1);
}

int builtEntries(const browser::FolderEntryList& list)
{
    return int(std::count_if(list.entries.begin(), list.entries.end(), [](const auto& e) { return e.built(); }));
}

// Calls step from the event loop every few milliseconds until it says it is done.
void pollUntilDone(std::function<bool()> step)
{
    QTimer::singleShot(kPollMs, [step = std::move(step)]() mutable {
        if (!step())
            pollUntilDone(std::move(step));
    });
}

} // namespace

class MiruneBuildTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void cancelStopsTheBuildAndKeepsItsCellsInAValidCatalog_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("キャンセル clicked") << false;
        QTest::newRow("Escape pressed") << true;
    }
    void cancelStopsTheBuildAndKeepsItsCellsInAValidCatalog()
    {
        QFETCH(bool, byEscape);
        testpic::TempDir dir;
        testpic::InMemoryProfile profile;
        fillFolder(dir, profile);
        MiruneRun run({dir.path().string()}, &profile, false);
        int cancelledAt = -1;
        pollUntilDone([&] {
            browser::CProgressDlg* dialog = run.app ? run.app->feedback()->dialog() : nullptr;
            if (dialog == nullptr || dialog->bar()->value() < 5)
                return false;
            cancelledAt = dialog->bar()->value();
            if (byEscape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(testpic::findButton<QPushButton>(dialog, QString::fromUtf8("キャンセル")),
                                  Qt::LeftButton);
            return true;
        });
        run.start();
        QVERIFY(run.started);
        QVERIFY(cancelledAt > 0);

        // The build stopped at the next entry: the cells made so far are shown, the rest not.
        const browser::FolderEntryList& list = *run.app->document()->entries();
        const int built = builtEntries(list);
        QVERIFY2(built >= cancelledAt && built <= cancelledAt + 2,
                 qPrintable(QString("cancelled at %1, %2 built").arg(cancelledAt).arg(built)));
        QCOMPARE(run.view().count(), built + 1); // and "Parent"
        QVERIFY(run.app->feedback()->dialog() == nullptr);
        QVERIFY(run.frame().isEnabled());

        // Closing writes a catalog that reads back with exactly those cells.
        run.frame().close();
        orvik::CGzpack packer;
        const auto catalog = browser::ReadCatalogFile(packer, run.app->document()->catalogPath());
        QVERIFY(catalog != nullptr);
        QCOMPARE(catalog->entries.count(), kPictures);
        QCOMPARE(builtEntries(catalog->entries), built);

        // The next visit makes the rest.
        testpic::InMemoryProfile again;
        again.writeInt(browser::kEditMode, "SAVE_MIRUNE", 1);
        MiruneRun next({"/ipd", dir.path().string()}, &again);
        QCOMPARE(next.view().count(), kPictures + 1);
    }

    void theWindowPaintsResizesAndClosesWhileCellsAreMade_data()
    {
        QTest::addColumn<bool>("withDialog");
        QTest::newRow("/ipd") << false;
        QTest::newRow("with the progress dialog") << true;
    }
    void theWindowPaintsResizesAndClosesWhileCellsAreMade()
    {
        QFETCH(bool, withDialog);
        testpic::TempDir dir;
        testpic::InMemoryProfile profile;
        fillFolder(dir, profile);
        std::vector<std::string> args{dir.path().string()};
        if (!withDialog)
            args.insert(args.begin(), "/ipd");
        MiruneRun run(args, &profile, false);

        // What happened while the document was building.
        int paints = 0;
        bool resized = false;
        bool closeAsked = false;
        const QSize newSize(640, 420);
        struct PaintCounter : QObject {
            std::function<void()> painted;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    painted();
                return false;
            }
        } counter;
        counter.painted = [&] {
            if (run.app && run.app->document() && run.app->document()->building())
                ++paints;
        };
        int step = 0;
        pollUntilDone([&] {
            if (!run.app || !run.app->mainFrame() || !run.app->document()->building())
                return false;
            browser::CMainFrame& frame = run.frame();
            switch (step++) {
            case 0:
                frame.view().viewport()->installEventFilter(&counter);
                frame.view().viewport()->update();
                frame.resize(newSize);
                return false;
            case 1:
                resized = frame.size() == newSize;
                return false;
            default:
                if (paints == 0)
                    return step > 200; // the window never painted: give up
                closeAsked = true;
                frame.close();
                return true;
            }
        });
        run.start();
        QVERIFY(run.started);
        QVERIFY2(paints > 0, "the window never painted while the cells were made");
        QVERIFY(resized);
        QVERIFY(closeAsked);
        const browser::FolderEntryList& list = *run.app->document()->entries();
        QVERIFY(builtEntries(list) < kPictures); // the close stopped the build
        QTRY_VERIFY(!run.frame().isVisible());
        orvik::CGzpack packer;
        const auto catalog = browser::ReadCatalogFile(packer, run.app->document()->catalogPath());
        QVERIFY(catalog != nullptr);
        QCOMPARE(builtEntries(catalog->entries), builtEntries(list));
    }

    void aMessageDuringTheBuildOpensAboveTheProgressDialogAndTakesItsAnswer_data()
    {
        QTest::addColumn<bool>("withDialog");
        QTest::newRow("with the progress dialog") << true;
        QTest::newRow("/ipd") << false;
    }
    void aMessageDuringTheBuildOpensAboveTheProgressDialogAndTakesItsAnswer()
    {
        QFETCH(bool, withDialog);
        testpic::TempDir dir;
        for (int i = 0; i < 8; ++i)
            writePhoto(dir.file("a" + std::to_string(i) + ".jpg"), 120, 90, uint32_t(i + 1));
        fs::create_symlink(dir.file("gone.jpg"), dir.file("link.jpg"));
        std::vector<std::string> args{dir.path().string()};
        if (!withDialog)
            args.insert(args.begin(), "/ipd");
        shell::QtPrompter boxes(QString::fromLatin1(browser::kApplicationName));
        MiruneRun run(args, nullptr, false);
        run.services.prompter = &boxes;

        // The top-most window of the program when the box opened, and the box's owner.
        QString topMost;
        QString owner;
        bool enabled = false;
        bool answered = false;
        testpic::onNextModal([&](QWidget* box) {
            owner = box->parentWidget() ? box->parentWidget()->objectName() : QString();
            enabled = box->isEnabled();
            topMost = run.app->feedback()->dialog() ? run.app->feedback()->dialog()->objectName()
                                                    : run.app->mainFrame()->objectName();
            QPushButton* ok = testpic::findButton<QPushButton>(box, QStringLiteral("OK"));
            QTest::mouseClick(ok, Qt::LeftButton);
            answered = !box->isVisible();
            if (!answered) // a box nobody can answer: closed here so the test goes on
                static_cast<QDialog*>(box)->done(0);
        });
        run.start();
        QVERIFY(run.started);
        QCOMPARE(topMost, withDialog ? QString("catalogProgress") : QString("miruneFrame"));
        QCOMPARE(owner, topMost);
        QVERIFY(enabled);
        QVERIFY(answered);
        QCOMPARE(run.view().count(), 10); // Parent, the photos and the link with an icon
    }
};

TRIMORA_QTEST_SUITE(MiruneBuildTest)
#include "mirune_build_test.moc"
