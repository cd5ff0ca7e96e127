#pragma once
// The settings of batch processing: "BAT" (overwrite mode, frame info file, output
// folder) and the list of pictures with their marks in "BATPROC_LIST".

#include "core/profile.h"
#include "cutter/cutout/cut_out_engine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cutter {

namespace batch {
inline constexpr std::string_view kSection = "BAT";
inline constexpr std::string_view kListSection = "BATPROC_LIST";
} // namespace batch

struct BatchSettings {
    OverwriteMode overwriteMode = kOverwriteAlways; // "OVERWRITEMODE", 0 to 2
    std::string frameInfoFile = "WakuInfo.wif";  // "WAKUFILE"
    std::string outFolder = ".";               // "OUTFOLDER"
};

// The icon of a list entry.
enum BatchMark : int {
    kMarkForeign = 0,    // purple diamond: not given by this program
    kMarkProcessed = 1,  // blue diamond: cut out by a batch run
    kMarkPending = 2,    // blank: not processed yet
};

struct BatchEntry {
    std::string path;
    int mark = kMarkPending;
};

BatchSettings readBatchSettings(const core::Profile& profile);
void writeBatchSettings(core::Profile& profile, const BatchSettings& settings);

// Entries 1 to "COUNT"; only those whose file exists now (exists(path) true) are kept.
std::vector<BatchEntry> readBatchList(const core::Profile& profile,
                                      const std::function<bool(const std::string&)>& exists);
// "COUNT" and "FILE%d" / "MARK%d" for each entry, 1-based. Keys of a longer list stored
// before are left; only "COUNT" of them are ever read.
void writeBatchList(core::Profile& profile, const std::vector<BatchEntry>& entries);

int batchListCount(const core::Profile& profile);
std::string batchListFile(const core::Profile& profile, int number);
void setBatchMark(core::Profile& profile, int number, int mark);

// True when a regular file (or a link to one) is at the path.
bool fileExists(const std::string& path);

} // namespace cutter
