#include "cutter/cutout/document_picture_writer.h"

#include "core/dib.h"

#include <filesystem>
#include <optional>
#include <strings.h>

namespace cutter {
namespace {

// The text after the last "." of the file name (not of a folder).
std::string extensionOf(const std::string& path)
{
    const std::string dotted = std::filesystem::path(path).extension().string();
    return dotted.empty() ? dotted : dotted.substr(1);
}

std::optional<OutputFormat> formatOfExtension(const std::string& extension)
{
    const char* e = extension.c_str();
    if (strcasecmp(e, "bmp") == 0)
        return OutputFormat::Bmp;
    // The open dialog offers "*.jpeg" beside "*.jpg"; a picture saved under either name
    // must really be written.
    if (strcasecmp(e, "jpg") == 0 || strcasecmp(e, "jpeg") == 0)
        return OutputFormat::Jpg;
    if (strcasecmp(e, "tif") == 0 || strcasecmp(e, "tiff") == 0)
        return OutputFormat::Tif;
    if (strcasecmp(e, "gif") == 0)
        return OutputFormat::Gif;
    if (strcasecmp(e, "png") == 0)
        return OutputFormat::Png;
    return std::nullopt;
}

} // namespace

bool DocumentPictureWriter::writePicture(const std::string& path, const core::Picture& picture,
                                         const core::PictureMetadata& metadata)
{
    m_error = 0;
    const std::optional<OutputFormat> format = formatOfExtension(extensionOf(path));
    if (!format)
        return true;
    const auto layout = core::inspectDib(picture);
    if (!layout)
        return false;

    core::Picture pic = picture;
    const int bits = layout->bitCount;
    switch (*format) {
    case OutputFormat::Jpg:
        if (bits == 1)
            pic = m_dib.Conv1to8Grey(picture);
        else if (bits == 4)
            pic = m_dib.Conv4to8(picture);
        break;
    case OutputFormat::Tif:
        if (bits == 4)
            pic = m_dib.Conv4to8(picture);
        break;
    case OutputFormat::Gif:
        if (bits == 1)
            pic = m_dib.Conv1to8Grey(picture);
        else if (bits == 4)
            pic = m_dib.Conv4to8(picture);
        else if (bits == 24)
            pic = m_dib.Reduce24to8(picture);
        break;
    case OutputFormat::Png:
        if (bits == 1)
            pic = m_dib.Conv1to24(picture);
        else if (bits == 4)
            pic = m_dib.Conv4to24(picture);
        else if (bits == 8)
            pic = m_dib.Conv8to24(picture);
        break;
    case OutputFormat::Bmp:
    case OutputFormat::TifGrey:
        break;
    }
    if (!pic)
        return false;
    if (m_writer.write(*format, path, pic, true, metadata))
        return true;
    m_error = m_writer.error();
    return false;
}

bool DocumentPictureWriter::writeAlphaRecord(const std::string& path, const core::PngRecord& record,
                                             const core::PictureMetadata& metadata)
{
    m_error = 0;
    if (m_writer.writeAlphaRecord(path, record, true, metadata))
        return true;
    m_error = m_writer.error();
    return false;
}

void DocumentPictureWriter::setReporter(std::function<void(std::string_view)> reporter)
{
    m_dib.setReporter(reporter);
    m_writer.setPngReporter(std::move(reporter));
}

} // namespace cutter
