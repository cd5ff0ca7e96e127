#include "cutter/tools/trimora_cut/cut_runner.h"

#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/cutout/make_folder.h"
#include "cutter/cutout/output_conversion.h"
#include "cutter/cutout/output_path.h"
#include "core/pending_file.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace trimora_cut {
namespace {

// A picture opened with its layout laid over it, ready to be cut.
struct OpenPicture {
    OpenPicture(core::Prompter& prompter, core::Profile& profile) : doc(prompter, profile, writer) {}

    // The document is never saved; it needs a writer all the same.
    cutter::DocumentPictureWriter writer;
    cutter::CTrimoraDoc doc;
};

// The frames of a picture that write one path, in slot order.
struct PathGroup {
    std::string path;
    std::vector<int> slots;
};

std::vector<PathGroup> groupByPath(const cutter::CTrimoraDoc& doc, const std::string& folder)
{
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
        groups[it->second].slots.push_back(i);
    }
    return groups;
}

struct Counters {
    std::atomic<int> written{0}, kept{0}, failed{0};
};

class PictureCutter {
public:
    PictureCutter(cutter::CTrimoraDoc& doc, const CutOptions& options, FlagPrompter& prompter, Counters& counts)
        : m_doc(doc), m_options(options), m_prompter(prompter), m_counts(counts)
    {
    }

    void cut(const std::vector<PathGroup>& groups, int jobs)
    {
        std::atomic<size_t> next{0};
        auto work = [&] {
            cutter::CutOutEngine engine(m_prompter);
            engine.worker().setReporter([this](std::string_view t) { m_prompter.message(t); });
            engine.writer().setPngReporter([this](std::string_view t) { m_prompter.message(t); });
            engine.writer().setKeepMetadata(!m_options.stripMetadata);
            for (size_t g = next++; g < groups.size(); g = next++)
                cutGroup(engine, groups[g]);
        };
        const int threads = std::clamp(jobs, 1, int(std::max<size_t>(groups.size(), 1)));
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(work);
        work();
        for (std::thread& t : helpers)
            t.join();
    }

private:
    void cutGroup(cutter::CutOutEngine& engine, const PathGroup& group)
    {
        for (int slot : group.slots) {
            const bool exists = core::somethingAt(group.path);
            if (exists && !m_options.overwrite) {
                m_prompter.message(group.path + ": exists, kept (--overwrite never)");
                ++m_counts.kept;
                continue;
            }
            if (engine.CutOutFrame(m_doc, slot, group.path, nullptr, exists)) {
                ++m_counts.written;
            } else {
                m_prompter.message(group.path + " の切り出しに失敗しました。");
                ++m_counts.failed;
            }
        }
    }

    cutter::CTrimoraDoc& m_doc;
    const CutOptions& m_options;
    FlagPrompter& m_prompter;
    Counters& m_counts;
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
        m_prompter.message(m_options.outFolder + " を作成できません。");
        counts.picturesFailed = int(m_options.pictures.size());
        return counts;
    }

    // Opens a picture and lays its layout over it; null after a message.
    auto open = [this](const std::string& picture) -> std::unique_ptr<OpenPicture> {
        auto opened = std::make_unique<OpenPicture>(m_prompter, m_profile);
        cutter::CTrimoraDoc& doc = opened->doc;
        doc.worker().setReporter([this](std::string_view t) { m_prompter.message(t); });
        doc.pngObject().setReporter([this](std::string_view t) { m_prompter.message(t); });
        if (m_options.pattern)
            doc.DefaultFrame().outputName = *m_options.pattern;
        if (!doc.OnOpenDocument(picture)) {
            m_prompter.message(picture + ": the picture could not be opened");
            return nullptr;
        }
        const std::string layout = m_options.layout.empty() ? layoutBeside(picture) : m_options.layout;
        if (!cutter::ReadFrameInfo(doc, layout)) {
            m_prompter.message(picture + ": no frames read from " + layout);
            return nullptr;
        }
        return opened;
    };

    Counters counters;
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
        PictureCutter cutter(current->doc, m_options, m_prompter, counters);
        cutter.cut(groupByPath(current->doc, m_options.outFolder), m_options.jobs);
    }
    counts.framesWritten = counters.written;
    counts.framesKept = counters.kept;
    counts.framesFailed = counters.failed;
    return counts;
}

} // namespace trimora_cut
