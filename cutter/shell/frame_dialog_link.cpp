// The property dialog's life beside the view, and applying its record.
#include "cutter/shell/frame_dialog_link.h"

#include "cutter/dialogs/wk_prop_dlg.h"
#include "cutter/dialogs/wk_set_dlg.h"
#include "cutter/view/trimora_view.h"
#include "shell_common/qt_prompter.h"

#include <vector>

namespace cutter {

FrameDialogLink::FrameDialogLink(CTrimoraDoc& doc, CTrimoraView& view, core::Prompter& prompter, QWidget* parent)
    : m_doc(doc), m_view(view), m_prompter(prompter), m_parent(parent)
{
}

FrameDialogLink::~FrameDialogLink()
{
    if (m_dialog) {
        m_dialog->detachTarget();
        delete m_dialog.data();
    }
}

void FrameDialogLink::selectionChanged()
{
    // While the dialog applies, its own record is the one on show.
    if (m_dialog && !m_applying)
        m_dialog->RefreshFromSelection(m_doc);
}

void FrameDialogLink::closePropertyDialog()
{
    if (m_dialog)
        m_dialog->close();
}

bool FrameDialogLink::settleUnappliedChanges()
{
    if (!m_dialog)
        return true;
    m_dialog->SettlePendingChanges();
    return !m_dialog->isModified();
}

bool FrameDialogLink::propertyDialogHasUnappliedChanges() const
{
    return m_dialog && m_dialog->isModified();
}

void FrameDialogLink::applyPropertyDialog()
{
    if (m_dialog)
        m_dialog->Apply();
}

void FrameDialogLink::discardPropertyDialogChanges()
{
    if (m_dialog)
        m_dialog->DiscardChanges();
}

bool FrameDialogLink::propertyDialogOpen() const
{
    return !m_dialog.isNull();
}

void FrameDialogLink::togglePropertyDialog()
{
    if (m_dialog) {
        m_dialog->close();
        return;
    }
    m_dialog = new CWkPropDlg(this, m_prompter, m_parent);
    // The prompter forgets the dialog by itself once it is closed.
    if (m_boxes != nullptr)
        m_boxes->setWindowOnTop(m_dialog);
    m_dialog->RefreshFromSelection(m_doc);
    m_dialog->show();
}

QWidget* FrameDialogLink::modalParent() const
{
    return m_dialog ? static_cast<QWidget*>(m_dialog) : m_parent;
}

std::optional<Rect> FrameDialogLink::askFrameNumbers(Point preset)
{
    CWkSetDlg dialog(preset, m_prompter, modalParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.resultRect();
}

int FrameDialogLink::applyFrameProperties(const WkFrame& record, int mode, int changedBits)
{
    std::vector<Rect> areas;
    m_applying = true;
    const int answer = ApplyFrameProperties(m_doc, record, mode, changedBits, &areas);
    // A renamed or moved frame repaints the whole view: the group tracker around the
    // selection follows the frame, and one paint is cheaper than working out its areas.
    if (!areas.empty())
        m_view.viewport()->update();
    m_view.UpdateSelectionStatus();
    m_applying = false;
    return answer;
}

void FrameDialogLink::propertyDialogClosed()
{
    m_dialog = nullptr;
}

} // namespace cutter
