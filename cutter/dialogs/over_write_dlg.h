#pragma once
// The overwrite confirmation ("上書き確認") shown by a cut-out run for a file that already
// exists. exec() returns the chosen button's result: 6 yes, 3 overwrite all, 7 no,
// 2 cancel (also for Escape and the window's close button).

#include "cutter/cutout/cut_out_ui.h"

#include <QDialog>

#include <string_view>

class QLabel;

namespace cutter {

class COverWriteDlg : public QDialog, public OverwriteQuestion {
    Q_OBJECT

public:
    explicit COverWriteDlg(QWidget* parent = nullptr);

    void setPath(std::string_view path);
    // Shows the question for the path and waits for the answer. One dialog answers every
    // question of a run.
    OverwriteAnswer askOverwrite(std::string_view path) override;

    void reject() override;

private:
    QLabel* m_path = nullptr;
};

} // namespace cutter
