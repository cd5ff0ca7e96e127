#pragma once
// The picture loader as the fuzz targets run it: no messages, one attempt to open the
// scratch file, and the cutter's size limit.

#include "core/dib_ctrl.h"

#include <chrono>

namespace fuzzing {

inline void quieten(core::CDibCtrl& ctrl)
{
    ctrl.setReporter([](std::string_view) {});
    ctrl.setOpenRetry(core::OpenRetry::once());
    ctrl.SetSizeLimit(9000, 9000);
}

} // namespace fuzzing
