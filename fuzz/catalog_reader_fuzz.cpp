// Arbitrary bytes as a catalog: the stream reader directly, and a gzip-packed input through
// the catalog file reader. Whatever is accepted must write back to the same bytes and
// compare with itself as unchanged.
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/compare_listings.h"
#include "fuzz/scratch_file.h"

#include <cstdlib>

namespace {

void checkAccepted(const browser::CatalogContents& c, const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> again = browser::EncodeCatalog(c.entries, c.large, c.small, c.extDB);
    if (data && (again.size() != size || !std::equal(again.begin(), again.end(), data)))
        std::abort();
    browser::FolderEntryList fresh = c.entries;
    browser::FolderEntryList stored = c.entries;
    for (browser::FolderEntry& e : stored.entries)
        e.flags |= browser::ENTRY_BUILT;
    if (!browser::CompareListings(fresh, stored))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto contents = browser::DecodeCatalog({data, size}))
        checkAccepted(*contents, data, size);
    if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
        const char* path = fuzzing::writeScratch(data, size);
        orvik::CGzpack packer;
        if (path) {
            if (const auto contents = browser::ReadCatalogFile(packer, path))
                checkAccepted(*contents, nullptr, 0);
        }
    }
    return 0;
}
