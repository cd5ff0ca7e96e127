#pragma once
// The cutter's command ids: menu items, tool bar buttons and accelerators share them.
// The ids the document's operations take are its own, named here as well.

#include "cutter/document/trimora_doc.h"

namespace cutter::cmd {

using command::kAlignBottom;
using command::kAlignHorizontalCentre;
using command::kAlignLeft;
using command::kAlignRight;
using command::kAlignTop;
using command::kAlignVerticalCentre;
using command::kCopyToClipboard;
using command::kOpenFromClipboard;
using command::kRedo;
using command::kSameHeight;
using command::kSameSize;
using command::kSameWidth;
using command::kSpaceAcross;
using command::kSpaceDown;
using command::kStoreFrameInfo;
using command::kUndo;

// File
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kBatch = 32849;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kRecentFileFirst = 57616;  // eight entries, 57616 to 57623
inline constexpr int kAppExit = 57665;

// Edit
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kDelete = 32800;
inline constexpr int kSelectAll = 32801;
inline constexpr int kConvertSource = 32840;
inline constexpr int kTrimSource = 32841;

// View
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewAlignBar = 32826;
inline constexpr int kViewSizeBar = 32833;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kZoomWhole = 32853;
inline constexpr int kZoomFree = 32854;
inline constexpr int kZoomTo100 = 32855;
inline constexpr int kZoomOut = 32876;
inline constexpr int kZoomIn = 32874;
inline constexpr int kZoomPrevious = 32872;
inline constexpr int kFrameNames = 32780;
inline constexpr int kModeOutlineXor = 32783;
inline constexpr int kModeOutlineColour = 32834;
inline constexpr int kModeAreaXor = 32784;
inline constexpr int kFrameColour = 32835;
inline constexpr int kBackgroundColour = 32844;
inline constexpr int kMirune = 32805;
inline constexpr int kFrameProperties = 32802;

// Layout
inline constexpr int kSelectMode = 32781;
inline constexpr int kCreateMode = 32782;
inline constexpr int kCutOut = 32808;

// Tools
inline constexpr int kReadFrameInfo = 32811;
inline constexpr int kFrameMesh = 32847;
inline constexpr int kConversionTool = 32807;

// Help
inline constexpr int kAbout = 57664;
inline constexpr int kHelpShortcut = 32883;
inline constexpr int kHelpMacro = 32884;

// Controls of the main tool bar.
inline constexpr int kZoomBox = 105;
inline constexpr int kCutOutButton = 106;

// The zoom commands in zoom index order (0 to 21).
inline constexpr int kZoomCommands[22] = {
    32779, 32777, 32778, 32776, 32775, 32774, 32773, 32771, 32856, 32857, 32858,
    32859, 32860, 32863, 32861, 32864, 32865, 32866, 32867, 32868, 32869, 32871,
};

// The zoom index of a zoom command, or -1.
constexpr int zoomIndexOf(int id)
{
    for (int i = 0; i < 22; ++i)
        if (kZoomCommands[i] == id)
            return i;
    return -1;
}

} // namespace cutter::cmd
