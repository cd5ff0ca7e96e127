#pragma once
// The cutter's artwork (icons, tool bar images, the splash picture) is compiled into a
// static library, whose resource registration the linker keeps only when it is called.

namespace cutter {

// Registers the artwork under ":/trimora/"; calling it again does nothing more.
void registerArtwork();

} // namespace cutter
