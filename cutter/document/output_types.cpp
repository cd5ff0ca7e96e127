#include "cutter/document/output_types.h"

namespace cutter {

const OutputType* outputTypeAt(int index)
{
    if (index < 0 || index >= kOutputTypeCount)
        return nullptr;
    return &kOutputTypes[size_t(index)];
}

} // namespace cutter
