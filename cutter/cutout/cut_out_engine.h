#pragma once
// The cut-out: every frame of the document cropped, scaled, sharpened, converted to its
// output type and written under its output name into a folder.
//
// An engine holds the image workers and writers one run needs. Their codec objects keep
// state while they work, so a run on several threads gives every thread its own engine;
// the document is only read while frames are cut.
//
// Its parts: cut_out_loop.cpp (CutOutFrames: progress, overwrite questions) and
// cut_out_frame.cpp (one frame: crop, scale, sharpen, convert, write); the steps it
// calls live beside them (output_conversion, fit_to_canvas, output_writer, output_path).

#include "core/dib_ctrl.h"
#include "core/prompter.h"
#include "cutter/cutout/cut_out_ui.h"
#include "cutter/cutout/output_writer.h"
#include "cutter/cutout/run_outputs.h"

#include <string>
#include <string_view>

namespace cutter {

class CTrimoraDoc;

class CutOutEngine {
public:
    // The prompter asks the loop's Yes/No questions and tells memory failures, failed
    // reductions and libpng's errors.
    explicit CutOutEngine(core::Prompter& prompter);
    CutOutEngine(const CutOutEngine&) = delete;
    CutOutEngine& operator=(const CutOutEngine&) = delete;

    core::CDibCtrl& worker() { return m_dib; }
    OutputWriter& writer() { return m_writer; }
    core::Prompter& prompter() { return m_prompter; }

    // Cuts every frame (or every selected frame) of the document into the folder. True
    // when the loop reached its end, false when the user stopped it (cancel, "キャンセル"
    // in the overwrite question, "いいえ" after a failed frame). Files written before a
    // stop stay. With the record of a longer run (a batch), a file that run wrote is
    // never replaced: a frame that gives its name fails as a name clash, and every file
    // written goes into the record.
    bool CutOutFrames(CTrimoraDoc& doc, std::string_view folder, OverwriteMode overwriteMode,
                      bool selectedOnly, const CutOutUi& ui, RunOutputs* written = nullptr);
    // How many frames failed in the last CutOutFrames.
    int failedFrames() const { return m_failedFrames; }

    // Cuts one frame into the file at path. The file is written under a temporary name
    // beside it and renamed when complete; an existing file at path is replaced only
    // when replaceExisting is set (otherwise its appearance fails the frame). The
    // thumbnail goes to progress when one is given. False when any step failed.
    bool CutOutFrame(CTrimoraDoc& doc, int index, const std::string& path, ProgressSink* progress,
                     bool replaceExisting = false);
    // Why the last CutOutFrame failed, when the system said ("No space left on device");
    // empty otherwise.
    const std::string& failureReason() const { return m_failureReason; }

    // The scaling and sharpening steps of one frame, by depth; the conversion of the
    // document's own picture scales and sharpens the same way. A scale of exactly 1
    // returns the picture itself; null on failure.
    core::Picture scaleForFrame(const core::Picture& crop, double scale);
    core::Picture sharpenForFrame(core::Picture pic);

private:
    bool cutOutPicture(CTrimoraDoc& doc, int index, const std::string& path, ProgressSink* progress,
                       bool replaceExisting);
    bool cutOutAlphaRecord(CTrimoraDoc& doc, int index, const std::string& path,
                           ProgressSink* progress, bool replaceExisting);
    // Takes the writer's reason for the failed write; false.
    bool writeFailed();

    core::Prompter& m_prompter;
    core::CDibCtrl m_dib;
    orvik::CDibCtrlSubs m_subs;
    core::CGreyEnlarger m_greyEnlarger;
    OutputWriter m_writer;
    int m_failedFrames = 0;
    std::string m_failureReason;
};

} // namespace cutter
