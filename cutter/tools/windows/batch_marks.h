#pragma once
// The marks of the batch list, 16 x 16: a purple diamond (0, not given by this program),
// a blue diamond (1, processed by a batch run) and a blank (2, not processed).

#include <QIcon>

namespace cutter {

QIcon batchMarkIcon(int mark);

} // namespace cutter
