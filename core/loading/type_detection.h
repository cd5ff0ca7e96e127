#pragma once
// Finding a picture file's type from its first bytes, never from its name.

#include <chrono>
#include <string>

namespace core {

// How long opening a file is retried: a file that another program is still writing may
// not be there yet. The programs keep the defaults; tests shorten the wait.
struct OpenRetry {
    int attempts = 100;
    std::chrono::milliseconds delay{100};
};

// The type mark of the first bytes: "psd", "bmp", "gif", "tif", "png", "jpg", or "" when
// none matches (bytes missing in a short file do not match).
std::string TypeOfMark(const unsigned char* bytes, size_t count);

// 1 when the file could be opened (type set from its first 4 bytes), 0 when every
// attempt failed (type untouched).
int DetectType(const char* path, std::string& type, const OpenRetry& retry = {});

} // namespace core
