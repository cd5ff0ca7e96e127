#pragma once
// A regular file as a ByteSource. Small reads (markers, chunk heads, IFD entries) go
// through a cache of one block, so walking a file's structure costs few system calls.

#include "core/metadata/byte_source.h"

#include <array>
#include <string>

namespace core::metadata {

class FileSource final : public ByteSource {
public:
    // Opens path for reading. A path that is not a regular file (a folder, a pipe, a
    // device) or cannot be opened gives a source that is not open() and holds no bytes.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool open() const { return m_fd >= 0; }
    uint64_t size() const override { return m_size; }
    bool read(uint64_t offset, std::span<uint8_t> out) const override;

private:
    static constexpr size_t kBlockSize = 4096;

    bool readDirect(uint64_t offset, std::span<uint8_t> out) const;

    int m_fd = -1;
    uint64_t m_size = 0;
    mutable std::array<uint8_t, kBlockSize> m_block{};
    mutable uint64_t m_blockStart = 0;
    mutable size_t m_blockFill = 0;
};

} // namespace core::metadata
