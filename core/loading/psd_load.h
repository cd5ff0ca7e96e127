#pragma once
// The picture loader's adapter to the PSD reader: the document's stored composite as a
// 1-bit, 8-bit grey or 24-bit picture record.

#include <cstddef>
#include <cstdint>
#include <span>

struct PsdContext;

namespace core {

class CPsdLoad {
public:
    CPsdLoad() = default;
    ~CPsdLoad();
    CPsdLoad(const CPsdLoad&) = delete;
    CPsdLoad& operator=(const CPsdLoad&) = delete;

    // Opens the file and stores the byte size of the record PsdLoad writes. 0 or -1.
    int PsdOpen(const char* path, size_t* size);
    // Writes the record into a buffer of at least that size and closes the reader. 0 or -1.
    int PsdLoad(std::span<uint8_t> buffer);
    // Closes the reader.
    void PsdAbort();

    int width() const;
    int height() const;

private:
    PsdContext* m_context = nullptr;
    int m_kind = 0;       // 1 bilevel, 2 one channel, 4 three channels, 6 four channels (CMYK)
    size_t m_stride = 0;  // bytes of one stored row of the record
};

} // namespace core
