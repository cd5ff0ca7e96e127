/*
 * Converts the chosen pictures on several threads. selectSources yields the picture paths, either
 * as given or from a filtered folder listing; runConversion plans one job per picture, groups the
 * jobs by output path and lets threads claim whole groups from a shared atomic index. Keeping a
 * path's jobs on one thread means they are tried in list order whatever --jobs says, and once one
 * has written the path, the run's record of written paths turns the later ones into clash
 * failures.
 */
#include "cutter/tools/trimora_convert/convert_runner.h"

#include "core/file_message.h"
#include "core/listing/picture_file_list.h"
#include "cutter/cutout/output_path.h"
#include "cutter/cutout/run_outputs.h"
#include "core/pending_file.h"
#include "cutter/tools/conversion/conversion_engine.h"
#include "cutter/tools/conversion/conversion_plan.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/tools/conversion/file_list_rows.h"
#include "cutter/tools/command_line/file_messages.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>

namespace trimora_convert {
namespace {

// The jobs that write one path, in list order.
using PathGroup = std::vector<const cutter::ConversionJob*>;

// Groups keep the order in which their paths first appear: jobs writing x, y, x give groups {1st,
// 3rd} and {2nd}. The pointers point into jobs, which must outlive the groups.
std::vector<PathGroup> groupByOutput(const std::vector<cutter::ConversionJob>& jobs)
{
    std::vector<PathGroup> groups;
    std::map<std::string, size_t> index;
    for (const cutter::ConversionJob& job : jobs) {
        const auto [it, added] = index.try_emplace(job.output, groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(&job);
    }
    return groups;
}

struct Counters {
    std::atomic<int> written{0}, kept{0}, failed{0};
};

} // namespace

// ok is false only when the folder cannot be listed; a folder with no matching pictures gives ok
// and an empty list.
std::vector<std::string> selectSources(const ConvertOptions& options, core::Prompter& prompter, bool& ok)
{
    ok = true;
    if (options.folder.empty())
        return options.files;
    const auto listing = core::ListPictureFiles(options.folder, [&](std::string_view text) {
        prompter.tell(core::namingFile(options.folder, text));
    });
    if (!listing) {
        ok = false;
        return {};
    }
    std::vector<std::string> sources;
    for (const cutter::FileListRow& row : cutter::FillFileList(*listing, options.filter))
        sources.push_back(cutter::pathInFolder(options.folder, row.entry->name));
    return sources;
}

RunCounts runConversion(const ConvertOptions& options, const std::vector<std::string>& sources,
                        core::Prompter& prompter, const std::atomic<bool>& stop)
{
    const cutter::ExpandedPattern pattern = cutter::ExpandConversionPattern(options.settings.outName);
    // Used only while planning, to ask whether a PNG has alpha; each worker builds its own engine.
    cutter::ConversionEngine prober(options.settings, prompter);
    const std::vector<cutter::ConversionJob> jobs =
        cutter::PlanConversion(pattern, sources, options.outFolder, options.settings,
                               [&prober](const std::string& path) { return prober.PngHasAlpha(path); });
    const std::vector<PathGroup> groups = groupByOutput(jobs);

    Counters counts;
    cutter::RunOutputs written;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // What the engine tells of a picture is held and printed once, naming it.
        cutter::command_line::FileMessages messages(prompter);
        cutter::ConversionEngine engine(options.settings, messages);
        engine.writer().setKeepMetadata(!options.stripMetadata);
        // next++ claims a group atomically; a thread stops once the claimed index passes the last
        // group.
        for (size_t g = next++; g < groups.size(); g = next++) {
            for (const cutter::ConversionJob* job : groups[g]) {
                // Checked before every job, so a stop lets the current job finish and starts no
                // other.
                if (stop)
                    return;
                const std::string writer(cutter::fileNameOf(job->source));
                if (const std::string earlier = written.writerOf(job->output); !earlier.empty()) {
                    prompter.tell(cutter::RunOutputs::clashText(job->output, writer, earlier));
                    ++counts.failed;
                    continue;
                }
                // --overwrite never keeps only files already there; a path this run wrote was
                // caught as a clash above.
                const bool exists = core::somethingAt(job->output);
                if (exists && !options.overwrite) {
                    prompter.tell(job->output + ": exists, kept (--overwrite never)");
                    ++counts.kept;
                    continue;
                }
                messages.begin(job->source);
                if (engine.ConvertOne(job->source, job->output, nullptr, exists)) {
                    written.noteWritten(job->output, writer);
                    ++counts.written;
                    messages.flush();
                } else {
                    messages.fail(job->source + " の変換に失敗しました。", engine.failureReason());
                    ++counts.failed;
                }
            }
        }
    };
    // At most one thread per group and at least one: --jobs 8 with 3 groups gives 3 threads, the
    // calling thread among them.
    const int threads = std::clamp(options.jobs, 1, int(std::max<size_t>(groups.size(), 1)));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers)
        t.join();

    RunCounts result;
    result.written = counts.written;
    result.kept = counts.kept;
    result.failed = counts.failed;
    result.stopped = stop;
    return result;
}

} // namespace trimora_convert
