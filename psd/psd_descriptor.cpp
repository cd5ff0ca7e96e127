/*
 * Reads descriptor parts from the input one at a time: names that are four-byte codes or
 * length-prefixed strings, the head with its class id and item count, and unit floats and enums.
 * Each check returns false at the first mismatch, so the caller stops with the stream at that
 * point.
 */
#include "psd/psd_descriptor.h"

#include <algorithm>

namespace psd {

namespace {

// Longer than every string key and value a reader accepts ("antialiasGloss").
constexpr uint32_t kLongestName = 64;

DescriptorName readName(PsdInput& in, bool readString)
{
    DescriptorName name;
    const uint32_t length = in.u32();
    if (length == 0) {
        name.code = in.u32();
        return name;
    }
    name.isString = true;
    if (!readString)
        return name;
    // Too long to match any accepted name, so the bytes are skipped and text stays empty.
    if (length > kLongestName) {
        in.skip(length);
        return name;
    }
    name.text.resize(length);
    // Shrinks to what was actually read when the input ends early.
    name.text.resize(in.read(name.text.data(), length));
    return name;
}

} // namespace

DescriptorHead readDescriptorHead(PsdInput& in)
{
    in.skipUnicode(); // the name
    DescriptorHead head;
    const uint32_t classLength = in.u32();
    if (classLength == 0) {
        head.classIsFourBytes = true;
        head.classId = in.u32();
    } else {
        in.skip(classLength);
    }
    head.count = in.u32();
    return head;
}

DescriptorName readKey(PsdInput& in) { return readName(in, true); }

bool readUnitFloat(PsdInput& in, uint32_t unit, double& value)
{
    if (in.u32() != unit)
        return false;
    value = in.f64();
    return true;
}

bool readEnumType(PsdInput& in, uint32_t& type)
{
    if (in.u32() != 0)
        return false;
    type = in.u32();
    return true;
}

DescriptorName readEnumValue(PsdInput& in, bool readString) { return readName(in, readString); }

bool readEnumOf(PsdInput& in, uint32_t type, std::initializer_list<uint32_t> values, const char* stringValue)
{
    uint32_t readTypeId = 0;
    if (!readEnumType(in, readTypeId) || readTypeId != type)
        return false;
    // A string value matches only stringValue, and only when one is given; a four-byte value must
    // be among values.
    const DescriptorName value = readEnumValue(in);
    if (value.isString)
        return stringValue && value.text == stringValue;
    return std::find(values.begin(), values.end(), value.code) != values.end();
}

} // namespace psd
