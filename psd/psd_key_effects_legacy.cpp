// Legacy layer effects ("lrFX"). The key reports what its own fields get wrong; a single
// effect that meets a version or signature it does not know stops where it is, and the
// next effect's signature check normally refuses what follows.
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_status.h"

#include <cstring>

namespace psd {

namespace {

constexpr uint32_t kCommonStateSize = 7;
constexpr int64_t kColour = 10; // colour space and four components

bool hasSignature(PsdInput& in)
{
    char signature[4] = {};
    in.read(signature, 4);
    return std::memcmp(signature, "8BIM", 4) == 0;
}

// Size (not used) and a version of 0 or 2 (else the effect stops); -1 when stopped.
int readEffectVersion(PsdInput& in)
{
    in.u32();
    const uint32_t version = in.u32();
    return (version == 0 || version == 2) ? int(version) : -1;
}

void readShadow(PsdInput& in)
{
    const int version = readEffectVersion(in);
    if (version < 0)
        return;
    in.skip(16 + kColour); // blur, intensity, angle, distance; colour
    if (!hasSignature(in))
        return;
    in.skip(4 + 3); // blend mode; enabled, use global angle, opacity
    if (version == 2)
        in.skip(kColour);
}

void readGlow(PsdInput& in, bool inner)
{
    const int version = readEffectVersion(in);
    if (version < 0)
        return;
    in.skip(8 + kColour); // blur, intensity; colour
    if (!hasSignature(in))
        return;
    in.skip(4 + 2); // blend mode; enabled, opacity
    if (version == 2)
        in.skip((inner ? 1 : 0) + kColour); // invert; native colour
}

void readBevel(PsdInput& in)
{
    const int version = readEffectVersion(in);
    if (version < 0)
        return;
    in.skip(12); // angle, strength, blur
    for (int i = 0; i < 2; ++i) { // highlight and shadow blend modes
        if (!hasSignature(in))
            return;
        in.skip(4);
    }
    in.skip(2 * kColour + 6); // colours; style, opacities, enabled, global angle, direction
    if (version == 2)
        in.skip(2 * kColour);
}

void readSolidFillEffect(PsdInput& in)
{
    in.u32();
    if (in.u32() != 2 || !hasSignature(in))
        return;
    in.skip(4 + kColour + 2 + kColour); // blend mode, colour, opacity, enabled, native colour
}

} // namespace

int readLegacyEffects(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 0)
        return kEffectsVersion;
    const int16_t count = in.s16();
    for (int16_t i = 0; i < count; ++i) {
        if (!hasSignature(in))
            return kEffectNoSignature;
        uint8_t key[4];
        if (in.read(key, 4) != 4)
            return kBadValue;
        const uint32_t code = uint32_t(key[0]) << 24 | uint32_t(key[1]) << 16 | uint32_t(key[2]) << 8 | key[3];
        switch (code) {
        case fourCC("cmnS"):
            if (in.u32() != kCommonStateSize)
                return kBadValue;
            if (in.u32() != 0)
                return kCommonStateVersion;
            in.skip(1 + 2); // visible, padding
            break;
        case fourCC("dsdw"):
        case fourCC("isdw"): readShadow(in); break;
        case fourCC("oglw"): readGlow(in, false); break;
        case fourCC("iglw"): readGlow(in, true); break;
        case fourCC("bevl"): readBevel(in); break;
        case fourCC("sofi"): readSolidFillEffect(in); break;
        default: return kBadValue;
        }
    }
    return kOk;
}

} // namespace psd
