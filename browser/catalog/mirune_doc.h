#pragma once
// CMiruneDoc: the browser's document. It holds the shown folder's entry list, the two
// thumbnail image lists (96 and 48 pixels) and the extension table, keeps them up to date
// against the folder and its catalog, and writes or deletes the catalog.

#include "browser/catalog/build_feedback.h"
#include "browser/catalog/catalog_stream.h"
#include "browser/catalog/ext_db.h"
#include "browser/catalog/folder_entry.h"
#include "browser/catalog/folder_watch.h"
#include "browser/catalog/icon_source.h"
#include "browser/catalog/image_list.h"
#include "core/orvik32.h"

#include <chrono>
#include <memory>
#include <string>

namespace browser {

class CellWorkers;

struct MiruneDocOptions {
    // "/ipd": no progress dialog while building.
    bool suppressProgress = false;
    // Threads that decode pictures and make cells; the image lists come out the same for
    // any number.
    int decodeWorkers = 1;
    // Colour JPEGs decoded at a reduced DCT scale (at least twice the large cell).
    bool scaledColourJpeg = true;
    // How long the folder must stay quiet before a change is announced.
    std::chrono::milliseconds watchSettle = FolderWatch::kDefaultSettle;
};

class CMiruneDoc {
public:
    // folderChanged is called on the watcher thread once changes to the shown folder have
    // settled; the windowed program posts its refresh from there.
    CMiruneDoc(BuildFeedback& feedback, IconSource& icons, FolderWatch::Notifier folderChanged,
               MiruneDocOptions options = {});
    ~CMiruneDoc();
    CMiruneDoc(const CMiruneDoc&) = delete;
    CMiruneDoc& operator=(const CMiruneDoc&) = delete;

    // Brings the entry list and both image lists up to date for the folder: from the list
    // in memory (refresh), from the folder's catalog (load) or from scratch (full build).
    // 1 when the folder could be listed, 0 when not.
    int BuildCatalog(const std::string& folder);
    // Writes the list's catalog, or deletes the catalog when saving is off or the list
    // is missing or empty.
    void SaveCatalog(const FolderEntryList* list);
    // Writes the catalog when the entry list changed (thumbnails made, entries gone) since
    // it was last written. Always true.
    bool SaveModified();
    void ToggleCatalogSave();
    // Writes a sorted copy of the entry list (the list itself may be held by the view).
    void SaveSortedCatalog();
    // Deletes the folder's catalog and builds everything afresh, with the progress dialog
    // even under "/ipd".
    int RebuildCatalog();
    // Enters a folder as a new document: no list carries over.
    int OpenFolder(const std::string& folder);

    void SuspendWatch();
    int ResumeWatch();

    const FolderEntryList* entries() const { return m_entries.get(); }
    FolderEntryList* entries() { return m_entries.get(); }
    const ImageList& largeList() const { return m_largeList; }
    const ImageList& smallList() const { return m_smallList; }
    const CExtDB& extDB() const { return m_extDB; }
    const std::string& folder() const { return m_folder; }
    bool dirty() const { return m_dirty; }
    bool building() const { return m_building; }
    bool saveCatalog() const { return m_saveCatalog; }
    void setSaveCatalog(bool on) { m_saveCatalog = on; }
    const FolderWatch& watch() const { return m_watch; }
    // Where the shown folder's catalog is kept.
    std::string catalogPath() const;

private:
    enum class Pass { Failed, Unchanged, Walked, Cancelled };
    enum class Walk { Update, Full };

    Pass runPass(const std::string& folder, const std::string& catalogPath);
    Pass loadPass(const std::string& folder, std::unique_ptr<CatalogContents> contents);
    Pass updateFrom(std::unique_ptr<FolderEntryList> fresh);
    Pass fullBuild(const std::string& folder);
    std::unique_ptr<FolderEntryList> listFolder(const std::string& folder);
    void startImageLists();

    BuildFeedback& m_feedback;
    IconSource& m_icons;
    MiruneDocOptions m_options;
    std::string m_folder;
    std::unique_ptr<FolderEntryList> m_entries;
    ImageList m_largeList{kLargeCell};
    ImageList m_smallList{kSmallCell};
    CExtDB m_extDB;
    std::unique_ptr<CellWorkers> m_cellWorkers;
    orvik::CGzpack m_packer;
    bool m_saveCatalog = false;
    bool m_dirty = false;
    bool m_building = false;
    FolderWatch m_watch;
};

} // namespace browser
