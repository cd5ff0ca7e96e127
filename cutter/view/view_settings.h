#pragma once
// The view's display settings kept in the profile's "Settings" section: read when the
// view is made, written when it goes.

#include "core/colorref.h"
#include "core/profile.h"

#include <cstdint>

namespace cutter {

struct ViewSettings {
    int32_t frameNamesShown = 0;                 // "WKNAMEDISP"
    int32_t displayMode = 0;                     // "WKDISPMODE"
    core::COLORREF frameColour = 0;              // "CLINECOLOR"
    core::COLORREF backgroundColour = 0xE6FAFA;  // "BGCOLOR"

    static ViewSettings read(const core::Profile& profile);
    void write(core::Profile& profile) const;
};

} // namespace cutter
