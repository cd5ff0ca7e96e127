#include "core/orvik32.h"
#include "core/unique_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include <zlib.h>

namespace orvik {

namespace {

// windowBits 15 + 16: the gzip wrapper (header, CRC-32 and length trailer), nothing else.
constexpr int kGzipWindowBits = 15 + 16;
constexpr size_t kChunk = 64 * 1024;

using File = core::UniqueFile;

enum : int64_t { kUnreadable = -1, kDamaged = -2, kTooLarge = -3 };

// One inflate pass over a gzip file that checks the CRC and length trailer. Unpacked bytes
// go to `target` while it has room and are never written past it; without a target they
// are only counted. Returns the unpacked length, or negative when the file is unreadable,
// damaged, truncated or followed by other bytes, or does not fit the target.
int64_t inflateFile(const char* path, std::span<uint8_t>* target, int64_t limit)
{
    const bool counting = target == nullptr;
    const size_t targetSize = counting ? 0 : target->size();
    if (!path)
        return kUnreadable;
    File file(std::fopen(path, "rb"));
    if (!file)
        return kUnreadable;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, kGzipWindowBits) != Z_OK)
        return kUnreadable;
    std::unique_ptr<uint8_t[]> in(new (std::nothrow) uint8_t[kChunk]);
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[kChunk]);
    if (!in || !scratch) {
        inflateEnd(&z);
        return kUnreadable;
    }
    int64_t total = 0;
    int status = Z_OK;
    bool damaged = false;
    while (status != Z_STREAM_END && !damaged) {
        if (z.avail_in == 0) {
            const size_t got = std::fread(in.get(), 1, kChunk, file.get());
            if (got == 0) {
                damaged = true; // truncated: the stream never ended
                break;
            }
            z.next_in = in.get();
            z.avail_in = uInt(got);
        }
        const size_t written = size_t(total);
        const bool intoTarget = !counting && written < targetSize;
        const size_t room = intoTarget ? std::min(targetSize - written, kChunk) : kChunk;
        z.next_out = intoTarget ? target->data() + written : scratch.get();
        z.avail_out = uInt(room);
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            damaged = true;
            break;
        }
        total += int64_t(room - z.avail_out);
        if (total > limit)
            damaged = true;
        if (!counting && uint64_t(total) > targetSize) {
            inflateEnd(&z);
            return kTooLarge;
        }
    }
    // Bytes after the member: a second member or garbage; neither is ours.
    if (!damaged && (z.avail_in != 0 || std::fgetc(file.get()) != EOF))
        damaged = true;
    if (!damaged && std::ferror(file.get()))
        damaged = true;
    inflateEnd(&z);
    return damaged ? kDamaged : total;
}

} // namespace

int CGzpack::GzSave(const char* name, size_t count, const uint8_t* bytes, const char* path)
{
    if (!path || (count > 0 && !bytes))
        return -1;
    File file(std::fopen(path, "wb"));
    if (!file)
        return -1;
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        file.reset();
        core::removeFailedFile(path);
        return -1;
    }
    gz_header header;
    std::memset(&header, 0, sizeof header);
    header.time = uLong(std::time(nullptr));
    header.os = 3; // Unix
    // zlib keeps the pointer until the header is out, which happens in the first deflate call.
    header.name = name && *name ? reinterpret_cast<Bytef*>(const_cast<char*>(name)) : Z_NULL;
    bool ok = deflateSetHeader(&z, &header) == Z_OK;

    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[kChunk]);
    ok = ok && out;
    size_t left = count;
    const uint8_t* next = bytes;
    int status = Z_OK;
    while (ok && status != Z_STREAM_END) {
        if (z.avail_in == 0 && left > 0) {
            const size_t take = std::min<size_t>(left, std::numeric_limits<uInt>::max());
            z.next_in = const_cast<Bytef*>(next);
            z.avail_in = uInt(take);
            next += take;
            left -= take;
        }
        z.next_out = out.get();
        z.avail_out = uInt(kChunk);
        status = deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
            ok = false;
            break;
        }
        const size_t produced = kChunk - z.avail_out;
        ok = std::fwrite(out.get(), 1, produced, file.get()) == produced;
    }
    deflateEnd(&z);
    ok = std::fflush(file.get()) == 0 && ok;
    ok = core::closeFile(file) && ok;
    if (!ok) {
        core::removeFailedFile(path);
        return -2;
    }
    return 0;
}

int64_t CGzpack::GzInfo(const char* path, int64_t limit)
{
    return inflateFile(path, nullptr, limit);
}

int CGzpack::GzLoad(const char* path, std::span<uint8_t> buffer)
{
    const int64_t length = inflateFile(path, &buffer, kMaxUnpacked);
    return length < 0 ? int(length) : 0;
}

} // namespace orvik
