// Opening and closing the document's picture file. Pictures from files arrive as 1-bit,
// 8-bit grey or 24-bit: colour palettes and 16-bit pixels are widened on the way in.
#include "cutter/document/trimora_doc.h"

#include "core/dib.h"
#include "core/loading/type_detection.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/name_pattern.h"

#include <strings.h>

namespace cutter {
namespace {

// The text after the last "." of the file name (not of a folder), or empty.
std::string extensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

} // namespace

void CTrimoraDoc::releaseAlpha()
{
    if (!m_alphaKept)
        return;
    m_png.PngAbort();
    m_alphaKept = false;
}

bool CTrimoraDoc::LoadPicture(const std::string& path)
{
    if (m_picture && !ClosePicture())
        return false;
    releaseAlpha();
    m_picturePath = path;
    m_metadata = {};
    m_extension = extensionOf(path);

    if (strcasecmp(m_extension.c_str(), "png") == 0) {
        if (!loadPngPicture(path))
            return false;
    } else {
        core::Picture pic = m_worker.LoadPictureFile(path.c_str(), 0);
        if (!pic)
            return false;
        const auto layout = core::inspectDib(pic);
        if (!layout)
            return false;
        if (layout->width > kPictureSizeLimit || layout->height > kPictureSizeLimit) {
            m_prompter.tell(doc_text::sizeLimit(path, kPictureSizeLimit, kPictureSizeLimit));
            return false;
        }
        if (layout->bitCount == 8 && m_worker.HasColourPalette(pic) != 0)
            pic = m_worker.Conv8to24(pic);
        else if (layout->bitCount == 16)
            pic = m_worker.Conv16to24(pic);
        if (!pic) {
            m_prompter.tell(doc_text::kOutOfMemory);
            return false;
        }
        m_picture = std::move(pic);
    }
    pictureLoaded(path);
    return true;
}

void CTrimoraDoc::pictureLoaded(const std::string& path)
{
    // Read once here: cut-outs and a save over this very file all take it from the document.
    m_metadata = core::readPictureMetadata(path);
    m_pictureLoaded = true;
    showPictureSize();
}

bool CTrimoraDoc::OnOpenDocument(const std::string& path)
{
    ClearUndo();
    emptyFrameClipboard();
    if (!LoadPicture(path))
        return false;
    pictureOpened(path);
    return true;
}

std::unique_ptr<core::StreamedPicture> CTrimoraDoc::OpenDocumentDecodingRows(const std::string& path)
{
    if (m_picture)
        return nullptr;
    // The type as LoadPicture finds it: PNG by the name, every other by the first bytes
    // (one look; a file that is not there yet is left to the whole open and its waits).
    std::string type;
    const bool png = strcasecmp(extensionOf(path).c_str(), "png") == 0;
    if (png)
        type = "png";
    else if (!core::DetectType(path.c_str(), type, core::OpenRetry{1, std::chrono::milliseconds(0)}))
        return nullptr;
    // Its messages go where the whole load's go: libpng's to the PNG object's reporter,
    // a damaged JPEG to the worker's.
    core::StreamedPicture::Reporter reporter = m_png.reporter();
    if (!png)
        reporter = [this](std::string_view text) { m_worker.ReportError(text); };
    auto decode = std::make_unique<core::StreamedPicture>(std::move(reporter));
    core::Picture pic = decode->open(path, type, kPictureSizeLimit, kPictureSizeLimit);
    if (!pic)
        return nullptr;

    ClearUndo();
    emptyFrameClipboard();
    m_picturePath = path;
    m_extension = extensionOf(path);
    m_picture = std::move(pic);
    pictureLoaded(path);
    pictureOpened(path);
    return decode;
}

void CTrimoraDoc::pictureOpened(const std::string& path)
{
    RenameAllFrames(pictureNameOf(path));
    setPathName(path);
    m_modified = false;
    m_observer->updateAllViews();
}

bool CTrimoraDoc::ClosePicture()
{
    if (!SaveModified())
        return false;
    m_observer->releaseDisplay();
    m_picture = {};
    // The kept alpha channel belongs to the closed picture; keeping it would let the
    // next picture be cut out or saved with the old one's pixels.
    releaseAlpha();
    // Nothing may be saved over the closed picture's file any more.
    m_picturePath.clear();
    m_metadata = {};
    m_pathName = m_title = std::string(doc_text::kUntitled);
    m_observer->pathNameChanged(m_pathName, m_title);
    ClearFrames();
    m_pictureLoaded = false;
    m_observer->statusSizeChanged("");
    m_observer->updateAllViews();
    return true;
}

} // namespace cutter
