// The cut-out dialog driven through its widgets: what it shows when it opens, what OK
// and cancel give and store, the folder checks and creation, the folder chooser and the
// browser link.

#include "cutter/dialogs/cut_out_dlg.h"
#include "shell_common/qt_profile.h"
#include "support/modal_answer.h"
#include "support/qt_test_suites.h"
#include "support/scripted_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using cutter::CCutOutDlg;
using testpic::namedChild;
using testpic::ScriptedPrompter;
using testpic::Texts;

namespace {

// A browser link that records what the dialog asked of it. An open link answers with
// its folder; showing a folder makes it the browser's folder.
class RecordingLink : public cutter::BrowserLink {
public:
    // Tests set open before the dialog is made to model a browser that is already running; quit
    // clears it and launch sets it, as the dialog drives the link.
    bool open = false;
    // The folder is reported by currentFolder only while open, and showFolder replaces it only
    // while open, so a show sent to a closed link is recorded but changes nothing.
    std::string folder;
    // Every request is kept in order as "get", "quit", "show <folder>" or "launch <folder>"; tests
    // clear it after the dialog opens so that what the dialog asked while opening does not count.
    QStringList calls;

    bool isOpen() const override { return open; }
    std::string currentFolder() override
    {
        calls << "get";
        // A closed link answers with an empty string, the same answer a dialog gets with no
        // browser at all.
        return open ? folder : std::string();
    }
    void showFolder(std::string_view f) override
    {
        // A string_view need not end in a null, so it is converted with its explicit size.
        calls << "show " + QString::fromUtf8(f.data(), qsizetype(f.size()));
        if (open)
            folder = std::string(f);
    }
    void quit() override
    {
        calls << "quit";
        open = false;
    }
    void launch(std::string_view f) override
    {
        calls << "launch " + QString::fromUtf8(f.data(), qsizetype(f.size()));
        open = true;
        folder = std::string(f);
    }
};

// Reads a key in the Settings group under the same organization and application names the profile
// is built with in init, so a test sees what the dialog saved; a missing key gives an invalid
// QVariant, whose toInt is 0.
QVariant stored(const char* key)
{
    return QSettings("QM-KESTREL", "Trimora").value(QString("Settings/") + key);
}

// Writes a key where stored reads it, so a test can set up what the dialog finds when it opens.
void store(const char* key, const QVariant& value)
{
    QSettings("QM-KESTREL", "Trimora").setValue(QString("Settings/") + key, value);
}

// Joins every text the prompter showed with " | ", so one comparison checks both the order and the
// wording, as when a question is followed by an error.
QString shown(const ScriptedPrompter& prompter)
{
    QStringList list;
    for (const std::string& s : prompter.shown())
        list << QString::fromStdString(s);
    return list.join(" | ");
}

} // namespace

class CutOutDlgTest : public QObject {
    Q_OBJECT

private:
    // Holds the settings files for the whole run; initTestCase points user-scope native settings
    // here so no test reads or writes the real profile.
    QTemporaryDir m_config;
    // A new work folder for each test, replaced in the next init, so folders made by one test are
    // absent in the next.
    std::unique_ptr<QTemporaryDir> m_work;
    // Made after each test's stored settings, as the program's is made before the dialog.
    std::unique_ptr<shell::QtProfile> m_profile;

    // A dialog on the screen with the given link, ready for input.
    std::unique_ptr<CCutOutDlg> openDialog(ScriptedPrompter& prompter, cutter::BrowserLink& link,
                                           int selected = 2, int mode = CCutOutDlg::kModeCutOut)
    {
        // With 0 for selected the selected-frames radio is disabled, as
        // withNoSelectedFrameOnlyAllFramesCanBeChosen checks; the default 2 leaves it enabled.
        auto dlg = std::make_unique<CCutOutDlg>(selected, mode, nullptr, *m_profile, prompter, link);
        dlg->show();
        // Mouse clicks at widget coordinates need a mapped window; a failure only warns, so the
        // checks that follow report what went wrong.
        if (!QTest::qWaitForWindowExposed(dlg.get()))
            qWarning("dialog not exposed");
        return dlg;
    }

    void typeFolder(CCutOutDlg& dlg, const QString& folder)
    {
        auto* edit = namedChild<QLineEdit>(dlg, "folderEdit");
        // Select-all then Delete empties the field through real key events, so text filled in from
        // settings or the browser does not remain in front of the new folder.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Japanese text arrives as an input method's commit, not as key presses.
        QInputMethodEvent commit;
        commit.setCommitString(folder);
        // sendEvent delivers at once, so the field holds the folder when this returns.
        QApplication::sendEvent(edit, &commit);
    }

    // Check boxes and radios take a click on their indicator, at their left end, as a
    // user clicks them; a push button anywhere.
    void click(CCutOutDlg& dlg, const char* name)
    {
        QWidget* w = namedChild<QWidget>(dlg, name);
        const bool indicator = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        // A check box or radio is clicked 8 pixels from its left edge, or at half its width when
        // it is narrower than 16, so a 10-pixel-wide box is clicked at x 5; the y is always the
        // middle of the height.
        const QPoint at = indicator ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Must run before any QSettings is made, so every later QSettings with these names uses
        // files under the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init()
    {
        // Clearing before each test gives every test the fresh-profile defaults unless it stores
        // its own values.
        QSettings("QM-KESTREL", "Trimora").clear();
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(m_work->isValid());
        // The profile is remade after the clear for each test, so no test sees one built on an
        // earlier test's settings.
        m_profile = std::make_unique<shell::QtProfile>("QM-KESTREL", "Trimora");
    }

    void cleanup()
    {
        m_profile.reset();
        TRIMORA_VERIFY_HELPERS();
    }

    void opensWithTheStoredChoices()
    {
        // A stored 1 for each switch should come back as a checked box, and mode 1 as the
        // selected-frames radio.
        store("CUTOUT_MODE", 1);
        store("CUTOUT_OVERWRITE", 1);
        store("CUTOUT_MIRUNEDISP", 1);
        store("CUTOUT_METADATA", 0);
        store("MIRUNEROOT", "/保存/先");
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        QCOMPARE(dlg->windowTitle(), QString("切出"));
        QVERIFY(namedChild<QGroupBox>(*dlg, "targetGroup")->isVisible());
        QCOMPARE(namedChild<QGroupBox>(*dlg, "targetGroup")->title(), QString("切出対象"));
        QVERIFY(namedChild<QRadioButton>(*dlg, "selectedFramesRadio")->isChecked());
        QVERIFY(namedChild<QCheckBox>(*dlg, "overwriteCheck")->isChecked());
        QVERIFY(!namedChild<QCheckBox>(*dlg, "metadataCheck")->isChecked());
        // keepMetadata follows the metadata box, which is off here because 0 was stored.
        QVERIFY(!dlg->keepMetadata());
        // The browser check shows the link, not what was stored.
        QVERIFY(!namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->text(), QString("/保存/先"));
        // Mode 1 with two selected frames keeps the selected-frames choice.
        QCOMPARE(dlg->selectedOnly(), true);
        QVERIFY(dlg->overwriteAlways());
    }

    void opensWithDefaultsOnAFreshProfile()
    {
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        QVERIFY(namedChild<QRadioButton>(*dlg, "allFramesRadio")->isChecked());
        QVERIFY(!namedChild<QCheckBox>(*dlg, "overwriteCheck")->isChecked());
        QCOMPARE(namedChild<QCheckBox>(*dlg, "metadataCheck")->text(), QString("カラープロファイルと撮影情報(EXIF)を保存する"));
        QVERIFY(namedChild<QCheckBox>(*dlg, "metadataCheck")->isChecked());
        // With nothing stored the folder field starts at "." and accepts at most 260 characters.
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->text(), QString("."));
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->maxLength(), 260);
    }

    void anOpenLinkFillsTheFolderFromTheBrowser()
    {
        store("MIRUNEROOT", "/stored");
        ScriptedPrompter prompter;
        RecordingLink link;
        // The open link's folder wins over the stored "/stored" in the folder field, and the
        // browser box opens checked.
        link.open = true;
        link.folder = "/browser/folder";
        auto dlg = openDialog(prompter, link);
        QVERIFY(namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->text(), QString("/browser/folder"));
    }

    void conversionModeAsksOnlyForTheFolder()
    {
        store("CUTOUT_MODE", 0);
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        // Conversion mode with no selected frame and mode 0 stored.
        auto dlg = openDialog(prompter, link, 0, CCutOutDlg::kModeConversion);
        QCOMPARE(dlg->windowTitle(), QString("画像変換"));
        QVERIFY(!namedChild<QGroupBox>(*dlg, "targetGroup")->isVisible());
        // In conversion mode selectedOnly is true even with no selected frame and mode 0 stored.
        QCOMPARE(dlg->selectedOnly(), true);
        typeFolder(*dlg, m_work->path());
        click(*dlg, "okButton");
        // The typed folder exists, so OK accepts without asking the prompter anything.
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The hidden radios were not the user's choice: the cut-out's own stays.
        QCOMPARE(stored("CUTOUT_MODE").toInt(), 0);
    }

    void withNoSelectedFrameOnlyAllFramesCanBeChosen_data()
    {
        QTest::addColumn<QString>("button");
        // Each row closes the dialog a different way, so the forced choice is checked both on
        // accept and on reject.
        QTest::newRow("ok") << "okButton";
        QTest::newRow("cancel") << "cancelButton";
    }

    void withNoSelectedFrameOnlyAllFramesCanBeChosen()
    {
        QFETCH(QString, button);
        store("CUTOUT_MODE", 1);
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link, 0);
        QVERIFY(!namedChild<QRadioButton>(*dlg, "selectedFramesRadio")->isEnabled());
        QVERIFY(namedChild<QRadioButton>(*dlg, "allFramesRadio")->isChecked());
        QCOMPARE(dlg->selectedOnly(), false);
        typeFolder(*dlg, m_work->path());
        click(*dlg, qPrintable(button));
        // Polls until the dialog is hidden rather than checking once.
        QTRY_VERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), button == "okButton" ? int(QDialog::Accepted) : int(QDialog::Rejected));
        // The forced choice was not the user's: the stored one is there for the next cut-out.
        QCOMPARE(stored("CUTOUT_MODE").toInt(), 1);
        // A second dialog, now with three selected frames, shows the stored selected-frames choice
        // again; the same prompter and link serve both.
        auto next = openDialog(prompter, link, 3);
        QVERIFY(namedChild<QRadioButton>(*next, "selectedFramesRadio")->isChecked());
    }

    void okGivesTheChoicesAndStoresThem()
    {
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        const QString folder = m_work->path();
        typeFolder(*dlg, folder);
        click(*dlg, "selectedFramesRadio");
        // From the defaults, with overwrite off and metadata on, each click flips one switch, so
        // the stored values below become 1 for overwrite and 0 for metadata.
        click(*dlg, "overwriteCheck");
        click(*dlg, "metadataCheck");
        click(*dlg, "okButton");
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dlg->folder()), folder);
        QCOMPARE(dlg->selectedOnly(), true);
        QVERIFY(dlg->overwriteAlways());
        QVERIFY(!dlg->keepMetadata());
        QCOMPARE(stored("CUTOUT_MODE").toInt(), 1);
        QCOMPARE(stored("CUTOUT_OVERWRITE").toInt(), 1);
        QCOMPARE(stored("CUTOUT_METADATA").toInt(), 0);
        // A NoBrowserLink leaves the browser box off, so 0 is stored for it.
        QCOMPARE(stored("CUTOUT_MIRUNEDISP").toInt(), 0);
        // With no browser the folder differs from the browser's empty answer: it becomes
        // the remembered folder.
        QCOMPARE(stored("MIRUNEROOT").toString(), folder);
        // An existing folder with no browser asks no question and shows no message.
        QCOMPARE(prompter.shown(), Texts{});
    }

    void enterInTheFolderFieldIsOk()
    {
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        typeFolder(*dlg, m_work->path());
        // Return in the folder field accepts the dialog as OK does, with the typed folder.
        QTest::keyClick(namedChild<QLineEdit>(*dlg, "folderEdit"), Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(dlg->folder()), m_work->path());
    }

    void cancelAndEscapeStoreTheSwitchesButNotTheFolder_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape key") << true;
    }

    void cancelAndEscapeStoreTheSwitchesButNotTheFolder()
    {
        QFETCH(bool, byEscape);
        // A remembered folder is set first, so the test can show that closing without OK leaves it
        // as it was.
        store("MIRUNEROOT", "/before");
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        typeFolder(*dlg, m_work->path());
        click(*dlg, "selectedFramesRadio");
        click(*dlg, "overwriteCheck");
        if (byEscape)
            QTest::keyClick(dlg.get(), Qt::Key_Escape);
        else
            click(*dlg, "cancelButton");
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // The switches are stored even though the dialog was rejected.
        QCOMPARE(stored("CUTOUT_MODE").toInt(), 1);
        QCOMPARE(stored("CUTOUT_OVERWRITE").toInt(), 1);
        QCOMPARE(stored("MIRUNEROOT").toString(), QString("/before"));
    }

    void okCreatesAMissingFolderWithItsParents()
    {
        ScriptedPrompter prompter;
        // Answering yes lets the dialog make all three missing folders in the chain at once.
        prompter.answerYesNo(true);
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        const QString folder = m_work->path() + "/出力/画像/枠";
        typeFolder(*dlg, folder);
        click(*dlg, "okButton");
        // Exactly one text is shown: the creation question naming the whole typed path.
        QCOMPARE(shown(prompter), folder + " は存在しません。作成しますか？");
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QString::fromStdString(dlg->folder()), folder);
        QCOMPARE(stored("MIRUNEROOT").toString(), folder);
    }

    void noToCreatingTheFolderCancels()
    {
        store("MIRUNEROOT", "/before");
        ScriptedPrompter prompter;
        prompter.answerYesNo(false);
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        const QString folder = m_work->path() + "/missing";
        typeFolder(*dlg, folder);
        // Changed before OK, so the test shows this switch is stored even when saying no rejects
        // the dialog.
        click(*dlg, "overwriteCheck");
        click(*dlg, "okButton");
        QCOMPARE(shown(prompter), folder + " は存在しません。作成しますか？");
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(stored("CUTOUT_OVERWRITE").toInt(), 1);
        QCOMPARE(stored("MIRUNEROOT").toString(), QString("/before"));
    }

    void aFolderThatCannotBeMadeIsToldAndCancels()
    {
        // A plain file where a folder must go makes creating file/sub fail.
        QFile blocker(m_work->path() + "/file");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedPrompter prompter;
        prompter.answerYesNo(true);
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        const QString folder = m_work->path() + "/file/sub";
        typeFolder(*dlg, folder);
        click(*dlg, "okButton");
        // The creation question comes first, then the failure, with the system's reason on its own
        // second line.
        QCOMPARE(shown(prompter),
                 folder + " は存在しません。作成しますか？ | " + folder + " を作成できません。\nNot a directory");
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
    }

    void theChooserReplacesTheFolderAndShowsItInTheBrowser()
    {
        ScriptedPrompter prompter;
        const QString chosen = m_work->path() + "/選んだ";
        // Answers are used in order: the chosen folder for the first click, then an empty answer,
        // which acts as a cancelled chooser on the second.
        prompter.answerFolder(chosen.toStdString()).answerFolder("");
        RecordingLink link;
        link.open = true;
        link.folder = "/browser";
        auto dlg = openDialog(prompter, link);
        link.calls.clear();
        click(*dlg, "chooseFolderButton");
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->text(), chosen);
        // Choosing sends only a show of the new folder to the open link, with no get before it.
        QCOMPARE(link.calls, QStringList{"show " + chosen});
        // A cancelled chooser changes nothing.
        click(*dlg, "chooseFolderButton");
        QCOMPARE(namedChild<QLineEdit>(*dlg, "folderEdit")->text(), chosen);
        QCOMPARE(link.calls, QStringList{"show " + chosen});
        // Both clicks show the same chooser prompt, the cancelled one included.
        QCOMPARE(prompter.shown(), (Texts{"ﾌｫﾙﾀﾞを選択してください", "ﾌｫﾙﾀﾞを選択してください"}));
    }

    void theBrowserCheckClosesAnOpenLinkAndRemembersItsFolder()
    {
        ScriptedPrompter prompter;
        RecordingLink link;
        link.open = true;
        link.folder = "/browser/was/here";
        auto dlg = openDialog(prompter, link);
        link.calls.clear();
        click(*dlg, "browserCheck");
        // Unchecking reads the browser's folder first and then quits, and the folder read becomes
        // the remembered one.
        QCOMPARE(link.calls, (QStringList{"get", "quit"}));
        QCOMPARE(stored("MIRUNEROOT").toString(), QString("/browser/was/here"));
        QVERIFY(!namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
    }

    void theBrowserCheckStartsTheBrowserOnTheRememberedFolder()
    {
        const QString remembered = m_work->path() + "/remembered";
        QVERIFY(QDir().mkpath(remembered));
        store("MIRUNEROOT", remembered);
        ScriptedPrompter prompter;
        RecordingLink link;
        auto dlg = openDialog(prompter, link);
        link.calls.clear();
        click(*dlg, "browserCheck");
        // With a closed link and a remembered folder that exists, checking the box launches the
        // browser there.
        QCOMPARE(link.calls, QStringList{"launch " + remembered});
        QVERIFY(namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
        typeFolder(*dlg, m_work->path());
        click(*dlg, "okButton");
        // The checked browser box is stored as 1 when OK is pressed.
        QCOMPARE(stored("CUTOUT_MIRUNEDISP").toInt(), 1);
    }

    void aRememberedFolderThatIsGoneStartsTheBrowserElsewhere_data()
    {
        QTest::addColumn<bool>("outputFolderExists");
        QTest::newRow("on the output folder") << true;
        QTest::newRow("at home without one") << false;
    }

    void aRememberedFolderThatIsGoneStartsTheBrowserElsewhere()
    {
        QFETCH(bool, outputFolderExists);
        // The remembered folder is never created, so the dialog must look elsewhere.
        store("MIRUNEROOT", m_work->path() + "/gone");
        ScriptedPrompter prompter;
        RecordingLink link;
        auto dlg = openDialog(prompter, link);
        const QString output = m_work->path() + "/output";
        if (outputFolderExists)
            QVERIFY(QDir().mkpath(output));
        typeFolder(*dlg, output);
        link.calls.clear();
        click(*dlg, "browserCheck");
        // The dialog falls back to the typed output folder when it exists, and to the home folder
        // when it does not.
        QCOMPARE(link.calls, QStringList{"launch " + (outputFolderExists ? output : QDir::homePath())});
        QVERIFY(namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
    }

    void withoutABrowserTheCheckStaysOff()
    {
        ScriptedPrompter prompter;
        cutter::NoBrowserLink link;
        auto dlg = openDialog(prompter, link);
        click(*dlg, "browserCheck");
        // A NoBrowserLink never opens, so the box unchecks itself after the click.
        QVERIFY(!namedChild<QCheckBox>(*dlg, "browserCheck")->isChecked());
    }

    void okTellsTheBrowserAboutANewFolderOnly_data()
    {
        QTest::addColumn<QString>("browserFolder");
        QTest::addColumn<bool>("told");
        QTest::newRow("another folder") << "/elsewhere" << true;
        QTest::newRow("the same folder") << "" << false;
        // Names that differ only in case are two folders here.
        QTest::newRow("another folder differing only in case") << "upper" << true;
    }

    void okTellsTheBrowserAboutANewFolderOnly()
    {
        QFETCH(QString, browserFolder);
        QFETCH(bool, told);
        const QString folder = m_work->path() + "/Out";
        QVERIFY(QDir().mkpath(folder));
        // An empty row value means the browser already shows the very folder that will be typed.
        if (browserFolder.isEmpty())
            browserFolder = folder;
        else if (browserFolder == "upper")
            browserFolder = m_work->path() + "/OUT";
        store("MIRUNEROOT", "/before");
        ScriptedPrompter prompter;
        RecordingLink link;
        link.open = true;
        link.folder = browserFolder.toStdString();
        auto dlg = openDialog(prompter, link);
        typeFolder(*dlg, folder);
        link.calls.clear();
        click(*dlg, "okButton");
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        if (told) {
            // For a different folder the dialog asks the browser's folder, shows it the new one,
            // and stores the new one as remembered.
            QCOMPARE(link.calls, (QStringList{"get", "show " + folder}));
            QCOMPARE(stored("MIRUNEROOT").toString(), folder);
        } else {
            // For the same folder only the get is sent, and the remembered folder is left as it
            // was.
            QCOMPARE(link.calls, QStringList{"get"});
            QCOMPARE(stored("MIRUNEROOT").toString(), QString("/before"));
        }
    }
};

// The generated moc file included after this supplies the meta-object code that Q_OBJECT needs, so
// the private slots can run as tests.
TRIMORA_QTEST_SUITE(CutOutDlgTest)
#include "cut_out_dlg_test.moc"
