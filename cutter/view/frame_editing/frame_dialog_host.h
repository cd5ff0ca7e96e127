#pragma once
// What frame editing needs from the frame dialogs, which live with the main window: the
// modeless property dialog (asked about unapplied changes before a click edits frames,
// opened and closed by "プロパティ(&P)") and the modal numeric frame dialog of CTRL + click
// in create mode. Without a host every answer is "no dialog".

#include "cutter/document/wk_frame.h"

#include <optional>

namespace cutter {

class FrameDialogHost {
public:
    virtual ~FrameDialogHost() = default;

    // The property dialog is open with changes not applied yet.
    virtual bool propertyDialogHasUnappliedChanges() const { return false; }
    // As its "適用" button.
    virtual void applyPropertyDialog() {}
    virtual void discardPropertyDialogChanges() {}
    virtual bool propertyDialogOpen() const { return false; }
    // Opens the modeless property dialog, or closes it when it is open.
    virtual void togglePropertyDialog() {}
    // The numeric frame dialog preset with X and Y (picture pixels) and a 10 x 10 size:
    // the rectangle (X, Y, X + W, Y + H) on OK, nothing on cancel.
    virtual std::optional<Rect> askFrameNumbers(Point /*preset*/) { return std::nullopt; }
};

} // namespace cutter
