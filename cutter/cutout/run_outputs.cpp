#include "cutter/cutout/run_outputs.h"

#include <sys/stat.h>

namespace cutter {
namespace {

bool identityOf(const std::string& path, std::pair<dev_t, ino_t>& identity)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return false;
    identity = {info.st_dev, info.st_ino};
    return true;
}

} // namespace

std::string RunOutputs::writerOf(const std::string& path) const
{
    std::pair<dev_t, ino_t> identity;
    const bool exists = identityOf(path, identity);
    const std::lock_guard lock(m_mutex);
    std::string writtenAt = path;
    if (exists)
        if (const auto it = m_pathByFile.find(identity); it != m_pathByFile.end())
            writtenAt = it->second;
    const auto it = m_writerByPath.find(writtenAt);
    return it != m_writerByPath.end() ? it->second : std::string();
}

void RunOutputs::noteWritten(const std::string& path, std::string writer)
{
    std::pair<dev_t, ino_t> identity;
    const bool exists = identityOf(path, identity);
    const std::lock_guard lock(m_mutex);
    if (exists)
        m_pathByFile[identity] = path;
    m_writerByPath[path] = std::move(writer);
}

void RunOutputs::forget(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    m_writerByPath.erase(path);
    std::erase_if(m_pathByFile, [&](const auto& entry) { return entry.second == path; });
}

std::string RunOutputs::clashText(std::string_view path, std::string_view writer, std::string_view earlier)
{
    return std::string(path) + ": " + std::string(writer) + " gives the same name as " + std::string(earlier);
}

std::string_view fileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string frameWriterName(int index, std::string_view picturePath)
{
    return "frame " + std::to_string(index + 1) + " of " + std::string(fileNameOf(picturePath));
}

} // namespace cutter
