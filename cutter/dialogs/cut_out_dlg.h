#pragma once
// The cut-out dialog: output folder, which frames, overwrite policy, keeping the source's
// colour profile and EXIF data, and showing the folder in the browser. The cutter's cut-out command opens it in cut-out mode; the
// conversion tool opens it in conversion mode, where it asks only for the folder.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/dialogs/browser_link.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace shell {
class PathLineEdit;
}

namespace cutter {

class CCutOutDlg : public QDialog {
    Q_OBJECT

public:
    enum Mode : int { kModeCutOut = 0, kModeConversion = 1 };

    // selectedCount: the document's selected frames. The profile, prompter and link must
    // outlive the dialog.
    CCutOutDlg(int selectedCount, int mode, QWidget* parent, core::Profile& profile,
               core::Prompter& prompter, BrowserLink& link);

    // The results, valid after the dialog closed with OK.
    const std::string& folder() const { return m_folder; }
    // 1: selected frames only (always in conversion mode), 0: all frames.
    bool selectedOnly() const;
    bool overwriteAlways() const;
    // The files carry the source's colour profile and EXIF data.
    bool keepMetadata() const;

    // Checks (and creates) the output folder before closing with OK.
    void accept() override;
    // Stores the dialog's switches, however it closes.
    void done(int result) override;

private:
    void buildControls();
    void readSettings(int selectedCount);
    void writeSettings();
    void onBrowserClicked();
    void onChooseFolder();
    // True when the folder exists now (it was there, or the user let it be created).
    bool ensureFolder(const std::string& folder);

    core::Profile& m_profile;
    core::Prompter& m_prompter;
    BrowserLink& m_link;
    int m_mode;
    std::string m_folder;
    // The "selected frames only" choice as it was stored when the dialog opened.
    bool m_storedSelectedOnly = false;

    QGroupBox* m_targetGroup = nullptr;
    QRadioButton* m_allFrames = nullptr;
    QRadioButton* m_selectedFrames = nullptr;
    QCheckBox* m_browserCheck = nullptr;
    QCheckBox* m_overwriteCheck = nullptr;
    QCheckBox* m_metadataCheck = nullptr;
    shell::PathLineEdit* m_folderEdit = nullptr;
};

} // namespace cutter
