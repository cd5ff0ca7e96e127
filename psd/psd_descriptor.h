#pragma once
// Descriptors, the typed key-value structures of fill and effect blocks: their parts read
// one at a time, so each reader decides item by item what it accepts and where it stops.

#include "psd/psd_input.h"

#include <cstdint>
#include <string>

namespace psd {

constexpr uint32_t fourCC(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 | uint32_t(uint8_t(text[2])) << 8
           | uint8_t(text[3]);
}

// A key or value that is either four bytes or a string of its own length. Strings longer
// than any name a reader accepts are passed over and match nothing.
struct DescriptorName {
    bool isString = false;
    uint32_t code = 0;           // the four bytes
    std::string text;            // the string, when it is one and not too long

    bool is(uint32_t fourBytes) const { return !isString && code == fourBytes; }
    bool is(const char* string) const { return isString && text == string; }
};

struct DescriptorHead {
    bool classIsFourBytes = false; // the class id length was 0
    uint32_t classId = 0;
    uint32_t count = 0;            // items
};

// Name (skipped), class id, item count.
DescriptorHead readDescriptorHead(PsdInput& in);
// The class id must be four bytes and equal id.
inline bool hasClass(const DescriptorHead& head, uint32_t id) { return head.classIsFourBytes && head.classId == id; }

// An item's key: a 32-bit length, 0 for four bytes, otherwise the string.
DescriptorName readKey(PsdInput& in);
// An item's type, or a "VlLs" entry's type.
inline uint32_t readType(PsdInput& in) { return in.u32(); }

// "UntF": the unit, then the double when the unit is the expected one (else false, the
// double left unread).
bool readUnitFloat(PsdInput& in, uint32_t unit, double& value);
// An "enum" item's type id: its length must be 0 (else false), then four bytes.
bool readEnumType(PsdInput& in, uint32_t& type);
// An "enum" item's value: four bytes or a string. A string is left unread when
// readString is false (the length is read either way).
DescriptorName readEnumValue(PsdInput& in, bool readString = true);
// An "enum" item of the given type whose value must be one of values (four-byte codes,
// or strings where a string is allowed); false stops the reader.
bool readEnumOf(PsdInput& in, uint32_t type, std::initializer_list<uint32_t> values,
                const char* stringValue = nullptr);

} // namespace psd
