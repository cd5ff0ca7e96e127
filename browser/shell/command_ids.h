#pragma once
// The browser's command ids: menu items, tool bar buttons and keys reach their handlers
// through these numbers.

namespace browser::cmd {

// File menu and the program.
inline constexpr int kNewDocument = 57600;
inline constexpr int kOpenFolder = 57601;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kRecentFirst = 57616;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kToolBar = 59392;
inline constexpr int kStatusBar = 59393;
inline constexpr int kTopMost = 32792;

// The catalog.
inline constexpr int kRefresh = 32780;
inline constexpr int kSaveCatalog = 32784;
inline constexpr int kRebuildCatalog = 32797;

// The view.
inline constexpr int kLargeIcons = 32782;
inline constexpr int kSmallIcons = 32783;
inline constexpr int kToggleIcons = 105;
inline constexpr int kSizeModes[4] = {2000, 2016, 2032, 2048};
inline constexpr int kSelectAll = 57642;
inline constexpr int kSelectPictures = 32798;
inline constexpr int kFolderUp = 32793;

// File operations.
inline constexpr int kOpenItem = 32785;
inline constexpr int kRename = 32786;
inline constexpr int kDelete = 32787;
inline constexpr int kNewFolder = 32788;
inline constexpr int kProperties = 32811;

} // namespace browser::cmd
