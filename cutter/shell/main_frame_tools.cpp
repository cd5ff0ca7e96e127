// The tool commands: batch processing over a list of pictures in this window, and the
// conversion tool.
#include "cutter/shell/main_frame.h"

#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/keep_metadata_setting.h"
#include "cutter/dialogs/browser_link.h"
#include "cutter/dialogs/over_write_dlg.h"
#include "cutter/dialogs/progress_dlg.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/shell/frame_dialog_link.h"
#include "cutter/tools/batch/batch_run.h"
#include "cutter/tools/windows/bat_proc_dlg.h"
#include "cutter/tools/windows/g_conv_dlg.h"
#include "cutter/view/trimora_view.h"

namespace cutter {
namespace {

// The batch runs in the main document and view: each picture is opened as File Open
// opens it, so the user sees it while its frames are cut. The files carry the source's
// metadata as the cut-out dialog's setting says.
class WindowBatchHost : public BatchHost {
public:
    WindowBatchHost(CTrimoraDoc& doc, core::Prompter& prompter, QWidget* window, bool keepMetadata,
                    std::function<bool(const std::string&, std::unique_ptr<ReadAheadPicture>)> open,
                    std::function<void()> repaint)
        : m_doc(doc), m_prompter(prompter), m_window(window), m_keepMetadata(keepMetadata),
          m_open(std::move(open)), m_repaint(std::move(repaint))
    {
    }
    CTrimoraDoc& document() override { return m_doc; }
    bool openPicture(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead) override
    {
        return m_open(path, std::move(ahead));
    }
    BatchCutOut cutOutFrames(std::string_view folder, OverwriteMode overwriteMode, RunOutputs& written) override
    {
        m_repaint();
        COverWriteDlg overwrite(m_window);
        CProgressDlg progress(m_window);
        CutOutEngine engine(m_prompter);
        engine.writer().setKeepMetadata(m_keepMetadata);
        const bool completed =
            engine.CutOutFrames(m_doc, folder, overwriteMode, false, {&overwrite, &progress}, &written);
        return {completed, engine.failedFrames()};
    }
    void setBatchMode(bool on) override { m_doc.setBatchMode(on); }

private:
    CTrimoraDoc& m_doc;
    core::Prompter& m_prompter;
    QWidget* m_window;
    bool m_keepMetadata;
    std::function<bool(const std::string&, std::unique_ptr<ReadAheadPicture>)> m_open;
    std::function<void()> m_repaint;
};

} // namespace

void CMainFrame::runBatch()
{
    // The run replaces the picture without a question: what the property dialog holds
    // unapplied is settled before it starts.
    if (!m_dialogs->settleUnappliedChanges())
        return;
    {
        CBatProcDlg dialog(this, m_profile, m_prompter);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    WindowBatchHost host(
        m_doc, m_prompter, this, readKeepMetadata(m_profile),
        [this](const std::string& path, std::unique_ptr<ReadAheadPicture> ahead) {
            return openDocumentFile(path, std::move(ahead));
        },
        [this] { m_view->viewport()->repaint(); });
    RunBatch(host, m_profile, m_prompter);
    if (!m_doc.hasPicture())
        resetDisplay();
    m_view->viewport()->update();
}

void CMainFrame::runConversionTool()
{
    NoBrowserLink noLink;
    BrowserLink& link = m_link != nullptr ? *m_link : noLink;
    CGconvDlg dialog(this, m_profile, m_prompter, link);
    dialog.exec();
}

} // namespace cutter
