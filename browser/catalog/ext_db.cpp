/*
 * Keeps the extension-to-image table in one flat block that is read and written byte for byte as
 * stored. Keys are upper-cased and cut by keyOf, hashed by homeSlot, and placed by linear probing
 * from that home slot. LookupExt walks the probe chain and reports either the image index or the
 * first empty slot, which RegisterExt then fills. LookupName and RegisterName only cut a file name
 * down to its extension first. Every query needs a block, from AllocateOrClear or Read.
 */
#include "browser/catalog/ext_db.h"

#include "core/dib.h"
#include "core/listing/picture_extension.h"

#include <cstring>
#include <new>
#include <string>

namespace browser {

namespace {

// The key as stored: upper case, cut to 31 bytes.
std::string keyOf(std::string_view extension)
{
    // One byte is kept back for the NUL, so a 40-byte extension keeps only its first 31 bytes, and
    // two extensions alike in those bytes share one key.
    std::string key(extension.substr(0, CExtDB::kKeyBytes - 1));
    for (char& c : key)
        c = core::upperAscii(c);
    return key;
}

int homeSlot(const std::string& key)
{
    uint32_t h = 0;
    // Each byte is weighted by its position, so the first byte never counts: for "JPG" the sum is
    // 0*74 + 1*80 + 2*71 = 222, which is slot 222. Bytes above 127 are sign-extended and wrap the
    // sum.
    for (size_t i = 0; i < key.size(); ++i)
        h += uint32_t(i) * uint32_t(int32_t(int8_t(key[i])));
    return int(h % CExtDB::kSlots);
}

bool slotEmpty(const uint8_t* slot)
{
    // A slot is free only when all 32 key bytes are zero; the image index bytes are not looked at.
    for (size_t i = 0; i < CExtDB::kKeyBytes; ++i) {
        if (slot[i] != 0)
            return false;
    }
    return true;
}

bool slotHolds(const uint8_t* slot, const std::string& key)
{
    // The stored key is NUL-terminated within its 32 bytes; a damaged one without the
    // terminator simply matches nothing.
    return std::memcmp(slot, key.data(), key.size()) == 0 && slot[key.size()] == 0;
}

} // namespace

void CExtDB::AllocateOrClear()
{
    if (!m_block)
        m_block.reset(new (std::nothrow) uint8_t[kBlockBytes]);
    Clear();
}

void CExtDB::Clear()
{
    if (m_block)
        std::memset(m_block.get(), 0, kBlockBytes);
}

std::span<const uint8_t> CExtDB::block() const
{
    if (!m_block)
        return {};
    return {m_block.get(), kBlockBytes};
}

bool CExtDB::Read(std::span<const uint8_t> bytes)
{
    if (bytes.size() != kBlockBytes)
        return false;
    if (!m_block)
        m_block.reset(new (std::nothrow) uint8_t[kBlockBytes]);
    if (!m_block)
        return false;
    std::memcpy(m_block.get(), bytes.data(), kBlockBytes);
    return true;
}

int CExtDB::count() const { return m_block ? core::readLeS32(m_block.get()) : 0; }

int CExtDB::LookupExt(std::string_view extension, int* slot) const
{
    if (!m_block)
        return kNoBlock;
    const std::string key = keyOf(extension);
    const int home = homeSlot(key);
    // With a count of zero the table is taken as empty even if old keys remain, and the home slot
    // is offered as free.
    if (count() == 0 || slotEmpty(slotAt(home))) {
        if (slot)
            *slot = home;
        return kNotPresent;
    }
    // Probing goes forward one slot at a time and wraps from 399 to 0, visiting each slot at most
    // once. The first empty slot ends the chain and is where the key would be placed.
    for (int probe = 0, i = home; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        const uint8_t* s = slotAt(i);
        if (slotEmpty(s)) {
            if (slot)
                *slot = i;
            return kNotPresent;
        }
        if (slotHolds(s, key)) {
            if (slot)
                *slot = i;
            // The index is stored as 16 bits and read back signed, so a stored 0xFFFF comes back
            // as -1.
            return int(int16_t(core::readLe16(s + kKeyBytes)));
        }
    }
    return kTableFull;
}

int CExtDB::RegisterExt(std::string_view extension, int image, int slot)
{
    // A negative or full count refuses the store before any slot is looked at.
    if (!m_block || count() < 0 || count() >= kSlots)
        return 0;
    if (slot == kLookUpSlot) {
        // The lookup picks the slot. Any answer other than kNotPresent (already present, table
        // full or no block) refuses the store.
        if (LookupExt(extension, &slot) != kNotPresent)
            return 0;
    }
    if (slot < 0 || slot >= kSlots)
        return 0;
    const std::string key = keyOf(extension);
    uint8_t* s = slotAt(slot);
    // The whole key field is zeroed first, so the stored key ends in NUL and no bytes of an
    // earlier, longer key remain.
    std::memset(s, 0, kKeyBytes);
    std::memcpy(s, key.data(), key.size());
    core::writeLe16(s + kKeyBytes, uint16_t(int16_t(image)));
    // An explicit slot is written as given, without looking at what it held; the count rises by
    // one either way.
    core::writeLe32(m_block.get(), uint32_t(count() + 1));
    return 1;
}

namespace {

// The extension of a name for the table: after the last ".", or the whole name.
std::string_view extensionForTable(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

} // namespace

int CExtDB::LookupName(std::string_view name, int* slot) const
{
    // This is checked before the extension is cut, since otherwise the empty extension after the
    // final dot would be looked up.
    if (!name.empty() && name.back() == '.')
        return 1;
    return LookupExt(extensionForTable(name), slot);
}

int CExtDB::RegisterName(std::string_view name, int image, int slot)
{
    const size_t dot = name.rfind('.');
    // A name ending in "." gives an empty extension, and none is stored. LookupName, by contrast,
    // looks up a name without "." by its whole text.
    if (dot == std::string_view::npos || dot + 1 == name.size())
        return 0;
    return RegisterExt(name.substr(dot + 1), image, slot);
}

} // namespace browser
