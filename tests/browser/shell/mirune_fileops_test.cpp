// File operations from the window: rename by label editing, new folder, delete to the
// trash, drops in (copy, move, onto a sub-folder or "Parent", the right-button menu).
#include "browser/fileops/rename_rule.h"
#include "browser/fileops/system_message.h"
#include "browser/shell/command_ids.h"
#include "mirune_fixture.h"
#include "browser/view/properties_dlg.h"
#include "support/drag_delivery.h"
#include "support/modal_answer.h"
#include "support/modal_prompter.h"
#include "support/qt_test_suites.h"

#include <QApplication>
#include <QScopeGuard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fstream>

using namespace browsertest;
namespace cmd = browser::cmd;
namespace fs = std::filesystem;

namespace {

// Drags the files over the view to the point and drops them there.
void dropFiles(browser::CMiruneView& view, const std::vector<std::string>& paths, const QPoint& at,
               Qt::KeyboardModifiers keys = {}, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // The drop carries only file URLs, one for each path and in the given order, set through
    // setUrls, which puts them on the data as a text/uri-list.
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    data.setUrls(urls);
    // Both copy and move are offered, so the view picks the action from the keys held and the
    // target; the tests then check that choice through the files on disk.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Enter, move and drop reach the viewport at the same point and in the order a real drag
    // delivers them. sendEvent is synchronous, so the view has handled the drop by the time
    // dropFiles returns.
    QDragEnterEvent enter(at, actions, &data, buttons, keys);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, actions, &data, buttons, keys);
    QApplication::sendEvent(view.viewport(), &move);
    // QDropEvent takes a QPointF position, unlike the enter and move events above.
    QDropEvent drop(QPointF(at), actions, &data, buttons, keys);
    QApplication::sendEvent(view.viewport(), &drop);
}

// Drags an item of the view with the mouse: the button pressed on it and the mouse moved
// past the drag distance start the view's drag, which enters the view there, over the
// item itself, passes over the points and is let go at the last with the keys held. The
// action the drop took.
// Where the mouse is when a drag of the item begins.
QPoint dragStart(MiruneRun& run, const QString& label)
{
    // Two pixels beyond QApplication::startDragDistance(), to the right of the item's centre; with
    // a distance of 10 this point lies 12 pixels to the right, clearly past the threshold.
    return run.centreOf(label) + QPoint(QApplication::startDragDistance() + 2, 0);
}

// Presses the button on the item and moves the mouse past the drag distance, which runs
// the view's drag (run.dragRun), then lets go.
void dragWithMouse(MiruneRun& run, const QString& label, Qt::MouseButton button)
{
    // The press lands on the item's centre, mapped from the viewport into window coordinates
    // because the mouse events go to the window handle.
    const QPoint from = run.centreOf(label);
    QTest::mousePress(run.window(), button, {}, run.inWindow(from));
    // A first one-pixel move, short of the drag distance, comes before the move that crosses it.
    QTest::mouseMove(run.window(), run.inWindow(from + QPoint(1, 0)));
    QTest::mouseMove(run.window(), run.inWindow(dragStart(run, label)));
    // The release comes at the point where the drag began;
    // rightButtonDragsAndOpensTheMenuOnRelease checks that this release, after a drag, opens no
    // context menu.
    QTest::mouseRelease(run.window(), button, {}, run.inWindow(dragStart(run, label)));
}

// Returns the action that testpic::deliverDrag reported for the view's drag, or Qt::IgnoreAction
// when the view started no drag.
Qt::DropAction dragItem(MiruneRun& run, const QString& label, Qt::MouseButton button,
                        const std::vector<QPoint>& over, Qt::KeyboardModifiers keys = {})
{
    // Stays Qt::IgnoreAction if the view never calls runDrag, because dragRun then never runs.
    Qt::DropAction done = Qt::IgnoreAction;
    // The lambda captures by reference (done, over, label, button, keys), so it is valid only
    // while dragItem runs; for that reason it is cleared before the function returns.
    run.dragRun = [&](QDrag& drag, Qt::DropActions actions) {
        // The path starts where the drag began, over the dragged item itself, then follows the
        // given points in order, each mapped into the window because delivery goes to the frame.
        std::vector<QPoint> points{run.inWindow(dragStart(run, label))};
        for (const QPoint& point : over)
            points.push_back(run.inWindow(point));
        // The drag's own mime data and offered actions are delivered, so the drop sees exactly
        // what the view put on the drag, with the same button and keys held throughout.
        done = testpic::deliverDrag(run.frame(), *drag.mimeData(), points, actions, button, keys);
        return done;
    };
    dragWithMouse(run, label, button);
    // Cleared so that a later drag without a new dragRun ends at once with Qt::IgnoreAction,
    // through the fixture's runDrag.
    run.dragRun = nullptr;
    return done;
}

} // namespace

// Each test starts from a fresh shown folder holding "sub", a 120 x 90 "photo.jpg" and "memo.txt",
// plus a separate folder holding "in.jpg", which serves as the source of drops from outside.
class MiruneFileOpsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testpic::TempDir> m_dir;
    // Kept apart from m_dir, so drops from it come from another folder than the shown one.
    std::unique_ptr<testpic::TempDir> m_outside;
    // The shown folder as a string, passed to the browser after "/ipd".
    std::string folder() const { return m_dir->path().string(); }

private slots:
    // QtTest runs init before every test slot and cleanup after it, so each test sees the same
    // files.
    void init()
    {
        m_dir = std::make_unique<testpic::TempDir>();
        m_outside = std::make_unique<testpic::TempDir>();
        fs::create_directory(m_dir->file("sub"));
        writePhoto(m_dir->file("photo.jpg"), 120, 90, 5);
        writeText(m_dir->file("memo.txt"), "memo");
        writePhoto(m_outside->file("in.jpg"), 100, 80, 6);
    }
    void cleanup()
    {
        // Both temporary folders are deleted after each test, taking with them whatever the test
        // copied, moved or trashed inside them.
        m_dir.reset();
        m_outside.reset();
        TRIMORA_VERIFY_HELPERS();
    }

    void renameKeepsTheExtensionAndSavesTheCatalog()
    {
        MiruneRun run({"/ipd", folder()});
        run.view().clearSelection();
        run.item("photo.jpg")->setSelected(true);
        // kRename opens the label editor on the selected item at once; editingLabel confirms this
        // without waiting.
        QVERIFY(run.frame().router().execute(cmd::kRename));
        QVERIFY(run.view().editingLabel());
        typeLabel("photo.png");
        // Changing ".jpg" to ".png" is refused with a message and nothing is renamed; the scripted
        // prompter records the text instead of showing a box.
        QTRY_COMPARE(run.prompter.shown(), (testpic::Texts{"拡張子は変更できません。"}));
        QVERIFY(fs::exists(m_dir->file("photo.jpg")));
        // Editing starts again on the same item.
        QTRY_VERIFY(run.view().editingLabel());
        // Only the case of the extension changes here (".jpg" to ".JPG"), and the rename is
        // accepted, so the extension check ignores case.
        typeLabel("holiday.JPG");
        QTRY_VERIFY(fs::exists(m_dir->file("holiday.JPG")));
        QVERIFY(!fs::exists(m_dir->file("photo.jpg")));
        QTRY_VERIFY(!run.view().editingLabel());
        QVERIFY(run.item("holiday.JPG") != nullptr);
        // The entry behind the item carries the new name too, not only its label.
        QCOMPARE(run.view().entryOf(run.item("holiday.JPG"))->name, std::string("holiday.JPG"));
        // Only the first, refused attempt showed a message.
        QCOMPARE(run.prompter.shown().size(), size_t(1));
    }

    // Three refusals: another extension and a taken name, each confirmed with Enter, and another
    // extension confirmed by a click beside the editor, which takes its focus away.
    void refusedRenameTellsOnceAndEditsTheOldNameAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter"); // else by a click beside the editor
        QTest::addColumn<QString>("message");
        const QString otherExtension = QString::fromUtf8(browser::kExtensionUnchangeable.data());
        QTest::newRow("other extension") << "photo.png" << true << otherExtension;
        // The expected text is the program's own message for the EEXIST error.
        QTest::newRow("name taken") << "taken.jpg" << true << QString::fromStdString(browser::systemMessage(EEXIST));
        QTest::newRow("focus leaves") << "photo.png" << false << otherExtension;
    }
    void refusedRenameTellsOnceAndEditsTheOldNameAgain()
    {
        // The program's message boxes are modal and take the focus from the label editor.
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, message);
        // Makes "taken.jpg" a taken name; it is written before the run starts, so it is already
        // there when the folder is shown.
        writePhoto(m_dir->file("taken.jpg"), 60, 40, 9);
        testpic::ModalPrompter modal;
        // Created without starting, so the modal prompter can replace the scripted one before the
        // program begins.
        MiruneRun run({"/ipd", folder()}, nullptr, false);
        run.services.prompter = &modal;
        run.start();
        run.view().clearSelection();
        run.item("photo.jpg")->setSelected(true);
        QVERIFY(run.frame().router().execute(cmd::kRename));
        if (byEnter) {
            typeLabel(typed);
        } else {
            // The editor is reached through the focus instead of through typeLabel, which would
            // press Enter.
            QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            // A point 5 pixels in from the viewport's bottom-right corner, used throughout these
            // tests as empty background.
            const QPoint background = run.view().viewport()->rect().bottomRight() - QPoint(5, 5);
            QTest::mouseClick(run.view().viewport(), Qt::LeftButton, {}, background);
        }

        // Exactly one message: the modal box taking the focus must not count as a second
        // confirmation that is refused again.
        QTRY_COMPARE(modal.shown().size(), size_t(1));
        QCOMPARE(QString::fromStdString(modal.shown().front()), message);
        QTRY_VERIFY(run.view().editingLabel());
        // The box gone, the window manager gives the window back its activation.
        QApplication::setActiveWindow(&run.frame());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        // Editing restarts from the old name, not from the refused text.
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QString("photo.jpg"));
        QVERIFY(fs::exists(m_dir->file("photo.jpg")));

        typeLabel("holiday.jpg");
        QTRY_VERIFY(!run.view().editingLabel());
        QVERIFY(fs::exists(m_dir->file("holiday.jpg")));
        QVERIFY(run.item("holiday.jpg") != nullptr);
        QCOMPARE(modal.shown().size(), size_t(1));
    }

    void newFolderTakesTheNextFreeNameAndOpensItsLabel()
    {
        // With the plain name and "(2)" already taken, the next free name is "(3)": the unnumbered
        // name comes first, then numbers from 2 upward.
        fs::create_directory(m_dir->file("新しいフォルダ"));
        fs::create_directory(m_dir->file("新しいフォルダ (2)"));
        MiruneRun run({"/ipd", folder()});
        run.view().clearSelection();
        QVERIFY(run.frame().router().isEnabled(cmd::kNewFolder));
        QVERIFY(run.frame().router().execute(cmd::kNewFolder));
        QVERIFY(fs::is_directory(m_dir->file("新しいフォルダ (3)")));
        QVERIFY(run.view().editingLabel());
        // Confirming the open label renames the new folder, so "(3)" no longer exists afterwards.
        typeLabel("trip 2024");
        QTRY_VERIFY(fs::is_directory(m_dir->file("trip 2024")));
        QVERIFY(!fs::exists(m_dir->file("新しいフォルダ (3)")));
    }

    void deleteAsksWithTheCountThenMovesToTheTrash()
    {
        MiruneRun run({"/ipd", folder()});
        run.view().clearSelection();
        run.item("photo.jpg")->setSelected(true);
        run.item("memo.txt")->setSelected(true);
        // The first Delete is answered No: the question gives the count of the two selected items,
        // and nothing moves.
        run.prompter.answerYesNo(false);
        QTest::keyClick(&run.view(), Qt::Key_Delete);
        QCOMPARE(run.prompter.shown(), (testpic::Texts{"2 個の項目をごみ箱に移動しますか？"}));
        QVERIFY(fs::exists(m_dir->file("photo.jpg")));

        run.prompter.answerYesNo(true);
        QTest::keyClick(&run.view(), Qt::Key_Delete);
        // The fixture's moveToTrash renames each path into run.trash and records only the
        // successful ones, so two entries mean both items went there.
        QCOMPARE(run.record.trashed.size(), size_t(2));
        QVERIFY(!fs::exists(m_dir->file("photo.jpg")));
        QVERIFY(fs::exists(run.trash.file("photo.jpg")));
        // The deleted items leave the view; only "Parent" and "sub" remain.
        QCOMPARE(run.labels(), (QStringList{"Parent", "sub"}));

        // "Parent" alone: nothing to delete, open or show.
        run.item("Parent")->setSelected(true);
        QTest::keyClick(&run.view(), Qt::Key_Delete);
        // execute still reports kOpenItem as handled, but with only "Parent" selected nothing
        // reaches openWithDesktop.
        QVERIFY(run.frame().router().execute(cmd::kOpenItem));
        QVERIFY(run.record.opened.empty());
    }

    void deleteToTheDesktopTrashMakesItsFoldersAndNeverGoesElsewhere_data()
    {
        QTest::addColumn<QString>("home");           // under a fresh folder
        QTest::addColumn<bool>("trashUsable");
        QTest::addColumn<bool>("deleteForGood");     // the answer to the second question
        // The first row has a home folder with no .local/share, whose trash folders must be
        // created; the other rows put the home folder under a regular file, where nothing can be
        // created, and answer the second question either way.
        QTest::newRow("home without .local/share") << "home" << true << false;
        QTest::newRow("home under a file, kept") << "file/home" << false << false;
        QTest::newRow("home under a file, deleted for good") << "file/home" << false << true;
    }
    void deleteToTheDesktopTrashMakesItsFoldersAndNeverGoesElsewhere()
    {
        QFETCH(QString, home);
        QFETCH(bool, trashUsable);
        QFETCH(bool, deleteForGood);
        // The user's data folder is missing, or cannot be made at all.
        testpic::TempDir homeRoot;
        // "file" is a regular file, so "file/home" can never become a folder.
        writeText(homeRoot.file("file"), "not a folder");
        fs::create_directory(homeRoot.file("home"));
        const std::string homePath = homeRoot.file(home.toStdString());
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        // With HOME replaced and XDG_DATA_HOME unset, the desktop trash is expected under
        // HOME/.local/share/Trash, as the checks below read it.
        qputenv("HOME", QByteArray::fromStdString(homePath));
        qunsetenv("XDG_DATA_HOME");
        // The guard restores both variables on every exit, including a failed check that returns
        // early; XDG_DATA_HOME is unset again when qgetenv gave a null array because the variable
        // was not set.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (savedData.isNull())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", savedData);
        });
        // Recorded so that the final check covers the directory the test started in as well as the
        // current one.
        const fs::path startedIn = fs::current_path();

        MiruneRun run({"/ipd", folder()}, nullptr, false);
        // Replaces the fixture's recording trash with the real desktop one before start(), so the
        // program receives it.
        run.services.view->moveToTrash = browser::ViewServices::desktop().moveToTrash;
        run.start();
        run.view().clearSelection();
        run.item("sub")->setSelected(true);
        // The answers are queued in order: Yes to the first question and, when the trash cannot be
        // used, deleteForGood to the second.
        run.prompter.answerYesNo(true);
        if (!trashUsable)
            run.prompter.answerYesNo(deleteForGood);
        QTest::keyClick(&run.view(), Qt::Key_Delete);

        const std::string trash = homePath + "/.local/share/Trash";
        testpic::Texts asked{"「sub」をごみ箱に移動しますか？"};
        if (trashUsable) {
            QVERIFY(fs::is_directory(trash + "/files/sub"));
            // The first two lines of the .trashinfo file must be the header and "Path=" followed
            // by the original absolute path.
            std::ifstream info(trash + "/info/sub.trashinfo");
            std::string header, path;
            std::getline(info, header);
            std::getline(info, path);
            QCOMPARE(header, std::string("[Trash Info]"));
            QCOMPARE(path, "Path=" + m_dir->file("sub"));
        } else {
            asked.push_back("ごみ箱が使えません。「sub」を完全に削除しますか？\n削除したものは元に戻せません。");
            QCOMPARE(fs::exists(m_dir->file("sub")), !deleteForGood);
        }
        QCOMPARE(run.prompter.shown(), asked);
        // "sub" stays in the view only when the trash failed and the user chose to keep it.
        QCOMPARE(run.labels().contains("sub"), !trashUsable && !deleteForGood);
        // Nothing of the trash's was made in the shown folder or where the program started.
        for (const fs::path& place : {m_dir->path(), startedIn, fs::current_path()}) {
            QVERIFY2(!fs::exists(place / "files") && !fs::exists(place / "info"), place.c_str());
        }
    }

    void dropsCopyMoveIntoFoldersAndUpToTheParent()
    {
        MiruneRun run({"/ipd", folder()});
        // Onto the background: a copy into the shown folder.
        const QPoint background = run.view().viewport()->rect().bottomRight() - QPoint(5, 5);
        // With no keys held, a drop onto the background copies, so the source stays where it was.
        dropFiles(run.view(), {m_outside->file("in.jpg")}, background);
        QTRY_VERIFY(run.labels().contains("in.jpg"));
        QVERIFY(fs::exists(m_outside->file("in.jpg")));

        // With Shift onto a sub-folder: moved into it.
        writePhoto(m_outside->file("two.jpg"), 90, 90, 8);
        dropFiles(run.view(), {m_outside->file("two.jpg")}, run.centreOf("sub"), Qt::ShiftModifier);
        QTRY_VERIFY(fs::exists(m_dir->file("sub/two.jpg")));
        QVERIFY(!fs::exists(m_outside->file("two.jpg")));

        // The same name again: asked, and No keeps the file here.
        run.prompter.answerYesNoCancel(core::Answer::No);
        writeText(m_outside->file("in.jpg"), "other bytes");
        dropFiles(run.view(), {m_outside->file("in.jpg")}, background);
        QTRY_COMPARE(run.prompter.shown().size(), size_t(1));
        // The new source holds 11 bytes of text, so unequal sizes show that the earlier copy was
        // not replaced.
        QVERIFY(fs::file_size(m_dir->file("in.jpg")) != fs::file_size(m_outside->file("in.jpg")));

        // A folder dropped into itself from outside is refused, nothing moves.
        run.prompter.clearShown();
        // Dropping the shown folder onto its own "sub" would put a folder inside itself; it is
        // refused with one message, and "sub" stays.
        dropFiles(run.view(), {folder()}, run.centreOf("sub"), Qt::ShiftModifier);
        QTRY_COMPARE(run.prompter.shown().size(), size_t(1));
        QVERIFY(fs::is_directory(m_dir->file("sub")));

        // Onto "Parent" with Ctrl: moved up one level.
        dropFiles(run.view(), {m_dir->file("memo.txt")}, run.centreOf("Parent"), Qt::ControlModifier);
        QTRY_VERIFY(fs::exists((m_dir->path().parent_path() / "memo.txt").string()));
        // Removed because it lies outside the temporary folder, which cleanup would not delete.
        fs::remove(m_dir->path().parent_path() / "memo.txt");
        QTRY_VERIFY(!run.labels().contains("memo.txt"));
    }

    void dragsWithinTheViewGoWhereTheyAreDropped_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("keys");
        // An empty value means the drop is refused, and the drag then reports Qt::IgnoreAction.
        QTest::addColumn<QString>("arrives"); // below the shown folder; "" when refused
        QTest::addColumn<bool>("stays");      // the dragged item is still in the shown folder
        QTest::newRow("up through Parent, moved") << "photo.jpg" << "Parent" << int(Qt::ShiftModifier)
                                                  << "../photo.jpg" << false;
        QTest::newRow("into a sub-folder, copied") << "photo.jpg" << "sub" << 0 << "sub/photo.jpg" << true;
        QTest::newRow("folder onto itself") << "sub" << "sub" << int(Qt::ShiftModifier) << "" << true;
        QTest::newRow("onto a file") << "photo.jpg" << "memo.txt" << 0 << "" << true;
    }
    void dragsWithinTheViewGoWhereTheyAreDropped()
    {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(int, keys);
        QFETCH(QString, arrives);
        QFETCH(bool, stays);
        MiruneRun run({"/ipd", folder()});
        // Waiting for this refill before pressing the mouse keeps it from clearing the selection
        // the press is about to make.
        QTRY_COMPARE(run.frame().refills(), 1); // the first show's refill, which drops the selection
        const QPoint onTarget = run.centreOf(target);
        // The drag passes 2 pixels below the target's centre and then over the centre, so the
        // target sees a move before the drop.
        const Qt::DropAction done = dragItem(run, dragged, Qt::LeftButton, {onTarget + QPoint(0, 2), onTarget},
                                             Qt::KeyboardModifiers(keys));
        // The view starts exactly one drag, in the refused rows as well.
        QCOMPARE(run.record.drags, 1);
        const fs::path source = m_dir->path() / dragged.toStdString();
        if (arrives.isEmpty()) {
            QCOMPARE(done, Qt::IgnoreAction);
        } else {
            const fs::path arrived = m_dir->path() / arrives.toStdString();
            QTRY_VERIFY(fs::exists(arrived));
            // Removed so that the next check concerns only the source; in the "Parent" row the
            // arrived file lies outside the temporary folder.
            fs::remove(arrived);
        }
        QTRY_COMPARE(fs::exists(source), stays);
        // Dropping onto "Parent" does not change the folder the document shows.
        QCOMPARE(run.app->document()->folder(), folder());
        // No row asks a question or shows a message, not even the refused ones.
        QVERIFY(run.prompter.shown().empty());
    }

    void rightButtonDragsAndOpensTheMenuOnRelease()
    {
        MiruneRun run({"/ipd", folder()});
        QTRY_COMPARE(run.frame().refills(), 1); // the first show's refill, which drops the selection
        // Every context menu is answered by choosing "開く", and shown() counts the menus.
        const testpic::PopupMenuAnswerer contextMenus(QString::fromUtf8("開く"));

        // Onto the sub-folder: the drop menu asks, and its choice is done.
        run.record.dropAnswers = {browser::DropChoice::Move};
        dragItem(run, "photo.jpg", Qt::RightButton, {run.centreOf("sub")});
        QTRY_VERIFY(fs::exists(m_dir->file("sub/photo.jpg")));
        QVERIFY(!fs::exists(m_dir->file("photo.jpg")));
        QCOMPARE(run.record.dropMenus, 1);

        // Out to another program, which takes a copy.
        QList<QUrl> carried;
        // Another program takes this drag: dragRun only reads the carried URLs and reports a copy,
        // so nothing is delivered to the window and memo.txt stays in place.
        run.dragRun = [&](QDrag& drag, Qt::DropActions) {
            carried = drag.mimeData()->urls();
            return Qt::CopyAction;
        };
        dragWithMouse(run, "memo.txt", Qt::RightButton);
        QCOMPARE(carried, QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(m_dir->file("memo.txt")))});
        QCOMPARE(run.record.drags, 2);
        // Neither right-button drag opened a context menu, although the button was released over
        // the view.
        QCOMPARE(contextMenus.shown(), 0);

        // A click without moving: the context menu once the button is up.
        QTest::mouseClick(run.window(), Qt::RightButton, {}, run.inWindow(run.centreOf("sub")));
        QCOMPARE(contextMenus.shown(), 1);
        QCOMPARE(run.record.opened, (std::vector<std::string>{m_dir->file("sub")}));
        // The click showed no drop menu, so the count stays at the one from the first drag.
        QCOMPARE(run.record.dropMenus, 1);
    }

    void dragOutCarriesTheSelectionAsUriList()
    {
        MiruneRun run({"/ipd", folder()});
        run.view().clearSelection();
        // With nothing selected there is no drag data at all.
        QVERIFY(run.view().dragData() == nullptr);
        run.item("Parent")->setSelected(true);
        run.item("sub")->setSelected(true);
        run.item("photo.jpg")->setSelected(true);
        std::vector<int> folders;
        // The caller owns the returned data, held here in a unique_ptr. "Parent" is left out, the
        // URLs follow the view's order ("sub", then "photo.jpg"), and folders ends with one entry
        // for the one folder carried.
        std::unique_ptr<QMimeData> data(run.view().dragData(&folders));
        QVERIFY(data->hasFormat("text/uri-list"));
        const QList<QUrl> expected{QUrl::fromLocalFile(QString::fromStdString(m_dir->file("sub"))),
                                   QUrl::fromLocalFile(QString::fromStdString(m_dir->file("photo.jpg")))};
        QCOMPARE(data->urls(), expected);
        QCOMPARE(folders.size(), size_t(1));
    }

    void propertiesShowNameTypeSizeAndPictureSize()
    {
        MiruneRun run({"/ipd", folder()});
        run.view().clearSelection();
        run.item("photo.jpg")->setSelected(true);
        QString name, size, pixels;
        // The callback runs on the next modal dialog; it reads the values while the dialog is open
        // and then closes it, so execute can return.
        testpic::onNextModal([&](QWidget* dialog) {
            auto* properties = qobject_cast<browser::CPropertiesDlg*>(dialog);
            QVERIFY(properties != nullptr);
            name = properties->value(QString::fromUtf8("名前"));
            size = properties->value(QString::fromUtf8("サイズ"));
            pixels = properties->value(QString::fromUtf8("画像サイズ"));
            dialog->close();
        });
        QVERIFY(run.frame().router().execute(cmd::kProperties));
        QCOMPARE(name, QString("photo.jpg"));
        // Only the unit is checked, because the JPEG's byte count depends on the encoder.
        QVERIFY(size.endsWith(QString::fromUtf8(" バイト")));
        // Matches the 120 x 90 that init gave writePhoto.
        QCOMPARE(pixels, QString("120 x 90"));
    }

    void rightButtonDropAlwaysAsks()
    {
        MiruneRun run({"/ipd", folder()});
        const QPoint background = run.view().viewport()->rect().bottomRight() - QPoint(5, 5);
        // With no answer queued, the fixture's chooseDrop returns Cancel, so the right-button drop
        // copies nothing even onto the background.
        dropFiles(run.view(), {m_outside->file("in.jpg")}, background, {}, Qt::RightButton);
        QTRY_COMPARE(run.record.dropMenus, 1);
        QVERIFY(!fs::exists(m_dir->file("in.jpg"))); // キャンセル

        // The Shortcut choice makes "in.jpg.lnk", a symbolic link whose target is the dropped
        // file's path.
        run.record.dropAnswers = {browser::DropChoice::Shortcut};
        dropFiles(run.view(), {m_outside->file("in.jpg")}, background, {}, Qt::RightButton);
        QTRY_VERIFY(run.labels().contains("in.jpg.lnk"));
        QCOMPARE(fs::read_symlink(m_dir->file("in.jpg.lnk")).string(), m_outside->file("in.jpg"));
        QCOMPARE(run.record.dropMenus, 2);
    }
};

TRIMORA_QTEST_SUITE(MiruneFileOpsTest)
#include "mirune_fileops_test.moc"
