/*
 * Picks a reader by the file's first bytes: "II" or "MM" for TIFF, FF D8 for JPEG, "8BPS" for PSD.
 * It then turns the ratio that reader used into a percentage; anything else is declined.
 */
#include "browser/reduction/file_reduction_to_dib.h"

#include "browser/reduction/reduction_readers.h"
#include "core/unique_file.h"

#include <cstdio>

namespace browser {

core::Picture CFileReductionToDIB::ReduceLoad(const char* path, int boxWidth, int boxHeight,
                                              double* ratioPercent)
{
    if (!path || boxWidth <= 0 || boxHeight <= 0)
        return {};
    unsigned char mark[4] = {};
    size_t got = 0;
    {
        // The file is closed as soon as the mark is read, and the chosen reader opens it again
        // itself.
        const core::UniqueFile file(std::fopen(path, "rb"));
        if (!file)
            return {};
        got = std::fread(mark, 1, sizeof mark, file.get());
    }

    double ratio = 0;
    core::Picture pic;
    if (got >= 2 && mark[0] == mark[1] && (mark[0] == 'I' || mark[0] == 'M'))
        pic = reduceTiff(path, boxWidth, boxHeight, &ratio);
    else if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xD8)
        pic = reduceGreyJpeg(path, boxWidth, boxHeight, &ratio);
    else if (got == 4 && mark[0] == '8' && mark[1] == 'B' && mark[2] == 'P' && mark[3] == 'S')
        pic = reducePsd(path, boxWidth, boxHeight, &ratio);
    if (pic && ratioPercent)
        *ratioPercent = ratio * 100;
    return pic;
}

} // namespace browser
