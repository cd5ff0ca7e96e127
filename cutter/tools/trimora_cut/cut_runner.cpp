#include "cutter/tools/trimora_cut/cut_runner.h"

#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/cutout/make_folder.h"
#include "cutter/cutout/output_conversion.h"
#include "cutter/cutout/output_path.h"
#include "cutter/cutout/run_outputs.h"
#include "core/dib.h"
#include "core/pending_file.h"
#include "core/row_progress.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/command_line/file_messages.h"
#include "core/system_reason.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace trimora_cut {
namespace {

// A picture opened with its layout laid over it, ready to be cut.
struct OpenPicture {
    OpenPicture(core::Prompter& prompter, core::Profile& profile)
        : messages(prompter), doc(messages, profile, writer)
    {
    }

    // What the document tells of the picture, held and printed once naming it.
    cutter::command_line::FileMessages messages;
    // The document is never saved; it needs a writer all the same.
    cutter::DocumentPictureWriter writer;
    cutter::CTrimoraDoc doc;
    // The rows still to come when the picture is cut while it is decoded; null when it
    // was read whole.
    std::unique_ptr<core::StreamedPicture> rowsToCome;
};

// The frames of a picture that write one path, in slot order.
struct PathGroup {
    std::string path;
    std::vector<int> slots;
    // How many picture rows from the top its frames read.
    int rowsNeeded = 0;
};

std::vector<PathGroup> groupByPath(const cutter::CTrimoraDoc& doc, const std::string& folder)
{
    const auto layout = core::inspectDib(doc.picture());
    const int pictureHeight = layout ? layout->height : 0;
    std::vector<PathGroup> groups;
    std::map<std::string, size_t> index;
    for (int i = 0; i < cutter::kFrameLimit; ++i) {
        if (!doc.IsFrame(i))
            continue;
        const cutter::WkFrame& frame = doc.GetFrame(i);
        std::string path = cutter::frameOutputPath(folder, frame.outputName,
                                                   cutter::OutputExtension(doc, frame.outputType));
        const auto [it, added] = index.try_emplace(path, groups.size());
        if (added)
            groups.push_back({std::move(path), {}});
        PathGroup& group = groups[it->second];
        group.slots.push_back(i);
        // The crop reads the rows from the frame's top down to, not including, its bottom.
        group.rowsNeeded = std::max(group.rowsNeeded, std::clamp(frame.rect.bottom, 0, pictureHeight));
    }
    return groups;
}

struct Counters {
    std::atomic<int> written{0}, kept{0}, failed{0};
};

class PictureCutter {
public:
    PictureCutter(cutter::CTrimoraDoc& doc, const CutOptions& options, FlagPrompter& prompter, Counters& counts,
                  cutter::RunOutputs& written)
        : m_doc(doc), m_options(options), m_prompter(prompter), m_counts(counts), m_written(written)
    {
    }

    void cut(const std::vector<PathGroup>& groups, int jobs)
    {
        const int threads = std::clamp(jobs, 1, int(std::max<size_t>(groups.size(), 1)));
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back([&] { work(groups); });
        work(groups);
        for (std::thread& t : helpers)
            t.join();
    }

    // Cuts while the picture is decoded: this thread decodes it while jobs - 1 others cut
    // each group as soon as the rows it reads are in, the groups highest in the picture
    // first; then this thread cuts with them. When the decode may still fail half-way, a
    // file that would replace one waits until the picture is known to be whole, and when
    // it is not the files its frames added are taken away again: a picture that fails
    // leaves what a picture that could not be opened leaves. False then.
    bool cutWhileDecoding(std::vector<PathGroup> groups, int jobs, core::StreamedPicture& decode)
    {
        std::stable_sort(groups.begin(), groups.end(),
                         [](const PathGroup& a, const PathGroup& b) { return a.rowsNeeded < b.rowsNeeded; });
        core::RowProgress progress;
        m_progress = &progress;
        m_guarded = decode.mayFailHalfWay();
        const int threads = std::clamp(jobs - 1, 1, int(std::max<size_t>(groups.size(), 1)));
        std::vector<std::thread> helpers;
        for (int t = 0; t < threads; ++t)
            helpers.emplace_back([&] { work(groups); });
        decode.decode(progress);
        work(groups);
        for (std::thread& t : helpers)
            t.join();
        m_progress = nullptr;
        if (progress.waitForEnd())
            return true;
        for (const std::string& path : m_added)
            if (std::remove(path.c_str()) == 0) {
                m_written.forget(path);
                --m_counts.written;
            }
        return false;
    }

private:
    void work(const std::vector<PathGroup>& groups)
    {
        // What the engine tells of a frame is held and printed once, naming its file.
        cutter::command_line::FileMessages messages(m_prompter);
        cutter::CutOutEngine engine(messages);
        engine.writer().setKeepMetadata(!m_options.stripMetadata);
        if (m_guarded)
            engine.writer().setReplaceGate([progress = m_progress] { return progress->waitForEnd(); });
        for (size_t g = m_next++; g < groups.size(); g = m_next++) {
            if (m_progress && !m_progress->waitForRows(groups[g].rowsNeeded))
                continue;
            cutGroup(engine, messages, groups[g]);
        }
    }

    void cutGroup(cutter::CutOutEngine& engine, cutter::command_line::FileMessages& messages, const PathGroup& group)
    {
        for (int slot : group.slots) {
            const std::string writer = cutter::frameWriterName(slot, m_doc.pathName());
            if (const std::string earlier = m_written.writerOf(group.path); !earlier.empty()) {
                m_prompter.message(cutter::RunOutputs::clashText(group.path, writer, earlier));
                ++m_counts.failed;
                continue;
            }
            const bool exists = core::somethingAt(group.path);
            if (exists && !m_options.overwrite) {
                m_prompter.message(group.path + ": exists, kept (--overwrite never)");
                ++m_counts.kept;
                continue;
            }
            messages.begin(group.path);
            if (engine.CutOutFrame(m_doc, slot, group.path, nullptr, exists)) {
                m_written.noteWritten(group.path, writer);
                ++m_counts.written;
                if (m_guarded && !exists)
                    noteAdded(group.path);
                messages.flush();
            } else {
                messages.fail(group.path + " の切り出しに失敗しました。", engine.failureReason());
                ++m_counts.failed;
            }
        }
    }

    void noteAdded(const std::string& path)
    {
        const std::lock_guard lock(m_addedMutex);
        m_added.push_back(path);
    }

    cutter::CTrimoraDoc& m_doc;
    const CutOptions& m_options;
    FlagPrompter& m_prompter;
    Counters& m_counts;
    cutter::RunOutputs& m_written;
    std::atomic<size_t> m_next{0};
    // While the picture is decoded: how far it has come, and the files its frames added.
    core::RowProgress* m_progress = nullptr;
    bool m_guarded = false;
    std::mutex m_addedMutex;
    std::vector<std::string> m_added;
};

} // namespace

CutRunner::CutRunner(const CutOptions& options, core::Profile& profile, FlagPrompter& prompter)
    : m_options(options), m_profile(profile), m_prompter(prompter)
{
}

std::string CutRunner::layoutBeside(const std::string& picture)
{
    const size_t slash = picture.find_last_of('/');
    const size_t dot = picture.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? picture.substr(0, dot) : picture) + ".wif";
}

RunCounts CutRunner::run()
{
    RunCounts counts;
    if (cutter::MakeFolderWithParents(m_options.outFolder) != 0) {
        m_prompter.message(core::withReason(m_options.outFolder + " を作成できません。", core::systemReason(errno)));
        counts.picturesFailed = int(m_options.pictures.size());
        return counts;
    }

    // Opens a picture and lays its layout over it; null after a message. With more than
    // one job a picture that can be is left to decode while its frames are cut.
    const bool cutWhileDecoding = m_options.jobs > 1;
    auto open = [this, cutWhileDecoding](const std::string& picture) -> std::unique_ptr<OpenPicture> {
        auto opened = std::make_unique<OpenPicture>(m_prompter, m_profile);
        cutter::CTrimoraDoc& doc = opened->doc;
        opened->messages.begin(picture);
        if (m_options.pattern)
            doc.DefaultFrame().outputName = *m_options.pattern;
        if (cutWhileDecoding)
            opened->rowsToCome = doc.OpenDocumentDecodingRows(picture);
        if (!opened->rowsToCome && !doc.OnOpenDocument(picture)) {
            opened->messages.fail(picture + ": the picture could not be opened");
            return nullptr;
        }
        const std::string layout = m_options.layout.empty() ? layoutBeside(picture) : m_options.layout;
        int error = 0;
        if (!cutter::ReadFrameInfo(doc, layout, &error)) {
            opened->messages.fail(picture + ": no frames read from " + layout, core::systemReason(error));
            return nullptr;
        }
        // What opening had to say besides (libpng's warnings) while the rows to come are
        // still held for the decode's end.
        if (!opened->rowsToCome)
            opened->messages.flush();
        return opened;
    };

    Counters counters;
    // Files of one picture's frames and of later pictures alike never replace one the run
    // wrote.
    cutter::RunOutputs written;
    const auto& pictures = m_options.pictures;
    // With more than one job the next picture is opened while the frames of the current
    // one are cut.
    std::future<std::unique_ptr<OpenPicture>> ahead;
    if (!pictures.empty() && m_options.jobs > 1)
        ahead = std::async(std::launch::async, open, pictures[0]);
    for (size_t i = 0; i < pictures.size(); ++i) {
        std::unique_ptr<OpenPicture> current = ahead.valid() ? ahead.get() : open(pictures[i]);
        if (m_options.jobs > 1 && i + 1 < pictures.size())
            ahead = std::async(std::launch::async, open, pictures[i + 1]);
        if (!current) {
            ++counts.picturesFailed;
            continue;
        }
        PictureCutter cutter(current->doc, m_options, m_prompter, counters, written);
        std::vector<PathGroup> groups = groupByPath(current->doc, m_options.outFolder);
        if (!current->rowsToCome) {
            cutter.cut(groups, m_options.jobs);
        } else if (cutter.cutWhileDecoding(std::move(groups), m_options.jobs, *current->rowsToCome)) {
            current->messages.flush();
        } else {
            current->messages.fail(pictures[i] + ": the picture could not be opened");
            ++counts.picturesFailed;
        }
    }
    counts.framesWritten = counters.written;
    counts.framesKept = counters.kept;
    counts.framesFailed = counters.failed;
    return counts;
}

} // namespace trimora_cut
