#pragma once
// Whole-file reads and writes for tests that build, damage and check files byte by byte.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testpic {

inline std::vector<uint8_t> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string readFileText(const std::string& path)
{
    const std::vector<uint8_t> bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline void writeFileText(const std::string& path, const std::string& text)
{
    writeFileBytes(path, {text.begin(), text.end()});
}

// Writes bytes of the file's own length over it in place and gives it back its times, so
// that only its content differs from what stat saw before. False when it could not.
inline bool rewriteKeepingStamp(const std::string& path, const std::vector<uint8_t>& bytes)
{
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || bytes.size() != size_t(before.st_size))
        return false;
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out.flush())
            return false;
    }
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

} // namespace testpic
