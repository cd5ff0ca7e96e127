/*
 * Reads and writes the batch settings and the picture list in the profile, one key per value. List
 * entries are numbered from 1, and RunBatch reaches the same "FILEn" and "MARKn" keys through
 * batchListFile and setBatchMark that readBatchList and writeBatchList use. Numbers read back are
 * clamped into their ranges, so a hand-edited profile still yields a known overwrite mode and
 * mark.
 */
#include "cutter/tools/batch/batch_settings.h"

#include <algorithm>
#include <sys/stat.h>

namespace cutter {
namespace {

constexpr std::string_view kOverwriteKey = "OVERWRITEMODE";
constexpr std::string_view kFrameInfoKey = "WAKUFILE";
constexpr std::string_view kOutFolderKey = "OUTFOLDER";
constexpr std::string_view kCountKey = "COUNT";

// Entry 3 has the keys "FILE3" and "MARK3"; the list's loops start at 1, so no "FILE0" is read or
// written by them.
std::string fileKey(int number) { return "FILE" + std::to_string(number); }
std::string markKey(int number) { return "MARK" + std::to_string(number); }

} // namespace

BatchSettings readBatchSettings(const core::Profile& profile)
{
    const BatchSettings defaults;
    BatchSettings s;
    // A stored mode out of range is pulled to the nearer end: -1 becomes 0 and 5 becomes
    // kOverwriteNever.
    s.overwriteMode = OverwriteMode(
        std::clamp(profile.readInt(batch::kSection, kOverwriteKey, defaults.overwriteMode), 0, int(kOverwriteNever)));
    s.frameInfoFile = profile.readString(batch::kSection, kFrameInfoKey, defaults.frameInfoFile);
    s.outFolder = profile.readString(batch::kSection, kOutFolderKey, defaults.outFolder);
    return s;
}

void writeBatchSettings(core::Profile& profile, const BatchSettings& settings)
{
    profile.writeInt(batch::kSection, kOverwriteKey, settings.overwriteMode);
    profile.writeString(batch::kSection, kFrameInfoKey, settings.frameInfoFile);
    profile.writeString(batch::kSection, kOutFolderKey, settings.outFolder);
}

int batchListCount(const core::Profile& profile)
{
    // A missing or negative count gives an empty list, so the loops that use it run zero times.
    return std::max(profile.readInt(batch::kListSection, kCountKey, 0), 0);
}

std::string batchListFile(const core::Profile& profile, int number)
{
    return profile.readString(batch::kListSection, fileKey(number), "");
}

void setBatchMark(core::Profile& profile, int number, int mark)
{
    profile.writeInt(batch::kListSection, markKey(number), mark);
}

std::vector<BatchEntry> readBatchList(const core::Profile& profile,
                                      const std::function<bool(const std::string&)>& exists)
{
    std::vector<BatchEntry> entries;
    const int count = batchListCount(profile);
    for (int i = 1; i <= count; ++i) {
        BatchEntry entry;
        entry.path = batchListFile(profile, i);
        // A stored mark of 7 reads as kMarkPending and -3 as kMarkForeign; an entry with no mark
        // reads as pending.
        entry.mark = std::clamp(profile.readInt(batch::kListSection, markKey(i), kMarkPending), 0, int(kMarkPending));
        // Entries with an empty or missing file are dropped, so the vector is dense and writing it
        // back renumbers the kept entries from 1.
        if (!entry.path.empty() && exists(entry.path))
            entries.push_back(std::move(entry));
    }
    return entries;
}

void writeBatchList(core::Profile& profile, const std::vector<BatchEntry>& entries)
{
    profile.writeInt(batch::kListSection, kCountKey, int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        profile.writeString(batch::kListSection, fileKey(int(i) + 1), entries[i].path);
        profile.writeInt(batch::kListSection, markKey(int(i) + 1), entries[i].mark);
    }
}

bool fileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace cutter
