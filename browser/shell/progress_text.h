#pragma once
// The percentage shown beside a progress bar: "%d%%" of the bar's position in its range,
// where a full 100 stays 100 and other values are taken modulo 100.

#include <string>

namespace browser {

std::string progressPercentText(int position, int low, int high);

} // namespace browser
