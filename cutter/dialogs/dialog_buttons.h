#pragma once
// The button pair at the foot or side of the cutter's dialogs: the default button that
// accepts the dialog and the one that cancels it.

class QDialog;
class QPushButton;

namespace cutter {

struct DialogButtons {
    QPushButton* accept = nullptr;
    QPushButton* cancel = nullptr;
};

// Makes both buttons on dialog (in that order, which is their tab order), names them
// acceptName and "cancelButton", makes the first the default and connects them to the
// dialog's accept() and reject(). The caller lays them out.
DialogButtons makeDialogButtons(QDialog& dialog, const char* acceptText, const char* acceptName,
                                const char* cancelText = "キャンセル");

} // namespace cutter
