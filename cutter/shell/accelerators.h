#pragma once
// The cutter's accelerator table. It decides which keys run which command; the shortcut
// texts shown in the menus are only texts and do not always agree with it.

#include <QKeyCombination>

#include <vector>

class QWidget;

namespace shell {
class CommandRouter;
}

namespace cutter {

struct Accelerator {
    QKeyCombination key;
    int id;
};

const std::vector<Accelerator>& acceleratorTable();

// Installs every accelerator on the window: each key runs its command through the
// router (which ignores it while the command is disabled).
void installAccelerators(QWidget& window, shell::CommandRouter& router);

} // namespace cutter
