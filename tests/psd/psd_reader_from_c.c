/* The reader's header compiled as C: the whole calling sequence of a C caller. */
#include "psd/psd_reader.h"

#include <stdlib.h>

int psdSumFromC(const char* path, long* sum)
{
    PsdContext* context = NULL;
    int status = psd_open(&context, path);
    if (status != 0)
        return status;
    size_t rowSize = (size_t)context->width * 4;
    uint8_t* row = calloc(rowSize, 1);
    *sum = 0;
    for (int32_t y = 0; row && y < context->height; ++y) {
        if (psd_read_row(context, row, y) != 0)
            break;
        for (size_t i = 0; i < rowSize; ++i)
            *sum += row[i];
    }
    free(row);
    return psd_close(context);
}
