#include "cutter/view/zoom_table.h"

namespace cutter::zoom {

const std::array<Entry, kEntryCount> kTable{{
    {32779, "画面に合わせる", 0.0},
    {32777, "画面の幅に合わせる", 0.0},
    {32778, "画面の高さに合わせる", 0.0},
    {32776, "25%", 0.25},
    {32775, "50%", 0.5},
    {32774, "75%", 0.75},
    {32773, "100%", 1.0},
    {32771, "200%", 2.0},
    {32856, "300%", 3.0},
    {32857, "400%", 4.0},
    {32858, "500%", 5.0},
    {32859, "600%", 6.0},
    {32860, "700%", 7.0},
    {32863, "800%", 8.0},
    {32861, "900%", 9.0},
    {32864, "1000%", 10.0},
    {32865, "1100%", 11.0},
    {32866, "1200%", 12.0},
    {32867, "1300%", 13.0},
    {32868, "1400%", 14.0},
    {32869, "1500%", 15.0},
    {32871, "1600%", 16.0},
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
