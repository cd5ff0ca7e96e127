#pragma once
// CBatProcDlg ("バッチ処理ダイアログ"): the list of pictures of a batch run with their
// marks, the frame info file, the output folder and the overwrite mode. Pictures come in
// by drag and drop. The settings and the list are read when the dialog opens and written
// when it closes, however it closes; "バッチスタート" closes it with OK, and the view
// then runs the batch.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/tools/batch/batch_settings.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QRadioButton;
class QButtonGroup;

namespace shell {
class PathLineEdit;
}

namespace cutter {

class CListCtrlEx;

class CBatProcDlg : public QDialog {
    Q_OBJECT

public:
    // Shows a folder in the desktop's file manager.
    using FolderOpener = std::function<void(const std::string& folder)>;

    // The profile and prompter must outlive the dialog.
    CBatProcDlg(QWidget* parent, core::Profile& profile, core::Prompter& prompter);

    // Replaces the desktop's file manager ("エクスプローラー").
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }
    // Appends the dropped files that are pictures of the batch's types; tells about the others.
    void addDroppedFiles(const std::vector<std::string>& paths);
    std::vector<BatchEntry> entries() const;

    void done(int result) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void appendEntry(const BatchEntry& entry);
    void onExplorer();
    void onRemove();
    void onChooseFrameInfo();
    void onChooseFolder();

    core::Profile& m_profile;
    core::Prompter& m_prompter;
    FolderOpener m_openFolder;
    CListCtrlEx* m_list = nullptr;
    shell::PathLineEdit* m_frameInfo = nullptr;
    shell::PathLineEdit* m_outFolder = nullptr;
    QButtonGroup* m_overwrite = nullptr;
};

} // namespace cutter
