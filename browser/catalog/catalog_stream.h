#pragma once
// The catalog's byte stream (before gzip packing): magic, entries, the large and the small
// image list, the extension table. Decoding trusts nothing: any damage gives no result,
// and the caller builds the catalog afresh.

#include "browser/catalog/ext_db.h"
#include "browser/catalog/folder_entry.h"
#include "browser/catalog/image_list.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace browser {

inline constexpr uint32_t CATALOG_MAGIC = 0x02214231;
inline constexpr int kLargeCell = 96;
inline constexpr int kSmallCell = 48;
// A catalog whose large list holds more than this many images beyond its entries is
// rebuilt anyway; no readable catalog holds more than kCapacity + this.
inline constexpr int kImageSlack = 20;
inline constexpr int kMaxCatalogImages = int(FolderEntryList::kCapacity) + kImageSlack;
// Longest name a folder item can have, with its terminating NUL.
inline constexpr uint32_t kMaxNameBytes = 256;

struct CatalogContents {
    FolderEntryList entries;
    ImageList large{kLargeCell};
    ImageList small{kSmallCell};
    CExtDB extDB;
};

std::vector<uint8_t> EncodeCatalog(const FolderEntryList& entries, const ImageList& large,
                                   const ImageList& small, const CExtDB& extDB);

// The contents of a well-formed stream: the magic, at most 3000 entries with names that
// are plain item names in strict list order and only the defined flag bits, two image lists
// of the cell sizes with equal counts (at least the two icons, at most kMaxCatalogImages),
// image indices inside them, and the extension table to the last byte. Null otherwise.
std::unique_ptr<CatalogContents> DecodeCatalog(std::span<const uint8_t> bytes);

// No well-formed stream is longer: unpacking stops past this.
uint64_t MaxCatalogBytes();

} // namespace browser
