#include "cutter/document/frame_properties.h"

#include "cutter/document/number_formatter.h"

namespace cutter {
namespace {

int singleSelected(const CTrimoraDoc& doc)
{
    for (int i = 0; i < kFrameLimit; ++i) {
        if (doc.IsSelected(i))
            return i;
    }
    return -1;
}

// The single frame's rectangle against the picture; 0 when it lies inside.
int checkInsidePicture(const CTrimoraDoc& doc, const Rect& r)
{
    Rect picture;
    if (!doc.PictureRect(picture))
        picture = Rect{0, 0, 0, 0};
    if (r.left < 0 || r.left > picture.width())
        return kRefusedLeft;
    if (r.right <= r.left || r.right > picture.width())
        return kRefusedWidth;
    if (r.top < 0 || r.top > picture.height())
        return kRefusedTop;
    if (r.bottom <= r.top || r.bottom > picture.height())
        return kRefusedHeight;
    return 0;
}

// The output fields whose bits are set; a single frame takes them all.
void takeOutputFields(WkFrame& frame, const WkFrame& record, int bits)
{
    if (bits & kChangedOutputMode)
        frame.outputMode = record.outputMode;
    if (bits & kChangedMagnification)
        frame.magnification = record.magnification;
    if (bits & kChangedOutputSize)
        frame.outputRect = record.outputRect;
    if (bits & kChangedBaseRect)
        frame.baseRect = record.baseRect;
    if (bits & kChangedBackground)
        frame.backgroundColour = record.backgroundColour;
    if (bits & kChangedOutputType)
        frame.outputType = record.outputType;
    if (bits & kChangedSharpening)
        frame.sharpening = record.sharpening;
}

constexpr int kAllOutputFields = kChangedOutputMode | kChangedMagnification | kChangedOutputSize |
                                 kChangedBaseRect | kChangedBackground | kChangedOutputType |
                                 kChangedSharpening;

void applyToSingle(CTrimoraDoc& doc, int index, const WkFrame& record, std::vector<Rect>* redraw)
{
    WkFrame& frame = doc.GetFrame(index);
    const bool renamed = frame.outputName != record.outputName;
    if (renamed)
        frame.outputName = record.outputName;
    takeOutputFields(frame, record, kAllOutputFields);
    if (frame.rect != record.rect) {
        if (redraw)
            redraw->push_back(frame.rect);
        frame.rect = record.rect;
        if (redraw)
            redraw->push_back(frame.rect);
    } else if (renamed && redraw) {
        redraw->push_back(frame.rect);
    }
}

void applyToSeveral(CTrimoraDoc& doc, const WkFrame& record, int bits, std::vector<Rect>* redraw)
{
    // A typed name is a pattern numbered over the selection in ascending slot order.
    const bool naming = !record.outputName.empty();
    int start = 0, step = 0;
    const std::string format = naming ? doc.ExpandNamePattern(record.outputName, start, step) : std::string();
    int k = 0;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (!doc.IsSelected(i))
            continue;
        WkFrame& frame = doc.GetFrame(i);
        if (naming)
            frame.outputName = frameName(format, start, step, k++);
        takeOutputFields(frame, record, bits);
    }
    Rect group;
    if (naming && redraw && doc.SelectedBounds(group))
        redraw->push_back(group);
}

} // namespace

PropertySource propertiesForSelection(const CTrimoraDoc& doc)
{
    PropertySource source;
    if (doc.SelectedCount() == 1) {
        const int index = singleSelected(doc);
        if (index >= 0) {
            source.record = doc.GetFrame(index);
            source.mode = kPropertySingle;
            return source;
        }
    }
    source.record = doc.DefaultFrame();
    if (doc.SelectedCount() > 1) {
        source.mode = kPropertySeveral;
        source.record.outputName.clear();
    } else {
        source.mode = kPropertyDefault;
    }
    return source;
}

int ApplyFrameProperties(CTrimoraDoc& doc, const WkFrame& record, int mode, int changedBits,
                         std::vector<Rect>* redrawAreas)
{
    if (mode == kPropertySingle) {
        const int refusal = checkInsidePicture(doc, record.rect);
        if (refusal != 0)
            return refusal;
    }
    doc.SaveUndo();
    doc.setFramesUnsaved(true);

    const int selected = doc.SelectedCount();
    if (selected == 1) {
        const int index = singleSelected(doc);
        if (index >= 0)
            applyToSingle(doc, index, record, redrawAreas);
    } else if (selected > 1) {
        applyToSeveral(doc, record, changedBits, redrawAreas);
    } else {
        // The record becomes the default frame; its name is the new default pattern.
        doc.DefaultFrame() = record;
    }
    return 0;
}

} // namespace cutter
