#include "browser/catalog/entry_walk.h"

#include "browser/catalog/cell_workers.h"
#include "browser/catalog/shortcut.h"
#include "core/listing/picture_extension.h"


namespace browser {

namespace {

// Files that always get an icon of their own: their icons differ file by file.
bool ownIconExtension(std::string_view name)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view ext = name.substr(dot + 1);
    return core::equalsIgnoringCase(ext, "exe") || core::equalsIgnoringCase(ext, "ico") ||
           core::equalsIgnoringCase(ext, "lnk");
}

void setImage(FolderEntry& e, int index)
{
    e.flags = (e.flags & ~ENTRY_IMAGE_MASK) | (uint32_t(index) & ENTRY_IMAGE_MASK);
}

} // namespace

EntryWalk::EntryWalk(FolderEntryList& entries, ImageList& large, ImageList& small, CExtDB& extDB,
                     IconSource& icons, BuildFeedback& feedback, std::string folder, CellWorkers& workers)
    : m_entries(entries), m_large(large), m_small(small), m_extDB(extDB), m_icons(icons),
      m_feedback(feedback), m_folder(std::move(folder)), m_pool(workers)
{
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
}

void EntryWalk::submitAhead(Mode mode, size_t upTo)
{
    // Keep every worker busy with a job or two queued behind it, no more: each finished
    // job holds its cells until the walk gets to it.
    const size_t window = size_t(m_pool.workers()) * 2 + 1;
    for (; m_nextSubmit < m_entries.entries.size() && m_inFlight < window; ++m_nextSubmit) {
        if (m_nextSubmit > upTo + 4 * window)
            break;
        const FolderEntry& e = m_entries.entries[m_nextSubmit];
        if (!needsImage(e, mode) || e.folder() || !e.picture())
            continue;
        const std::string path = pathOf(e);
        const bool shortcut = IsShortcutName(e.name);
        std::string source = shortcut ? ResolveShortcut(path) : path;
        if (source.empty())
            source = path;
        m_pool.submit(int(m_nextSubmit), std::move(source), shortcut);
        ++m_inFlight;
    }
}

bool EntryWalk::run(Mode mode, bool progress)
{
    m_progress = progress;
    const size_t n = m_entries.entries.size();
    if (progress)
        m_feedback.openProgress(int(n));
    size_t stoppedAt = n;
    for (size_t i = 0; i < n; ++i) {
        if (m_feedback.progressCancelled()) {
            stoppedAt = i;
            break;
        }
        submitAhead(mode, i);
        FolderEntry& e = m_entries.entries[i];
        if (needsImage(e, mode)) {
            int index = 0;
            if (e.picture() && !e.folder()) {
                std::optional<ThumbnailResult> result = awaitThumbnail(int(i));
                if (!result) {
                    stoppedAt = i;
                    break;
                }
                index = pictureImage(*result, e);
            } else if (!e.folder()) {
                index = iconImage(e);
            }
            setImage(e, index);
            e.flags |= ENTRY_BUILT;
        }
        if (progress)
            m_feedback.stepProgress(e.name);
    }
    // Jobs queued for entries past a cancel are dropped, and those being worked on are
    // not waited for.
    m_pool.giveUp();
    if (mode == Mode::Full) {
        for (size_t i = stoppedAt; i < n; ++i)
            m_entries.entries[i].flags &= ~ENTRY_BUILT;
    }
    if (progress)
        m_feedback.closeProgress();
    return stoppedAt == n;
}

std::optional<ThumbnailResult> EntryWalk::awaitThumbnail(int ticket)
{
    for (;;) {
        if (std::optional<ThumbnailResult> result = m_pool.take(ticket, kCancelLookInterval)) {
            --m_inFlight;
            return result;
        }
        if (m_feedback.progressCancelled())
            return std::nullopt;
    }
}

int EntryWalk::addCells(const CellPair& cells)
{
    const int index = m_large.add(cells.large);
    if (index < 0)
        return -1;
    if (m_small.add(cells.small) < 0) {
        // The lists must keep equal counts: an unmatched large image would shift every
        // later index. Rebuild the large list without it.
        ImageList trimmed(m_large.side());
        for (int i = 0; i < index; ++i)
            trimmed.add(m_large.cell(i));
        m_large = std::move(trimmed);
        return -1;
    }
    if (m_progress)
        m_feedback.showCell(cells.small);
    return index;
}

int EntryWalk::pictureImage(ThumbnailResult& result, const FolderEntry& e)
{
    // A loader that had something to say read the file only in part, if at all.
    if (!result.pictureObtained || !result.cells || !result.messages.empty())
        m_feedback.pictureNotRead(pathOf(e), result.messages);
    if (!result.pictureObtained)
        return iconImage(e);
    if (!result.cells)
        return 0; // the cells could not be made: the entry keeps image 0
    const int index = addCells(*result.cells);
    return index < 0 ? 0 : index;
}

int EntryWalk::addIconCells(const std::string& path)
{
    const int index = addCells(MakeIconCells(m_icons.fileIcon(path)));
    return index < 0 ? 0 : index;
}

int EntryWalk::iconImage(const FolderEntry& e)
{
    if (!e.picture() && ownIconExtension(e.name))
        return addIconCells(pathOf(e));
    int slot = 0;
    const int found = m_extDB.LookupName(e.name, &slot);
    if (found >= 0)
        return found;
    if (found != CExtDB::kNotPresent)
        return 0;
    const int index = addIconCells(pathOf(e));
    if (index > 0)
        m_extDB.RegisterName(e.name, index, slot);
    return index;
}

} // namespace browser
