#include "cutter/cutout/output_writer.h"

#include "base/fd_io.h"
#include "core/dib.h"
#include "core/pending_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace cutter {
namespace {

// The record written as it stands: file header, info header, colour table and pixels,
// as many bytes as its file size field gives.
int writeRecord(const char* path, const core::Picture& pic)
{
    if (!core::inspectDib(pic))
        return -1;
    const uint32_t length = core::readLe32(pic.data() + core::dib_field::bfSize);
    if (length < core::kPaletteOffset || length > pic.size())
        return -1;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    bool ok = base::writeAll(fd, pic.data(), length);
    // A failed close can mean the last bytes never reached the disk.
    if (::close(fd) != 0)
        ok = false;
    return ok ? 0 : -1;
}

// The colour form of the file the writers make of the picture: grey for two-level
// pictures, grey TIFF, and JPEG of a grey palette (which the JPEG writer writes as grey).
core::MetadataColour colourOfFile(OutputFormat format, const core::DibLayout& l)
{
    if (format == OutputFormat::TifGrey || l.bitCount == 1)
        return core::MetadataColour::Grey;
    if (format == OutputFormat::Jpg && l.bitCount <= 8) {
        for (uint32_t i = 0; i < l.paletteEntries; ++i) {
            uint8_t b, g, r;
            l.paletteEntry(i, b, g, r);
            if (b != g || g != r)
                return core::MetadataColour::Rgb;
        }
        return core::MetadataColour::Grey;
    }
    return core::MetadataColour::Rgb;
}

} // namespace

OutputWriter::OutputWriter()
{
    // Every TIFF the cut-out writes is compressed.
    m_tiff.TifCompressCtrl(1);
}

core::PictureMetadata OutputWriter::metadataFor(OutputFormat format, const core::Picture& pic,
                                                const core::PictureMetadata& source) const
{
    // BMP and GIF files have no place for either.
    if (!m_keepMetadata || source.empty() || format == OutputFormat::Bmp || format == OutputFormat::Gif)
        return {};
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return {};
    return core::metadataForOutput(source, layout->width, layout->height, colourOfFile(format, *layout));
}

int OutputWriter::writeNow(OutputFormat format, const char* path, const core::Picture& pic,
                           const core::PictureMetadata& metadata)
{
    switch (format) {
    case OutputFormat::Bmp: return writeRecord(path, pic);
    case OutputFormat::Jpg: return m_jpg.JpgSave(path, pic, metadata);
    case OutputFormat::Tif: return m_tiff.TifSave(path, pic, metadata);
    case OutputFormat::TifGrey: return m_tiff.TifSaveGray8(path, pic, metadata);
    case OutputFormat::Gif: return m_gif.GifSave(path, pic);
    case OutputFormat::Png: return m_png.PngSave(path, pic, {metadata, {}});
    }
    return -1;
}

bool OutputWriter::write(OutputFormat format, const std::string& path, const core::Picture& pic,
                         bool replaceExisting, const core::PictureMetadata& source)
{
    m_error = 0;
    core::PendingFile file(path);
    if (!file.valid())
        return failed(errno);
    const core::PictureMetadata metadata = metadataFor(format, pic, source);
    // The writers leave errno as the call that failed set it; one that refuses the
    // picture before it writes leaves it at 0.
    errno = 0;
    if (writeNow(format, file.temporaryPath().c_str(), pic, metadata) < 0)
        return failed(errno);
    return commit(file, replaceExisting);
}

bool OutputWriter::writeAlphaRecord(const std::string& path, const core::PngRecord& record,
                                    bool replaceExisting, const core::PictureMetadata& source)
{
    m_error = 0;
    core::PendingFile file(path);
    if (!file.valid())
        return failed(errno);
    core::PngExtraChunks extras;
    if (m_keepMetadata && !source.empty())
        extras.metadata = core::metadataForOutput(source, record.width(), record.height(), core::MetadataColour::Rgb);
    errno = 0;
    if (m_png.PngSaveRecord(file.temporaryPath().c_str(), record, extras) < 0)
        return failed(errno);
    return commit(file, replaceExisting);
}

bool OutputWriter::commit(core::PendingFile& file, bool replaceExisting)
{
    if (replaceExisting && m_replaceGate && !m_replaceGate())
        return failed(0);
    return file.commit(replaceExisting) || failed(errno);
}

bool OutputWriter::failed(int error)
{
    m_error = error;
    return false;
}

} // namespace cutter
