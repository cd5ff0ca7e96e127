#include "psd/composition/channel_rows.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace psd::composition {

namespace {

enum Compression : uint16_t { kRaw = 0, kPackBits = 1, kZip = 2, kZipPredicted = 3 };

constexpr size_t kZipInput = 16 * 1024;     // compressed bytes read at a time (what a band leaves is read again)
constexpr size_t kZipChunk = 64 * 1024;     // inflated bytes made at a time
constexpr int64_t kTableChunk = 64 * 1024;  // row counts read at a time while rows are passed
// Row starts are kept below this, far past any file: sums of damaged counts never wrap.
constexpr uint64_t kFarBeyond = uint64_t(1) << 62;

// Copies the part of [at, at + n) of a row that lies in the window [from, to) (byte
// positions) to out, which holds the window.
void copyIntoWindow(const uint8_t* bytes, uint64_t at, uint64_t n, uint64_t from, uint64_t to, uint8_t* out)
{
    const uint64_t lo = std::max(at, from), hi = std::min(at + n, to);
    if (lo < hi)
        std::memcpy(out + (lo - from), bytes + (lo - at), size_t(hi - lo));
}

void fillWindow(uint8_t value, uint64_t at, uint64_t n, uint64_t from, uint64_t to, uint8_t* out)
{
    const uint64_t lo = std::max(at, from), hi = std::min(at + n, to);
    if (lo < hi)
        std::memset(out + (lo - from), value, size_t(hi - lo));
}

// Decodes one PackBits row of rowBytes bytes from size compressed bytes, keeping the
// window [from, to); packets cut short by the end of the bytes end the row.
void unpackWindow(const uint8_t* p, size_t size, uint64_t rowBytes, uint64_t from, uint64_t to, uint8_t* out)
{
    const uint64_t stop = std::min(rowBytes, to);
    uint64_t x = 0;
    size_t i = 0;
    while (i < size && x < stop) {
        const uint8_t header = p[i++];
        if (header < 128) {
            const size_t n = std::min<size_t>(header + 1u, size - i);
            copyIntoWindow(p + i, x, std::min<uint64_t>(n, rowBytes - x), from, to, out);
            x += n;
            i += n;
        } else if (header > 128) {
            if (i >= size)
                break;
            const uint64_t n = 257u - header;
            fillWindow(p[i++], x, std::min<uint64_t>(n, rowBytes - x), from, to, out);
            x += n;
        }
    }
}

uint64_t entryAt(const uint8_t* p, uint64_t entrySize)
{
    return entrySize == 4 ? uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3]
                          : uint64_t(p[0]) << 8 | p[1];
}

} // namespace

class ChannelRows::Decoder {
public:
    explicit Decoder(const PlaneGeometry& plane)
        : m_rowBytes(uint64_t(plane.width) * uint64_t(plane.sampleBytes)),
          m_from(uint64_t(plane.from) * uint64_t(plane.sampleBytes)),
          m_to(uint64_t(plane.to) * uint64_t(plane.sampleBytes)), m_height(plane.height)
    {
    }
    virtual ~Decoder() = default;

    void read(int64_t first, int count, uint8_t* out, DecodeScratch& scratch)
    {
        const size_t window = size_t(m_to - m_from);
        std::memset(out, 0, window * size_t(count));
        if (first < m_next)
            return; // rows are decoded once
        const int64_t end = std::min(first + count, m_height);
        if (first < end) {
            if (first > m_next)
                pass(first - m_next, scratch);
            decode(int(end - first), out, scratch);
        }
        m_next = first + count;
    }

    virtual bool keepsState() const { return false; }

protected:
    virtual void pass(int64_t rows, DecodeScratch& scratch) = 0;
    virtual void decode(int rows, uint8_t* out, DecodeScratch& scratch) = 0;
    size_t window() const { return size_t(m_to - m_from); }

    const uint64_t m_rowBytes;
    const uint64_t m_from, m_to; // window in bytes of the row
    const int64_t m_height;
    int64_t m_next = 0;
};

namespace {

class NoData final : public ChannelRows::Decoder {
public:
    using Decoder::Decoder;

private:
    void pass(int64_t, DecodeScratch&) override {}
    void decode(int, uint8_t*, DecodeScratch&) override {}
};

class RawRows final : public ChannelRows::Decoder {
public:
    RawRows(const PsdInput& file, uint64_t begin, uint64_t end, const PlaneGeometry& plane)
        : Decoder(plane), m_file(file), m_begin(begin), m_end(end)
    {
    }

private:
    void pass(int64_t rows, DecodeScratch&) override { m_row += rows; }
    void decode(int rows, uint8_t* out, DecodeScratch&) override
    {
        const uint64_t held = m_end - m_begin;
        const bool wholeRows = m_from == 0 && m_to == m_rowBytes;
        for (int i = 0; i < rows; ++i, ++m_row) {
            const uint64_t row = uint64_t(m_row);
            if (m_rowBytes == 0 || row > held / m_rowBytes)
                return; // past the data (and no product that could wrap is formed)
            const uint64_t at = m_begin + row * m_rowBytes + m_from;
            if (wholeRows) { // rows follow one another in the file: one read for the band
                m_file.readAt(at, out + size_t(i) * window(), size_t(std::min(uint64_t(rows - i) * m_rowBytes, m_end - at)));
                m_row += rows - i;
                return;
            }
            m_file.readAt(at, out + size_t(i) * window(), size_t(std::min(m_to - m_from, m_end - at)));
        }
    }

    const PsdInput& m_file;
    const uint64_t m_begin, m_end;
    int64_t m_row = 0;
};

class PackBitsRows final : public ChannelRows::Decoder {
public:
    PackBitsRows(const PsdInput& file, uint64_t begin, uint64_t end, const PlaneGeometry& plane)
        : Decoder(plane), m_file(file), m_entrySize(plane.large ? 4 : 2), m_tableBegin(begin),
          m_dataBegin(std::min(end, begin + uint64_t(plane.height) * m_entrySize)), m_end(end)
    {
    }

private:
    // The counts of rows [m_row, m_row + rows) into the scratch table; how many the
    // channel holds (the rest have no data).
    int64_t readCounts(int64_t rows, DecodeScratch& scratch)
    {
        const uint64_t at = m_tableBegin + uint64_t(m_row) * m_entrySize;
        if (at >= m_dataBegin)
            return 0;
        const uint64_t want = std::min(uint64_t(rows) * m_entrySize, m_dataBegin - at);
        scratch.table.resize(size_t(want));
        return int64_t(m_file.readAt(at, scratch.table.data(), size_t(want)) / m_entrySize);
    }

    void advance(uint64_t size) { m_rowStart = std::min(m_rowStart + size, kFarBeyond); }

    void pass(int64_t rows, DecodeScratch& scratch) override
    {
        while (rows > 0) {
            const int64_t held = readCounts(std::min(rows, kTableChunk), scratch);
            for (int64_t i = 0; i < held; ++i)
                advance(entryAt(scratch.table.data() + size_t(i) * m_entrySize, m_entrySize));
            if (held < std::min(rows, kTableChunk)) { // past the table: no more data
                m_row += rows;
                return;
            }
            m_row += held;
            rows -= held;
        }
    }

    void decode(int rows, uint8_t* out, DecodeScratch& scratch) override
    {
        const int64_t held = readCounts(rows, scratch);
        std::vector<uint64_t> sizes(size_t(rows), 0);
        uint64_t total = 0;
        for (int64_t i = 0; i < held; ++i) {
            sizes[size_t(i)] = entryAt(scratch.table.data() + size_t(i) * m_entrySize, m_entrySize);
            total = std::min(total + sizes[size_t(i)], kFarBeyond);
        }
        const uint64_t start = m_dataBegin + m_rowStart;
        advance(total);
        m_row += rows;
        if (start >= m_end)
            return;
        scratch.compressed.resize(size_t(std::min(total, m_end - start)));
        const size_t got = m_file.readAt(start, scratch.compressed.data(), scratch.compressed.size());
        size_t at = 0;
        for (int i = 0; i < rows && at < got; ++i) {
            const size_t size = size_t(std::min<uint64_t>(sizes[size_t(i)], got - at));
            unpackWindow(scratch.compressed.data() + at, size, m_rowBytes, m_from, m_to, out + size_t(i) * window());
            at += size;
        }
    }

    const PsdInput& m_file;
    const uint64_t m_entrySize;
    const uint64_t m_tableBegin, m_dataBegin, m_end;
    int64_t m_row = 0;
    uint64_t m_rowStart = 0; // of row m_row, from the data's beginning
};

class ZipRows final : public ChannelRows::Decoder {
public:
    ZipRows(const PsdInput& file, uint64_t begin, uint64_t end, const PlaneGeometry& plane, bool predicted)
        : Decoder(plane), m_file(file), m_input(begin), m_end(end), m_predicted(predicted),
          m_sampleBytes(plane.sampleBytes)
    {
        // The open has checked the stream whole; here the deflate data inside the usual
        // two-byte header is inflated raw, without summing it again.
        uint8_t header[2] = {};
        const bool plain = file.readAt(begin, header, 2) == 2 && (header[0] & 0x0F) == 8
                           && (header[0] << 8 | header[1]) % 31 == 0 && !(header[1] & 0x20);
        if (plain)
            m_input += 2;
        m_ended = (plain ? inflateInit2(&m_stream, -15) : inflateInit(&m_stream)) != Z_OK;
        m_initialised = !m_ended;
    }
    ~ZipRows() override
    {
        if (m_initialised)
            inflateEnd(&m_stream);
    }

    bool keepsState() const override { return true; }

private:
    void pass(int64_t rows, DecodeScratch& scratch) override
    {
        for (int64_t i = 0; i < rows && !m_ended; ++i)
            consumeRow(nullptr, scratch);
        giveBackInput();
    }

    void decode(int rows, uint8_t* out, DecodeScratch& scratch) override
    {
        for (int i = 0; i < rows && !m_ended; ++i)
            consumeRow(out + size_t(i) * window(), scratch);
        giveBackInput();
    }

    // The scratch is shared: compressed bytes not yet inflated are read again next time.
    void giveBackInput()
    {
        m_input -= m_stream.avail_in;
        m_stream.avail_in = 0;
    }

    // Inflates up to room bytes into the scratch; how many came.
    size_t inflateSome(size_t room, DecodeScratch& scratch)
    {
        scratch.inflated.resize(kZipChunk);
        m_stream.next_out = scratch.inflated.data();
        m_stream.avail_out = uInt(room);
        while (m_stream.avail_out > 0 && !m_ended) {
            if (m_stream.avail_in == 0) {
                scratch.compressed.resize(kZipInput);
                const size_t got = m_input < m_end ? m_file.readAt(m_input, scratch.compressed.data(),
                                                                   size_t(std::min<uint64_t>(kZipInput, m_end - m_input)))
                                                   : 0;
                if (got == 0) {
                    m_ended = true;
                    break;
                }
                m_input += got;
                m_stream.next_in = scratch.compressed.data();
                m_stream.avail_in = uInt(got);
            }
            if (inflate(&m_stream, Z_NO_FLUSH) != Z_OK)
                m_ended = true; // the stream's end, or damage: what came out so far stands
        }
        return room - m_stream.avail_out;
    }

    // The next row's bytes, the prediction undone, the window's part kept when out is given.
    void consumeRow(uint8_t* out, DecodeScratch& scratch)
    {
        uint64_t x = 0;
        unsigned previous = 0;
        uint8_t high = 0;
        while (x < m_rowBytes && !m_ended) {
            const size_t made = inflateSome(size_t(std::min<uint64_t>(kZipChunk, m_rowBytes - x)), scratch);
            uint8_t* bytes = scratch.inflated.data();
            if (m_predicted && m_sampleBytes == 1) {
                for (size_t i = 0; i < made; ++i)
                    bytes[i] = uint8_t(previous += bytes[i]);
            } else if (m_predicted) { // 16-bit samples, whose two bytes may come in different pieces
                for (size_t i = 0; i < made; ++i) {
                    if ((x + i) % 2 == 0) {
                        high = bytes[i];
                        continue;
                    }
                    previous = (previous + (unsigned(high) << 8 | bytes[i])) & 0xFFFF;
                    bytes[i] = uint8_t(previous);
                    if (i > 0)
                        bytes[i - 1] = uint8_t(previous >> 8);
                    else if (out)
                        fillWindow(uint8_t(previous >> 8), x - 1, 1, m_from, m_to, out);
                }
            }
            if (out)
                copyIntoWindow(bytes, x, made, m_from, m_to, out);
            x += made;
        }
    }

    const PsdInput& m_file;
    uint64_t m_input; // the next compressed byte to read
    const uint64_t m_end;
    const bool m_predicted;
    const int m_sampleBytes;
    z_stream m_stream{};
    bool m_initialised = false;
    bool m_ended = false;
};

} // namespace

ChannelRows::ChannelRows(const PsdInput& file, const ChannelSpan& span, const PlaneGeometry& plane)
{
    uint8_t field[2] = {};
    const uint64_t end = std::min(span.offset + span.length, file.size());
    const bool hasData = span.length > 2 && file.readAt(span.offset, field, 2) == 2;
    const uint16_t compression = uint16_t(field[0] << 8 | field[1]);
    const uint64_t begin = span.offset + 2;
    if (!hasData || begin >= end || plane.width <= 0 || plane.height <= 0)
        m_decoder = std::make_unique<NoData>(plane);
    else if (compression == kRaw)
        m_decoder = std::make_unique<RawRows>(file, begin, end, plane);
    else if (compression == kPackBits)
        m_decoder = std::make_unique<PackBitsRows>(file, begin, end, plane);
    else if (compression == kZip || compression == kZipPredicted)
        m_decoder = std::make_unique<ZipRows>(file, begin, end, plane, compression == kZipPredicted);
    else
        m_decoder = std::make_unique<NoData>(plane);
}

ChannelRows::~ChannelRows() = default;

bool ChannelRows::isZip() const { return m_decoder->keepsState(); }

void ChannelRows::read(int64_t first, int count, uint8_t* out, DecodeScratch& scratch)
{
    m_decoder->read(first, count, out, scratch);
}

} // namespace psd::composition
