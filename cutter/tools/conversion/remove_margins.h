#pragma once
// Removing the uniform margins of a picture and adding back a margin of a chosen width.

#include "core/dib_ctrl.h"
#include "core/picture.h"
#include "cutter/tools/conversion/tool_settings.h"

namespace cutter {

// The reference colour is the bottom-left pixel; a pixel is near it when every channel
// (or, at 8 bits, the index) differs by at most 20. The picture is cut to the box of the
// pixels that are not near (mode kMarginsSides keeps the full height), then amount dots
// of the reference colour are added around it: on all sides (mode 0), left and right
// (mode 1), or so that the result is square up to one dot (mode 2). A picture with a
// margin added carries a 256-entry grey palette and bfOffBits 1078 at any depth.
//
// 1-bit pictures are made 8-bit grey first, 4- and 16-bit ones 24-bit. A picture with no
// such box (every pixel near the reference) comes back as it is (after that depth
// change). Null when a step fails.
core::Picture RemoveMargins(core::CDibCtrl& dib, const core::Picture& pic, int mode, int amount);

} // namespace cutter
