// Start-up and exit of the program, the splash switch, the single running copy and the
// help viewer.

#include "cutter/shell/about_dlg.h"
#include "cutter/shell/local_help_dlg.h"
#include "cutter/shell/main_frame.h"
#include "cutter/shell/splash_dlg.h"
#include "cutter/shell/trimora_app.h"
#include "support/in_memory_profile.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStringEncoder>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace cutter;

// Each slot builds its own CTrimoraApp from an argument list and a pair of test helpers, an
// InMemoryProfile and a ScriptedPrompter, and then checks what ended up in those two objects.
class ShellStartTest : public QObject {
    Q_OBJECT

private:
    // Private runtime folder that initTestCase puts into the environment; it lives as long as the
    // test object, so every slot uses the same lock location.
    QTemporaryDir m_runtime;
    // Holds the pictures and help files the slots write; the help tests make it the current folder
    // while they run.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        // Qt's test mode points QStandardPaths at test locations instead of the user's own
        // folders.
        QStandardPaths::setTestModeEnabled(true);
        // The single-instance lock lives in the runtime folder: a private one per run.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        // Qt expects a runtime folder that only its owner can read, write and enter (mode 0700)
        // and warns about any other permissions.
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    // InitInstance must succeed with noSplash set and no splash shown; ExitInstance then ends the
    // instance before the object goes out of scope.
    void noSplashSwitchSkipsTheSplash()
    {
        // Which spellings count is checked with the command line itself; here the
        // start-up honours the switch.
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        CTrimoraApp app({"/NOSPLASH"}, {&profile, &prompter});
        QVERIFY(app.InitInstance());
        QVERIFY(app.commandLine().noSplash);
        QVERIFY(!app.splashShown());
        QCOMPARE(QCoreApplication::applicationName(), QString("Trimorex"));
        app.ExitInstance();
    }

    // The icon file is converted to ARGB32 before it is compared, so a difference in storage
    // format alone cannot fail the pixel comparison.
    void windowAndAboutBoxBearTheProgramsIcon()
    {
        // The icon the desktop's theme shows for the program.
        const QImage painted =
            QImage(TRIMORA_ICON_DIR "/48x48/apps/trimora.png").convertToFormat(QImage::Format_ARGB32);
        // A missing icon file gives a null image, and every later comparison against it would be
        // meaningless.
        QVERIFY(!painted.isNull());
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        CTrimoraApp app({"/NOSPLASH"}, {&profile, &prompter});
        QVERIFY(app.InitInstance());
        // Both the main frame's own icon and the application-wide default are rendered at 48 x 48
        // and must match the file pixel for pixel.
        for (const QIcon& icon : {app.mainFrame()->windowIcon(), QApplication::windowIcon()})
            QCOMPARE(icon.pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32), painted);
        CAboutDlg about(app.mainFrame());
        // findChild returns the first QLabel it finds, and that label is expected to carry the
        // icon picture.
        auto* picture = about.findChild<QLabel*>();
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), painted);
        app.ExitInstance();
    }

    // Needs no application instance: the dialog is sized to its picture, stays on top and closes
    // as Accepted after a single left click.
    void splashShowsItsPictureAndClosesOnClick()
    {
        CSplashDlg splash;
        QVERIFY(!splash.picture().isNull());
        QCOMPARE(splash.size(), splash.picture().size());
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        splash.show();
        // The click must wait until the window is mapped, or it would reach a window that is not
        // yet on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QTest::mouseClick(&splash, Qt::LeftButton);
        QVERIFY(!splash.isVisible());
        QCOMPARE(splash.result(), int(QDialog::Accepted));
    }

    // The first instance keeps running while the second, which shares its profile and prompter,
    // fails in InitInstance and creates no main frame. The inner scope destroys the second
    // instance before the prompter is checked.
    void secondCopyIsRefused()
    {
        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        CTrimoraApp first({"/NOSPLASH"}, {&profile, &prompter});
        QVERIFY(first.InitInstance());
        {
            CTrimoraApp second({"/NOSPLASH"}, {&profile, &prompter});
            QVERIFY(!second.InitInstance());
            QVERIFY(second.mainFrame() == nullptr);
        }
        // Exactly one message: the refusal, shown through the shared prompter.
        QCOMPARE(prompter.shown(), testpic::Texts({"「Trimorex」を複数起動することはできません。"}));
    }

    // A 40 x 30 picture passed as the first argument is opened at start-up. The inner scope
    // destroys the app before the profile is read, so the values checked are the ones left when
    // the program has ended.
    void commandLinePictureOpensAndExitWritesSettings()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_dir.filePath("start.png");
        QVERIFY(image.save(path));

        testpic::InMemoryProfile profile;
        testpic::ScriptedPrompter prompter;
        {
            CTrimoraApp app({path.toStdString(), "/NOSPLASH"}, {&profile, &prompter});
            QVERIFY(app.InitInstance());
            QCOMPARE(app.mainFrame()->windowTitle(), QString("start.png - Trimorex"));
            QVERIFY(app.mainFrame()->isVisible());
            app.ExitInstance();
        }
        QCOMPARE(profile.intAt("Settings", "MIRUNEAUTOSTART"), 0);
        // The window was never moved, so the first-start rectangle {10, 10, 700, 500} is stored,
        // with each number padded to four characters.
        QCOMPARE(profile.stringAt("Window size", "Rect"), "0010 0010 0700 0500");
        QCOMPARE(profile.stringAt("Recent File List", "File1"), path.toStdString());
    }

    // The viewer reads HT_HelpMsg.txt from the current folder, so the test switches into m_dir.
    // The same text is written once as Shift_JIS and once as UTF-8, and both topics must come out
    // the same each time.
    void helpViewerFindsTopicInEitherEncoding()
    {
        const QString previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        // The lowercase "#Shortcut" and "#end" lines check that topic lines match regardless of
        // case; the CR LF line endings come back as plain "\n".
        const QString text = QString("#Shortcut\r\nCtrl+O  画像を開く\r\n#end\r\n#MACRO\r\n%D  画像の名前\r\n#END\r\n");
        testpic::ScriptedPrompter prompter;
        for (const char* encoding : {"Shift_JIS", "UTF-8"}) {
            QFile file(m_dir.filePath("HT_HelpMsg.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QStringEncoder encode(encoding);
            file.write(encode.encode(text));
            file.close();
            for (const char* topic : {"SHORTCUT", "MACRO"}) {
                CLocalHelpDlg dialog(QString::fromLatin1(topic), prompter);
                // The answer is queued before exec, because exec blocks until the dialog closes.
                testpic::onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
                dialog.exec();
                QCOMPARE(dialog.text(), QString(topic[0] == 'S' ? "Ctrl+O  画像を開く\n" : "%D  画像の名前\n"));
            }
        }
        // Neither encoding may cause a complaint through the prompter.
        QVERIFY(prompter.shown().empty());

        // With the file gone, the viewer reports it through the prompter and leaves its text
        // empty.
        QFile::remove(m_dir.filePath("HT_HelpMsg.txt"));
        CLocalHelpDlg dialog(QStringLiteral("SHORTCUT"), prompter);
        testpic::onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        dialog.exec();
        QCOMPARE(prompter.shown(), testpic::Texts({"HT_HelpMsg.txt が開けません。"}));
        QVERIFY(dialog.text().isEmpty());
        QDir::setCurrent(previous);
    }

    void shippedShortcutTopicNamesTheSelectionKeys()
    {
        // The help file shipped with the program, shown by the viewer as the user sees it.
        const QString previous = QDir::currentPath();
        // The current folder is restored right after exec, before any check, so a failing check
        // cannot leave it changed.
        QDir::setCurrent(QString::fromUtf8(TRIMORA_SOURCE_DIR "/cutter/shell/resources"));
        testpic::ScriptedPrompter prompter;
        CLocalHelpDlg dialog(QStringLiteral("SHORTCUT"), prompter);
        testpic::onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
        dialog.exec();
        QDir::setCurrent(previous);
        QVERIFY(prompter.shown().empty());
        // Returns the first line whose trimmed start is the key name, or an empty string when
        // there is none; the contains checks then fail instead of reading a missing line.
        auto lineOf = [&dialog](const QString& keys) {
            for (const QString& line : dialog.text().split('\n'))
                if (line.trimmed().startsWith(keys))
                    return line;
            return QString();
        };
        // Ctrl+click adds a frame to the selection or takes it out; Shift+click selects
        // the frame alone and drags it.
        QVERIFY(lineOf(QString::fromUtf8("Ctrl+クリック")).contains(QString::fromUtf8("追加・解除")));
        const QString shiftClick = lineOf(QString::fromUtf8("Shift+クリック"));
        QVERIFY(shiftClick.contains(QString::fromUtf8("ドラッグ")));
        // The Shift+click line must not use the Ctrl+click line's word for adding.
        QVERIFY(!shiftClick.contains(QString::fromUtf8("追加")));
    }

    void installedProgramFindsItsHelpInTheDataFolder()
    {
        // prefix/bin/trimora reads prefix/share/trimora/HT_HelpMsg.txt, whatever the prefix.
        const QString prefix = m_dir.filePath("prefix");
        QVERIFY(QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/trimora"));
        const QString installed = prefix + "/share/trimora/HT_HelpMsg.txt";
        QFile file(installed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty file is enough, because only the path that helpFilePath returns is compared.
        file.close();
        QCOMPARE(helpFilePath(prefix + "/bin"), installed);
        // The build tree keeps its copy beside the program, and that one comes first.
        QFile beside(prefix + "/bin/HT_HelpMsg.txt");
        QVERIFY(beside.open(QIODevice::WriteOnly));
        beside.close();
        QCOMPARE(helpFilePath(prefix + "/bin"), prefix + "/bin/HT_HelpMsg.txt");
    }
};

TRIMORA_QTEST_SUITE(ShellStartTest)
#include "shell_start_test.moc"
