// Fill layers: solid colour, gradient and pattern, each a versioned descriptor whose
// items must all be accepted.
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor_values.h"
#include "psd/psd_status.h"

namespace psd {

namespace {

// Every fill descriptor starts with this version; any other value returns the fill's own version
// code before anything else is read.
constexpr uint32_t kDescriptorVersion = 16;
constexpr uint32_t kObjc = fourCC("Objc");
constexpr uint32_t kBool = fourCC("bool");
constexpr uint32_t kUntF = fourCC("UntF");
constexpr uint32_t kEnum = fourCC("enum");

// The parsed value is dropped; only whether readUnitFloat accepted the unit and value reaches the
// caller.
bool readUnitItem(PsdInput& in, uint32_t unit)
{
    double value = 0;
    return readUnitFloat(in, unit, value);
}

} // namespace

int readSolidFill(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u32() != kDescriptorVersion)
        return kSolidFillVersion;
    const DescriptorHead head = readDescriptorHead(in);
    // A solid fill needs a four-byte class id and exactly one item, the colour object checked
    // next.
    if (!head.classIsFourBytes || head.count != 1)
        return kBadValue;
    if (!isItem(readItem(in), fourCC("Clr "), kObjc))
        return kBadValue;
    readColour(in); // the fill holds whatever colour the reader made of it
    return kOk;
}

int readGradientFill(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u32() != kDescriptorVersion)
        return kGradientFillVersion;
    const DescriptorHead head = readDescriptorHead(in);
    // Items may come in any order and may repeat; the first one matching no branch ends with
    // kBadValue, and a count of zero returns kOk at once.
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        if (isItem(item, fourCC("Algn"), kBool) || isItem(item, fourCC("Dthr"), kBool)
            || isItem(item, fourCC("Rvrs"), kBool)) {
            in.u8();
        } else if (isItem(item, fourCC("Angl"), kUntF)) {
            if (!readUnitItem(in, fourCC("#Ang")))
                return kBadValue;
        } else if (isItem(item, fourCC("Scl "), kUntF)) {
            if (!readUnitItem(in, fourCC("#Prc")))
                return kBadValue;
        } else if (isItem(item, fourCC("Grad"), kObjc)) {
            readGradient(in);
        } else if (isItem(item, fourCC("Type"), kEnum)) {
            uint32_t type = 0;
            // The enum's type must be GrdT; the value read after it goes to gradientTypeCode,
            // whose result is not kept.
            if (!readEnumType(in, type) || type != fourCC("GrdT"))
                return kBadValue;
            gradientTypeCode(readEnumValue(in, false));
        } else {
            return kBadValue;
        }
    }
    return kOk;
}

int readPatternFill(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u32() != kDescriptorVersion)
        return kPatternFillVersion;
    const DescriptorHead head = readDescriptorHead(in);
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        // Only a Ptrn object or a Scl unit float in percent is accepted; any other item, or a Scl
        // whose unit read fails, gives kBadValue.
        if (isItem(item, fourCC("Ptrn"), kObjc))
            readPatternReference(in);
        else if (!isItem(item, fourCC("Scl "), kUntF) || !readUnitItem(in, fourCC("#Prc")))
            return kBadValue;
    }
    return kOk;
}

} // namespace psd
