// Image resources of fixed layout: a few values each, some of them checked.
#include "psd/psd_resource_readers.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

// Flags stored as a 16-bit value whose low byte must be a boolean.
bool isBooleanWord(uint16_t value) { return (value & 0xFF) <= 1; }

// Reads two groups of the same layout, horizontal then vertical: the fixed-point resolution, its
// unit, then the width or height unit. Nothing is checked, so it returns 0.
int readResolution(PsdInput& in, PsdResources& out)
{
    out.hres = in.fixed16();
    out.hresUnit = in.u16();
    out.widthUnit = in.u16();
    out.vres = in.fixed16();
    out.vresUnit = in.u16();
    out.heightUnit = in.u16();
    out.hasResolution = true;
    return 0;
}

// Reads the colour space, four 16-bit components, the opacity and the kind, then one byte that is
// read and dropped so the whole layout is consumed. The flag is set before the opacity check, so a
// refused block still counts as present.
int readDisplayInfo(PsdInput& in, PsdResources& out)
{
    out.displayColourSpace = in.u16();
    for (uint16_t& component : out.displayColour)
        component = in.u16();
    out.displayOpacity = in.u16();
    out.displayKind = in.u8();
    in.u8();
    out.hasDisplayInfo = true;
    // percent; the top bit set is a negative value
    return out.displayOpacity > 100 ? kBadValue : kOk;
}

// A Pascal string's length byte is at most 255, so the 255-byte buffer holds any length. The
// caption keeps only the bytes actually read: for example 3 bytes if the file ends after 3 of 10.
int readCaption(PsdInput& in, PsdResources& out)
{
    const uint8_t length = in.u8();
    char text[255];
    out.caption.assign(text, in.read(text, length));
    return 0;
}

int readBorder(PsdInput& in, PsdResources& out)
{
    out.borderWidth = in.fixed16();
    out.borderUnit = in.u16();
    out.hasBorder = true;
    // The unit is accepted only from 1 to 5. The width is stored either way.
    return (out.borderUnit >= 1 && out.borderUnit <= 5) ? kOk : kBadValue;
}

int readPrintFlags(PsdInput& in, PsdResources& out)
{
    // The flag count comes from the array's size, nine bytes in all.
    for (bool& flag : out.printFlags)
        flag = in.u8() != 0;
    out.hasPrintFlags = true;
    return 0;
}

int readPrintScale(PsdInput& in, PsdResources& out)
{
    out.printScaleStyle = in.s16();
    out.printScaleX = in.f32();
    out.printScaleY = in.f32();
    out.printScale = in.f32();
    out.hasPrintScale = true;
    // The style must be 0, 1 or 2; the three floats are kept whatever they hold.
    return (out.printScaleStyle >= 0 && out.printScaleStyle <= 2) ? kOk : kBadValue;
}

int readPrintFlagsInfo(PsdInput& in, PsdResources& out)
{
    out.printFlagsVersion = in.u16();
    out.centreCropMarks = in.u8() != 0;
    const uint8_t zero = in.u8();
    out.bleedWidth = in.u32();
    out.bleedWidthScale = in.u16();
    out.hasPrintFlagsInfo = true;
    // Accepted only as version 1 with the byte after the crop-mark flag equal to 0.
    return (out.printFlagsVersion == 1 && zero == 0) ? kOk : kBadValue;
}

} // namespace

// Dispatches by resource id. Ids without a case return 0 and are left for the section reader to
// pass. Ids 1034 and 1042 refuse a low byte above 1: 0x0101 passes while 0x0102 gives -3.
int readFixedResource(PsdInput& in, const ResourceBlock& block, PsdResources& out)
{
    switch (block.id) {
    case 1005: return readResolution(in, out);
    case 1007: return readDisplayInfo(in, out);
    case 1008: return readCaption(in, out);
    case 1009: return readBorder(in, out);
    case 1011: return readPrintFlags(in, out);
    case 1024: out.targetLayer = in.s16(); return 0;
    case 1034: out.copyrighted = in.u16(); return isBooleanWord(out.copyrighted) ? kOk : kBadValue;
    case 1037: out.globalAngle = in.s32(); return 0;
    case 1042: out.effectsVisible = in.u16(); return isBooleanWord(out.effectsVisible) ? kOk : kBadValue;
    case 1046: out.indexedColourCount = in.u16(); return 0;
    case 1047: out.transparencyIndex = in.u16(); return 0;
    case 1049: out.globalAltitude = in.s32(); return 0;
    case 1062: return readPrintScale(in, out);
    case 1064:
        out.pixelAspectVersion = in.u32();
        out.pixelAspectRatio = in.f64();
        return 0;
    case 10000: return readPrintFlagsInfo(in, out);
    default: return 0;
    }
}

} // namespace psd
