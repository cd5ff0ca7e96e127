// The picture from and to the clipboard. The shell exchanges the blocks with the real
// clipboard; the document turns them into its picture and back.
#include "cutter/document/trimora_doc.h"

#include "cutter/document/clipboard_dib.h"
#include "cutter/document/document_messages.h"

namespace cutter {

bool CTrimoraDoc::OpenFromClipboard(std::span<const uint8_t> dibBlock)
{
    if (!SaveModified())
        return false;
    m_observer->releaseDisplay();
    DibBlockError error = DibBlockError::None;
    core::Picture pic = pictureFromClipboardDib(dibBlock, error);
    if (!pic) {
        m_prompter.tell(error == DibBlockError::NoMemory ? doc_text::kOutOfMemory
                                                         : doc_text::kUnsupportedClipboardFormat);
        m_observer->updateAllViews();
        return false;
    }

    // A kept alpha channel belongs to the picture being replaced.
    releaseAlpha();
    m_picture = std::move(pic);
    // The picture has no file: saving it must ask for one rather than overwrite the
    // file of the picture it replaced.
    m_picturePath.clear();
    m_metadata = {};
    m_extension = "bmp";
    m_pictureLoaded = true;
    ClearUndo();
    DeselectAll();
    emptyFrameClipboard();
    RenameAllFrames(doc_text::kUntitled);
    showPictureSize();
    setPathName(std::string(doc_text::kUntitled) + ".bmp");
    m_modified = false;
    Rect size;
    PictureRect(size);
    m_observer->resetScrollSizes(size.right, size.bottom);
    m_observer->updateAllViews();
    return true;
}

std::vector<uint8_t> CTrimoraDoc::CopyToClipboard() const
{
    if (!m_pictureLoaded)
        return {};
    return clipboardDibFromPicture(m_picture);
}

} // namespace cutter
