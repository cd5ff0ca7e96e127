// Opening and closing the document's picture file. The file is read by the document's
// picture reader (picture_file_reader.h), unless a picture read ahead of it is handed in
// that is still the file's (picture_read_ahead.h).
#include "cutter/document/trimora_doc.h"

#include "core/loading/type_detection.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/name_pattern.h"
#include "cutter/document/picture_file_reader.h"
#include "cutter/document/picture_read_ahead.h"

namespace cutter {

void CTrimoraDoc::releaseAlpha()
{
    if (!m_alphaKept)
        return;
    m_png.PngAbort();
    m_alphaKept = false;
}

bool CTrimoraDoc::LoadPicture(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead)
{
    if (m_picture && !ClosePicture())
        return false;
    releaseAlpha();
    m_picturePath = path;
    m_metadata = {};
    m_extension = pictureExtension(path);

    PictureFileContents contents;
    if (ahead && ahead->isCurrentFor(path)) {
        ahead->handOver(m_png, contents);
    } else {
        ahead.reset();
        PictureFileReader reader(m_worker, m_png, [this](std::string_view text) { tellAboutPicture(text); });
        if (!reader.read(path, contents))
            return false;
    }
    if (contents.png) {
        if (!pictureFromPngRecord())
            return false;
    } else {
        m_picture = std::move(contents.picture);
    }
    pictureLoaded(std::move(contents.metadata));
    return true;
}

void CTrimoraDoc::pictureLoaded(core::PictureMetadata metadata)
{
    // Read once with the picture: cut-outs and a save over this very file all take it
    // from the document.
    m_metadata = std::move(metadata);
    m_pictureLoaded = true;
    showPictureSize();
}

bool CTrimoraDoc::OnOpenDocument(const std::string& path, std::unique_ptr<ReadAheadPicture> ahead)
{
    ClearUndo();
    emptyFrameClipboard();
    if (!LoadPicture(path, std::move(ahead)))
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
    const bool png = readsAsPng(path);
    if (png)
        type = "png";
    else if (!core::DetectType(path.c_str(), type, core::OpenRetry::once()))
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
    m_extension = pictureExtension(path);
    m_picture = std::move(pic);
    pictureLoaded(core::readPictureMetadata(path));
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
