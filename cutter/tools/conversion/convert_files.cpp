/*
 * Runs the conversion over the selected files. The pattern is checked first; then all jobs are
 * planned, which probes PNG alpha before anything is written. The jobs are then walked in order,
 * dealing with cancel, name clashes inside the run, the overwrite question and failures, and any
 * of these can stop the run. alwaysOverwrite is a by-value parameter that an "overwrite all"
 * answer switches on for the remaining files.
 */
#include "cutter/tools/conversion/convert_files.h"

#include "cutter/cutout/cut_out_texts.h"
#include "cutter/cutout/output_path.h"
#include "cutter/cutout/run_outputs.h"
#include "core/pending_file.h"
#include "cutter/tools/conversion/conversion_plan.h"
#include "cutter/tools/conversion/conversion_texts.h"

namespace cutter {

ConversionOutcome ConvertFiles(ConversionEngine& engine, core::Prompter& prompter, std::string_view folder,
                               const std::vector<std::string>& names, std::string_view outFolder,
                               bool alwaysOverwrite, const CutOutUi& ui)
{
    const std::string& pattern = engine.settings().outName;
    // The placeholder question comes first, so a pattern that lacks placeholders and is also
    // malformed is asked about before it is reported.
    if (PatternLacksPlaceholders(pattern) && !prompter.askYesNo(conversion_text::kNoPlaceholderQuestion))
        return ConversionOutcome::NotStarted;
    const ExpandedPattern expanded = ExpandConversionPattern(pattern);
    if (expanded.format.empty()) {
        prompter.tell(conversion_text::kMalformedPattern);
        return ConversionOutcome::NotStarted;
    }

    ProgressSink* progress = ui.progress;
    const int total = int(names.size());
    // The total is the count of selected names, including files that are later skipped.
    ProgressScope scope(progress, total);
    std::vector<std::string> sources;
    for (const std::string& name : names)
        sources.push_back(pathInFolder(folder, name));
    // Names are fixed here for every file, before the first conversion.
    const std::vector<ConversionJob> jobs =
        PlanConversion(expanded, sources, outFolder, engine.settings(),
                       [&engine](const std::string& path) { return engine.PngHasAlpha(path); });

    // The run never replaces a file it wrote itself: a second picture that gives the same
    // name fails instead, whatever the overwrite choice says about files from before.
    RunOutputs written;
    int position = 0;
    for (const ConversionJob& job : jobs) {
        // Without a progress sink there is no cancel check and no position update.
        if (progress) {
            progress->pumpEvents();
            if (progress->takeCancelRequest() && prompter.askYesNo(cut_out_text::kCancelQuestion))
                return ConversionOutcome::Stopped;
            progress->setText(conversion_text::converting(job.source));
            ++position;
            // Position is advanced before the file is converted, so the first file shows position
            // 1.
            progress->setPosition(position, cut_out_text::percent(position, 0, total));
        }
        // The source's file name is what the clash text reports as the writer of an output.
        const std::string writer(fileNameOf(job.source));
        if (const std::string earlier = written.writerOf(job.output); !earlier.empty()) {
            const std::string clash = RunOutputs::clashText(job.output, writer, earlier);
            if (!prompter.askYesNo(conversion_text::failedQuestion(job.source, clash)))
                return ConversionOutcome::Stopped;
            // After a clash that the user chose to continue past, the file is skipped and nothing
            // is written.
            continue;
        }
        // exists becomes ConvertOne's overwrite flag. An existing file only gets this far when
        // replacing it is allowed, and a missing file passes false.
        const bool exists = core::somethingAt(job.output);
        if (exists && !alwaysOverwrite) {
            // Without a question to ask nothing may be overwritten.
            const OverwriteAnswer answer = ui.overwrite ? ui.overwrite->askOverwrite(job.output) : OverwriteAnswer::No;
            if (answer == OverwriteAnswer::Cancel)
                return ConversionOutcome::Stopped;
            if (answer == OverwriteAnswer::No)
                continue;
            // Yes and OverwriteAll both fall through to conversion; OverwriteAll also stops the
            // question for later files.
            if (answer == OverwriteAnswer::OverwriteAll)
                alwaysOverwrite = true;
        }
        // Only successful writes are recorded, so a failed output name may still be written by a
        // later file.
        if (engine.ConvertOne(job.source, job.output, progress, exists)) {
            written.noteWritten(job.output, writer);
            continue;
        }
        // A cancel pressed while the file was waited for is answered before the failure.
        if (progress && progress->takeCancelRequest() && prompter.askYesNo(cut_out_text::kCancelQuestion))
            return ConversionOutcome::Stopped;
        // The reason is empty when a read failure was already told, so the question then carries
        // only the path.
        if (!prompter.askYesNo(conversion_text::failedQuestion(job.source, engine.failureReason())))
            return ConversionOutcome::Stopped;
    }
    return ConversionOutcome::Completed;
}

} // namespace cutter
