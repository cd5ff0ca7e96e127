#pragma once
// Whether cut-outs carry the source picture's colour profile and EXIF data: the cut-out
// dialog's check box, kept in the cutter's profile beside the other cut-out settings and
// read again by every run that cuts (the cut-out command and the batch).

#include "core/profile.h"

namespace cutter {

// On unless the user turned it off.
bool readKeepMetadata(const core::Profile& profile);
void writeKeepMetadata(core::Profile& profile, bool keep);

} // namespace cutter
