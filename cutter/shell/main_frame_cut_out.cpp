// The cut-out command: the cut-out dialog, then the run with the overwrite question
// and the progress window.
#include "cutter/shell/main_frame.h"

#include "cutter/cutout/cut_out_engine.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/dialogs/cut_out_dlg.h"
#include "cutter/dialogs/over_write_dlg.h"
#include "cutter/dialogs/progress_dlg.h"
#include "cutter/view/trimora_view.h"

namespace cutter {

void CMainFrame::runCutOut()
{
    NoBrowserLink noLink;
    BrowserLink& link = m_link != nullptr ? *m_link : noLink;
    CCutOutDlg dialog(m_doc.SelectedCount(), CCutOutDlg::kModeCutOut, this, m_profile, m_prompter, link);
    if (dialog.exec() != QDialog::Accepted)
        return;

    COverWriteDlg overwrite(this);
    CProgressDlg progress(this);
    CutOutUi ui;
    ui.overwrite = &overwrite;
    ui.progress = &progress;
    CutOutEngine engine(m_prompter);
    engine.writer().setKeepMetadata(dialog.keepMetadata());
    engine.CutOutFrames(m_doc, dialog.folder(), dialog.overwriteAlways() ? kOverwriteAlways : kOverwriteAsk,
                        dialog.selectedOnly(), ui);
    m_view->viewport()->update();
}

} // namespace cutter
