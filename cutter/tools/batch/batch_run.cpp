#include "cutter/tools/batch/batch_run.h"

#include "core/system_reason.h"
#include "cutter/cutout/make_folder.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/batch/batch_settings.h"
#include "cutter/tools/batch/batch_texts.h"

#include <cerrno>
#include <sys/stat.h>

namespace cutter {
namespace {

bool folderExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string_view lastComponent(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

// Clears the batch-mode flags however the run ends.
class BatchModeScope {
public:
    explicit BatchModeScope(BatchHost& host) : m_host(host) { m_host.setBatchMode(true); }
    ~BatchModeScope() { m_host.setBatchMode(false); }
    BatchModeScope(const BatchModeScope&) = delete;
    BatchModeScope& operator=(const BatchModeScope&) = delete;

private:
    BatchHost& m_host;
};

// The path of the first entry after index that names a file, or empty.
std::string nextListFile(core::Profile& profile, int index, int count)
{
    for (int i = index + 1; i <= count; ++i)
        if (std::string path = batchListFile(profile, i); !path.empty())
            return path;
    return {};
}

} // namespace

BatchOutcome RunBatch(BatchHost& host, core::Profile& profile, core::Prompter& prompter)
{
    const BatchSettings settings = readBatchSettings(profile);
    const int count = batchListCount(profile);
    BatchModeScope batchMode(host);

    if (!folderExists(settings.outFolder)) {
        if (!prompter.askYesNo(batch_text::createFolderQuestion(lastComponent(settings.outFolder))))
            return BatchOutcome::NoFolder;
        if (MakeFolderWithParents(settings.outFolder) != 0) {
            prompter.tell(core::withReason(batch_text::cannotCreateFolder(settings.outFolder),
                                           core::systemReason(errno)));
            return BatchOutcome::NoFolder;
        }
    }

    CTrimoraDoc& doc = host.document();
    // However the run ends, a read under way is waited for here and dropped.
    PictureReadAhead readAhead;
    // No picture's frames replace a file an earlier picture (or frame) of the run wrote.
    RunOutputs written;
    // Pictures that could not be opened or had a frame fail.
    int failedPictures = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string path = batchListFile(profile, i);
        if (path.empty())
            continue;
        std::unique_ptr<ReadAheadPicture> ahead = readAhead.take(path);
        // One picture ahead at most: the next is read while this one is opened and cut.
        if (const std::string next = nextListFile(profile, i, count); !next.empty())
            readAhead.start(next);
        // A picture that cannot be opened has been reported by the loader; it is left
        // unmarked and the run goes on.
        if (!host.openPicture(path, std::move(ahead))) {
            ++failedPictures;
            continue;
        }
        int error = 0;
        if (!ReadFrameInfo(doc, settings.frameInfoFile, &error)) {
            prompter.tell(core::withReason(batch_text::kNoFrameInfo, core::systemReason(error)));
            return BatchOutcome::NoFrameInfo;
        }
        const BatchCutOut cut = host.cutOutFrames(settings.outFolder, settings.overwriteMode, written);
        doc.ClosePicture();
        if (!cut.completed)
            return BatchOutcome::Stopped;
        if (cut.failedFrames > 0)
            ++failedPictures;
        setBatchMark(profile, i, kMarkProcessed);
    }
    prompter.inform(batch_text::finished(failedPictures));
    return BatchOutcome::Finished;
}

} // namespace cutter
