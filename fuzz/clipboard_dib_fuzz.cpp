// Clipboard DIB blocks as another program may have placed them: any accepted block must
// give a well-formed picture record, and that record's own block must read back to the
// same record.
#include "core/dib.h"
#include "cutter/document/clipboard_dib.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cutter::DibBlockError error = cutter::DibBlockError::None;
    const core::Picture pic = cutter::pictureFromClipboardDib(std::span<const uint8_t>(data, size), error);
    if (!pic)
        return 0;
    if (!core::inspectDib(pic))
        std::abort();
    const auto block = cutter::clipboardDibFromPicture(pic);
    const core::Picture again = cutter::pictureFromClipboardDib(block, error);
    if (!again || again.size() != pic.size()
        || !std::equal(pic.bytes().begin(), pic.bytes().end(), again.bytes().begin()))
        std::abort();
    return 0;
}
