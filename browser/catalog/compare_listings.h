#pragma once
// Which entries of a fresh listing still have a valid image in a stored list.

#include "browser/catalog/folder_entry.h"

namespace browser {

// Clears ENTRY_BUILT on every fresh entry, then gives each fresh entry that has a stored
// twin (same folder bit, same name, stored built, same stamp) ENTRY_BUILT and the twin's
// image index. A stored entry without such a fresh twin loses its ENTRY_BUILT. True when
// nothing changed: same count and every stored entry found built with its stamp. Afterwards
// exactly the fresh entries without ENTRY_BUILT need an image. The fresh list must be in
// the list order.
bool CompareListings(FolderEntryList& fresh, FolderEntryList& stored);

} // namespace browser
