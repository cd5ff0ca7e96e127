#pragma once
// CExtDB: the table that lets files of one extension share one icon image. One block of
// 13604 bytes, stored in the catalog as it is in memory: a 32-bit count, then 400 slots of
// 34 bytes (a 32-byte upper-case key, NUL-terminated, all zero when empty, and a 16-bit
// image index), all little-endian.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace browser {

class CExtDB {
public:
    static constexpr int kSlots = 400;
    static constexpr size_t kKeyBytes = 32;
    static constexpr size_t kSlotBytes = kKeyBytes + 2;
    static constexpr size_t kBlockBytes = 4 + kSlots * kSlotBytes; // 13604
    // Slot argument of RegisterExt: look the key up first.
    static constexpr int kLookUpSlot = 0xFFFF;

    // LookupExt answers.
    static constexpr int kNotPresent = -1;
    static constexpr int kTableFull = -2;
    static constexpr int kNoBlock = -100;

    // Allocates the block when there is none, and zeroes it.
    void AllocateOrClear();
    void Clear();
    bool hasBlock() const { return m_block != nullptr; }
    // The block as stored; empty when there is none.
    std::span<const uint8_t> block() const;
    // Takes a stored block of exactly kBlockBytes; false (and nothing changed) otherwise.
    bool Read(std::span<const uint8_t> bytes);

    int count() const;

    // Image index >= 0 with its slot; kNotPresent with the free slot where the key would go;
    // kTableFull; kNoBlock.
    int LookupExt(std::string_view extension, int* slot) const;
    // 1 stored, 0 refused (no block, table full, or with kLookUpSlot: present or full).
    int RegisterExt(std::string_view extension, int image, int slot);

    // By a file name: the extension is the text after the last "." (the whole name without
    // one); a name ending in "." looks up as image 1 without consulting the table.
    int LookupName(std::string_view name, int* slot) const;
    // Registers a name's extension; a name without "." or ending in "." registers nothing.
    int RegisterName(std::string_view name, int image, int slot);

private:
    uint8_t* slotAt(int i) const { return m_block.get() + 4 + size_t(i) * kSlotBytes; }

    std::unique_ptr<uint8_t[]> m_block;
};

} // namespace browser
