/*
 * Carries images from a stored listing over to a fresh one, looking up each stored entry in the
 * fresh list with a binary search on listOrderLess.
 */
#include "browser/catalog/compare_listings.h"

#include <algorithm>

namespace browser {

bool CompareListings(FolderEntryList& fresh, FolderEntryList& stored)
{
    for (FolderEntry& e : fresh.entries)
        e.flags &= ~ENTRY_BUILT;
    bool unchanged = fresh.count() == stored.count();
    for (FolderEntry& old : stored.entries) {
        // Only the folder bit and the name take part in the search order.
        FolderEntry key;
        key.flags = old.flags & ENTRY_FOLDER;
        key.name = old.name;
        const auto it = std::lower_bound(fresh.entries.begin(), fresh.entries.end(), key, listOrderLess);
        // lower_bound gives the first entry not before key; it is a match only if key is not
        // before it either and its folder bit agrees.
        const bool found = it != fresh.entries.end() && !listOrderLess(key, *it) &&
                           (it->flags & ENTRY_FOLDER) == key.flags;
        if (!found) {
            old.flags &= ~ENTRY_BUILT;
            unchanged = false;
        } else if (!old.built()) {
            unchanged = false;
        } else if (it->stamp == old.stamp) {
            // The fresh entry keeps its other flags but takes the stored image index and
            // ENTRY_BUILT.
            it->flags = (it->flags & ~ENTRY_IMAGE_MASK) | ENTRY_BUILT | (old.flags & ENTRY_IMAGE_MASK);
        } else {
            old.flags &= ~ENTRY_BUILT;
            unchanged = false;
        }
    }
    return unchanged;
}

} // namespace browser
