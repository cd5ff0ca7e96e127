// The property dialog's life beside the view, and applying its record.
#include "cutter/shell/frame_dialog_link.h"

#include "cutter/dialogs/wk_prop_dlg.h"
#include "cutter/dialogs/wk_set_dlg.h"
#include "cutter/shell/dialog_placement.h"
#include "cutter/view/trimora_view.h"
#include "shell_common/qt_prompter.h"

#include <QGuiApplication>
#include <QScreen>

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
    placePropertyDialog();
    m_dialog->show();
    m_placedAt = m_dialog->pos();
}

void FrameDialogLink::placePropertyDialog()
{
    const QRect frames = m_view.selectedFramesOnScreen().intersected(m_view.viewport()->rect());
    if (!m_movedTo && frames.isEmpty())
        return;
    m_dialog->adjustSize();
    // The dialog's own frame is known only once it is shown: the main window's stands in.
    const QSize size = m_dialog->size() + m_parent->frameGeometry().size() - m_parent->geometry().size();
    const QRect onScreen(m_view.viewport()->mapToGlobal(frames.topLeft()), frames.size());
    QScreen* screen = QGuiApplication::screenAt(m_movedTo ? *m_movedTo : onScreen.center());
    if (screen == nullptr)
        screen = m_parent->screen();
    const QRect available = screen->availableGeometry();
    m_dialog->move(m_movedTo ? keepInside(*m_movedTo, size, available) : placeBeside(onScreen, size, available));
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
    // A dialog the user moved opens again where they put it.
    if (m_dialog && m_dialog->pos() != m_placedAt)
        m_movedTo = m_dialog->pos();
    m_dialog = nullptr;
}

} // namespace cutter
