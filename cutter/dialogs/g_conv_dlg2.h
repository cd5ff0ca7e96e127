#pragma once
// The conversion dialog of the document's picture ("元画像変換"): output by magnification
// or by size, sharpening and rotation. Its values live in the profile section "GCONV2";
// they are read when the dialog opens and written back however it closes.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/convert/gconv_settings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace cutter {

class CGConvDlg2 : public QDialog {
    Q_OBJECT

public:
    // allowSharpening: false while the document keeps a PNG's alpha channel, which the
    // conversion never sharpens. The profile and prompter must outlive the dialog.
    CGConvDlg2(bool allowSharpening, QWidget* parent, core::Profile& profile, core::Prompter& prompter);

    // The values as read when the dialog opened, or as accepted with "変　換".
    const GConvSettings& settings() const { return m_settings; }

    // Takes the values only when every edit holds an integer in its range.
    void accept() override;
    // Writes the values back to the profile, however the dialog closes.
    void done(int result) override;

private:
    void buildControls(bool allowSharpening);
    void showSettings();
    void enableByMode();

    core::Profile& m_profile;
    core::Prompter& m_prompter;
    GConvSettings m_settings;

    QRadioButton* m_byMagnification = nullptr;
    QRadioButton* m_bySize = nullptr;
    QLineEdit* m_magnification = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QCheckBox* m_sharpness = nullptr;
    QComboBox* m_rotation = nullptr;
};

} // namespace cutter
