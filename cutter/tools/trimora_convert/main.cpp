// trimora-convert: Trimora's conversion tool from the command line, for scripts and
// large folders.
#include "core/system_reason.h"
#include "cutter/cutout/make_folder.h"
#include "cutter/tools/conversion/conversion_plan.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/tools/trimora_convert/convert_options.h"
#include "cutter/tools/trimora_convert/convert_runner.h"
#include "cutter/tools/trimora_convert/stderr_prompter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_stop{false};

// The first Ctrl+C (or TERM) lets the pictures under way finish and starts no other; a
// second one ends the program at once (the handler is reset by the first).
void requestStop(int)
{
    g_stop = true;
}

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = requestStop;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace trimora_convert;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseConvertOptions(args, int(std::thread::hardware_concurrency()));
    if (parsed.options.help) {
        std::fputs(kHelpText, stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "trimora-convert: %s\nTry 'trimora-convert --help'.\n", parsed.error.c_str());
        return 2;
    }
    const ConvertOptions& options = parsed.options;
    StderrPrompter prompter;
    if (cutter::ExpandConversionPattern(options.settings.outName).format.empty()) {
        prompter.tell(std::string(cutter::conversion_text::kMalformedPattern) + " (" + options.settings.outName + ")");
        return 2;
    }
    if (cutter::PatternLacksPlaceholders(options.settings.outName))
        prompter.tell("the pattern holds neither %D nor $: every picture gets the same name");

    bool listed = true;
    const std::vector<std::string> sources = selectSources(options, prompter, listed);
    if (!listed)
        return 1;
    if (cutter::MakeFolderWithParents(options.outFolder) != 0) {
        prompter.tell(core::withReason(options.outFolder + " を作成できません。", core::systemReason(errno)));
        return 1;
    }
    catchStopSignals();
    const RunCounts counts = runConversion(options, sources, prompter, g_stop);
    std::fprintf(stderr, "trimora-convert: %d written, %d kept, %d failed%s\n", counts.written, counts.kept,
                 counts.failed, counts.stopped ? ", stopped" : "");
    if (counts.stopped)
        return 130;
    return counts.failed > 0 ? 1 : 0;
}
