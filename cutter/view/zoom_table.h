#pragma once
// The zoom table of the cutter's view: 22 entries shared by the zoom menu and the tool
// bar's zoom box (same order), each with its command id, its text and its factor.
// Indices 0 to 2 fit the window; 100 marks a free zoom set by the zoom-rectangle tool.

#include <array>
#include <string_view>

namespace cutter::zoom {

inline constexpr int kEntryCount = 22;
inline constexpr int kFitWindow = 0;
inline constexpr int kFitWidth = 1;
inline constexpr int kFitHeight = 2;
inline constexpr int kIndex25 = 3;
inline constexpr int kIndex100 = 6;
inline constexpr int kIndex1600 = 21;
inline constexpr int kFreeZoom = 100;

struct Entry {
    int commandId;
    std::string_view text;   // UTF-8
    double factor;           // 0 for the fit entries: the window decides
};

extern const std::array<Entry, kEntryCount> kTable;

// The index of a zoom command, or -1 when the id is not one.
int indexOfCommand(int commandId);
bool isFitIndex(int index);
bool isTableIndex(int index);

} // namespace cutter::zoom
