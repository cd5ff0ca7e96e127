#pragma once
// The commands "枠情報 記憶(&S)" (cmd::kStoreFrameInfo) and "枠情報 読出し(&L)" (cmd::kReadFrameInfo)
// without their windows: the file dialogs come from the shell, every message goes through
// the document's prompter.

#include "cutter/document/wk_frame.h"

#include <string>

namespace cutter {

class CTrimoraDoc;

// The two file dialogs (texts in frame_info_messages.h). An empty path: cancelled.
class FrameInfoFileDialogs {
public:
    virtual ~FrameInfoFileDialogs() = default;
    // Save dialog "枠情報ファイル記憶", default name "WakuInfo.wif", asks before overwriting.
    virtual std::string chooseStorePath() = 0;
    // Open dialog "枠情報ファイル読出し", no default name.
    virtual std::string chooseReadPath() = 0;
};

// Enable states: storing needs a picture and a frame, reading a picture.
bool canStoreFrameInfo(const CTrimoraDoc& doc);
bool canReadFrameInfo(const CTrimoraDoc& doc);

// cmd::kStoreFrameInfo: asks for a path and stores the frames; a failure is told. Once a
// path was chosen the frames-unsaved flag is cleared, stored or not. False when cancelled
// or failed.
bool storeFrameInfoCommand(CTrimoraDoc& doc, FrameInfoFileDialogs& dialogs);

// cmd::kReadFrameInfo: offers to store unsaved frames first, asks for a path, reads the
// layout, then deletes the frames that stick out of the picture (told once) and clears the
// frames-unsaved flag. The calling view redraws afterwards. False when cancelled or nothing
// was read.
bool readFrameInfoCommand(CTrimoraDoc& doc, FrameInfoFileDialogs& dialogs);

// Deletes, in slot order, every frame whose right edge passes picture's width or whose
// bottom edge passes its height, telling the user once before the first deletion.
// Returns the number deleted.
int deleteFramesBeyondPicture(CTrimoraDoc& doc, const Rect& picture);

} // namespace cutter
