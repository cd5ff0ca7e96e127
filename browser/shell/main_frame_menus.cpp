// The browser's commands, menu 128, the tool bar, the status bar and context menu 104.
#include "browser/shell/about_dlg.h"
#include "browser/shell/command_ids.h"
#include "browser/shell/main_frame.h"
#include "browser/shell/special_dlg.h"
#include "browser/view/file_types.h"
#include "browser/view/mirune_view.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace browser {

// The router makes the action and keeps its handler and rules. A key is set only when one is
// given, with a window-wide context, so it works wherever the focus is in the window. Adding the
// action to the frame lets the key work even when the action is in no visible menu or tool bar.
QAction* CMainFrame::addCommand(int id, const char* text, QKeySequence key, shell::CommandRouter::Handler handler,
                                shell::CommandRouter::Rule enabled, shell::CommandRouter::Rule checked)
{
    QAction* action = m_router.add(id, std::move(handler), std::move(enabled), std::move(checked));
    action->setText(QString::fromUtf8(text));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(action);
    return action;
}

void CMainFrame::registerCommands()
{
    // The rules read the view's selection each time they are called, so they follow it without
    // being registered again.
    const auto oneSelected = [this] { return m_view->selectedCount() == 1; };
    const auto anySelected = [this] { return m_view->selectedCount() > 0; };
    const auto noneSelected = [this] { return m_view->selectedCount() == 0; };

    addCommand(cmd::kOpenFolder, "開く(&O)...", QKeySequence(Qt::CTRL | Qt::Key_O), [this] { chooseFolder(); });
    addCommand(cmd::kFolderUp, "一つ上のフォルダへ(&U)\tCtrl+U", {}, [this] { m_view->goUp(); },
               [this] { return !m_view->atRoot(); });
    addCommand(cmd::kRename, "名前の変更(&M)", {}, [this] { m_view->renameSelected(); }, oneSelected);
    // A new folder can only be made while nothing is selected.
    addCommand(cmd::kNewFolder, "フォルダ作成(&F)", {}, [this] { m_view->newFolder(); }, noneSelected);
    addCommand(cmd::kDelete, "削除(&D)", {}, [this] { m_view->deleteSelected(); }, anySelected);
    addCommand(cmd::kOpenItem, "開く(&O)", {}, [this] { m_view->openSelected(); }, oneSelected);
    addCommand(cmd::kProperties, "プロパティ(&R)", {}, [this] { m_view->showProperties(); }, oneSelected);
    addCommand(cmd::kPrint, "印刷(&P)", QKeySequence(Qt::CTRL | Qt::Key_P), [this] { showPrintDialog(); });
    addCommand(cmd::kPrintSetup, "プリンタの設定(&R)", {}, [this] { showPrinterSetup(); });
    addCommand(cmd::kExit, "Miruneの終了(&X)", {}, [this] { close(); });
    // The handler of this command only saves the changed catalog.
    addCommand(cmd::kNewDocument, "新規作成", QKeySequence(Qt::CTRL | Qt::Key_N), [this] { m_doc.SaveModified(); });

    const auto listNotEmpty = [this] { return m_view->count() > 0; };
    addCommand(cmd::kSelectAll, "全てを選択(&L)", QKeySequence(Qt::CTRL | Qt::Key_A),
               [this] { m_view->selectAllEntries(); }, listNotEmpty);
    addCommand(cmd::kSelectPictures, "全ての画像を選択(&M)", QKeySequence(Qt::CTRL | Qt::Key_G),
               [this] { m_view->selectAllPictures(); }, listNotEmpty);
    addCommand(cmd::kSaveCatalog, "カタログ保存(&C)", QKeySequence(Qt::CTRL | Qt::Key_C),
               [this] { m_doc.ToggleCatalogSave(); }, {}, [this] { return m_doc.saveCatalog(); });
    addCommand(cmd::kRebuildCatalog, "カタログ再作成(&R)", QKeySequence(Qt::CTRL | Qt::Key_R),
               [this] { m_view->rebuildCatalog(); });
    addCommand(cmd::kRefresh, "最新の情報に更新(&R)", QKeySequence(Qt::CTRL | Qt::Key_L),
               [this] { m_view->refreshFolder(); });
    addCommand(cmd::kTopMost, "常に手前に表示(&W)", QKeySequence(Qt::CTRL | Qt::Key_T),
               [this] { setTopMost(!m_topMost); }, {}, [this] { return m_topMost; });
    addCommand(cmd::kAbout, "バージョン情報(Mirune) (&A)...", {}, [this] { showAbout(); });
    // isHidden is true only when a widget was hidden explicitly. The check mark therefore stays
    // correct before the window is first shown, while isVisible would still be false. The rule
    // also returns false while m_toolBar is null.
    addCommand(cmd::kToolBar, "ツールバー(&T)", {}, [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); }, {},
               [this] { return m_toolBar != nullptr && !m_toolBar->isHidden(); });
    // The same isHidden test as for the tool bar, for the status bar.
    addCommand(cmd::kStatusBar, "ステータスバー(&S)", {}, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
               {}, [this] { return !statusBar()->isHidden(); });
}

void CMainFrame::registerViewCommands()
{
    // Each filter gets one command, which is checked when the view's file type equals the filter's
    // type. The custom type opens the pattern dialog instead of setting the type directly.
    for (const FileTypeFilter& filter : kFileTypeFilters) {
        if (filter.type == kCustomFileType) {
            addCommand(filter.command, filter.menuText, {}, [this] { chooseCustomPattern(); }, {},
                       [this] { return m_view->fileType() == kCustomFileType; });
            continue;
        }
        // The type is captured by value, so each action keeps its own type after the loop moves
        // on.
        const int type = filter.type;
        addCommand(filter.command, filter.menuText, {}, [this, type] { m_view->setFileType(type); }, {},
                   [this, type] { return m_view->fileType() == type; });
    }
    addCommand(cmd::kLargeIcons, "大きいアイコン(&B)", QKeySequence(Qt::CTRL | Qt::Key_B),
               [this] { m_view->setSmallIcons(false); }, {}, [this] { return !m_view->smallIcons(); });
    addCommand(cmd::kSmallIcons, "小さいアイコン(&S)", QKeySequence(Qt::CTRL | Qt::Key_S),
               [this] { m_view->setSmallIcons(true); }, {}, [this] { return m_view->smallIcons(); });
    // The tool bar's single icon button: it switches between large and small icons, and it shows
    // as checked while the icons are large.
    addCommand(cmd::kToggleIcons, "大きなアイコン", {}, [this] { m_view->setSmallIcons(!m_view->smallIcons()); }, {},
               [this] { return !m_view->smallIcons(); });
    // Texts and modes are matched by index: kSizeModes[0] gets "x1.00" and kSizeModes[3] gets
    // "x0.25".
    const char* const sizeTexts[4] = {"x1.00", "x0.75", "x0.50", "x0.25"};
    for (int i = 0; i < 4; ++i) {
        const int mode = cmd::kSizeModes[i];
        addCommand(mode, sizeTexts[i], {}, [this, mode] { m_view->setSizeMode(mode); }, {},
                   [this, mode] { return m_view->sizeMode() == mode; });
    }
}

void CMainFrame::buildMenuBar()
{
    QMenuBar* bar = menuBar();
    // Menus, tool bar and keys share the one router action for each id, so a single refresh
    // updates them all.
    const auto add = [this](QMenu* menu, int id) { menu->addAction(m_router.action(id)); };
    // Refreshing on aboutToShow makes the enabled and check states current when the menu opens.
    const auto refreshOnShow = [this](QMenu* menu) {
        connect(menu, &QMenu::aboutToShow, &m_router, &shell::CommandRouter::refresh);
    };

    QMenu* file = bar->addMenu(QString::fromUtf8("ファイル(&F)"));
    refreshOnShow(file);
    add(file, cmd::kOpenFolder);
    add(file, cmd::kFolderUp);
    file->addSeparator();
    add(file, cmd::kRename);
    add(file, cmd::kNewFolder);
    file->addSeparator();
    add(file, cmd::kDelete);
    file->addSeparator();
    // The submenu is filled now and rebuilt each time the document lists a folder.
    m_recentMenu = file->addMenu(QString::fromUtf8("最近使ったファイル"));
    updateRecentMenu();
    file->addSeparator();
    add(file, cmd::kPrint);
    add(file, cmd::kPrintSetup);
    file->addSeparator();
    add(file, cmd::kExit);

    QMenu* edit = bar->addMenu(QString::fromUtf8("編集(&E)"));
    refreshOnShow(edit);
    add(edit, cmd::kSelectAll);
    add(edit, cmd::kSelectPictures);
    edit->addSeparator();
    add(edit, cmd::kSaveCatalog);
    edit->addSeparator();
    add(edit, cmd::kRebuildCatalog);

    QMenu* view = bar->addMenu(QString::fromUtf8("表示(&V)"));
    refreshOnShow(view);
    add(view, cmd::kToolBar);
    add(view, cmd::kStatusBar);
    view->addSeparator();
    QMenu* types = view->addMenu(QString::fromUtf8("ファイルタイプ選択"));
    refreshOnShow(types);
    // The menu shows the filters in the order of kFileTypeFilters, the same order in which their
    // commands were registered.
    for (const FileTypeFilter& filter : kFileTypeFilters)
        add(types, filter.command);
    QMenu* sizes = view->addMenu(QString::fromUtf8("Miruneアイコンサイズﾞ設定"));
    refreshOnShow(sizes);
    add(sizes, cmd::kLargeIcons);
    add(sizes, cmd::kSmallIcons);
    view->addSeparator();
    QMenu* modes = view->addMenu(QString::fromUtf8("表示サイズデフォルト"));
    refreshOnShow(modes);
    for (int mode : cmd::kSizeModes)
        add(modes, mode);
    view->addSeparator();
    add(view, cmd::kRefresh);
    view->addSeparator();
    add(view, cmd::kTopMost);

    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    add(help, cmd::kAbout);
}

void CMainFrame::buildToolBar()
{
    // QMainWindow::saveState and restoreState match tool bars by their object name.
    m_toolBar = addToolBar(QStringLiteral("Mirune"));
    m_toolBar->setObjectName(QStringLiteral("toolBar128"));
    m_toolBar->setIconSize(QSize(22, 22));
    QStyle* style = QApplication::style();
    // The icon is set on the shared router action, so the menus show it as well.
    const auto button = [&](int id, QStyle::StandardPixmap icon) {
        QAction* action = m_router.action(id);
        action->setIcon(style->standardIcon(icon));
        m_toolBar->addAction(action);
    };
    button(cmd::kOpenFolder, QStyle::SP_DirOpenIcon);
    m_toolBar->addSeparator();
    button(cmd::kPrint, QStyle::SP_FileDialogContentsView);
    m_toolBar->addSeparator();
    button(cmd::kToggleIcons, QStyle::SP_FileDialogListView);
    m_toolBar->addSeparator();
    button(cmd::kFolderUp, QStyle::SP_FileDialogToParent);
    m_toolBar->addSeparator();
    button(cmd::kNewFolder, QStyle::SP_FileDialogNewFolder);
    m_toolBar->addSeparator();
    button(cmd::kAbout, QStyle::SP_MessageBoxInformation);
}

void CMainFrame::buildStatusBar()
{
    // The message label stretches over the free space. The indicator labels are fixed text, and
    // nothing here changes them.
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("statusMessage"));
    statusBar()->addWidget(m_message, 1);
    for (const char* indicator : {"ｶﾅ", "CAP", "NUM", "SCRL"})
        statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(indicator), this));
}

void CMainFrame::updateRecentMenu()
{
    // The folder-listed callback is installed in the constructor before buildMenuBar runs. Until
    // then the submenu does not exist, and this call does nothing.
    if (m_recentMenu == nullptr)
        return;
    m_recentMenu->clear();
    const std::vector<std::string>& paths = m_recent.paths();
    m_recentMenu->setEnabled(!paths.empty());
    for (size_t i = 0; i < paths.size(); ++i) {
        // Copied, so that each lambda keeps its own path after the list changes.
        const std::string folder = paths[i];
        QAction* action = m_recentMenu->addAction(shell::toQString(shell::RecentFiles::menuText(i, folder)));
        // The third entry, for example, carries kRecentFirst + 2.
        action->setData(cmd::kRecentFirst + int(i));
        connect(action, &QAction::triggered, this, [this, folder] {
            // The catalog is saved before the switch. openFolder still does nothing during a
            // build.
            m_doc.SaveModified();
            openFolder(folder);
        });
    }
}

void CMainFrame::chooseFolder()
{
    m_doc.SaveModified();
    // An empty answer means the chooser was cancelled, and the folder is kept.
    const std::string folder = m_prompter.chooseFolder("フォルダを選択してください", m_doc.folder());
    if (!folder.empty())
        openFolder(folder);
}

void CMainFrame::chooseCustomPattern()
{
    // The dialog starts with the current pattern. The refresh runs whether or not it was accepted,
    // so the custom type's check mark follows.
    CSpecialDlg dialog(shell::toQString(m_view->customPattern()), this);
    if (dialog.exec() == QDialog::Accepted)
        m_view->setCustomPattern(shell::toUtf8String(dialog.pattern()));
    m_router.refresh();
}

void CMainFrame::showAbout()
{
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::popUpContextMenu(const QPoint& globalPos)
{
    // Refreshed first, so that the enabled states copied into the menu are current.
    m_router.refresh();
    QMenu menu(this);
    // The menu gets copies that hold only the text, the enabled state and the command id. The
    // command itself runs through the router.
    for (int id : {cmd::kOpenItem, cmd::kDelete, cmd::kRename, cmd::kNewFolder, cmd::kProperties}) {
        const QAction* command = m_router.action(id);
        QAction* entry = menu.addAction(command->text());
        entry->setEnabled(command->isEnabled());
        entry->setData(id);
    }
    // The chosen command runs once the menu is gone: a label editor opened while the
    // menu still holds the focus would lose it as the menu closes, and end at once.
    if (const QAction* chosen = menu.exec(globalPos))
        m_router.execute(chosen->data().toInt());
}

} // namespace browser
