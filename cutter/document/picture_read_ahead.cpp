#include "cutter/document/picture_read_ahead.h"

#include <sys/stat.h>

#include <chrono>
#include <exception>
#include <utility>

namespace cutter {

std::optional<FileStamp> FileStamp::of(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool FileStamp::operator==(const FileStamp& other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

ReadAheadPicture::ReadAheadPicture(std::string path)
    : m_path(std::move(path)), m_png([this](std::string_view) { m_hadSomethingToSay = true; })
{
}

std::unique_ptr<ReadAheadPicture> ReadAheadPicture::read(const std::string& path)
{
    const std::optional<FileStamp> before = FileStamp::of(path);
    if (!before)
        return nullptr;
    std::unique_ptr<ReadAheadPicture> ahead(new ReadAheadPicture(path));
    ahead->m_stamp = *before;

    core::CDibCtrl worker;
    PictureFileReader::prepareWorker(worker);
    worker.setOpenRetry(core::OpenRetry::once());
    auto quiet = [said = &ahead->m_hadSomethingToSay](std::string_view) { *said = true; };
    worker.setReporter(quiet);
    PictureFileReader reader(worker, ahead->m_png, quiet);
    if (!reader.read(path, ahead->m_contents) || ahead->m_hadSomethingToSay)
        return nullptr;
    if (FileStamp::of(path) != before)
        return nullptr;
    return ahead;
}

bool ReadAheadPicture::isCurrentFor(const std::string& path) const
{
    return path == m_path && FileStamp::of(path) == m_stamp;
}

void ReadAheadPicture::handOver(core::CPngLoad& png, PictureFileContents& contents)
{
    if (m_contents.png)
        png.AttachRecord(std::move(*m_png.GetRecord()));
    m_png.PngAbort();
    contents = std::move(m_contents);
    m_contents = {};
}

PictureReadAhead::~PictureReadAhead()
{
    drop();
}

void PictureReadAhead::start(const std::string& path)
{
    drop();
    m_path = path;
    try {
        m_read = std::async(std::launch::async, [path]() -> std::unique_ptr<ReadAheadPicture> {
            try {
                return ReadAheadPicture::read(path);
            } catch (const std::exception&) {
                return nullptr;   // the ordinary open meets the same want and says it
            }
        });
    } catch (const std::exception&) {
        // No thread to be had: the ordinary open reads the file.
        m_read = {};
    }
}

std::unique_ptr<ReadAheadPicture> PictureReadAhead::take(const std::string& path)
{
    if (!m_read.valid())
        return nullptr;
    std::unique_ptr<ReadAheadPicture> ahead = m_read.get();
    if (path != m_path)
        return nullptr;
    return ahead;
}

void PictureReadAhead::drop()
{
    if (m_read.valid())
        m_read.get();
}

} // namespace cutter
