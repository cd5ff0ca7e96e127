/*
 * open picks the PNG or JPEG path, builds the picture record up front and keeps what decode needs.
 * For PNG that is the row reader and the record's row pointers; for JPEG it is the loader and the
 * record's block. decode then fills those rows and finishes progress. m_png and m_jpgOpen mark an
 * open that awaits its decode, and open returns null while either is set. libpng's messages pass
 * through m_pngMessages, which is muted while openPng reads the header.
 */
#include "core/loading/streamed_picture.h"

#include "core/loading/format_loaders.h"
#include "core/png/png_record.h"

namespace core {

StreamedPicture::StreamedPicture(Reporter reporter)
    : m_reporter(std::move(reporter)),
      m_pngMessages([this](std::string_view text) {
          if (!m_quiet && m_reporter)
              m_reporter(text);
      })
{
}

StreamedPicture::~StreamedPicture() = default;

Picture StreamedPicture::open(const std::string& path, std::string_view type, int maxWidth, int maxHeight)
{
    if (m_png || m_jpgOpen)
        return {};
    if (type == "png")
        return openPng(path, maxWidth, maxHeight);
    if (type == "jpg")
        return openJpg(path, maxWidth, maxHeight);
    return {};
}

Picture StreamedPicture::openPng(const std::string& path, int maxWidth, int maxHeight)
{
    auto reader = std::make_unique<PngRowReader>(path, m_pngMessages);
    m_quiet = true;
    const bool headerRead = reader->readHeader();
    m_quiet = false;
    // Only 24-bit files without alpha that fit the bounds are streamed; anything else returns null
    // and is left to the whole load.
    if (!headerRead || reader->bitsPerPixel() != 24 || reader->alpha()
        || reader->width() > maxWidth || reader->height() > maxHeight)
        return {};
    // The record CPngLoad reads such a file into lives in its picture's rows; the picture
    // is taken over at once and the rows are reached through the record's row pointers.
    PngRecord record = PngRecord::allocateInPicture(reader->width(), reader->height());
    // A record whose rows are shorter than the reader's rows is refused.
    if (!record || reader->rowBytes() > size_t(record.rowBytes()))
        return {};
    // The row pointers are copied before takePicture hands the picture on, so decode can still
    // reach its rows.
    m_pngRows.assign(record.rows(), record.rows() + record.height());
    m_png = std::move(reader);
    return record.takePicture();
}

Picture StreamedPicture::openJpg(const std::string& path, int maxWidth, int maxHeight)
{
    size_t bytes = 0;
    // A reported size of zero is refused as well.
    if (m_jpg.JpgOpen(path.c_str(), &bytes) != 0 || bytes == 0 || m_jpg.width() > maxWidth
        || m_jpg.height() > maxHeight) {
        m_jpg.JpgAbort();
        return {};
    }
    Picture pic = Picture::allocate(bytes);
    if (!pic || m_jpg.JpgStartRecord(pic.mutableBytes()) != 0) {
        m_jpg.JpgAbort();
        return {};
    }
    // The block is kept rather than the picture, so decode writes into the bytes of the picture
    // that was handed out.
    m_block = pic.mutableBytes();
    m_jpgOpen = true;
    return pic;
}

void StreamedPicture::decode(RowProgress& progress)
{
    bool whole = true;
    if (m_png) {
        m_png->readRows(m_pngRows.data(), &progress);
        m_png.reset();
    } else if (m_jpgOpen) {
        // The flag is cleared before the rows are read, so a second decode takes the last branch
        // and finishes progress as not whole.
        m_jpgOpen = false;
        whole = m_jpg.JpgLoadRows(m_block, &progress) == 0;
        if (!whole && m_reporter)
            m_reporter(formatLoaderFor("jpg")->loadFailure);
    } else {
        // A decode without a pending open finishes progress as not whole.
        whole = false;
    }
    progress.finish(whole);
}

} // namespace core
