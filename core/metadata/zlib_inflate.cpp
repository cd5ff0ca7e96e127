#include "core/metadata/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace core::metadata {

std::optional<std::vector<uint8_t>> inflateBounded(std::span<const uint8_t> stream, size_t limit)
{
    if (stream.size() > UINT_MAX || limit >= UINT_MAX)
        return std::nullopt;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());

    // The output grows by doubling, one byte past the limit at most, so a stream that
    // inflates past it is told from one that ends exactly there.
    std::vector<uint8_t> out;
    int status = Z_OK;
    while (status == Z_OK) {
        const size_t used = out.size() - z.avail_out;
        if (z.avail_out == 0) {
            if (out.size() > limit)
                break;
            out.resize(std::min(std::max<size_t>(out.size() * 2, 4096), limit + 1));
            z.avail_out = uInt(out.size() - used);
        }
        z.next_out = out.data() + used;
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_out != 0)
            break; // the input ended inside the stream
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    const size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    if (status != Z_STREAM_END || produced > limit)
        return std::nullopt;
    out.resize(produced);
    return out;
}

} // namespace core::metadata
