#pragma once
// Where a folder's catalog lives, and reading, writing and deleting it.
//
// A folder the user can write keeps its catalog in itself as ".FolderInf". A folder the
// user cannot write (a mounted camera card, a shared read-only folder, another user's
// folder) has it in the user's cache instead: $XDG_CACHE_HOME/mirune/ (~/.cache/mirune/
// without the variable), named by a hash of the folder's path; same format, same rules.

#include "browser/catalog/catalog_stream.h"
#include "core/orvik32.h"

#include <memory>
#include <string>
#include <vector>

namespace browser {

std::string CatalogPathFor(const std::string& folder);
// The cache file a folder's catalog goes to when the folder cannot be written.
std::string CachedCatalogPath(const std::string& folder);

// The catalog in the file, or null when it is missing, cannot be unpacked, unpacks to more
// than any catalog can hold, or is damaged in any way.
std::unique_ptr<CatalogContents> ReadCatalogFile(orvik::CGzpack& packer, const std::string& path);

// Packs the stream into a temporary file beside the catalog and renames it over the
// catalog once it is complete on the disk: an interrupted or failed write leaves the old
// catalog (or none), never a broken one. False when nothing was replaced.
bool WriteCatalogFile(orvik::CGzpack& packer, const std::string& path, const std::vector<uint8_t>& stream);

// Removes the catalog; true when it is gone (or was never there).
bool DeleteCatalogFile(const std::string& path);

} // namespace browser
