#pragma once
// Finding a picture file's type from its first bytes, never from its name.

#include <chrono>
#include <functional>
#include <string>

namespace core {

// How long opening a file is retried while its failure may pass: the file is busy, or
// the process is short of descriptors or memory for the moment. A missing file or a
// refused permission is given up at once. The programs keep the defaults (about twenty
// seconds); tests shorten the wait.
struct OpenRetry {
    int attempts = 200;
    std::chrono::milliseconds delay{100};
    // Asked before each wait; false gives the file up at once (a window lets its events
    // be handled here, and answers false once the user cancelled).
    std::function<bool()> keepWaiting;

    // One look, no wait: for readers that must not hold anyone up.
    static OpenRetry once() { return {1, std::chrono::milliseconds(0), {}}; }
};

// Whether an open that failed with this error may succeed when tried again.
bool openMayPass(int error);

// The type mark of the first bytes: "psd", "bmp", "gif", "tif", "png", "jpg", or "" when
// none matches (bytes missing in a short file do not match).
std::string TypeOfMark(const unsigned char* bytes, size_t count);

// 1 when the file could be opened (type set from its first 4 bytes), 0 when it could
// not (type untouched; the system's error in *error when given).
int DetectType(const char* path, std::string& type, const OpenRetry& retry = {}, int* error = nullptr);

} // namespace core
