#include "cutter/dialogs/source_picture_commands.h"

#include "cutter/convert/source_commands.h"
#include "cutter/dialogs/g_conv_dlg2.h"
#include "cutter/document/trimora_doc.h"

#include <QApplication>

namespace cutter {
namespace {

void showWaitCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

bool runSourceConversion(QWidget* parent, CTrimoraDoc& doc, core::Profile& profile)
{
    CGConvDlg2 dialog(!doc.alphaKept(), parent, profile, doc.prompter());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return ConvertSourceCommand(doc, profile, showWaitCursor);
}

bool runSourceTrimming(CTrimoraDoc& doc)
{
    return TrimSourceCommand(doc, showWaitCursor);
}

} // namespace cutter
