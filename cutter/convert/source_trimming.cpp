#include "cutter/convert/source_trimming.h"

#include "core/dib.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/trimora_doc.h"

namespace cutter {
namespace {

// The depths CropPicture copies; a 4-bit clipboard picture is not among them.
bool croppableDepth(int bitCount)
{
    return bitCount == 1 || bitCount == 8 || bitCount == 16 || bitCount == 24;
}

} // namespace

bool TrimSourcePicture(CTrimoraDoc& doc, int frameIndex)
{
    if (frameIndex < 0 || frameIndex >= kFrameLimit || !doc.IsFrame(frameIndex))
        return false;
    const auto layout = core::inspectDib(doc.picture());
    if (!layout)
        return false;
    if (!croppableDepth(layout->bitCount)) {
        doc.prompter().tell(doc_text::kUnsupportedClipboardFormat);
        return false;
    }
    const Rect& r = doc.GetFrame(frameIndex).rect;
    // A frame that does not cover any of the picture leaves nothing to keep.
    if (r.right <= 0 || r.bottom <= 0 || r.left >= layout->width || r.top >= layout->height ||
        r.right <= r.left || r.bottom <= r.top)
        return false;

    // Both crops are made before either replaces anything, so the record and the picture
    // always show the same part.
    core::PngRecord record;
    if (doc.alphaKept()) {
        record = doc.pngObject().CropRecord(r.left, r.top, r.right, r.bottom);
        if (!record) {
            doc.prompter().tell(doc_text::kOutOfMemory);
            return false;
        }
    }
    core::Picture pic = doc.worker().CropPicture(core::CropRect{r.left, r.top, r.right, r.bottom}, doc.picture());
    if (!pic) {
        doc.prompter().tell(doc_text::kOutOfMemory);
        return false;
    }

    if (doc.alphaKept())
        doc.pngObject().AttachRecord(std::move(record));
    doc.replacePicture(std::move(pic));
    doc.SetModifiedFlag(true);
    doc.DeleteFrame(frameIndex);
    doc.ClearUndo();
    return true;
}

} // namespace cutter
