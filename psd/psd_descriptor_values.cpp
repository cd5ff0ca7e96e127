/*
 * Reads the nested values of fill and effect descriptors. Items are taken as key and type through
 * readItem. Each reader then checks the class, keys and types it expects and consumes the
 * payloads, stopping at the first mismatch and leaving the stream there. Gradients walk their
 * colour and transparency stop lists through readDescriptorList. The code mappers turn enum values
 * into small integer codes, with -3 for any value not recognised.
 */
#include "psd/psd_descriptor_values.h"

#include <cmath>

namespace psd {

namespace {

constexpr uint32_t kObjc = fourCC("Objc");
constexpr uint32_t kVlLs = fourCC("VlLs");
constexpr uint32_t kDoub = fourCC("doub");
constexpr uint32_t kUntF = fourCC("UntF");
constexpr uint32_t kEnum = fourCC("enum");
constexpr uint32_t kLong = fourCC("long");
constexpr uint32_t kBool = fourCC("bool");
constexpr uint32_t kText = fourCC("TEXT");
constexpr uint32_t kPercent = fourCC("#Prc");

// Reads an item whose key and type must be as given, and its double.
bool readDouble(PsdInput& in, uint32_t key, double& value)
{
    // Key and type are consumed even on a mismatch, so on false only the double is left unread.
    if (!isItem(readItem(in), key, kDoub))
        return false;
    value = in.f64();
    return true;
}

// One colour stop: "Clrt" with exactly colour, type, location and midpoint.
bool readColourStop(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("Clrt")) || head.count != 4)
        return false;
    if (!isItem(readItem(in), fourCC("Clr "), kObjc))
        return false;
    readColour(in);
    if (!isItem(readItem(in), fourCC("Type"), kEnum))
        return false;
    uint32_t type = 0;
    // Only checks that the type id is four bytes with length 0; the value must be one of BckC,
    // FrgC or UsrS.
    if (!readEnumType(in, type)) // the type id is not compared
        return false;
    const DescriptorName value = readEnumValue(in);
    if (!value.is(fourCC("BckC")) && !value.is(fourCC("FrgC")) && !value.is(fourCC("UsrS")))
        return false;
    // Location and midpoint are each a long item whose four bytes are read and discarded, keeping
    // the stream in step for the next stop.
    for (uint32_t key : {fourCC("Lctn"), fourCC("Mdpn")}) {
        if (!isItem(readItem(in), key, kLong))
            return false;
        in.u32();
    }
    return true;
}

// One transparency stop: "TrnS" with exactly opacity, location and midpoint.
bool readTransparencyStop(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("TrnS")) || head.count != 3)
        return false;
    double opacity = 0;
    // Opacity must be a unit float in percent; any other unit stops the list.
    if (!isItem(readItem(in), fourCC("Opct"), kUntF) || !readUnitFloat(in, kPercent, opacity))
        return false;
    for (uint32_t key : {fourCC("Lctn"), fourCC("Mdpn")}) {
        if (!isItem(readItem(in), key, kLong))
            return false;
        in.u32();
    }
    return true;
}

// A "VlLs" of descriptors, each read by readEntry; false at the first that stops.
template <typename ReadEntry>
bool readDescriptorList(PsdInput& in, ReadEntry readEntry)
{
    const uint32_t count = in.u32();
    for (uint32_t i = 0; i < count; ++i)
        if (readType(in) != kObjc || !readEntry(in))
            return false;
    return true;
}

bool readCurvePoint(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("CrPt")))
        return false;
    // Items may come in any order and may repeat; each Hrzn or Vrtc double and Cnty byte is
    // skipped, and anything else stops.
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        if (isItem(item, fourCC("Hrzn"), kDoub) || isItem(item, fourCC("Vrtc"), kDoub))
            in.f64();
        else if (isItem(item, fourCC("Cnty"), kBool))
            in.u8();
        else
            return false;
    }
    return true;
}

} // namespace

DescriptorItem readItem(PsdInput& in)
{
    DescriptorItem item;
    item.key = readKey(in);
    item.type = readType(in);
    return item;
}

// NaN gives 0 and values past the int32 range saturate, so the cast below sees only values in
// range; 3.9 gives 3 and -3.9 gives -3.
int32_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return int32_t(value);
}

// Adding 0.5 before truncating rounds to nearest: 100 gives 255.5, so 255, and 50 gives 128.
uint8_t opacityByte(double percent) { return uint8_t(truncated(percent * 2.55 + 0.5)); }

int32_t readColour(PsdInput& in)
{
    constexpr int32_t kStopped = -3;
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("RGBC")) || head.count != 3)
        return kStopped;
    double red = 0, green = 0, blue = 0;
    if (!readDouble(in, fourCC("Rd  "), red) || !readDouble(in, fourCC("Grn "), green)
        || !readDouble(in, fourCC("Bl  "), blue))
        return kStopped;
    // Each channel is truncated and kept to its low byte, with the top byte set to FF: red 255.0,
    // green 128.7 and blue 0 give 0xFFFF8000.
    return int32_t(0xFF000000u | uint32_t(uint8_t(truncated(red))) << 16 | uint32_t(uint8_t(truncated(green))) << 8
                   | uint8_t(truncated(blue)));
}

void readContour(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("ShpC")))
        return;
    // With two items the name comes first and its text is skipped; otherwise the curve list is
    // expected at once.
    if (head.count == 2) {
        if (!isItem(readItem(in), fourCC("Nm  "), kText))
            return;
        in.skipUnicode();
    }
    if (!isItem(readItem(in), fourCC("Crv "), kVlLs))
        return;
    readDescriptorList(in, readCurvePoint);
}

void readGradient(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("Grdn")))
        return;
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        if (isItem(item, fourCC("Nm  "), kText)) {
            in.skipUnicode();
        } else if (isItem(item, fourCC("GrdF"), kEnum)) {
            // Only a GrdF of CstS lets reading continue.
            if (!readEnumOf(in, fourCC("GrdF"), {fourCC("CstS")}))
                return; // a noise gradient
        } else if (isItem(item, fourCC("Intr"), kDoub)) {
            in.f64();
        } else if (isItem(item, fourCC("Clrs"), kVlLs)) {
            if (!readDescriptorList(in, readColourStop))
                return;
        } else if (isItem(item, fourCC("Trns"), kVlLs)) {
            if (!readDescriptorList(in, readTransparencyStop))
                return;
        } else {
            // An unknown key ends the gradient, since the size of its value is not known.
            return;
        }
    }
}

void readPatternReference(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("Ptrn")))
        return;
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        // Name and identifier are both unicode strings and are skipped alike.
        if (!isItem(item, fourCC("Nm  "), kText) && !isItem(item, fourCC("Idnt"), kText))
            return;
        in.skipUnicode();
    }
}

void readPoint(PsdInput& in)
{
    const DescriptorHead head = readDescriptorHead(in);
    if (!hasClass(head, fourCC("Pnt ")))
        return;
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        if (!item.key.is(fourCC("Hrzn")) && !item.key.is(fourCC("Vrtc")))
            return;
        // A unit float must be in percent before its double; any other type is read straight as a
        // double.
        if (item.type == kUntF && in.u32() != kPercent)
            return;
        in.f64();
    }
}

int32_t blendModeCode(const DescriptorName& value)
{
    struct Named {
        const char* name;
        int32_t code;
    };
    // String values map to codes that fall between the four-byte ones, so together the two tables
    // cover 0 to 22.
    static constexpr Named kStrings[] = {{"linearBurn", 5},  {"linearDodge", 9}, {"vividLight", 13},
                                         {"linearLight", 14}, {"pinLight", 15},   {"hardMix", 16}};
    struct Coded {
        uint32_t key;
        int32_t code;
    };
    static constexpr Coded kKeys[] = {
        {fourCC("Nrml"), 0},  {fourCC("Dslv"), 1},  {fourCC("Drkn"), 2},  {fourCC("Mltp"), 3},
        {fourCC("CBrn"), 4},  {fourCC("Lghn"), 6},  {fourCC("Scrn"), 7},  {fourCC("CDdg"), 8},
        {fourCC("Ovrl"), 10}, {fourCC("SftL"), 11}, {fourCC("HrdL"), 12}, {fourCC("Dfrn"), 17},
        {fourCC("Xclu"), 18}, {fourCC("H   "), 19}, {fourCC("Strt"), 20}, {fourCC("Clr "), 21},
        {fourCC("Lmns"), 22},
    };
    // A string is compared only with kStrings and a code only with kKeys.
    if (value.isString) {
        for (const Named& n : kStrings)
            if (value.text == n.name)
                return n.code;
    } else {
        for (const Coded& c : kKeys)
            if (value.code == c.key)
                return c.code;
    }
    return -3;
}

int32_t techniqueCode(const DescriptorName& value)
{
    // A string value gives 0, the same as SfBL.
    if (value.isString)
        return 0;
    if (value.code == fourCC("SfBL"))
        return 0;
    if (value.code == fourCC("PrBL"))
        return 1;
    if (value.code == fourCC("Slmt"))
        return 2;
    return -3;
}

int32_t gradientTypeCode(const DescriptorName& value)
{
    if (value.isString)
        return -3;
    constexpr uint32_t kTypes[] = {fourCC("Lnr "), fourCC("Rdl "), fourCC("Angl"), fourCC("Rflc"), fourCC("Dmnd")};
    // The code is the position in kTypes: Lnr gives 0 and Dmnd gives 4.
    for (int32_t i = 0; i < 5; ++i)
        if (value.code == kTypes[i])
            return i;
    return -3;
}

} // namespace psd
