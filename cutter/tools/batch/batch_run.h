#pragma once
// A batch run: every picture of the stored list opened as the document, the frame info
// file laid over it, all frames cut out into the output folder, the picture closed and
// its entry marked as processed. It runs in the main document and view so that the user
// sees each picture while it is cut. While a picture is opened and cut, the next one on
// the list is read ahead on a worker thread (cutter/document/picture_read_ahead.h), and
// its open takes that picture instead of reading the file again.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/cutout/cut_out_ui.h"
#include "cutter/cutout/run_outputs.h"
#include "cutter/document/picture_read_ahead.h"

#include <memory>
#include <string>
#include <string_view>

namespace cutter {

class CTrimoraDoc;

// What the cut-out of one picture of the batch came to.
struct BatchCutOut {
    bool completed = false;  // false when the user stopped it
    int failedFrames = 0;
};

// What the run needs of the window it runs in.
class BatchHost {
public:
    virtual ~BatchHost() = default;
    virtual CTrimoraDoc& document() = 0;
    // Opens the picture as the document, as File Open does (the view shows it), taking
    // the picture read ahead of it while that is still the file's (null when none was).
    // False when it could not be opened (the loader has said why).
    virtual bool openPicture(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead) = 0;
    // The cut-out of all frames with its progress and overwrite dialogs, never replacing
    // a file the run wrote (CutOutEngine::CutOutFrames with the run's record).
    virtual BatchCutOut cutOutFrames(std::string_view folder, OverwriteMode overwriteMode,
                                     RunOutputs& written) = 0;
    // The batch-mode flags of the view and the document.
    virtual void setBatchMode(bool on) = 0;
};

enum class BatchOutcome {
    Finished,       // every entry was processed ("バッチ処理終了" was shown)
    NoFolder,       // the output folder was declined or could not be created
    NoFrameInfo,    // the frame info file gave no frame; that picture stays open
    Stopped,        // the user stopped a cut-out
};

// Runs the batch with the settings of the profile and writes each entry's mark.
BatchOutcome RunBatch(BatchHost& host, core::Profile& profile, core::Prompter& prompter);

} // namespace cutter
