#pragma once
// Frame properties applied from the property dialog: the three modes the dialog follows
// the selection in, the bits of the fields the user changed, what the dialog asks of the
// view, and the view's side of applying a record to the document.

#include "cutter/document/trimora_doc.h"
#include "cutter/document/wk_frame.h"

#include <vector>

namespace cutter {

enum PropertyMode : int {
    kPropertySingle = 0,    // one frame selected: its properties, position and size
    kPropertyDefault = 1,   // nothing selected: the default properties of new frames
    kPropertySeveral = 2,   // several frames selected: the changed fields go to each
};

// The fields changed in the dialog since it was loaded.
enum PropertyChange : int {
    kChangedOutputMode = 1,
    kChangedMagnification = 2,
    kChangedOutputSize = 4,
    kChangedBaseRect = 8,
    kChangedBackground = 16,
    kChangedOutputType = 32,
    kChangedName = 64,
    kChangedSharpening = 128,
};

// Answers of applying a single frame whose rectangle leaves the picture: which edge.
enum PropertyRefusal : int {
    kRefusedLeft = -1,
    kRefusedWidth = -2,
    kRefusedTop = -3,
    kRefusedHeight = -4,
};

// What the property dialog needs from the window that owns it (the view).
class FramePropertyTarget {
public:
    virtual ~FramePropertyTarget() = default;
    // Apply the dialog's record in its mode; 0 or more when applied, a PropertyRefusal
    // when the single frame's rectangle leaves the picture.
    virtual int applyFrameProperties(const WkFrame& record, int mode, int changedBits) = 0;
    // The dialog is going away; the owner forgets it.
    virtual void propertyDialogClosed() {}
};

// What the dialog shows for the document's selection.
struct PropertySource {
    WkFrame record;
    int mode = kPropertyDefault;
};
// One selected frame: that frame in mode 0; none: the default frame in mode 1; several:
// the default frame's properties with an empty name in mode 2.
PropertySource propertiesForSelection(const CTrimoraDoc& doc);

// The view's side of applying the dialog: checks a single frame against the picture,
// takes an undo snapshot and puts the record into the selected frames (or the default
// frame). Returns 0 or a PropertyRefusal (nothing changed then). redrawAreas, when given,
// receives the picture rectangles that need painting again.
int ApplyFrameProperties(CTrimoraDoc& doc, const WkFrame& record, int mode, int changedBits,
                         std::vector<Rect>* redrawAreas = nullptr);

} // namespace cutter
