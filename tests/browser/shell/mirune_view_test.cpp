// The thumbnail view driven with the mouse and keys: filters, sizes, selection,
// navigation by double-click, the picture popup.
#include "browser/shell/command_ids.h"
#include "browser/view/display_dialog2.h"
#include "browser/shell/special_dlg.h"
#include "mirune_fixture.h"
#include "support/modal_answer.h"
#include "support/modal_prompter.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

using namespace browsertest;
namespace cmd = browser::cmd;

// Each slot starts from the folder init makes: a subfolder, three pictures whose extensions differ
// in spelling and case, a text file with no extension and a .txt file.
class MiruneViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpic::TempDir> m_dir;

    std::string folder() const { return m_dir->path().string(); }

private slots:
    void init()
    {
        // A new TempDir for each slot keeps renames and added files from reaching the next slot.
        m_dir = std::make_unique<testpic::TempDir>();
        std::filesystem::create_directory(m_dir->file("sub"));
        // a.jpg at 640 by 480 is larger than the popup and b.JPG at 100 by 100 is smaller, which
        // the popup test relies on.
        writePhoto(m_dir->file("a.jpg"), 640, 480, 1);
        writePhoto(m_dir->file("b.JPG"), 100, 100, 2);
        writePhoto(m_dir->file("c.jpeg"), 100, 100, 3);
        writeText(m_dir->file("notes"), "no extension");
        writeText(m_dir->file("d.txt"), "text");
    }
    void cleanup()
    {
        // The folder is removed before the helper checks run.
        m_dir.reset();
        TRIMORA_VERIFY_HELPERS();
    }

    void filtersFromTheMenuAndTheCustomPattern()
    {
        MiruneRun run({"/ipd", folder()});
        // Only the three pictures stay, whatever the case of their extension; the folder and
        // Parent are still shown, and the text files are hidden.
        QVERIFY(run.frame().router().execute(32796)); // 全ての画像
        QCOMPARE(run.labels(), (QStringList{"Parent", "sub", "a.jpg", "b.JPG", "c.jpeg"}));
        QVERIFY(run.frame().router().isChecked(32796));
        QVERIFY(!run.frame().router().isChecked(32776));

        // The handler is queued before execute because the dialog runs modally inside that call;
        // selectAll makes the typed pattern replace the default "*".
        testpic::onNextModal([](QWidget* dialog) {
            auto* edit = testpic::namedChild<QLineEdit>(*dialog, "edit1001");
            QCOMPARE(edit->text(), QString("*"));
            edit->selectAll();
            QTest::keyClicks(edit, "J?G");
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QVERIFY(run.frame().router().execute(32779));
        // "J?G" keeps a.jpg and b.JPG, regardless of case, but drops c.jpeg, whose ending has one
        // letter more, so four labels remain with Parent and sub.
        QCOMPARE(run.labels(), (QStringList{"Parent", "sub", "a.jpg", "b.JPG"}));
        QCOMPARE(run.frame().statusMessage(), QString::fromUtf8("表示対象 [J?G]   総数 4"));

        // Cancel changes nothing.
        testpic::onNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        QVERIFY(run.frame().router().execute(32779));
        QCOMPARE(run.view().currentPattern(), std::string("J?G"));

        // Small icons keep the filter and the title.
        QApplication::setActiveWindow(&run.frame());
        QTest::keyClick(&run.view(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(run.view().iconSize(), QSize(48, 48));
        QCOMPARE(run.labels(), (QStringList{"Parent", "sub", "a.jpg", "b.JPG"}));
        QCOMPARE(run.frame().windowTitle(), QString::fromStdString("MIRUNE - " + folder()));

        // Its return value goes unchecked; after this command, the file with no extension is
        // listed again.
        run.frame().router().execute(32776);
        QVERIFY(run.labels().contains("notes"));
    }

    void iconSizeMarksFollowEveryWayOfChangingIt_data()
    {
        // Each letter is one action, applied left to right; the marks must match the final size
        // whichever way it was reached.
        QTest::addColumn<QString>("steps"); // S: Ctrl+S, B: Ctrl+B, T: the tool bar button
        QTest::addColumn<bool>("small");
        QTest::newRow("Ctrl+S") << "S" << true;
        QTest::newRow("Ctrl+S, Ctrl+B") << "SB" << false;
        QTest::newRow("tool bar") << "T" << true;
        QTest::newRow("Ctrl+S, tool bar") << "ST" << false;
    }
    void iconSizeMarksFollowEveryWayOfChangingIt()
    {
        QFETCH(QString, steps);
        QFETCH(bool, small);
        MiruneRun run({"/ipd", folder()});
        shell::CommandRouter& router = run.frame().router();
        // The button is looked up through the action it shows, so it is the same control the tool
        // bar draws.
        auto* button = qobject_cast<QToolButton*>(
            run.frame().toolBar()->widgetForAction(router.action(cmd::kToggleIcons)));
        QVERIFY(button != nullptr);
        for (const QChar step : steps) {
            if (step == 'T')
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(&run.view(), step == 'S' ? Qt::Key_S : Qt::Key_B, Qt::ControlModifier);
        }
        QCOMPARE(run.view().smallIcons(), small);
        // No menu opened in between: the marks are those the window shows now.
        QCOMPARE(button->isChecked(), !small);
        QCOMPARE(router.action(cmd::kLargeIcons)->isChecked(), !small);
        QCOMPARE(router.action(cmd::kSmallIcons)->isChecked(), small);
    }

    void cellsShowTheirWholeNameAsToolTip()
    {
        // The name is long enough that the cell cuts it short, which the first check confirms, so
        // only the tooltip gives it in full.
        const std::string longName = "harbour at dawn, seen from the lighthouse on the third morning.jpg";
        writePhoto(m_dir->file(longName), 80, 60, 4);
        MiruneRun run({"/ipd", folder()});
        // Sending a ToolTip help event straight to the viewport at the cell's centre gives the
        // tooltip without moving the mouse.
        const auto tipAt = [&](const QString& label) {
            const QPoint at = run.centreOf(label);
            QHelpEvent help(QEvent::ToolTip, at, run.view().viewport()->mapToGlobal(at));
            QApplication::sendEvent(run.view().viewport(), &help);
            return QToolTip::text();
        };
        const QString name = QString::fromStdString(longName);
        QVERIFY(run.view().visualItemRect(run.item(name)).width() <
                run.view().fontMetrics().horizontalAdvance(name));
        QCOMPARE(tipAt(name), name);

        // A renamed cell's tip follows its name.
        run.view().clearSelection();
        run.item("b.JPG")->setSelected(true);
        QVERIFY(run.frame().router().execute(cmd::kRename));
        typeLabel("boats in the harbour at noon.JPG");
        QTRY_VERIFY(!run.view().editingLabel());
        QCOMPARE(tipAt("boats in the harbour at noon.JPG"), QString("boats in the harbour at noon.JPG"));
        // Hiding the tip keeps it from outliving this slot.
        QToolTip::hideText();
    }

    void selectAllLeavesParentAndAllPicturesSelectsPictures()
    {
        MiruneRun run({"/ipd", folder()});
        // With seven entries, Ctrl+A selects six, all but Parent; Ctrl+G then leaves just the
        // three pictures selected.
        QTest::keyClick(&run.view(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!run.item("Parent")->isSelected());
        QCOMPARE(run.view().selectedCount(), run.view().count() - 1);
        QTest::keyClick(&run.view(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(run.view().selectedCount(), 3);
        QVERIFY(run.item("a.jpg")->isSelected());
        QVERIFY(!run.item("d.txt")->isSelected());
    }

    void doubleClicksChangeFolderOpenFilesAndStartBrowsers()
    {
        MiruneRun run({"/ipd", folder()});
        // A picture is handed to the recorded file opener; the folder shown does not change.
        QTest::mouseDClick(run.view().viewport(), Qt::LeftButton, {}, run.centreOf("a.jpg"));
        QCOMPARE(run.record.opened, (std::vector<std::string>{m_dir->file("a.jpg")}));

        // Ctrl with a double-click starts another browser on sub and leaves this window on its
        // folder.
        QTest::mouseDClick(run.view().viewport(), Qt::LeftButton, Qt::ControlModifier, run.centreOf("sub"));
        QCOMPARE(run.record.browsers, (std::vector<std::string>{m_dir->file("sub")}));
        QCOMPARE(run.app->document()->folder(), folder());

        QTest::mouseDClick(run.view().viewport(), Qt::LeftButton, {}, run.centreOf("sub"));
        QCOMPARE(run.app->document()->folder(), m_dir->file("sub"));
        // sub is empty, so only Parent is listed.
        QCOMPARE(run.labels(), (QStringList{"Parent"}));

        QTest::mouseDClick(run.view().viewport(), Qt::LeftButton, {}, run.centreOf("Parent"));
        QCOMPARE(run.app->document()->folder(), folder());
        QVERIFY(run.labels().contains("a.jpg"));
    }

    void shiftCtrlPressShowsThePicturePopupUntilRelease()
    {
        MiruneRun run({"/ipd", folder()});
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        // Presses and releases go to the top window, at each cell's centre mapped into the
        // window's coordinates.
        const auto press = [&](const char* label) {
            QTest::mousePress(run.window(), Qt::LeftButton, both, run.inWindow(run.centreOf(label)));
        };
        const auto release = [&](const char* label) {
            QTest::mouseRelease(run.window(), Qt::LeftButton, both, run.inWindow(run.centreOf(label)));
        };
        press("a.jpg");
        browser::CDisplayDialog2* popup = run.view().popup();
        QVERIFY(popup != nullptr);
        QVERIFY(popup->isVisible());
        // 640 by 480 scaled to fit 500 by 500 gives a factor of 500/640, and 480 times that is
        // 375.
        QCOMPARE(popup->size(), QSize(500, 375)); // 640 x 480 fitted into 500 x 500
        QCOMPARE(popup->picture().size(), QSize(500, 375));
        release("a.jpg");
        // Letting go of the button removes the popup, so the view no longer holds one.
        QVERIFY(run.view().popup() == nullptr);

        // A small picture is enlarged; text files and folders show nothing.
        press("b.JPG");
        // 100 by 100 is enlarged to fill the whole 500 by 500.
        QCOMPARE(run.view().popup()->size(), QSize(500, 500));
        release("b.JPG");
        for (const char* label : {"d.txt", "sub", "Parent"}) {
            press(label);
            QVERIFY2(run.view().popup() == nullptr, label);
            release(label);
        }
    }

    void unreadablePictureTellsAndLeavesNoPopup()
    {
        writeText(m_dir->file("bad.jpg"), "not a picture");
        testpic::ModalPrompter modal;
        // The start is delayed so the modal prompter can take the place of the default one.
        MiruneRun run({"/ipd", folder()}, nullptr, false);
        run.services.prompter = &modal;
        run.start();
        // Anything shown during start is cleared, so only the press's message is counted.
        modal.clearShown();
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        const QPoint at = run.inWindow(run.centreOf("bad.jpg"));
        // The user lets go of the button while the message is up.
        modal.whileShown([&] { QTest::mouseRelease(run.window(), Qt::LeftButton, both, at); });
        QTest::mousePress(run.window(), Qt::LeftButton, both, at);
        QCOMPARE(modal.shown().size(), size_t(1));
        QVERIFY(run.view().popup() == nullptr);
        // Every top-level window is checked, so a picture popup left visible anywhere fails the
        // test.
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(qobject_cast<browser::CDisplayDialog2*>(window) == nullptr || !window->isVisible());
    }

    void contextMenuAndRecentFoldersRouteLikeTheMainMenu()
    {
        MiruneRun run({"/ipd", folder()});
        // Waiting for this refill first keeps it from dropping the selection made below.
        QTRY_COMPARE(run.frame().refills(), 1); // the first show's refill, which drops the selection
        // A right click on a picture offers the item commands; 名前の変更 opens its label.
        bool found = false;
        // The menu is answered when it pops up, and found is set once the entry was chosen.
        testpic::chooseFromNextPopupMenu(QString::fromUtf8("名前の変更"), &found);
        const QPoint at = run.centreOf("a.jpg");
        // The left click selects a.jpg, which enables the rename command the menu offers.
        QTest::mouseClick(run.view().viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(run.view().selectedCount(), 1);
        QVERIFY(run.frame().router().isEnabled(cmd::kRename));
        QTest::mouseClick(run.window(), Qt::RightButton, {}, run.inWindow(at));
        QVERIFY(found);
        QTRY_VERIFY(run.view().editingLabel());
        auto* editor = run.view().findChild<QLineEdit*>();
        QVERIFY(editor != nullptr);
        // The editor opens on the current name; Escape closes it without a rename.
        QCOMPARE(editor->text(), QString("a.jpg"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!run.view().editingLabel());

        // The folders visited are offered again, newest first, and open from the menu.
        run.frame().openFolder(m_dir->file("sub"));
        QMenu* recent = nullptr;
        for (QMenu* menu : run.frame().findChildren<QMenu*>())
            if (menu->title() == QString::fromUtf8("最近使ったファイル"))
                recent = menu;
        QVERIFY(recent != nullptr);
        QVERIFY(recent->isEnabled());
        const QList<QAction*> entries = recent->actions();
        // After sub was opened there are two entries, newest first, each with an accelerator
        // number in front of its path.
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0]->text(), QString::fromStdString("&1 " + m_dir->file("sub")));
        QCOMPARE(entries[1]->text(), QString::fromStdString("&2 " + folder()));
        // Triggering the older entry goes back to the first folder.
        entries[1]->trigger();
        QCOMPARE(run.app->document()->folder(), folder());
        QVERIFY(run.labels().contains("a.jpg"));
    }
};

TRIMORA_QTEST_SUITE(MiruneViewTest)
#include "mirune_view_test.moc"
