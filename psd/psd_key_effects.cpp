// Descriptor layer effects ("lfx2"). The key itself accepts only the effects it knows and
// reports anything else; each effect reads the items it knows and stops silently at the
// first other one, and the key carries on from wherever that left the stream.
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor_values.h"
#include "psd/psd_status.h"

#include <cstring>

namespace psd {

namespace {

constexpr uint32_t kObjc = fourCC("Objc");
constexpr uint32_t kBool = fourCC("bool");
constexpr uint32_t kUntF = fourCC("UntF");
constexpr uint32_t kEnum = fourCC("enum");

enum class Value { Bool, Percent, Pixels, Angle, Blend, Technique, GradientType, Choice, Colour, Contour, Gradient, Pattern, Point };

// One item an effect accepts. Keys of four characters are four-byte keys, others are
// string keys. A choice names its enumeration type and its values, four characters each,
// and at most one string value.
struct Accepted {
    const char* key;
    Value value;
    const char* enumType = nullptr;
    const char* choices = nullptr;
    const char* stringChoice = nullptr;
};

uint32_t codeOf(const char* fourChars)
{
    return uint32_t(uint8_t(fourChars[0])) << 24 | uint32_t(uint8_t(fourChars[1])) << 16
           | uint32_t(uint8_t(fourChars[2])) << 8 | uint8_t(fourChars[3]);
}

bool keyMatches(const DescriptorName& key, const char* name)
{
    return std::strlen(name) == 4 ? key.is(codeOf(name)) : key.is(name);
}

uint32_t typeOf(Value value)
{
    switch (value) {
    case Value::Bool: return kBool;
    case Value::Percent:
    case Value::Pixels:
    case Value::Angle: return kUntF;
    case Value::Blend:
    case Value::Technique:
    case Value::GradientType:
    case Value::Choice: return kEnum;
    default: return kObjc;
    }
}

// The enumeration's value; false when the effect stops.
bool readChoice(PsdInput& in, const Accepted& a, uint32_t expectedType)
{
    uint32_t type = 0;
    if (!readEnumType(in, type) || type != expectedType)
        return false;
    const bool stringAllowed = a.value == Value::Blend || a.stringChoice;
    const DescriptorName value = readEnumValue(in, stringAllowed);
    if (value.isString)
        return stringAllowed && (a.value == Value::Blend || value.text == a.stringChoice);
    switch (a.value) {
    // Codes outside the lists are kept as -3: a value a later version adds is no reason
    // to stop reading the effect.
    case Value::Blend: blendModeCode(value); return true;
    case Value::Technique: techniqueCode(value); return true;
    case Value::GradientType: gradientTypeCode(value); return true;
    default:
        for (const char* c = a.choices; c && *c; c += 4)
            if (value.code == codeOf(c))
                return true;
        return false;
    }
}

// Reads the accepted item's value; false when the effect stops.
bool readValue(PsdInput& in, const Accepted& a)
{
    double number = 0;
    switch (a.value) {
    case Value::Bool: in.u8(); return true;
    case Value::Percent: return readUnitFloat(in, fourCC("#Prc"), number);
    case Value::Pixels: return readUnitFloat(in, fourCC("#Pxl"), number);
    case Value::Angle: return readUnitFloat(in, fourCC("#Ang"), number);
    case Value::Blend: return readChoice(in, a, fourCC("BlnM"));
    case Value::Technique:
    case Value::GradientType:
    case Value::Choice: return readChoice(in, a, codeOf(a.enumType));
    case Value::Colour: readColour(in); return true;
    case Value::Contour: readContour(in); return true;
    case Value::Gradient: readGradient(in); return true;
    case Value::Pattern: readPatternReference(in); return true;
    case Value::Point: readPoint(in); return true;
    }
    return false;
}

template <size_t N>
void readEffect(PsdInput& in, const Accepted (&accepted)[N])
{
    const DescriptorHead head = readDescriptorHead(in);
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        const Accepted* match = nullptr;
        for (const Accepted& a : accepted)
            if (keyMatches(item.key, a.key) && item.type == typeOf(a.value)) {
                match = &a;
                break;
            }
        if (!match || !readValue(in, *match))
            return;
    }
}

const Accepted kDropShadow[] = {
    {"enab", Value::Bool},   {"Md  ", Value::Blend},  {"Clr ", Value::Colour},  {"Opct", Value::Percent},
    {"uglg", Value::Bool},   {"lagl", Value::Angle},  {"Dstn", Value::Pixels},  {"Ckmt", Value::Pixels},
    {"blur", Value::Pixels}, {"Nose", Value::Percent}, {"AntA", Value::Bool},   {"TrnS", Value::Contour},
    {"layerConceals", Value::Bool},
};
const Accepted kInnerShadow[] = {
    {"enab", Value::Bool},   {"Md  ", Value::Blend},  {"Clr ", Value::Colour},  {"Opct", Value::Percent},
    {"uglg", Value::Bool},   {"lagl", Value::Angle},  {"Dstn", Value::Pixels},  {"Ckmt", Value::Pixels},
    {"blur", Value::Pixels}, {"Nose", Value::Percent}, {"AntA", Value::Bool},   {"TrnS", Value::Contour},
};
const Accepted kOuterGlow[] = {
    {"enab", Value::Bool},    {"Md  ", Value::Blend},   {"Clr ", Value::Colour},  {"Grad", Value::Gradient},
    {"Opct", Value::Percent}, {"GlwT", Value::Technique, "BETE"}, {"Ckmt", Value::Pixels}, {"blur", Value::Pixels},
    {"Nose", Value::Percent}, {"ShdN", Value::Percent}, {"AntA", Value::Bool},    {"TrnS", Value::Contour},
    {"Inpr", Value::Percent},
};
const Accepted kInnerGlow[] = {
    {"enab", Value::Bool},    {"Md  ", Value::Blend},   {"Clr ", Value::Colour},  {"Grad", Value::Gradient},
    {"Opct", Value::Percent}, {"GlwT", Value::Technique, "BETE"}, {"Ckmt", Value::Pixels}, {"blur", Value::Pixels},
    {"Nose", Value::Percent}, {"ShdN", Value::Percent}, {"AntA", Value::Bool},    {"TrnS", Value::Contour},
    {"Inpr", Value::Percent}, {"glwS", Value::Choice, "IGSr", "SrcCSrcE"},
};
const Accepted kBevel[] = {
    {"enab", Value::Bool},       {"hglM", Value::Blend},   {"hglC", Value::Colour},   {"hglO", Value::Percent},
    {"sdwM", Value::Blend},      {"sdwC", Value::Colour},  {"sdwO", Value::Percent},
    {"bvlT", Value::Technique, "bvlT"},
    {"bvlS", Value::Choice, "BESl", "OtrBInrBEmbsPlEb", "strokeEmboss"},
    {"uglg", Value::Bool},       {"lagl", Value::Angle},   {"Lald", Value::Angle},    {"srgR", Value::Percent},
    {"blur", Value::Pixels},     {"Sftn", Value::Pixels},  {"bvlD", Value::Choice, "BESs", "In  Out "},
    {"TrnS", Value::Contour},    {"MpgS", Value::Contour}, {"AntA", Value::Bool},     {"Inpr", Value::Percent},
    {"Algn", Value::Bool},       {"InvT", Value::Bool},    {"Ptrn", Value::Pattern},  {"Scl ", Value::Percent},
    {"antialiasGloss", Value::Bool}, {"useShape", Value::Bool}, {"useTexture", Value::Bool},
    {"textureDepth", Value::Percent}, {"phase", Value::Point},
};
const Accepted kSatin[] = {
    {"enab", Value::Bool}, {"Md  ", Value::Blend},  {"Clr ", Value::Colour}, {"Opct", Value::Percent},
    {"AntA", Value::Bool}, {"Invr", Value::Bool},   {"lagl", Value::Angle},  {"Dstn", Value::Pixels},
    {"blur", Value::Pixels}, {"MpgS", Value::Contour},
};
const Accepted kColourOverlay[] = {
    {"enab", Value::Bool}, {"Md  ", Value::Blend}, {"Opct", Value::Percent}, {"Clr ", Value::Colour},
};
const Accepted kGradientOverlay[] = {
    {"enab", Value::Bool},   {"Md  ", Value::Blend},  {"Opct", Value::Percent}, {"Grad", Value::Gradient},
    {"Angl", Value::Angle},  {"Type", Value::GradientType, "GrdT"}, {"Rvrs", Value::Bool}, {"Algn", Value::Bool},
    {"Scl ", Value::Percent}, {"Ofst", Value::Point},
};
const Accepted kStroke[] = {
    {"enab", Value::Bool},    {"Styl", Value::Choice, "FStl", "OutFInsFCtrF"},
    {"PntT", Value::Choice, "FrFl", "SClrGrFlPtrn"},
    {"Md  ", Value::Blend},   {"Opct", Value::Percent}, {"Sz  ", Value::Pixels},  {"Clr ", Value::Colour},
    {"Grad", Value::Gradient}, {"Angl", Value::Angle},  {"Type", Value::GradientType, "GrdT"},
    {"Rvrs", Value::Bool},    {"Scl ", Value::Percent}, {"Algn", Value::Bool},    {"Ofst", Value::Point},
    {"Ptrn", Value::Pattern}, {"Lnkd", Value::Bool},    {"phase", Value::Point},
};
const Accepted kPatternOverlay[] = {
    {"enab", Value::Bool},    {"Md  ", Value::Blend},   {"Opct", Value::Percent}, {"Ptrn", Value::Pattern},
    {"Scl ", Value::Percent}, {"Algn", Value::Bool},    {"phase", Value::Point},
};

constexpr uint32_t kEffectsVersion0 = 0;
constexpr uint32_t kDescriptorVersion = 16;

// The effect an "Objc" item at the top level names; false for keys that name none.
bool readNamedEffect(PsdInput& in, const DescriptorName& key)
{
    if (key.is("patternFill")) {
        readEffect(in, kPatternOverlay);
        return true;
    }
    if (key.isString)
        return false;
    switch (key.code) {
    case fourCC("DrSh"): readEffect(in, kDropShadow); return true;
    case fourCC("IrSh"): readEffect(in, kInnerShadow); return true;
    case fourCC("OrGl"): readEffect(in, kOuterGlow); return true;
    case fourCC("IrGl"): readEffect(in, kInnerGlow); return true;
    case fourCC("ebbl"): readEffect(in, kBevel); return true;
    case fourCC("ChFX"): readEffect(in, kSatin); return true;
    case fourCC("SoFi"): readEffect(in, kColourOverlay); return true;
    case fourCC("GrFl"): readEffect(in, kGradientOverlay); return true;
    case fourCC("FrFX"): readEffect(in, kStroke); return true;
    default: return false;
    }
}

} // namespace

int readEffects(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u32() != kEffectsVersion0 || in.u32() != kDescriptorVersion)
        return kEffectsVersion;
    const DescriptorHead head = readDescriptorHead(in);
    for (uint32_t i = 0; i < head.count; ++i) {
        const DescriptorItem item = readItem(in);
        if (item.type == kObjc && readNamedEffect(in, item.key))
            continue;
        if (!isItem(item, fourCC("Scl "), kUntF))
            return kBadValue;
        double scale = 0;
        if (!readUnitFloat(in, fourCC("#Prc"), scale))
            return kBadValue;
        // The master switch follows the scale, whatever its key.
        ++i;
        if (readItem(in).type != kBool)
            return kBadValue;
        in.u8();
    }
    return kOk;
}

} // namespace psd
