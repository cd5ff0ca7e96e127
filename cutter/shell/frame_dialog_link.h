#pragma once
// FrameDialogLink: the main window's side of the frame dialogs. It answers the frame
// editor's questions about the modeless property dialog and opens the numeric frame
// dialog, and it is the property dialog's target: applying its record to the document
// and redrawing what changed in the view.

#include "core/prompter.h"
#include "cutter/document/frame_properties.h"
#include "cutter/dialogs/wk_prop_dlg.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/view/frame_editing/frame_dialog_host.h"

#include <QPoint>
#include <QPointer>

#include <optional>

class QWidget;

namespace shell {
class QtPrompter;
}

namespace cutter {

class CTrimoraView;

class FrameDialogLink : public FrameDialogHost, public FramePropertyTarget {
public:
    // parent: the window the dialogs belong to.
    FrameDialogLink(CTrimoraDoc& doc, CTrimoraView& view, core::Prompter& prompter, QWidget* parent);
    // The dialog may outlive this link for a moment (it deletes itself later): it is told
    // to stop calling back first.
    ~FrameDialogLink() override;
    FrameDialogLink(const FrameDialogLink&) = delete;
    FrameDialogLink& operator=(const FrameDialogLink&) = delete;

    // The prompter whose boxes open over the program's windows, when it has one (a
    // scripted prompter has none). The property dialog stays on top: while it is up, it is
    // the window every box belongs to (its own questions and colour chooser, the view's
    // messages too), or the boxes would open hidden behind it.
    void setBoxPrompter(shell::QtPrompter* prompter) { m_boxes = prompter; }

    // The open property dialog, or null.
    CWkPropDlg* propertyDialog() const { return m_dialog; }
    // The parent for a modal dialog opened now: the property dialog while it is open, as
    // it stays on top and would otherwise cover a dialog opened over the main window.
    QWidget* modalParent() const;
    // The selection changed: an open dialog shows it.
    void selectionChanged();
    // The picture went away: the dialog has nothing left to edit.
    void closePropertyDialog();
    // Before the picture is given up (closed, replaced, or the program ends): changes typed
    // in the dialog but not applied are asked about as a click on the picture asks ("適用"
    // on Yes, forgotten on No). False when they are still pending, because applying them
    // was refused: the picture stays, and the dialog shows why.
    bool settleUnappliedChanges();

    // ---- FrameDialogHost ----
    bool propertyDialogHasUnappliedChanges() const override;
    void applyPropertyDialog() override;
    void discardPropertyDialogChanges() override;
    bool propertyDialogOpen() const override;
    void togglePropertyDialog() override;
    std::optional<Rect> askFrameNumbers(Point preset) override;

    // ---- FramePropertyTarget ----
    int applyFrameProperties(const WkFrame& record, int mode, int changedBits) override;
    void propertyDialogClosed() override;

private:
    // Puts the dialog about to open where the user last moved it, else beside the
    // selected frames as far as they are on show, else where dialogs open by themselves.
    void placePropertyDialog();

    CTrimoraDoc& m_doc;
    CTrimoraView& m_view;
    core::Prompter& m_prompter;
    QWidget* m_parent;
    QPointer<CWkPropDlg> m_dialog;
    shell::QtPrompter* m_boxes = nullptr;
    bool m_applying = false;
    // Where the open dialog was put, and where the user last moved it (for this session).
    QPoint m_placedAt;
    std::optional<QPoint> m_movedTo;
};

} // namespace cutter
