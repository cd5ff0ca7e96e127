// The desktop's services for the thumbnail view.
#include "browser/view/view_services.h"

#include "shell_common/detached_start.h"
#include "shell_common/path_bytes.h"

#include <QDesktopServices>
#include <QDrag>
#include <QMenu>

namespace browser {

// Fills every service with its desktop implementation; the view calls each one only when it is
// set.
ViewServices ViewServices::desktop()
{
    ViewServices services;
    services.openWithDesktop = [](const std::string& path) {
        QDesktopServices::openUrl(shell::urlOfPath(path));
    };
    // Starts another instance of the running program, detached, with the folder as its only
    // argument.
    services.startBrowser = [](const std::string& folder) {
        shell::startDetached(shell::runningProgram(), {folder});
    };
    services.moveToTrash = MoveToTrash;
    // The menu is shown at the drop point; choosing "キャンセル" or closing the menu without a choice
    // both give Cancel.
    services.chooseDrop = [](const QPoint& globalPos) {
        QMenu menu;
        QAction* move = menu.addAction(QString::fromUtf8("ここに移動(&M)"));
        QAction* copy = menu.addAction(QString::fromUtf8("ここにコピー(&C)"));
        QAction* link = menu.addAction(QString::fromUtf8("ショートカットをここに作成(&S)"));
        menu.addSeparator();
        menu.addAction(QString::fromUtf8("キャンセル"));
        QAction* chosen = menu.exec(globalPos);
        if (chosen == move)
            return DropChoice::Move;
        if (chosen == copy)
            return DropChoice::Copy;
        if (chosen == link)
            return DropChoice::Shortcut;
        return DropChoice::Cancel;
    };
    // Blocks until the drag ends, with copy as the default action when no modifier picks one.
    services.runDrag = [](QDrag& drag, Qt::DropActions actions) { return drag.exec(actions, Qt::CopyAction); };
    return services;
}

} // namespace browser
