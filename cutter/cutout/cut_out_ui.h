#pragma once
// What the cut-out loop asks of the user interface while it runs. The loop itself runs
// headless: the windowed program implements these with the overwrite dialog and the
// progress dialog, tests and the command-line cutter with plain objects. The loop's
// Yes/No questions (the cancel confirmation, "continue after a failed frame?") go
// through core::Prompter::askYesNo.

#include "core/picture.h"

#include <string_view>

namespace cutter {

// What to do with a file that already exists at a frame's path.
enum OverwriteMode : int {
    kOverwriteAlways = 0,  // replace it without asking
    kOverwriteAsk = 1,     // the overwrite question decides
    kOverwriteNever = 2,   // keep it and skip the frame
};

// The four buttons of the overwrite confirmation, with the results the dialog returns.
enum class OverwriteAnswer : int {
    Yes = 6,           // "はい(&Y)": overwrite this file
    OverwriteAll = 3,  // "全て上書き(&A)": overwrite this one and every later one silently
    No = 7,            // "いいえ(&N)": skip this frame
    Cancel = 2,        // "キャンセル": stop the run
};

// The overwrite confirmation ("上書き確認"), shown for a file that already exists.
class OverwriteQuestion {
public:
    virtual ~OverwriteQuestion() = default;
    // path: the full path of the existing file, shown as it stands.
    virtual OverwriteAnswer askOverwrite(std::string_view path) = 0;
};

// The progress display of a run ("画像切り取り"): a text line, a bar with a percentage,
// a 32 x 32 thumbnail of the frame being cut and a cancel button.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // Called once before the first frame: the bar runs from 0 to total in steps of 1.
    virtual void begin(int total) = 0;
    // The text line ("<name> を切出中").
    virtual void setText(std::string_view text) = 0;
    // The bar moved to position; percentText is the percentage text (" 0 %" before the
    // first step, then e.g. "40%"). Called only when the bar moves; the sink may skip
    // repainting when the text did not change.
    virtual void setPosition(int position, std::string_view percentText) = 0;
    // The thumbnail of the frame being cut: a 32 x 32 picture (8 or 24 bits) that the
    // sink may keep; it replaces the previous one.
    virtual void setThumbnail(const core::Picture& thumbnail) = 0;
    // Lets the interface handle pending events (repaint, clicks on cancel).
    virtual void pumpEvents() = 0;
    // True once when the cancel button was pressed since the last call; the flag is
    // cleared by the call, so a "No" to the confirmation lets the run go on.
    virtual bool takeCancelRequest() = 0;
    // Whether a press of the cancel button waits to be taken, leaving it there.
    virtual bool cancelRequested() const = 0;
    // Called once when the run ends, however it ends.
    virtual void end() = 0;
};

// Begins the progress display and ends it however the run ends.
class ProgressScope {
public:
    ProgressScope(ProgressSink* sink, int total) : m_sink(sink)
    {
        if (m_sink)
            m_sink->begin(total);
    }
    ~ProgressScope()
    {
        if (m_sink)
            m_sink->end();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    ProgressSink* m_sink;
};

// The whole interface a cut-out run needs besides the prompter. Either part may be
// shared by several runs (batch processing runs the loop once per picture).
struct CutOutUi {
    OverwriteQuestion* overwrite = nullptr;  // needed only for overwrite mode 1
    ProgressSink* progress = nullptr;        // null: no progress shown, no cancel
};

} // namespace cutter
