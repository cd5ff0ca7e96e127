#pragma once
// The frame property dialog: modeless and always on top, owned by the view. It follows
// the selection in three modes (one frame, the defaults of new frames, several frames)
// and applies through the view, which answers whether the frame fits the picture.
//
// The view opens it with cmd::kFrameProperties and refreshes it after every selection
// change; "OK" (after a successful apply), "キャンセル", Escape and the close button close it,
// and a closed dialog deletes itself after telling the view (propertyDialogClosed). A view
// that goes away first calls detachTarget() before deleting the dialog.

#include "core/prompter.h"
#include "cutter/document/frame_properties.h"
#include "cutter/document/property_editor.h"
#include "cutter/document/trimora_doc.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace shell {
class PathLineEdit;
}
class QPushButton;
class QRadioButton;

namespace cutter {

class ColourSwatch;

class CWkPropDlg : public QDialog {
    Q_OBJECT

public:
    CWkPropDlg(FramePropertyTarget* target, core::Prompter& prompter, QWidget* parent = nullptr);
    ~CWkPropDlg() override;

    // Fills the dialog with record in mode (PropertyMode); alphaHeld: the document keeps
    // a PNG's alpha channel.
    void LoadProperties(const WkFrame& record, int mode, bool alphaHeld);
    // The record and mode for the document's selection, as after every selection change.
    void RefreshFromSelection(const CTrimoraDoc& doc);

    // Changes not yet applied (the "適用" button is on).
    bool isModified() const { return m_editor.isModified(); }
    // "適用": 0 or more when the view took the fields, negative when they were refused,
    // declined or could not be read (the user has been told and the focus placed).
    int Apply();
    // Forgets the changes: the fields show the record loaded (or applied) last.
    void DiscardChanges();
    // A click on the picture while changes wait: asks "パラメータが変更されています。..."; Yes
    // applies them as "適用" does, No discards them. True when it asked (the click ends).
    bool SettlePendingChanges();
    // The view is going away: nobody is told any more.
    void detachTarget() { m_target = nullptr; }

    int mode() const { return m_editor.mode(); }
    const PropertyEditor& editor() const { return m_editor; }

    void accept() override;
    void done(int result) override;

private:
    void buildControls();
    void connectEdits();
    void showFields();
    void updateEnabling();
    void noteChange(int bits);
    void chooseColour();
    PropertyInput input() const;
    void tellTargetClosed();

    FramePropertyTarget* m_target;
    core::Prompter& m_prompter;
    PropertyEditor m_editor;
    bool m_targetTold = false;
    // The controls by their ids, for the focus after a refusal.
    QHash<int, QWidget*> m_controls;

    shell::PathLineEdit* m_name = nullptr;
    QRadioButton* m_byMagnification = nullptr;
    QRadioButton* m_bySize = nullptr;
    QLineEdit* m_magnification = nullptr;
    QLineEdit* m_outputWidth = nullptr;
    QLineEdit* m_outputHeight = nullptr;
    QCheckBox* m_baseRect = nullptr;
    ColourSwatch* m_swatch = nullptr;
    QPushButton* m_colourButton = nullptr;
    QComboBox* m_outputType = nullptr;
    QCheckBox* m_sharpening = nullptr;
    QLineEdit* m_left = nullptr;
    QLineEdit* m_top = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QPushButton* m_applyButton = nullptr;
};

} // namespace cutter
