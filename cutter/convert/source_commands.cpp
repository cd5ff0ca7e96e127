#include "cutter/convert/source_commands.h"

#include "core/dib.h"
#include "cutter/convert/source_conversion.h"
#include "cutter/convert/source_texts.h"
#include "cutter/convert/source_trimming.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/view/view_texts.h"

namespace cutter {
namespace {

class BusyScope {
public:
    explicit BusyScope(const BusyCursor& busy) : m_busy(busy)
    {
        if (m_busy)
            m_busy(true);
    }
    ~BusyScope()
    {
        if (m_busy)
            m_busy(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    const BusyCursor& m_busy;
};

void showPictureSize(CTrimoraDoc& doc)
{
    Rect rect;
    if (doc.PictureRect(rect))
        doc.observer().statusSizeChanged(source_text::pictureSize(rect.width(), rect.height()));
}

// Frames reaching past the right or bottom edge of the picture are deleted, with one
// message before the first.
void deleteFramesOutsidePicture(CTrimoraDoc& doc)
{
    Rect picture;
    if (!doc.PictureRect(picture))
        return;
    bool told = false;
    for (int i = 0; i < kFrameLimit; ++i) {
        if (!doc.IsFrame(i))
            continue;
        const Rect& r = doc.GetFrame(i).rect;
        if (r.right <= picture.right && r.bottom <= picture.bottom)
            continue;
        if (!told) {
            doc.prompter().tell(view_text::kFramesOutsidePicture);
            told = true;
        }
        doc.DeleteFrame(i);
    }
}

int selectedFrameIndex(const CTrimoraDoc& doc)
{
    for (int i = 0; i < kFrameLimit; ++i)
        if (doc.IsSelected(i))
            return i;
    return -1;
}

} // namespace

bool CanConvertSource(const CTrimoraDoc& doc)
{
    return doc.pictureLoaded();
}

bool CanTrimSource(const CTrimoraDoc& doc)
{
    return doc.hasPicture() && doc.SelectedCount() == 1;
}

bool ConvertSourceCommand(CTrimoraDoc& doc, const core::Profile& profile, const BusyCursor& busy)
{
    if (!doc.prompter().askYesNo(source_text::kConvertQuestion))
        return false;
    bool converted = false;
    {
        BusyScope wait(busy);
        doc.observer().releaseDisplay();
        converted = ConvertSourcePicture(doc, profile);
        doc.observer().pictureConverted();
    }
    showPictureSize(doc);
    deleteFramesOutsidePicture(doc);
    if (doc.FrameCount() == 0)
        doc.setFramesUnsaved(false);
    doc.ClearUndo();
    doc.observer().updateAllViews();
    return converted;
}

bool TrimSourceCommand(CTrimoraDoc& doc, const BusyCursor& busy)
{
    if (!doc.prompter().askYesNo(source_text::kTrimQuestion))
        return false;
    bool trimmed = false;
    {
        BusyScope wait(busy);
        const int index = selectedFrameIndex(doc);
        if (index < 0)
            return false;
        doc.observer().releaseDisplay();
        trimmed = TrimSourcePicture(doc, index);
        if (trimmed) {
            showPictureSize(doc);
            doc.ClearFrames();
            doc.setFramesUnsaved(false);
        }
        // The display was released: it is rebuilt whether or not the picture changed.
        doc.observer().pictureTrimmed();
    }
    if (trimmed)
        doc.ClearUndo();
    doc.observer().updateAllViews();
    return trimmed;
}

} // namespace cutter
