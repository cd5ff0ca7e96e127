#include "core/orvik32.h"

namespace orvik {

const char* xstrrchr(const char* text, int ch)
{
    if (!text)
        return nullptr;
    const char wanted = char(ch);
    const char* last = nullptr;
    const char* p = text;
    for (; *p; ++p)
        if (*p == wanted)
            last = p;
    // As with strrchr, the terminator itself can be looked for.
    return wanted == '\0' ? p : last;
}

} // namespace orvik
