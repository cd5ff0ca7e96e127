/*
 * DetectType opens the file, retrying only while openMayPass judges the error passing and
 * keepWaiting agrees. It reads up to four bytes, and TypeOfMark compares them with fixed
 * signatures in order. A short read still gives a type or an empty string.
 */
#include "core/loading/type_detection.h"

#include "core/unique_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace core {

std::string TypeOfMark(const unsigned char* b, size_t n)
{
    if (n >= 4 && std::memcmp(b, "8BPS", 4) == 0)
        return "psd";
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return "bmp";
    if (n >= 3 && std::memcmp(b, "GIF", 3) == 0)
        return "gif";
    if (n >= 2 && ((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M')))
        return "tif";
    if (n >= 4 && b[0] == 0x89 && std::memcmp(b + 1, "PNG", 3) == 0)
        return "png";
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8)
        return "jpg";
    return {};
}

bool openMayPass(int error)
{
    switch (error) {
    case EINTR:
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return true;
    default:
        return false;
    }
}

int DetectType(const char* path, std::string& type, const OpenRetry& retry, int* error)
{
    int failure = 0;
    for (int attempt = 0; attempt < retry.attempts; ++attempt) {
        if (attempt > 0) {
            // The first attempt never waits, and an error such as a missing file ends the loop
            // after one try.
            if (!openMayPass(failure) || (retry.keepWaiting && !retry.keepWaiting()))
                break;
            std::this_thread::sleep_for(retry.delay);
        }
        // errno is cleared so that an fopen failure which sets no errno leaves failure 0, which
        // openMayPass treats as final.
        errno = 0;
        const UniqueFile file(std::fopen(path, "rb"));
        if (!file) {
            failure = errno;
            continue;
        }
        unsigned char mark[4];
        const size_t got = std::fread(mark, 1, sizeof mark, file.get());
        type = TypeOfMark(mark, got);
        // This returns 1 even when no signature matches; type is then empty.
        return 1;
    }
    // The error reported is the one from the last failed attempt.
    if (error)
        *error = failure;
    return 0;
}

} // namespace core
