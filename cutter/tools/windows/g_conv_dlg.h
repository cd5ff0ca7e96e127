#pragma once
// CGconvDlg ("画像変換"): the conversion tool. The user picks a folder, filters and
// selects its picture files in the list and starts the run with "変　換"; the output
// folder comes from the cut-out dialog in its conversion mode. The settings live in the
// profile section "GCONV", read when the dialog opens and written when it closes. The
// dialog stays open after a run.

#include "core/listing/picture_file_list.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/tools/conversion/file_list_rows.h"
#include "cutter/tools/conversion/tool_settings.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace cutter {

class CListCtrlEx;
class ColourSwatch;

class CGconvDlg : public QDialog {
    Q_OBJECT

public:
    // The profile, prompter and link must outlive the dialog.
    CGconvDlg(QWidget* parent, core::Profile& profile, core::Prompter& prompter, BrowserLink& link);
    ~CGconvDlg() override;

    // The typed filter is taken this long after the last keystroke.
    static constexpr int kFilterDelayMs = 2000;

    // Lists the folder afresh (fromDisk) or from the cached listing, through the filter.
    void FillFileList(bool fromDisk);
    // The names of the selected files, in list order.
    std::vector<std::string> selectedNames() const;
    const ConversionToolSettings& settings() const { return m_settings; }
    // The folder the list shows ("." stands for the current folder).
    const std::string& folder() const { return m_settings.folder; }
    void UpdatePreview();

    // Writes the settings back, however the dialog closes.
    void done(int result) override;

private:
    void buildControls();
    void showSettings();
    // Takes the controls' values; false when an edit is out of range (the user is told
    // when tellErrors is set).
    bool takeSettings(bool tellErrors);
    void enableControls();
    void onConvert();
    void onBrowse();
    void onFolderUp();
    void onSortColumn(int column);
    void showRows();
    void chooseColour(core::COLORREF& colour, ColourSwatch* swatch);

    core::Profile& m_profile;
    core::Prompter& m_prompter;
    BrowserLink& m_link;
    ConversionToolSettings m_settings;
    std::unique_ptr<core::PictureFileList> m_listing;
    std::vector<FileListRow> m_rows;
    std::array<bool, 4> m_descending{true, true, true, true};

    QRadioButton* m_byMagnification = nullptr;
    QRadioButton* m_bySize = nullptr;
    QLineEdit* m_magnification = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_baseRect = nullptr;
    QPushButton* m_baseColourButton = nullptr;
    ColourSwatch* m_baseSwatch = nullptr;
    QComboBox* m_fileType = nullptr;
    QTimer* m_filterTimer = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_outName = nullptr;
    QCheckBox* m_preview = nullptr;
    QLabel* m_previewPicture = nullptr;
    QCheckBox* m_sharpness = nullptr;
    QComboBox* m_outputType = nullptr;
    QComboBox* m_rotation = nullptr;
    QButtonGroup* m_alphaGroup = nullptr;
    QLabel* m_alphaLabel = nullptr;
    ColourSwatch* m_alphaSwatch = nullptr;
    QPushButton* m_alphaColourButton = nullptr;
    QCheckBox* m_margins = nullptr;
    QButtonGroup* m_marginGroup = nullptr;
    QList<QWidget*> m_marginControls;
    QLineEdit* m_marginAmount = nullptr;
    CListCtrlEx* m_list = nullptr;
};

} // namespace cutter
