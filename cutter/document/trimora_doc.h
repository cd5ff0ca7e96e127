#pragma once
// CTrimoraDoc: the cutter's document. One picture and up to 1000 frames laid over it,
// a one-step undo copy of the frames, an internal frame clipboard, the default frame
// kept in the profile, and the flags that drive the save questions.
//
// The frames, with their selection, arrangement, undo and clipboard, are a FrameTable
// (frame_table.h); the frame operations here forward to it and add what needs the
// document: names from its title, messages, the profile. Everything the user is asked
// or told goes through the prompter; what the windows must do goes to the observer.
//
// Its parts: trimora_doc.cpp (life, path name), default_frame_profile.cpp (the "MASTER"
// keys), picture_open.cpp (reading through picture_file_reader.h, or taking a picture
// read ahead, picture_read_ahead.h), png_alpha_flow.cpp, clipboard_picture.cpp,
// save_modified.cpp, document_frames.cpp (the forwards that add to the frame table),
// frame_info_file.cpp and frame_info_commands.cpp (.wif files), property_editor.cpp (the
// property dialog's engine), frame_mesh.cpp (frames laid out as a mesh).

#include "core/dib_ctrl.h"
#include "core/loading/streamed_picture.h"
#include "core/picture.h"
#include "core/png/png_load.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/commands/command_ids.h"
#include "cutter/document/document_observer.h"
#include "cutter/document/frame_table.h"
#include "cutter/document/picture_file_reader.h"
#include "cutter/document/picture_read_ahead.h"
#include "cutter/document/picture_writer.h"
#include "cutter/document/wk_frame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cutter {

// The view's background colour until the shell sets its own.
inline constexpr core::COLORREF kDefaultViewBackground = 0xE6FAFA;


class CTrimoraDoc {
public:
    CTrimoraDoc(core::Prompter& prompter, core::Profile& profile, PictureWriter& writer);
    ~CTrimoraDoc();
    CTrimoraDoc(const CTrimoraDoc&) = delete;
    CTrimoraDoc& operator=(const CTrimoraDoc&) = delete;

    // Null detaches; the document then tells nobody.
    void setObserver(DocumentObserver* observer);
    core::Prompter& prompter() { return m_prompter; }
    DocumentObserver& observer() { return *m_observer; }

    // ---- Frames: forwards to the frame table (frame_table.h says what each does) ----
    FrameTable& frames() { return m_table; }
    const FrameTable& frames() const { return m_table; }

    WkFrame& GetFrame(int index) { return m_table.GetFrame(index); }
    const WkFrame& GetFrame(int index) const { return m_table.GetFrame(index); }
    bool IsFrame(int index) const { return m_table.IsFrame(index); }
    bool IsSelected(int index) const { return m_table.IsSelected(index); }
    void SelectFrame(int index) { m_table.SelectFrame(index); }
    void UnselectFrame(int index) { m_table.UnselectFrame(index); }
    int FrameCount() const { return m_table.FrameCount(); }
    int SelectedCount() const { return m_table.SelectedCount(); }
    int KeyIndex() const { return m_table.KeyIndex(); }
    int frameLimit() const { return m_table.frameLimit(); }
    WkFrame& DefaultFrame() { return m_table.DefaultFrame(); }
    const WkFrame& DefaultFrame() const { return m_table.DefaultFrame(); }

    WkFrame* FirstSelected() { return m_table.FirstSelected(); }
    WkFrame* NextSelected() { return m_table.NextSelected(); }
    int selectionCursor() const { return m_table.selectionCursor(); }

    // Named after this document's title.
    int NewFrame();
    void DeleteFrame(int index) { m_table.DeleteFrame(index); }
    void DeleteSelected() { m_table.DeleteSelected(); }
    void ClearFrames() { m_table.ClearFrames(); }

    void DeselectAll() { m_table.DeselectAll(); }
    void SelectAll() { m_table.SelectAll(); }
    int SelectAt(Point point, SelectMode mode) { return m_table.SelectAt(point, mode); }
    int SelectInRect(const Rect& rect, SelectMode mode) { return m_table.SelectInRect(rect, mode); }
    bool SelectedBounds(Rect& bounds) const { return m_table.SelectedBounds(bounds); }

    void AlignSelected(int commandId) { m_table.AlignSelected(commandId); }
    void SameSizeSelected(int commandId) { m_table.SameSizeSelected(commandId); }
    void SpaceSelected(int commandId) { m_table.SpaceSelected(commandId); }
    void MapSelected(const Rect& from, const Rect& to) { m_table.MapSelected(from, to); }
    static void MapFrame(const Rect& from, const Rect& to, WkFrame& frame) { FrameTable::MapFrame(from, to, frame); }

    void SaveUndo() { m_table.SaveUndo(); }
    void SwapUndo() { m_table.SwapUndo(); }
    void ClearUndo() { m_table.ClearUndo(); }
    bool undoAvailable() const { return m_table.undoAvailable(); }
    bool undoDone() const { return m_table.undoDone(); }
    // Enable states of "元に戻す" (57643) and "やり直し" (57644).
    bool canUndo() const { return m_table.canUndo(); }
    bool canRedo() const { return m_table.canRedo(); }

    void CopyFrames() { m_table.CopyFrames(); }
    void CutFrames() { m_table.CutFrames(); }
    // Pasted frames are named after this document's title. False when the frames would
    // pass the limit (the user has been told).
    bool PasteFrames(Point offset);
    int clipboardCount() const { return m_table.clipboardCount(); }
    const WkFrame& clipboardFrame(int index) const { return m_table.clipboardFrame(index); }

    void RenameAllFrames(std::string_view pictureName) { m_table.RenameAllFrames(pictureName); }
    // The default-style expansion for this document: "%D" is the title up to its last ".".
    std::string ExpandNamePattern(std::string_view pattern, int& start, int& step) const;

    // ---- Picture ----
    // Reads the file (picture_file_reader.h), or takes the picture read ahead of it while
    // that is still the file's (picture_read_ahead.h), and asks about a PNG's alpha channel.
    bool LoadPicture(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead = nullptr);
    // Takes a CF_DIB block (info header, colour table, pixels) as the new picture.
    bool OpenFromClipboard(std::span<const uint8_t> dibBlock);
    // The picture as a CF_DIB block (without its file header); empty without a picture.
    std::vector<uint8_t> CopyToClipboard() const;
    bool ClosePicture();
    // While an alpha channel is kept: the picture flattened again over the view background
    // (after the user changed it). False when nothing is kept or the copy cannot be made.
    bool ReflattenKeptAlpha();
    // The picture changed in place (conversion, trimming of the source picture); the
    // caller released the view's display copies first.
    void replacePicture(core::Picture picture) { m_picture = std::move(picture); }
    bool SavePicture(const std::string& path);
    bool PictureRect(Rect& rect) const;

    // ---- Frame info file (.wif) ----
    // The frames with their properties stored in, and read back from, a frame info file.
    bool StoreFrameInfo(const std::string& path) const;
    bool ReadFrameInfo(const std::string& path);

    bool OnOpenDocument(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead = nullptr);
    // Opens the picture file like OnOpenDocument, but leaves its rows to the returned
    // decode: the document holds the picture at once, its rows zero, and they fill in
    // from the top while the decode runs, so that frames can be cut from the rows already
    // there. Only a document without a picture is opened this way, and only files whose
    // rows are the picture as they stand (core/loading/streamed_picture.h); null, the
    // document untouched, for every other, which OnOpenDocument then opens whole.
    std::unique_ptr<core::StreamedPicture> OpenDocumentDecodingRows(const std::string& path);
    bool SaveModified();

    const core::Picture& picture() const { return m_picture; }
    bool hasPicture() const { return bool(m_picture); }
    bool pictureLoaded() const { return m_pictureLoaded; }
    bool alphaKept() const { return m_alphaKept; }
    core::CPngLoad& pngObject() { return m_png; }
    core::CDibCtrl& worker() { return m_worker; }
    const std::string& picturePath() const { return m_picturePath; }
    // The picture file's colour profile and EXIF data, read when it was opened (so a save
    // over that file still has them); empty for a picture from the clipboard.
    const core::PictureMetadata& metadata() const { return m_metadata; }
    const std::string& extension() const { return m_extension; }
    const std::string& pathName() const { return m_pathName; }
    const std::string& title() const { return m_title; }

    // The colour a kept alpha channel is flattened over for display.
    void setViewBackground(core::COLORREF colour) { m_viewBackground = colour; }
    core::COLORREF viewBackground() const { return m_viewBackground; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    bool framesUnsaved() const { return m_table.framesUnsaved(); }
    void setFramesUnsaved(bool unsaved) { m_table.setFramesUnsaved(unsaved); }
    // In batch mode the picture is given up without questions, and what goes wrong
    // while it is read names it.
    bool batchMode() const { return m_batchMode; }
    void setBatchMode(bool on) { m_batchMode = on; }

private:
    void readDefaultFrame();
    void writeDefaultFrame();
    // The picture of the PNG record just read, after the alpha questions.
    bool pictureFromPngRecord();
    // What every load does once its picture is in: the metadata kept, the size shown.
    void pictureLoaded(core::PictureMetadata metadata);
    // What every open does once its picture is in: the frames named after the file, the
    // path and title set, the views told.
    void pictureOpened(const std::string& path);
    core::Picture flattenPngChoice();
    void releaseAlpha();
    // Tells what went wrong with the picture being read (named in a batch).
    void tellAboutPicture(std::string_view text);
    void setPathName(const std::string& pathName);
    void showPictureSize();
    void emptyFrameClipboard() { m_table.emptyClipboard(); }

    core::Prompter& m_prompter;
    core::Profile& m_profile;
    PictureWriter& m_writer;
    DocumentObserver m_silentObserver;
    DocumentObserver* m_observer = &m_silentObserver;

    std::string m_picturePath;
    core::PictureMetadata m_metadata;
    core::Picture m_picture;
    core::CDibCtrl m_worker;
    core::CPngLoad m_png;
    bool m_alphaKept = false;
    FrameTable m_table;
    bool m_pictureLoaded = false;
    std::string m_extension;
    bool m_batchMode = false;

    // The framework document's own state.
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    core::COLORREF m_viewBackground = kDefaultViewBackground;
};

} // namespace cutter
