#pragma once
// One walk over a folder's entries that gives every entry in need its image: folders the
// folder icon, pictures their thumbnails (made by the cell workers), other files an icon
// of their own or one shared by their extension. Images are added to both lists in entry
// order, so the lists' indices stay equal and do not depend on the number of workers.

#include "browser/catalog/build_feedback.h"
#include "browser/catalog/ext_db.h"
#include "browser/catalog/folder_entry.h"
#include "browser/catalog/icon_source.h"
#include "browser/catalog/image_list.h"
#include "browser/catalog/thumbnail_maker.h"

#include <chrono>
#include <optional>
#include <string>

namespace browser {

class CellWorkers;

// How long the walk waits for a thumbnail before it looks whether the build was cancelled
// (and lets the window answer) again.
inline constexpr std::chrono::milliseconds kCancelLookInterval{25};

class EntryWalk {
public:
    enum class Mode {
        Update, // entries without ENTRY_BUILT get an image and then the bit
        Full    // every entry gets an image; a cancel leaves the rest unbuilt
    };

    EntryWalk(FolderEntryList& entries, ImageList& large, ImageList& small, CExtDB& extDB,
              IconSource& icons, BuildFeedback& feedback, std::string folder, CellWorkers& workers);

    // Looks whether the build was cancelled before each entry and while it waits for a
    // thumbnail. False when it was: the entries from there on are left unbuilt.
    bool run(Mode mode, bool progress);

private:
    bool needsImage(const FolderEntry& e, Mode mode) const { return mode == Mode::Full || !e.built(); }
    std::string pathOf(const FolderEntry& e) const { return m_folder + e.name; }
    void submitAhead(Mode mode, size_t upTo);
    // The entry's thumbnail job's result; nothing when the build was cancelled meanwhile.
    std::optional<ThumbnailResult> awaitThumbnail(int ticket);
    int pictureImage(ThumbnailResult& result, const FolderEntry& e);
    int iconImage(const FolderEntry& e);
    int addIconCells(const std::string& path);
    int addCells(const CellPair& cells);

    FolderEntryList& m_entries;
    ImageList& m_large;
    ImageList& m_small;
    CExtDB& m_extDB;
    IconSource& m_icons;
    BuildFeedback& m_feedback;
    std::string m_folder; // with its trailing "/"
    CellWorkers& m_pool;
    bool m_progress = false;
    size_t m_nextSubmit = 0;
    size_t m_inFlight = 0;
};

} // namespace browser
