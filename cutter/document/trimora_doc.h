#pragma once
// CTrimoraDoc: the cutter's document. One picture and up to 1000 frames laid over it,
// a one-step undo copy of the frames, an internal frame clipboard, the default frame
// kept in the profile, and the flags that drive the save questions.
//
// The three frame tables are allocated once with the document; a frame is a record
// whose state is not free. Everything the user is asked or told goes through the
// prompter; what the windows must do goes to the observer.

#include "core/dib_ctrl.h"
#include "core/picture.h"
#include "core/png/png_load.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/commands/command_ids.h"
#include "cutter/document/document_observer.h"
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

inline constexpr int kPictureSizeLimit = 9000;
// The view's background colour until the shell sets its own.
inline constexpr core::COLORREF kDefaultViewBackground = 0xE6FAFA;

// Selection modes of SelectAt and SelectInRect.
enum SelectMode : int { kSelectReplace = 0, kSelectToggle = 1 };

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

    // ---- Frame slots (index 0 to 999) ----
    WkFrame& GetFrame(int index) { return m_frames->frames[size_t(index)]; }
    const WkFrame& GetFrame(int index) const { return m_frames->frames[size_t(index)]; }
    bool IsFrame(int index) const;
    bool IsSelected(int index) const;
    void SelectFrame(int index);
    void UnselectFrame(int index);
    int FrameCount() const { return m_frames->frameCount; }
    int SelectedCount() const { return m_frames->selectedCount; }
    int KeyIndex() const { return m_frames->keyIndex; }
    int frameLimit() const { return m_frameLimit; }
    WkFrame& DefaultFrame() { return m_defaultFrame; }
    const WkFrame& DefaultFrame() const { return m_defaultFrame; }

    // The selected records in ascending index order; null at the end.
    WkFrame* FirstSelected();
    WkFrame* NextSelected();
    int selectionCursor() const { return m_selectionCursor; }

    // Index of the new frame, or -1 at the frame limit.
    int NewFrame();
    void DeleteFrame(int index);
    void DeleteSelected();
    void ClearFrames();

    void DeselectAll();
    void SelectAll();
    int SelectAt(Point point, SelectMode mode);
    int SelectInRect(const Rect& rect, SelectMode mode);
    bool SelectedBounds(Rect& bounds) const;

    // Arrange the selection on the key frame; commandId is one of the cmd::kAlign*,
    // cmd::kSame* and cmd::kSpace* ids, anything else leaves the frames alone.
    void AlignSelected(int commandId);
    void SameSizeSelected(int commandId);
    void SpaceSelected(int commandId);
    void MapSelected(const Rect& from, const Rect& to);
    static void MapFrame(const Rect& from, const Rect& to, WkFrame& frame);

    void SaveUndo();
    void SwapUndo();
    void ClearUndo();
    bool undoAvailable() const { return m_undoAvailable != 0; }
    bool undoDone() const { return m_undoDone != 0; }
    // Enable states of "元に戻す" (57643) and "やり直し" (57644).
    bool canUndo() const { return m_undoAvailable == 1 && m_undoDone == 0; }
    bool canRedo() const { return m_undoAvailable == 1 && m_undoDone == 1; }

    void CopyFrames();
    void CutFrames();
    // False when the frames would pass the limit (the user has been told).
    bool PasteFrames(Point offset);
    int clipboardCount() const { return m_clipboard->frameCount; }
    const WkFrame& clipboardFrame(int index) const { return m_clipboard->frames[size_t(index)]; }

    // Names every slot, free ones included, from the default pattern with "%D" set to
    // pictureName.
    void RenameAllFrames(std::string_view pictureName);
    // The default-style expansion for this document: "%D" is the title up to its last ".".
    std::string ExpandNamePattern(std::string_view pattern, int& start, int& step) const;

    // ---- Picture ----
    bool LoadPicture(const std::string& path);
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

    bool OnOpenDocument(const std::string& path);
    bool SaveModified();

    const core::Picture& picture() const { return m_picture; }
    bool hasPicture() const { return bool(m_picture); }
    bool pictureLoaded() const { return m_pictureLoaded; }
    bool alphaKept() const { return m_alphaKept; }
    core::CPngLoad& pngObject() { return m_png; }
    core::CDibCtrl& worker() { return m_worker; }
    const std::string& picturePath() const { return m_picturePath; }
    const std::string& extension() const { return m_extension; }
    const std::string& pathName() const { return m_pathName; }
    const std::string& title() const { return m_title; }

    // The colour a kept alpha channel is flattened over for display.
    void setViewBackground(core::COLORREF colour) { m_viewBackground = colour; }
    core::COLORREF viewBackground() const { return m_viewBackground; }

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    bool framesUnsaved() const { return m_framesUnsaved != 0; }
    void setFramesUnsaved(bool unsaved) { m_framesUnsaved = unsaved ? 1 : 0; }
    bool batchMode() const { return m_batchMode; }
    void setBatchMode(bool on) { m_batchMode = on; }

private:
    struct FrameClipboard {
        std::array<WkFrame, kFrameLimit> frames{};
        int32_t frameCount = 0;
    };

    void readDefaultFrame();
    void writeDefaultFrame();
    bool loadPngPicture(const std::string& path);
    core::Picture flattenPngChoice();
    void releaseAlpha();
    void setPathName(const std::string& pathName);
    void showPictureSize();
    void emptyFrameClipboard() { m_clipboard->frameCount = 0; }
    int hitFrame(Point point) const;
    int highestSelected() const;

    core::Prompter& m_prompter;
    core::Profile& m_profile;
    PictureWriter& m_writer;
    DocumentObserver m_silentObserver;
    DocumentObserver* m_observer = &m_silentObserver;

    std::string m_picturePath;
    core::Picture m_picture;
    core::CDibCtrl m_worker;
    core::CPngLoad m_png;
    bool m_alphaKept = false;
    WkFrame m_defaultFrame;
    int32_t m_frameLimit = kFrameLimit;
    std::unique_ptr<FrameTable> m_frames;
    std::unique_ptr<FrameTable> m_undo;
    std::unique_ptr<FrameClipboard> m_clipboard;
    bool m_pictureLoaded = false;
    int32_t m_undoAvailable = 0;
    int32_t m_undoDone = 0;
    int32_t m_selectionCursor = 0;
    int32_t m_framesUnsaved = 0;
    std::string m_extension;
    bool m_batchMode = false;

    // The framework document's own state.
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    core::COLORREF m_viewBackground = kDefaultViewBackground;
};

} // namespace cutter
