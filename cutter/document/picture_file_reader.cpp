#include "cutter/document/picture_file_reader.h"

#include "core/dib.h"
#include "cutter/document/document_messages.h"

#include <strings.h>

#include <utility>

namespace cutter {

std::string pictureExtension(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

bool readsAsPng(const std::string& path)
{
    return strcasecmp(pictureExtension(path).c_str(), "png") == 0;
}

PictureFileReader::PictureFileReader(core::CDibCtrl& worker, core::CPngLoad& png, Tell tell)
    : m_worker(worker), m_png(png), m_tell(std::move(tell))
{
}

void PictureFileReader::prepareWorker(core::CDibCtrl& worker)
{
    worker.SetSizeLimit(kPictureSizeLimit, kPictureSizeLimit);
}

bool PictureFileReader::read(const std::string& path, PictureFileContents& contents)
{
    contents = {};
    if (readsAsPng(path)) {
        if (!readPng(path))
            return false;
        contents.png = true;
    } else {
        contents.picture = readOther(path);
        if (!contents.picture)
            return false;
    }
    contents.metadata = core::readPictureMetadata(path);
    return true;
}

bool PictureFileReader::readPng(const std::string& path)
{
    if (m_png.PngOpen(path.c_str()) < 0) {
        // What the reader found (no PNG, a damaged header) it has told already.
        if (m_png.openFailure() == core::CPngLoad::OpenFailure::OutOfMemory)
            m_tell(doc_text::kOutOfMemory);
        else if (const std::string text = m_png.openFailureText(path); !text.empty())
            m_tell(text);
        return false;
    }
    const core::PngRecord& record = *m_png.GetRecord();
    if (record.width() > kPictureSizeLimit || record.height() > kPictureSizeLimit) {
        m_png.PngAbort();
        m_tell(doc_text::sizeLimit(path, kPictureSizeLimit, kPictureSizeLimit));
        return false;
    }
    return true;
}

core::Picture PictureFileReader::readOther(const std::string& path)
{
    core::Picture pic = m_worker.LoadPictureFile(path.c_str(), 0);
    if (!pic)
        return {};
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return {};
    if (layout->width > kPictureSizeLimit || layout->height > kPictureSizeLimit) {
        m_tell(doc_text::sizeLimit(path, kPictureSizeLimit, kPictureSizeLimit));
        return {};
    }
    if (layout->bitCount == 8 && m_worker.HasColourPalette(pic) != 0)
        pic = m_worker.Conv8to24(pic);
    else if (layout->bitCount == 16)
        pic = m_worker.Conv16to24(pic);
    if (!pic)
        m_tell(doc_text::kOutOfMemory);
    return pic;
}

} // namespace cutter
