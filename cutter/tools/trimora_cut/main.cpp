// trimora-cut: Trimora's cut-out from the command line, for many pictures and scripts.
#include "cutter/tools/trimora_cut/cut_options.h"
#include "cutter/tools/trimora_cut/cut_runner.h"
#include "cutter/tools/trimora_cut/flag_prompter.h"
#include "cutter/tools/trimora_cut/ini_profile.h"
#include "cutter/document/name_pattern.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv)
{
    using namespace trimora_cut;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCutOptions(args, int(std::thread::hardware_concurrency()));
    if (parsed.options.help) {
        std::fputs(kHelpText, stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trimora-cut: %s\nTry 'trimora-cut --help'.\n", parsed.error.c_str());
        return 2;
    }
    const CutOptions& options = parsed.options;
    if (options.pattern && cutter::CheckNamePattern(*options.pattern) != 0) {
        std::fprintf(stderr, "trimora-cut: the name pattern \"%s\" is not valid\n", options.pattern->c_str());
        return 2;
    }

    IniProfile profile;
    if (const std::string settings = IniProfile::userSettingsPath(); !settings.empty())
        profile.load(settings);
    FlagPrompter prompter(options);
    CutRunner runner(options, profile, prompter);
    const RunCounts counts = runner.run();

    std::fprintf(stderr, "trimora-cut: %d written, %d kept, %d failed", counts.framesWritten, counts.framesKept,
                 counts.framesFailed);
    if (counts.picturesFailed > 0)
        std::fprintf(stderr, ", %d picture(s) not cut", counts.picturesFailed);
    std::fputc('\n', stderr);
    return counts.framesFailed > 0 || counts.picturesFailed > 0 ? 1 : 0;
}
