#include "cutter/view/view_settings.h"

namespace cutter {

namespace {
constexpr const char* kSection = "Settings";
}

ViewSettings ViewSettings::read(const core::Profile& profile)
{
    ViewSettings s;
    s.frameNamesShown = profile.readInt(kSection, "WKNAMEDISP", 0);
    s.displayMode = profile.readInt(kSection, "WKDISPMODE", 0);
    // A mode the view does not know would draw no frames at all.
    if (s.displayMode < 0 || s.displayMode > 2)
        s.displayMode = 0;
    s.frameColour = core::COLORREF(profile.readInt(kSection, "CLINECOLOR", 0)) & 0xFFFFFFu;
    s.backgroundColour = core::COLORREF(profile.readInt(kSection, "BGCOLOR", 15137530)) & 0xFFFFFFu;
    return s;
}

void ViewSettings::write(core::Profile& profile) const
{
    profile.writeInt(kSection, "WKNAMEDISP", frameNamesShown);
    profile.writeInt(kSection, "WKDISPMODE", displayMode);
    profile.writeInt(kSection, "CLINECOLOR", int(frameColour));
    profile.writeInt(kSection, "BGCOLOR", int(backgroundColour));
}

} // namespace cutter
