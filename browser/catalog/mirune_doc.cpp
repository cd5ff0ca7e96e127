/*
 * Holds the shown folder's entry list, its two image lists and the extension table, and keeps them
 * in step with the folder and its catalog file. BuildCatalog drives repeated passes. runPass
 * chooses between the entries in memory, the stored catalog and a full build, and either ends with
 * the listing unchanged or hands new entries to an EntryWalk that makes thumbnails. The folder
 * watch is suspended around every pass and every catalog write or delete, so the document's own
 * work is not reported as a change.
 */
#include "browser/catalog/mirune_doc.h"

#include "browser/catalog/catalog_store.h"
#include "browser/catalog/cell_maker.h"
#include "browser/catalog/cell_workers.h"
#include "browser/catalog/compare_listings.h"
#include "browser/catalog/entry_walk.h"
#include "browser/catalog/list_folder.h"

#include <algorithm>

namespace browser {

CMiruneDoc::CMiruneDoc(BuildFeedback& feedback, IconSource& icons, FolderWatch::Notifier folderChanged,
                       MiruneDocOptions options)
    : m_feedback(feedback), m_icons(icons), m_options(options),
      m_cellWorkers(std::make_unique<CellWorkers>(options.decodeWorkers, options.scaledColourJpeg)),
      m_watch(std::move(folderChanged), options.watchSettle)
{
}

CMiruneDoc::~CMiruneDoc() = default;

void CMiruneDoc::SuspendWatch() { m_watch.suspend(); }

int CMiruneDoc::ResumeWatch() { return m_watch.resume(); }

std::string CMiruneDoc::catalogPath() const { return m_folder.empty() ? std::string() : CatalogPathFor(m_folder); }

int CMiruneDoc::BuildCatalog(const std::string& folder)
{
    m_building = true;
    m_feedback.buildStarted();
    for (;;) {
        SuspendWatch();
        // The watch is restarted only for a new folder or a dead watch. The suspension set just
        // above stays with the object and covers the new thread too.
        if (folder != m_watch.folder() || !m_watch.watching())
            m_watch.watch(folder);
        m_feedback.beginWait();
        const Pass pass = runPass(folder, CatalogPathFor(folder));
        m_feedback.endWait();
        // Changes counted while the pass ran are the folder changing under it: another
        // pass picks them up. A failed, unchanged or cancelled pass ends here.
        const int changes = ResumeWatch();
        // Only a completed walk during which the folder changed loops again. A failed pass returns
        // 0, and every other outcome returns 1.
        if (pass != Pass::Walked || changes == 0) {
            m_building = false;
            m_feedback.buildEnded();
            return pass == Pass::Failed ? 0 : 1;
        }
    }
}

std::unique_ptr<FolderEntryList> CMiruneDoc::listFolder(const std::string& folder)
{
    auto list = ListFolder(folder, [&](std::string_view text) { m_feedback.tellAbout(folder, text); });
    // m_folder moves to the folder only when it could be listed.
    if (list) {
        m_folder = folder;
        m_feedback.folderListed(folder);
    }
    return list;
}

CMiruneDoc::Pass CMiruneDoc::runPass(const std::string& folder, const std::string& catalogPath)
{
    if (m_entries) {
        // When the image lists have grown more than kImageSlack past the entries, a full build
        // starts the lists over instead of adding to them.
        if (m_largeList.count() > m_entries->count() + kImageSlack)
            return fullBuild(folder);
        std::unique_ptr<FolderEntryList> fresh = listFolder(folder);
        if (!fresh)
            return Pass::Failed;
        // A listing equal to the one in memory needs no walk and leaves m_entries as it was.
        if (CompareListings(*fresh, *m_entries))
            return Pass::Unchanged;
        return updateFrom(std::move(fresh));
    }
    // With no entries in memory the stored catalog is tried first; otherwise a full build follows.
    if (std::unique_ptr<CatalogContents> contents = ReadCatalogFile(m_packer, catalogPath))
        return loadPass(folder, std::move(contents));
    return fullBuild(folder);
}

CMiruneDoc::Pass CMiruneDoc::loadPass(const std::string& folder, std::unique_ptr<CatalogContents> contents)
{
    m_largeList = std::move(contents->large);
    m_smallList = std::move(contents->small);
    m_extDB = std::move(contents->extDB);
    auto stored = std::make_unique<FolderEntryList>(std::move(contents->entries));
    // This is the same growth check as in runPass, applied to the catalog's own entries.
    if (m_largeList.count() > stored->count() + kImageSlack)
        return fullBuild(folder);
    std::unique_ptr<FolderEntryList> fresh = listFolder(folder);
    if (!fresh) {
        // The lists read stay; with no entry list the next visit loads the catalog again.
        return Pass::Failed;
    }
    if (CompareListings(*fresh, *stored)) {
        m_entries = std::move(stored);
        return Pass::Unchanged;
    }
    return updateFrom(std::move(fresh));
}

CMiruneDoc::Pass CMiruneDoc::updateFrom(std::unique_ptr<FolderEntryList> fresh)
{
    m_entries = std::move(fresh);
    // The listing differs from the stored one, so the catalog is out of date even when no
    // thumbnail is to be made (entries that only went away).
    m_dirty = true;
    const auto unbuilt = std::count_if(m_entries->entries.begin(), m_entries->entries.end(),
                                       [](const FolderEntry& e) { return !e.built(); });
    // There is nothing to walk, but Walked still lets BuildCatalog loop if the folder changed
    // meanwhile.
    if (unbuilt == 0)
        return Pass::Walked;
    // The progress display is asked for only when more than two entries need a thumbnail.
    const bool progress = unbuilt > 2 && !m_options.suppressProgress;
    EntryWalk walk(*m_entries, m_largeList, m_smallList, m_extDB, m_icons, m_feedback, m_folder, *m_cellWorkers);
    return walk.run(EntryWalk::Mode::Update, progress) ? Pass::Walked : Pass::Cancelled;
}

void CMiruneDoc::startImageLists()
{
    m_largeList = ImageList(kLargeCell);
    m_smallList = ImageList(kSmallCell);
    // Adding these first makes the folder icon image 0 and the document icon image 1 in both
    // lists.
    for (const int id : {kFolderIconId, kDocumentIconId}) {
        const core::Picture icon = m_icons.resourceIcon(id);
        m_largeList.add(MakeStretchedIconCell(icon, kLargeCell));
        m_smallList.add(MakeStretchedIconCell(icon, kSmallCell));
    }
}

CMiruneDoc::Pass CMiruneDoc::fullBuild(const std::string& folder)
{
    m_dirty = true;
    startImageLists();
    // The extension table is zeroed along with the lists, since its indices point into them.
    m_extDB.AllocateOrClear();
    // The old entries' image indices mean nothing in the new lists.
    m_entries.reset();
    std::unique_ptr<FolderEntryList> fresh = listFolder(folder);
    if (!fresh)
        return Pass::Failed;
    m_entries = std::move(fresh);
    const auto files = std::count_if(m_entries->entries.begin(), m_entries->entries.end(),
                                     [](const FolderEntry& e) { return !e.folder(); });
    const bool progress = files > 2 && !m_options.suppressProgress;
    EntryWalk walk(*m_entries, m_largeList, m_smallList, m_extDB, m_icons, m_feedback, m_folder, *m_cellWorkers);
    return walk.run(EntryWalk::Mode::Full, progress) ? Pass::Walked : Pass::Cancelled;
}

void CMiruneDoc::SaveCatalog(const FolderEntryList* list)
{
    if (m_folder.empty())
        return;
    m_feedback.beginWait();
    SuspendWatch();
    const std::string path = CatalogPathFor(m_folder);
    // The file is deleted instead of written when saving is turned off or there is no list or no
    // entry to save.
    if (m_saveCatalog && list && list->count() > 0)
        WriteCatalogFile(m_packer, path, EncodeCatalog(*list, m_largeList, m_smallList, m_extDB));
    else
        DeleteCatalogFile(path);
    // The count of changes is dropped, so changes seen during the write, the document's own
    // included, raise no notice.
    ResumeWatch();
    m_feedback.endWait();
}

bool CMiruneDoc::SaveModified()
{
    if (m_dirty && m_entries)
        SaveCatalog(m_entries.get());
    // The flag is cleared even when nothing was written, and the answer is always true.
    m_dirty = false;
    return true;
}

void CMiruneDoc::ToggleCatalogSave()
{
    m_saveCatalog = !m_saveCatalog;
    // The new setting takes effect at once: the catalog is written or deleted.
    SaveCatalog(m_entries.get());
    m_dirty = false;
}

void CMiruneDoc::SaveSortedCatalog()
{
    if (!m_entries) {
        SaveCatalog(nullptr);
        return;
    }
    // A sorted copy is saved, so m_entries keeps its order in memory.
    FolderEntryList copy = *m_entries;
    sortInListOrder(copy);
    SaveCatalog(&copy);
}

int CMiruneDoc::RebuildCatalog()
{
    SuspendWatch();
    if (!m_folder.empty())
        DeleteCatalogFile(CatalogPathFor(m_folder));
    ResumeWatch();
    // With no entries, the pass that follows goes by the catalog file just deleted rather than by
    // the old entries.
    m_entries.reset();
    const bool suppressed = m_options.suppressProgress;
    // A rebuild always shows progress; the option is put back afterwards.
    m_options.suppressProgress = false;
    const int built = BuildCatalog(m_folder);
    m_options.suppressProgress = suppressed;
    return built;
}

int CMiruneDoc::OpenFolder(const std::string& folder)
{
    m_folder = folder;
    // Dropping the entries makes the first pass read the folder's catalog instead of comparing
    // against another folder's list.
    m_entries.reset();
    return BuildCatalog(folder);
}

} // namespace browser
