#pragma once
// Readers that take a path get each fuzz input through one temporary file, made once per
// run and removed at exit.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

inline const std::string& scratchPath()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/trimora-fuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { std::remove(scratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

// Writes the bytes (after an optional prefix) to the scratch file; its path, or null.
inline const char* writeScratch(const uint8_t* data, size_t size, const char* prefix = "")
{
    const std::string& path = scratchPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return nullptr;
    const std::string head(prefix);
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
    ok = ok && (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok ? path.c_str() : nullptr;
}

} // namespace fuzzing
