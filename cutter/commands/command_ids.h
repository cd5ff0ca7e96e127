#pragma once
// The cutter's command ids, each under this one name. The menus, tool bars, accelerators
// and status prompts of the shell, the frame editor, the view's zoom table and the
// document's arrangement operations all take them from here, so the header holds plain
// integers and nothing else (no Qt: the document includes it too). The browser has its
// own list.

namespace cutter::cmd {

// File
inline constexpr int kFileOpen = 57601;
inline constexpr int kOpenFromClipboard = 32839;
inline constexpr int kCopyToClipboard = 32885;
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
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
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
inline constexpr int kWholeView = 32853;       // F1
inline constexpr int kZoomRectTool = 32854;    // F8
inline constexpr int kZoom100Tool = 32855;
inline constexpr int kZoomOut = 32876;         // F2
inline constexpr int kZoomIn = 32874;          // F3
inline constexpr int kPreviousZoom = 32872;    // F5
inline constexpr int kFrameNames = 32780;
inline constexpr int kModeOutlineXor = 32783;
inline constexpr int kModeOutlineColour = 32834;
inline constexpr int kModeAreaXor = 32784;
inline constexpr int kFrameColour = 32835;
inline constexpr int kBackgroundColour = 32844;
inline constexpr int kMirune = 32805;
inline constexpr int kFrameProperties = 32802;

// View, zoom menu (the view's zoom table lists them in zoom index order; 800 % sits out
// of numeric order).
inline constexpr int kZoomFitWindow = 32779;
inline constexpr int kZoomFitWidth = 32777;    // F4
inline constexpr int kZoomFitHeight = 32778;
inline constexpr int kZoom25 = 32776;
inline constexpr int kZoom50 = 32775;
inline constexpr int kZoom75 = 32774;
inline constexpr int kZoom100 = 32773;
inline constexpr int kZoom200 = 32771;
inline constexpr int kZoom300 = 32856;
inline constexpr int kZoom400 = 32857;
inline constexpr int kZoom500 = 32858;
inline constexpr int kZoom600 = 32859;
inline constexpr int kZoom700 = 32860;
inline constexpr int kZoom800 = 32863;
inline constexpr int kZoom900 = 32861;
inline constexpr int kZoom1000 = 32864;
inline constexpr int kZoom1100 = 32865;
inline constexpr int kZoom1200 = 32866;
inline constexpr int kZoom1300 = 32867;
inline constexpr int kZoom1400 = 32868;
inline constexpr int kZoom1500 = 32869;
inline constexpr int kZoom1600 = 32871;

// Layout
inline constexpr int kSelectMode = 32781;
inline constexpr int kCreateMode = 32782;
inline constexpr int kAlignLeft = 32786;
inline constexpr int kAlignHorizontalCentre = 32788;
inline constexpr int kAlignRight = 32789;
inline constexpr int kAlignTop = 32790;
inline constexpr int kAlignVerticalCentre = 32791;
inline constexpr int kAlignBottom = 32792;
inline constexpr int kSpaceAcross = 32793;
inline constexpr int kSpaceDown = 32794;
inline constexpr int kSameWidth = 32797;
inline constexpr int kSameHeight = 32798;
inline constexpr int kSameSize = 32799;
inline constexpr int kCutOut = 32808;

// Tools
inline constexpr int kStoreFrameInfo = 32810;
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

} // namespace cutter::cmd
