// The cut-out run over all (or the selected) frames of the document.
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/cut_out_texts.h"
#include "cutter/cutout/output_conversion.h"
#include "cutter/cutout/output_path.h"
#include "core/pending_file.h"
#include "cutter/document/trimora_doc.h"

namespace cutter {
namespace {

enum class Collision { Replace, Skip, Stop };

Collision resolveCollision(OverwriteMode& overwriteMode, OverwriteQuestion* question, const std::string& path)
{
    switch (overwriteMode) {
    case kOverwriteAlways: return Collision::Replace;
    case kOverwriteAsk: break;
    case kOverwriteNever: return Collision::Skip;
    }
    // Without a question to ask nothing may be overwritten.
    if (!question)
        return Collision::Skip;
    switch (question->askOverwrite(path)) {
    case OverwriteAnswer::Yes: return Collision::Replace;
    case OverwriteAnswer::OverwriteAll:
        overwriteMode = kOverwriteAlways;
        return Collision::Replace;
    case OverwriteAnswer::No: return Collision::Skip;
    case OverwriteAnswer::Cancel: return Collision::Stop;
    }
    return Collision::Stop;
}

} // namespace

bool CutOutEngine::CutOutFrames(CTrimoraDoc& doc, std::string_view folder, OverwriteMode overwriteMode,
                                bool selectedOnly, const CutOutUi& ui, RunOutputs* written)
{
    m_failedFrames = 0;
    ProgressSink* progress = ui.progress;
    const int total = selectedOnly ? doc.SelectedCount() : doc.FrameCount();
    ProgressScope scope(progress, total);
    int position = 0;

    for (int i = 0; i < kFrameLimit; ++i) {
        if (progress) {
            progress->pumpEvents();
            if (progress->takeCancelRequest() && m_prompter.askYesNo(cut_out_text::kCancelQuestion))
                return false;
        }
        if (!doc.IsFrame(i) || (selectedOnly && !doc.IsSelected(i)))
            continue;

        const WkFrame& frame = doc.GetFrame(i);
        const std::string path =
            frameOutputPath(folder, frame.outputName, OutputExtension(doc, frame.outputType));
        if (progress) {
            progress->setText(cut_out_text::cuttingFrame(frame.outputName));
            ++position;
            progress->setPosition(position, cut_out_text::percent(position, 0, total));
        }

        const std::string writer = frameWriterName(i, doc.pathName());
        if (const std::string earlier = written ? written->writerOf(path) : std::string(); !earlier.empty()) {
            ++m_failedFrames;
            if (!m_prompter.askYesNo(
                    cut_out_text::frameFailedQuestion(path, RunOutputs::clashText(path, writer, earlier))))
                return false;
            continue;
        }
        bool replace = false;
        if (core::somethingAt(path)) {
            switch (resolveCollision(overwriteMode, ui.overwrite, path)) {
            case Collision::Replace: replace = true; break;
            case Collision::Skip: continue;
            case Collision::Stop: return false;
            }
        }
        if (CutOutFrame(doc, i, path, progress, replace)) {
            if (written)
                written->noteWritten(path, writer);
            continue;
        }
        ++m_failedFrames;
        if (!m_prompter.askYesNo(cut_out_text::frameFailedQuestion(path, failureReason())))
            return false;
    }
    return true;
}

} // namespace cutter
