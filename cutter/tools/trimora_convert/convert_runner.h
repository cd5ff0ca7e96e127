#pragma once
// A command-line conversion run: the selection made and numbered as the conversion tool
// makes it, then converted on the requested number of threads.
//
// Pictures that write the same path are converted one after another in list order, so
// every file is the one a run on one thread leaves, whatever the number of threads. A
// file the run wrote is never replaced: a later picture that gives the same name fails
// as a name clash.

#include "core/prompter.h"
#include "cutter/tools/trimora_convert/convert_options.h"

#include <atomic>
#include <string>
#include <vector>

namespace trimora_convert {

struct RunCounts {
    int written = 0;
    int kept = 0;    // existing files left alone (--overwrite never)
    int failed = 0;
    bool stopped = false;  // the stop flag was raised; later pictures were not started
};

// The sources in numbering order: the files as given, or the folder's picture files that
// pass the filter in the tool's list order. Empty after a message when the folder cannot
// be read.
std::vector<std::string> selectSources(const ConvertOptions& options, core::Prompter& prompter, bool& ok);

// Runs the conversion; the prompter must be safe to call from several threads. Once stop
// is raised no further picture is started; those under way are finished (or left with
// no trace), so every file written stays complete.
RunCounts runConversion(const ConvertOptions& options, const std::vector<std::string>& sources,
                        core::Prompter& prompter, const std::atomic<bool>& stop);

} // namespace trimora_convert
