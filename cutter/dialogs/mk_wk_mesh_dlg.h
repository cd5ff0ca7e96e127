#pragma once
// The mesh dialog ("枠メッシュの作成"): the eight quantities of a grid of equal frames,
// read from the settings when it opens. "作成" checks each field's range and that the
// mesh ends inside the picture (else the sums are shown and the dialog stays open),
// then stores the values and closes.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/document/frame_mesh.h"
#include "cutter/document/trimora_doc.h"

#include <QDialog>

#include <array>

class QLineEdit;

namespace cutter {

class CMkWkMeshDlg : public QDialog {
    Q_OBJECT

public:
    CMkWkMeshDlg(const Rect& pictureRect, core::Profile& profile, core::Prompter& prompter,
                 QWidget* parent = nullptr);

    // Valid after the dialog closed with "作成".
    const MeshParams& params() const { return m_params; }

    void accept() override;

private:
    Rect m_picture;
    core::Profile& m_profile;
    core::Prompter& m_prompter;
    MeshParams m_params;
    std::array<QLineEdit*, kMeshFields.size()> m_edits{};
};

// cmd::kFrameMesh, "枠メッシュ作成(&M)": the dialog over the document's picture, then the
// mesh in the document. True when frames were made (the view redraws).
bool runFrameMeshCommand(CTrimoraDoc& doc, core::Profile& profile, core::Prompter& prompter, QWidget* parent);

} // namespace cutter
