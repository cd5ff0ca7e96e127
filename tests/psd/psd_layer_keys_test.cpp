// The readers of layer properties, adjustments, fills and effects: what each accepts and
// which code refuses the rest (psd_open reports them all as PSD_ERR_LAYERS).
#include "psd/psd_layer_writer.h"
#include "psd/psd_test_open.h"

#include <gtest/gtest.h>

using namespace psdtest;

namespace {

// One case: a label for the trace, the additional information of a single layer and the status
// that opening must give.
struct Case {
    const char* what;
    Bytes blocks; // the layer's additional information
    int expected;
};

// Each case puts its blocks into a fresh RGB layer, the only layer of a layered document, and
// compares the status of opening the written bytes.
void expectCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLayer layer = rgbLayer();
        layer.extra = c.blocks;
        EXPECT_EQ(openStatus(layeredDocument(layerSection(layerInfo({layer}))).bytes()), c.expected);
    }
}

// Each value becomes one 16-bit word, so a negative value such as -100 is written in two's
// complement.
Bytes words(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        put16(out, uint32_t(v));
    return out;
}

// A levels block: a version word and 29 records of five words, 2 + 29 x 10 = 292 bytes, then, if
// extended, Lvls, the words 3 and 30 and one more record. Only the second word of the first and of
// the 28th record can be set.
Bytes levels(int firstCeiling, int record28Ceiling, bool extended, int version = 2)
{
    Bytes out = words({version});
    for (int i = 0; i < 29; ++i)
        putBytes(out, words({0, i == 0 ? firstCeiling : i == 27 ? record28Ceiling : 255, 0, 255, 100}));
    if (extended) {
        putText(out, "Lvls");
        putBytes(out, words({3, 30}));
        putBytes(out, words({0, 255, 0, 255, 100}));
    }
    return out;
}

// A curves block: a zero byte, the version, a count of one and the words 2, 0, 0, 255, 255. The
// extended part after Crv repeats that curve with secondPoint in place of the fourth 255-side
// word, so 254 makes the two parts differ.
Bytes curves(int version, bool extended, int secondPoint = 255)
{
    Bytes out{0};
    putBytes(out, words({version}));
    put32(out, 1); // channel 0
    putBytes(out, words({2, 0, 0, 255, 255}));
    if (extended) {
        putText(out, "Crv ");
        putBytes(out, words({4}));
        put32(out, 1);
        putBytes(out, words({0, 2, 0, 0, secondPoint, 255}));
    }
    return out;
}

// A divider holds its 32-bit type and, with withBlend, a signature and the blend key norm: 12
// bytes, or 4 without.
Bytes sectionDivider(uint32_t type, const std::string& signature, bool withBlend)
{
    Bytes out;
    put32(out, type);
    if (withBlend) {
        putText(out, signature);
        putText(out, "norm");
    }
    return out;
}

// Puts a 32-bit version before a descriptor, as the fills are stored; 16 is the version the
// accepted cases use.
Bytes versioned(uint32_t version, const Bytes& descriptor)
{
    Bytes out;
    put32(out, version);
    putBytes(out, descriptor);
    return out;
}

// A solid fill descriptor of class null with one item, an object holding the RGB colour 10, 20, 30
// under key; a key other than Clr is refused.
Bytes solidFill(uint32_t version, const std::string& key = "Clr ")
{
    Bytes d = descriptorHead("null", 1);
    putKey(d, key);
    putText(d, "Objc");
    putBytes(d, rgbColour(10, 20, 30));
    return versioned(version, d);
}

// A gradient fill with an angle of 90 and a type; withOffset adds an Ofst item holding an empty
// Pnt object and raises the item count from 2 to 3.
Bytes gradientFill(bool withOffset, const std::string& type = "Lnr ")
{
    Bytes d = descriptorHead("null", withOffset ? 3 : 2);
    putUnitFloat(d, "Angl", "#Ang", 90);
    putEnum(d, "Type", "GrdT", type);
    if (withOffset) {
        putKey(d, "Ofst");
        putText(d, "Objc");
        putBytes(d, descriptorHead("Pnt ", 0));
    }
    return versioned(16, d);
}

// Like gradientFill: a scale of 100 percent and, with withPhase, a phase item whose five-character
// key is written with its length.
Bytes patternFill(bool withPhase)
{
    Bytes d = descriptorHead("null", withPhase ? 2 : 1);
    putUnitFloat(d, "Scl ", "#Prc", 100);
    if (withPhase) {
        putKey(d, "phase");
        putText(d, "Objc");
        putBytes(d, descriptorHead("Pnt ", 0));
    }
    return versioned(16, d);
}

// A one-byte value followed by three zero bytes, the four bytes the single-byte properties take.
Bytes byteProperty(uint8_t value) { return Bytes{value, 0, 0, 0}; }

} // namespace

TEST(PsdLayerKeys, PropertiesAndAdjustments)
{
    // The properties case joins seven blocks on one layer; each other case tests a single block.
    expectCases({
        {"properties", join({taggedBlock("luni", [] { Bytes b; putUnicode(b, u"Name"); return b; }()),
                             taggedBlock("lyid", Bytes(4)), taggedBlock("clbl", byteProperty(1)),
                             taggedBlock("iOpa", byteProperty(128)), taggedBlock("brst", Bytes(8)),
                             taggedBlock("fxrp", Bytes(16)), taggedBlock("lclr", Bytes(8))}),
         PSD_OK},
        {"section divider of 12 bytes", taggedBlock("lsct", sectionDivider(1, "8BIM", true)), PSD_OK},
        {"section divider of 12 bytes, signature 8BIX", taggedBlock("lsct", sectionDivider(1, "8BIX", true)),
         PSD_ERR_LAYERS},
        {"section divider of 16 bytes is not checked",
         taggedBlock("lsct", join({sectionDivider(1, "8BIX", true), Bytes(4)})), PSD_OK},
        {"levels", taggedBlock("levl", levels(255, 255, true)), PSD_OK},
        {"levels, legacy part only", taggedBlock("levl", levels(255, 255, false)), PSD_OK},
        {"levels version 1", taggedBlock("levl", levels(255, 255, true, 1)), PSD_ERR_LAYERS},
        {"levels, 28th record ceiling 300", taggedBlock("levl", levels(255, 300, false)), PSD_OK},
        {"levels, first record ceiling 300", taggedBlock("levl", levels(300, 255, false)), PSD_ERR_LAYERS},
        {"levels, two bytes after the legacy part", taggedBlock("levl", join({levels(255, 255, false), Bytes(2)})),
         PSD_ERR_LAYERS},
        {"levels, second part without Lvls",
         taggedBlock("levl", join({levels(255, 255, false), Bytes{'L', 'v', 'l', 'x', 0, 3, 0, 29}})),
         PSD_ERR_LAYERS},
        {"curves", taggedBlock("curv", curves(1, true)), PSD_OK},
        {"curves version 3", taggedBlock("curv", curves(3, false)), PSD_ERR_LAYERS},
        {"curves, second part disagreeing", taggedBlock("curv", curves(4, true, 254)), PSD_ERR_LAYERS},
        {"threshold 255", taggedBlock("thrs", words({255, 0})), PSD_OK},
        {"threshold 0", taggedBlock("thrs", words({0, 0})), PSD_ERR_LAYERS},
        {"posterize 2", taggedBlock("post", words({2, 0})), PSD_OK},
        {"posterize 1", taggedBlock("post", words({1, 0})), PSD_ERR_LAYERS},
        {"colour balance", taggedBlock("blnc", join({words({100, -100, 5, 0, 0, 0, -100, 0, 900}), words({1})})),
         PSD_OK},
        {"colour balance cyan 101", taggedBlock("blnc", join({words({101, 0, 0, 0, 0, 0, 0, 0, 0}), words({0})})),
         PSD_ERR_LAYERS},
        {"selective colour version 2", taggedBlock("selc", words({2, 0})), PSD_ERR_LAYERS},
        {"hue and saturation version 1", taggedBlock("hue2", words({1})), PSD_ERR_LAYERS},
        {"channel mixer version 2", taggedBlock("mixr", words({2})), PSD_ERR_LAYERS},
        {"gradient map version 2", taggedBlock("grdm", words({2})), PSD_ERR_LAYERS},
        {"photo filter version 2", taggedBlock("phfl", words({2})), PSD_ERR_LAYERS},
        {"invert", taggedBlock("nvrt", {}), PSD_OK},
        {"legacy type version 2", taggedBlock("tySh", words({2})), PSD_ERR_LAYERS},
    });
}

// Twenty empty nvrt blocks on one layer are refused where nineteen are accepted, so the number of
// items is limited whatever they hold.
TEST(PsdLayerKeys, TwentyItemsAreTooMany)
{
    Bytes nineteen, twenty;
    for (int i = 0; i < 19; ++i)
        putBytes(nineteen, taggedBlock("nvrt", {}));
    twenty = join({nineteen, taggedBlock("nvrt", {})});
    expectCases({{"19 items", nineteen, PSD_OK}, {"20 items", twenty, PSD_ERR_LAYERS}});
}

TEST(PsdLayerKeys, Fills)
{
    expectCases({
        {"solid colour", taggedBlock("SoCo", solidFill(16)), PSD_OK},
        {"solid colour version 15", taggedBlock("SoCo", solidFill(15)), PSD_ERR_LAYERS},
        {"solid colour item not Clr", taggedBlock("SoCo", solidFill(16, "Clrx")), PSD_ERR_LAYERS},
        {"gradient fill", taggedBlock("GdFl", gradientFill(false)), PSD_OK},
        {"gradient fill with Ofst", taggedBlock("GdFl", gradientFill(true)), PSD_ERR_LAYERS},
        {"gradient fill of a type not listed", taggedBlock("GdFl", gradientFill(false, "Nwgr")), PSD_OK},
        {"pattern fill", taggedBlock("PtFl", patternFill(false)), PSD_OK},
        {"pattern fill with phase", taggedBlock("PtFl", patternFill(true)), PSD_ERR_LAYERS},
        {"pattern fill version 1", taggedBlock("PtFl", versioned(1, {})), PSD_ERR_LAYERS},
    });
}

namespace {

// An effect item: its key, the type Objc and a null descriptor declaring count items, followed by
// the items; the callers here pass the number of items they wrote.
Bytes effectObject(const std::string& key, const Bytes& items, uint32_t count)
{
    Bytes out;
    putKey(out, key);
    putText(out, "Objc");
    putBytes(out, descriptorHead("null", count));
    putBytes(out, items);
    return out;
}

// The lfx2 layout: a 32-bit version, the descriptor version 16 and a null descriptor of count
// items. Callers count the top items themselves: a scale with its switch counts as two, so
// scaleAndSwitch plus two effects is 4.
Bytes effects(std::initializer_list<Bytes> items, uint32_t count, uint32_t version = 0)
{
    Bytes out;
    put32(out, version);
    put32(out, 16);
    putBytes(out, descriptorHead("null", count));
    for (const Bytes& item : items)
        putBytes(out, item);
    return out;
}

// A drop shadow of three items; strayStringKey adds a fourth, a bool under someNewKey, written
// with its length of 10 since the key is not four characters long.
Bytes dropShadow(bool strayStringKey)
{
    Bytes items;
    putBool(items, "enab", true);
    putEnum(items, "Md  ", "BlnM", "Mltp");
    putUnitFloat(items, "Opct", "#Prc", 75);
    if (strayStringKey)
        putBool(items, "someNewKey", true);
    return effectObject("DrSh", items, strayStringKey ? 4 : 3);
}

Bytes colourOverlay()
{
    Bytes items;
    putBool(items, "enab", true);
    putKey(items, "Clr ");
    putText(items, "Objc");
    putBytes(items, rgbColour(1, 2, 3));
    return effectObject("SoFi", items, 2);
}

// An effect with one enumeration item and its switch after it: the item's value decides
// whether the reader gets to the switch or stops in the middle of the effect.
Bytes effectWithEnum(const std::string& effect, const std::string& key, const std::string& type,
                     const std::string& value)
{
    Bytes items;
    putEnum(items, key, type, value);
    putBool(items, "enab", true);
    return effectObject(effect, items, 2);
}

// Items for the top of lfx2: the scale, then the masterFXSwitch bool, whose 14-character key is
// written with its length.
Bytes scaleAndSwitch()
{
    Bytes out;
    putUnitFloat(out, "Scl ", "#Prc", 100);
    putBool(out, "masterFXSwitch", true);
    return out;
}

// The scale followed by an opacity where the switch should stand, which the cases show is refused.
Bytes scaleWithoutSwitch()
{
    Bytes out;
    putUnitFloat(out, "Scl ", "#Prc", 100);
    putUnitFloat(out, "Opct", "#Prc", 100);
    return out;
}

// A legacy effect: signature, key, a declared size of 51 and the version, then 26 zero bytes, 8BIM
// norm and three zero bytes. After the size that is 4 + 26 + 8 + 3 = 41 bytes, plus 10 for version
// 2, so only version 2 fills the 51 declared, and version 1 falls 10 short.
Bytes legacyEffect(const std::string& key, uint32_t version)
{
    Bytes out;
    putText(out, "8BIM");
    putText(out, key);
    put32(out, 51);
    put32(out, version);
    out.insert(out.end(), 16 + 10, 0);
    putText(out, "8BIM");
    putText(out, "norm");
    out.insert(out.end(), 3, 0);
    if (version == 2)
        out.insert(out.end(), 10, 0); // the native colour
    return out;
}

// A 16-bit version and a 16-bit count of the effects that follow, taken from the list's length.
Bytes legacyEffects(uint16_t version, std::initializer_list<Bytes> effectList)
{
    Bytes out;
    put16(out, version);
    put16(out, uint16_t(effectList.size()));
    for (const Bytes& e : effectList)
        putBytes(out, e);
    return out;
}

// The common state entry: the signature and cmnS key written together, a size and a version, then
// three zero bytes, so a size of 7 covers the version and those three bytes.
Bytes commonState(uint32_t size, uint32_t version)
{
    Bytes out;
    putText(out, "8BIMcmnS");
    put32(out, size);
    put32(out, version);
    out.insert(out.end(), 3, 0);
    return out;
}

} // namespace

// In these cases an unknown enumeration value inside an effect is let through when the enumeration
// type is the expected one, while a different type is refused.
TEST(PsdLayerKeys, Effects)
{
    expectCases({
        {"descriptor effects", taggedBlock("lfx2", effects({scaleAndSwitch(), dropShadow(false), colourOverlay()}, 4)),
         PSD_OK},
        {"descriptor effects version 1", taggedBlock("lfx2", effects({scaleAndSwitch()}, 2, 1)), PSD_ERR_LAYERS},
        {"stray string key in the last effect", taggedBlock("lfx2", effects({colourOverlay(), dropShadow(true)}, 2)),
         PSD_OK},
        {"stray string key in an effect followed by another",
         taggedBlock("lfx2", effects({dropShadow(true), colourOverlay()}, 2)), PSD_ERR_LAYERS},
        {"string key other than patternFill at the top", taggedBlock("lfx2", effects({effectObject("glowEffect", {}, 0)}, 1)),
         PSD_ERR_LAYERS},
        {"scale followed by no switch", taggedBlock("lfx2", effects({scaleWithoutSwitch()}, 2)), PSD_ERR_LAYERS},
        {"glow technique not listed", taggedBlock("lfx2", effects({effectWithEnum("OrGl", "GlwT", "BETE", "Nwtc"), colourOverlay()}, 2)),
         PSD_OK},
        {"inner glow technique not listed",
         taggedBlock("lfx2", effects({effectWithEnum("IrGl", "GlwT", "BETE", "Nwtc"), colourOverlay()}, 2)), PSD_OK},
        {"bevel technique not listed", taggedBlock("lfx2", effects({effectWithEnum("ebbl", "bvlT", "bvlT", "Nwtc"), colourOverlay()}, 2)),
         PSD_OK},
        {"gradient overlay type not listed",
         taggedBlock("lfx2", effects({effectWithEnum("GrFl", "Type", "GrdT", "Nwgr"), colourOverlay()}, 2)), PSD_OK},
        {"stroke gradient type not listed",
         taggedBlock("lfx2", effects({effectWithEnum("FrFX", "Type", "GrdT", "Nwgr"), colourOverlay()}, 2)), PSD_OK},
        {"glow technique of another enumeration type",
         taggedBlock("lfx2", effects({effectWithEnum("OrGl", "GlwT", "GrdT", "SfBL"), colourOverlay()}, 2)), PSD_ERR_LAYERS},
        {"legacy effects", taggedBlock("lrFX", legacyEffects(0, {commonState(7, 0), legacyEffect("dsdw", 2)})),
         PSD_OK},
        {"legacy effects version 1", taggedBlock("lrFX", legacyEffects(1, {commonState(7, 0)})), PSD_ERR_LAYERS},
        {"common state size 8", taggedBlock("lrFX", legacyEffects(0, {commonState(8, 0)})), PSD_ERR_LAYERS},
        {"common state version 1", taggedBlock("lrFX", legacyEffects(0, {commonState(7, 1)})), PSD_ERR_LAYERS},
        {"unknown legacy effect", taggedBlock("lrFX", legacyEffects(0, {legacyEffect("xxxx", 0)})), PSD_ERR_LAYERS},
        {"last effect a shadow of version 1", taggedBlock("lrFX", legacyEffects(0, {legacyEffect("dsdw", 1)})),
         PSD_OK},
        {"shadow of version 1 followed by another",
         taggedBlock("lrFX", legacyEffects(0, {legacyEffect("dsdw", 1), commonState(7, 0)})), PSD_ERR_LAYERS},
    });
}
