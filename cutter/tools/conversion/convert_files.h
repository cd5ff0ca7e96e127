#pragma once
// The conversion tool's run over the selected files of its list: the pattern checked and
// expanded, every file numbered and converted in list order under the progress display,
// with the overwrite question for files that exist and a question after each failure.

#include "core/prompter.h"
#include "cutter/cutout/cut_out_ui.h"
#include "cutter/tools/conversion/conversion_engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace cutter {

enum class ConversionOutcome {
    NotStarted,  // the user declined a pattern without placeholders, or it was malformed
    Stopped,     // cancel, "キャンセル" in the overwrite question, or No after a failure
    Completed,   // every file was converted, skipped or failed and confirmed
};

// names: the selected files of the folder, in list order. Files written before a stop
// stay. The engine's prompter asks the questions. A file the run wrote is never
// replaced: a later file that gives the same output name fails as a name clash.
ConversionOutcome ConvertFiles(ConversionEngine& engine, core::Prompter& prompter, std::string_view folder,
                               const std::vector<std::string>& names, std::string_view outFolder,
                               bool alwaysOverwrite, const CutOutUi& ui);

} // namespace cutter
