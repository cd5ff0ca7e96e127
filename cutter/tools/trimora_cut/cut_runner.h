#pragma once
// A command-line cut-out run: each picture opened as the document opens it, its layout
// read as the document reads frame info files, and its frames cut on the requested
// number of threads.
//
// Frames that write the same path are cut one after another in slot order (and pictures
// one after another), so every file is the one a run on one thread leaves, whatever the
// number of threads. A file the run wrote is never replaced: a later frame that gives
// the same name fails as a name clash.

#include "core/profile.h"
#include "cutter/tools/trimora_cut/cut_options.h"
#include "cutter/tools/trimora_cut/flag_prompter.h"

#include <string>

namespace trimora_cut {

struct RunCounts {
    int picturesFailed = 0;
    int framesWritten = 0;
    int framesKept = 0;     // existing files left alone (--overwrite never)
    int framesFailed = 0;
};

class CutRunner {
public:
    CutRunner(const CutOptions& options, core::Profile& profile, FlagPrompter& prompter);

    // Runs every picture; the counts of what happened.
    RunCounts run();

    // The layout a picture uses without --layout: its path with the extension ".wif".
    static std::string layoutBeside(const std::string& picture);

private:
    const CutOptions& m_options;
    core::Profile& m_profile;
    FlagPrompter& m_prompter;
};

} // namespace trimora_cut
