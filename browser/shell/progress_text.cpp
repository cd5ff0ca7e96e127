// The progress dialog's percentage.
#include "browser/shell/progress_text.h"

namespace browser {

std::string progressPercentText(int position, int low, int high)
{
    // An empty range has no fraction to show.
    const long long span = (long long)high - low;
    const long long p = span > 0 ? ((long long)position - low) * 100 / span : 0;
    const long long shown = p == 100 ? 100 : p % 100;
    return std::to_string(shown) + "%";
}

} // namespace browser
