// The cutter and the real browser program together, offscreen: the cutter (in this
// process, driven with keys and mouse) starts the browser found beside the built "trimora",
// cuts frames into a new folder through the cut-out dialog, and the browser follows; the
// windows go down and up together; the exit remembers the browser's folder; a killed
// browser leaves the cutter working.
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/catalog_stream.h"
#include "cutter/commands/command_ids.h"
#include "cutter/shell/browser_pipe_link.h"
#include "cutter/shell/main_frame.h"
#include "cutter/shell/trimora_app.h"
#include "cutter/view/trimora_view.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/scripted_prompter.h"
#include "support/viewport_points.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace cutter;

namespace {

const std::string kProgramFolder = TRIMORA_PROGRAM_DIR;

void drawFrame(CTrimoraView& view, QPoint from, QPoint to, Qt::KeyboardModifiers atRelease)
{
    QWidget* vp = view.viewport();
    const QPoint a = testpic::viewportPointOf(view, from.x(), from.y());
    const QPoint b = testpic::viewportPointOf(view, to.x(), to.y());
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    QTest::mouseMove(vp, (a + b) / 2);
    QTest::mouseMove(vp, b);
    QTest::mouseRelease(vp, Qt::LeftButton, atRelease, b);
}

bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The cutter as its program starts it, on a picture, with the browser remembered as linked.
struct Cutter {
    Cutter(const QString& picture, const QString& browserRoot)
    {
        profile.writeInt("Settings", "MIRUNEAUTOSTART", 1);
        profile.writeString("Settings", "MIRUNEROOT", browserRoot.toStdString());
        app = std::make_unique<CTrimoraApp>(std::vector<std::string>{picture.toStdString(), "/NOSPLASH"},
                                            AppServices{&profile, &prompter});
        app->setProgramFolder(kProgramFolder);
        started = app->InitInstance();
        if (started) {
            QApplication::setActiveWindow(app->mainFrame());
            app->mainFrame()->activateWindow();
        }
    }
    ~Cutter()
    {
        if (started && !exited)
            app->ExitInstance();
    }
    void exit()
    {
        exited = true;
        app->ExitInstance();
    }
    CMainFrame& frame() { return *app->mainFrame(); }
    BrowserPipeLink& link() { return app->browserLink(); }
    QAction* browserCommand() { return frame().router().action(cmd::kMirune); }
    // Ctrl+N, with the dialog answered by act; the window is active again afterwards, as
    // the desktop makes it when the dialog goes.
    void cutOutDialog(std::function<void(QWidget*)> act)
    {
        testpic::onNextModal(std::move(act));
        QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QApplication::setActiveWindow(&frame());
    }
    // What the cut-out dialog showed as it opened: the browser check and the folder.
    struct DialogSeen {
        bool browserChecked = false;
        QString folder;
    };
    // Ctrl+N, the folder typed in, OK.
    DialogSeen cutOutInto(const QString& folder)
    {
        DialogSeen seen;
        cutOutDialog([&](QWidget* modal) {
            seen.browserChecked = testpic::namedChild<QCheckBox>(*modal, "browserCheck")->isChecked();
            auto* edit = testpic::namedChild<QLineEdit>(*modal, "folderEdit");
            seen.folder = edit->text();
            edit->setText(folder);
            QTest::mouseClick(testpic::namedChild<QPushButton>(*modal, "okButton"), Qt::LeftButton);
        });
        return seen;
    }

    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    std::unique_ptr<CTrimoraApp> app;
    bool started = false;
    bool exited = false;
};

} // namespace

class LinkProgramsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
    QString m_picture;

private slots:
    void initTestCase()
    {
        // The browser is another program: it keeps its settings in a private home, where
        // its catalogs are switched on.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            qunsetenv(name);
        qputenv("HOME", m_home.path().toLocal8Bit());
        QVERIFY(QDir(m_home.path()).mkpath(".config/QM-KESTREL"));
        QVERIFY(QDir(m_home.path()).mkpath(".local/share"));
        QFile settings(m_home.filePath(".config/QM-KESTREL/Mirune.conf"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[EDIT_MODE]\nSAVE_MIRUNE=1\n");
        settings.close();
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QImage picture(240, 160, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x, y, (x * y) & 0xFF));
        m_picture = m_dir.filePath("scan.png");
        QVERIFY(picture.save(m_picture));
        QVERIFY(QDir(m_dir.path()).mkpath("start"));
    }
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void browserFollowsTheCutOutAndEndsWithTheCutter()
    {
        const QString start = m_dir.filePath("start");
        const QString out = m_dir.filePath("out/new");
        Cutter cutter(m_picture, start);
        QVERIFY(cutter.started);
        // Started at once, from beside the built cutter, on the remembered folder.
        QVERIFY(cutter.link().isOpen());
        QCOMPARE(cutter.link().pipes().program(), kProgramFolder + "/mirune");
        QCOMPARE(cutter.link().currentFolder(), start.toStdString());
        QVERIFY(cutter.browserCommand()->isEnabled());
        QVERIFY(cutter.browserCommand()->isChecked());
        const pid_t browser = cutter.link().pipes().browserPid();

        // Two frames drawn, Ctrl+N: the dialog shows the link and the browser's folder;
        // a new folder is made and cut into, and the browser is sent there.
        QTest::keyClick(&cutter.frame(), Qt::Key_U, Qt::ControlModifier);
        drawFrame(cutter.frame().view(), {10, 10}, {100, 80}, Qt::ShiftModifier);
        drawFrame(cutter.frame().view(), {120, 60}, {230, 150}, {});
        QCOMPARE(cutter.app->document()->FrameCount(), 2);
        cutter.prompter.answerYesNo(true);
        const Cutter::DialogSeen seen = cutter.cutOutInto(out);
        QVERIFY(seen.browserChecked);
        QCOMPARE(seen.folder, start);
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), QStringList({"scan-1.bmp", "scan-2.bmp"}));
        QCOMPARE(cutter.link().currentFolder(), out.toStdString());
        QCOMPARE(cutter.profile.readString("Settings", "MIRUNEROOT", ""), out.toStdString());

        // "参照" chooses the folder again: the browser lists it anew, with the cut files.
        cutter.prompter.answerFolder(out.toStdString());
        cutter.cutOutDialog([&](QWidget* modal) {
            QTest::mouseClick(testpic::namedChild<QPushButton>(*modal, "chooseFolderButton"), Qt::LeftButton);
            static_cast<QDialog*>(modal)->reject();
        });
        QCOMPARE(cutter.link().currentFolder(), out.toStdString());

        // Down and up together.
        cutter.frame().showMinimized();
        QCOMPARE(cutter.link().windowState(), 1);
        cutter.frame().showNormal();
        QCOMPARE(cutter.link().windowState(), 0);
        QVERIFY(cutter.link().isOpen());

        // The exit remembers the link and the browser's folder and ends the browser, which
        // saves its catalog of the cut files as it closes.
        cutter.exit();
        QCOMPARE(cutter.profile.readInt("Settings", "MIRUNEAUTOSTART", 0), 1);
        QCOMPARE(cutter.profile.readString("Settings", "MIRUNEROOT", ""), out.toStdString());
        QVERIFY(!cutter.link().isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(browser), 20000);
        orvik::CGzpack packer;
        const auto catalog = browser::ReadCatalogFile(packer, browser::CatalogPathFor(out.toStdString()));
        QVERIFY(catalog != nullptr);
        QStringList names;
        for (const browser::FolderEntry& entry : catalog->entries.entries) {
            names << QString::fromStdString(entry.name);
            QVERIFY(entry.built());
        }
        QCOMPARE(names, QStringList({"scan-1.bmp", "scan-2.bmp"}));
    }

    void killedBrowserLeavesAWorkingCutter()
    {
        const QString start = m_dir.filePath("start");
        Cutter cutter(m_picture, start);
        QVERIFY(cutter.started);
        QVERIFY(cutter.link().isOpen());
        const pid_t browser = cutter.link().pipes().browserPid();
        QCOMPARE(::kill(browser, SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!cutter.link().isOpen(), 10000);
        QTRY_VERIFY(!cutter.browserCommand()->isChecked());
        QVERIFY(processGone(browser));

        // The cut-out goes on without the browser: the dialog shows the link closed and the
        // remembered folder.
        const QString out = m_dir.filePath("alone");
        QVERIFY(QDir(m_dir.path()).mkpath("alone"));
        QTest::keyClick(&cutter.frame(), Qt::Key_U, Qt::ControlModifier);
        drawFrame(cutter.frame().view(), {10, 10}, {60, 50}, {});
        const Cutter::DialogSeen seen = cutter.cutOutInto(out);
        QVERIFY(!seen.browserChecked);
        QCOMPARE(seen.folder, start);
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"scan-1.bmp"}));
        QCOMPARE(cutter.profile.readString("Settings", "MIRUNEROOT", ""), out.toStdString());

        // "Mirune表示" starts a new browser on that folder; a second start while it runs
        // does nothing.
        cutter.browserCommand()->trigger();
        QVERIFY(cutter.link().isOpen());
        const pid_t again = cutter.link().pipes().browserPid();
        QVERIFY(again != browser);
        cutter.link().launch(start.toStdString());
        QCOMPARE(cutter.link().pipes().browserPid(), again);
        QCOMPARE(cutter.link().currentFolder(), out.toStdString());
        QTRY_VERIFY(cutter.browserCommand()->isChecked());
        // And ends it again, remembering its folder.
        cutter.browserCommand()->trigger();
        QVERIFY(!cutter.link().isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(processGone(again), 20000);
        cutter.exit();
        QCOMPARE(cutter.profile.readInt("Settings", "MIRUNEAUTOSTART", 1), 0);
        QVERIFY(cutter.prompter.shown().empty());
    }

    void aRememberedFolderThatIsGoneStartsTheBrowserAtHome()
    {
        Cutter cutter(m_picture, m_dir.filePath("gone"));
        QVERIFY(cutter.started);
        QVERIFY(cutter.link().isOpen());
        QCOMPARE(cutter.link().currentFolder(), m_home.path().toStdString());
        QTRY_VERIFY(cutter.browserCommand()->isChecked());
        const pid_t browser = cutter.link().pipes().browserPid();
        cutter.exit();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(browser), 20000);
        QVERIFY(cutter.prompter.shown().empty());
    }
};

TRIMORA_QTEST_SUITE(LinkProgramsTest)
#include "link_programs_test.moc"
