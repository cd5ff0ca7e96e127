#pragma once
// FrameTable: the frames of one document and everything that works on them alone — the
// 1000 slots with their counters, the default frame new frames copy, selection,
// alignment, sizing and spacing, the one-step undo snapshot, the frame clipboard and the
// frames-unsaved flag. It asks and tells nobody and reads no settings, so it is used and
// tested on its own; CTrimoraDoc forwards its frame operations here.
//
// Its parts: frame_slots.cpp (slots, new and deleted frames, names), selection.cpp,
// arrangement.cpp, undo.cpp and frame_clipboard.cpp.

#include "cutter/document/wk_frame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace cutter {

// Selection modes of SelectAt and SelectInRect.
enum SelectMode : int { kSelectReplace = 0, kSelectToggle = 1 };

class FrameTable {
public:
    FrameTable();
    ~FrameTable();
    FrameTable(const FrameTable&) = delete;
    FrameTable& operator=(const FrameTable&) = delete;

    // ---- Slots (index 0 to 999) ----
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
    // Every record of the table a copy of the default frame (once it has been read).
    void fillWithDefaultFrame() { m_frames->frames.fill(m_defaultFrame); }

    // The selected records in ascending index order; null at the end.
    WkFrame* FirstSelected();
    WkFrame* NextSelected();
    int selectionCursor() const { return m_selectionCursor; }

    // Index of the new frame, or -1 at the frame limit. Its name is the default pattern
    // with "%D" set to pictureName, numbered by the slot.
    int NewFrame(std::string_view pictureName);
    void DeleteFrame(int index);
    void DeleteSelected();
    void ClearFrames();
    // Names every slot, free ones included, from the default pattern.
    void RenameAllFrames(std::string_view pictureName);

    // ---- Selection ----
    void DeselectAll();
    void SelectAll();
    // The frame at the point (the lowest slot that holds it), or -1.
    int SelectAt(Point point, SelectMode mode);
    // The selected count afterwards.
    int SelectInRect(const Rect& rect, SelectMode mode);
    bool SelectedBounds(Rect& bounds) const;

    // ---- Arrangement of the selection on the key frame ----
    // commandId is one of the cmd::kAlign*, cmd::kSame* and cmd::kSpace* ids
    // (cutter/commands/command_ids.h); anything else leaves the frames alone.
    void AlignSelected(int commandId);
    void SameSizeSelected(int commandId);
    void SpaceSelected(int commandId);
    void MapSelected(const Rect& from, const Rect& to);
    static void MapFrame(const Rect& from, const Rect& to, WkFrame& frame);

    // ---- One step of undo ----
    void SaveUndo();
    void SwapUndo();
    void ClearUndo();
    bool undoAvailable() const { return m_undoAvailable; }
    bool undoDone() const { return m_undoDone; }
    bool canUndo() const { return m_undoAvailable && !m_undoDone; }
    bool canRedo() const { return m_undoAvailable && m_undoDone; }

    // ---- Frame clipboard ----
    void CopyFrames();
    void CutFrames();
    // False, with nothing pasted, when the frames would pass the limit.
    bool PasteFrames(Point offset, std::string_view pictureName);
    int clipboardCount() const { return m_clipboard->frameCount; }
    const WkFrame& clipboardFrame(int index) const { return m_clipboard->frames[size_t(index)]; }
    void emptyClipboard() { m_clipboard->frameCount = 0; }

    // Set by new and deleted frames; cleared by deleting the selection and by an undo
    // that leaves nothing selected. The document clears it when the frames are stored.
    bool framesUnsaved() const { return m_framesUnsaved; }
    void setFramesUnsaved(bool unsaved) { m_framesUnsaved = unsaved; }

private:
    struct FrameClipboard {
        std::array<WkFrame, kFrameLimit> frames{};
        int32_t frameCount = 0;
    };

    void freeSelected();
    int hitFrame(Point point) const;
    int highestSelected() const;

    WkFrame m_defaultFrame;
    int32_t m_frameLimit = kFrameLimit;
    std::unique_ptr<FrameSlots> m_frames;
    std::unique_ptr<FrameSlots> m_undo;
    std::unique_ptr<FrameClipboard> m_clipboard;
    bool m_undoAvailable = false;
    bool m_undoDone = false;
    int32_t m_selectionCursor = 0;
    bool m_framesUnsaved = false;
};

} // namespace cutter
