#include "cutter/view/zoom_table.h"

#include "cutter/commands/command_ids.h"

namespace cutter::zoom {

const std::array<Entry, kEntryCount> kTable{{
    {cmd::kZoomFitWindow, "画面に合わせる", 0.0},
    {cmd::kZoomFitWidth, "画面の幅に合わせる", 0.0},
    {cmd::kZoomFitHeight, "画面の高さに合わせる", 0.0},
    {cmd::kZoom25, "25%", 0.25},
    {cmd::kZoom50, "50%", 0.5},
    {cmd::kZoom75, "75%", 0.75},
    {cmd::kZoom100, "100%", 1.0},
    {cmd::kZoom200, "200%", 2.0},
    {cmd::kZoom300, "300%", 3.0},
    {cmd::kZoom400, "400%", 4.0},
    {cmd::kZoom500, "500%", 5.0},
    {cmd::kZoom600, "600%", 6.0},
    {cmd::kZoom700, "700%", 7.0},
    {cmd::kZoom800, "800%", 8.0},
    {cmd::kZoom900, "900%", 9.0},
    {cmd::kZoom1000, "1000%", 10.0},
    {cmd::kZoom1100, "1100%", 11.0},
    {cmd::kZoom1200, "1200%", 12.0},
    {cmd::kZoom1300, "1300%", 13.0},
    {cmd::kZoom1400, "1400%", 14.0},
    {cmd::kZoom1500, "1500%", 15.0},
    {cmd::kZoom1600, "1600%", 16.0},
}};

int indexOfCommand(int commandId)
{
    for (int i = 0; i < kEntryCount; ++i)
        if (kTable[size_t(i)].commandId == commandId)
            return i;
    return -1;
}

bool isFitIndex(int index)
{
    return index >= kFitWindow && index <= kFitHeight;
}

bool isTableIndex(int index)
{
    return index >= 0 && index < kEntryCount;
}

} // namespace cutter::zoom
