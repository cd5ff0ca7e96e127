#include "cutter/cutout/output_writer.h"

#include "base/fd_io.h"
#include "core/dib.h"
#include "core/pending_file.h"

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

} // namespace

OutputWriter::OutputWriter()
{
    // Every TIFF the cut-out writes is compressed.
    m_tiff.TifCompressCtrl(1);
}

int OutputWriter::writeNow(OutputFormat format, const char* path, const core::Picture& pic)
{
    switch (format) {
    case OutputFormat::Bmp: return writeRecord(path, pic);
    case OutputFormat::Jpg: return m_jpg.JpgSave(path, pic);
    case OutputFormat::Tif: return m_tiff.TifSave(path, pic);
    case OutputFormat::TifGrey: return m_tiff.TifSaveGray8(path, pic);
    case OutputFormat::Gif: return m_gif.GifSave(path, pic);
    case OutputFormat::Png: return m_png.PngSave(path, pic);
    }
    return -1;
}

bool OutputWriter::write(OutputFormat format, const std::string& path, const core::Picture& pic,
                         bool replaceExisting)
{
    core::PendingFile file(path);
    if (!file.valid())
        return false;
    if (writeNow(format, file.temporaryPath().c_str(), pic) < 0)
        return false;
    return file.commit(replaceExisting);
}

bool OutputWriter::writeAlphaRecord(const std::string& path, const core::PngRecord& record,
                                    bool replaceExisting)
{
    core::PendingFile file(path);
    if (!file.valid())
        return false;
    if (m_png.PngSaveRecord(file.temporaryPath().c_str(), record) < 0)
        return false;
    return file.commit(replaceExisting);
}

} // namespace cutter
