#include "core/pixel_block.h"

#include <cstdlib>

#include <sys/mman.h>

namespace core {
namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

// Only whole huge pages inside the block are advised: the advice covers the pages it
// names, and the block's first and last bytes may share a page with other allocations.
void adviseHugePages(uint8_t* block, size_t bytes)
{
    const uintptr_t first = reinterpret_cast<uintptr_t>(block);
    const uintptr_t start = (first + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (first + bytes) & ~(kHugePage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

uint8_t* allocateZeroedPixels(size_t bytes)
{
    // calloc rather than a zeroing new[]: a large block comes straight from the system,
    // already zero, and is then not written over once more before its first use.
    auto* block = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (block && bytes >= 2 * kHugePage)
        adviseHugePages(block, bytes);
    return block;
}

} // namespace core
