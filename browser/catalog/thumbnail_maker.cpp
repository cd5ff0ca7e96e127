#include "browser/catalog/thumbnail_maker.h"

#include "browser/catalog/catalog_stream.h"
#include "browser/jpeg/scaled_colour_jpeg.h"

#include <sys/stat.h>

#include <cerrno>

namespace browser {

namespace {

constexpr core::COLORREF kWhite = 0xFFFFFF;

} // namespace

ThumbnailMaker::ThumbnailMaker(bool scaledColourJpeg) : m_scaledColourJpeg(scaledColourJpeg)
{
    m_picture.SetPngBackground(kWhite);
    m_picture.setReporter([this](std::string_view text) { m_messages.emplace_back(text); });
    // The file was just listed: one that cannot be opened now is gone or unreadable, and
    // waiting for it would hold up the whole folder.
    m_picture.setOpenRetry(core::OpenRetry::once());
}

core::Picture ThumbnailMaker::LoadThumbSource(const std::string& source)
{
    // A fifo or device that carries a picture name would block the reader or feed it
    // without end; only regular files are read.
    struct stat st {};
    if (stat(source.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return {};
    if (core::Picture pic = m_reducer.ReduceLoad(source.c_str(), kThumbSourceBox, kThumbSourceBox))
        return pic;
    if (m_scaledColourJpeg) {
        if (core::Picture pic = DecodeScaledColourJpeg(source.c_str(), 2 * kLargeCell))
            return pic;
    }
    return m_picture.LoadPictureFile(source.c_str(), 0);
}

ThumbnailResult ThumbnailMaker::make(const std::string& source, bool shortcut)
{
    m_messages.clear();
    ThumbnailResult result;
    const core::Picture pic = LoadThumbSource(source);
    result.pictureObtained = bool(pic);
    if (pic)
        result.cells = MakeCells(m_picture, pic, shortcut);
    result.messages = std::move(m_messages);
    m_messages.clear();
    return result;
}

} // namespace browser
