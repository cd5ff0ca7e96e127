// The adjustment keys of fixed layout: each checks its version and the ranges its
// values must keep; none of them is applied.
#include "psd/psd_layer_keys.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

// A record of count 16-bit values, read and let go.
void skipWords(PsdInput& in, int count) { in.skip(int64_t(count) * 2); }

// Colour balance and selective colour: the first value of a group lies in -100 to 100,
// the others are not below -100.
bool readCorrections(PsdInput& in, int groups, int perGroup)
{
    for (int g = 0; g < groups; ++g)
        for (int k = 0; k < perGroup; ++k) {
            const int16_t v = in.s16();
            if (v < -100 || (k == 0 && v > 100))
                return false;
        }
    return true;
}

} // namespace

int readBrightnessContrast(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    skipWords(in, 3); // brightness, contrast, mean
    in.u8();          // Lab only
    return kOk;
}

int readColourBalance(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (!readCorrections(in, 3, 3))
        return kBadValue;
    const uint16_t preserveLuminosity = in.u16();
    return (preserveLuminosity & 0xFF) <= 1 ? kOk : kBadValue;
}

int readHueSaturation(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 2)
        return kHueSaturationVersion;
    in.u8(); // colourize
    in.u8();
    skipWords(in, 6);     // colourize and master hue, saturation, lightness
    skipWords(in, 6 * 7); // six ranges of four limits and three settings
    return kOk;
}

int readSelectiveColour(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 1)
        return kSelectiveColourVersion;
    in.u16(); // correction method
    return readCorrections(in, 10, 4) ? kOk : kBadValue;
}

int readThreshold(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    const uint16_t level = in.u16();
    in.skip(2);
    return (level >= 1 && level <= 255) ? kOk : kBadValue;
}

int readInvert(PsdInput&, const TaggedBlock&, LayerRecord&) { return kOk; }

int readPosterize(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    const uint16_t levels = in.u16();
    in.skip(2);
    return (levels >= 2 && levels <= 255) ? kOk : kBadValue;
}

int readChannelMixer(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 1)
        return kChannelMixerVersion;
    in.u16();             // monochrome
    skipWords(in, 4 * 5); // three weights, a fourth value and a constant per channel
    return kOk;
}

int readGradientMap(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 1)
        return kGradientMapVersion;
    in.u8(); // reversed
    in.u8(); // dithered
    in.skipUnicode(); // name
    const uint16_t colourStops = in.u16();
    in.skip(int64_t(colourStops) * (4 + 4 + 10 + 2)); // location, midpoint, colour, padding
    const uint16_t transparencyStops = in.u16();
    in.skip(int64_t(transparencyStops) * (4 + 4 + 2)); // location, midpoint, opacity
    if (in.u16() > 0) { // expansion count
        in.u16();       // interpolation
        if (in.u16() >= 32)
            in.skip(2 + 4 + 2 + 2 + 4 + 2 + 8 + 8); // the noise gradient's settings
    }
    in.skip(2);
    return kOk;
}

int readPhotoFilter(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != 3)
        return kPhotoFilterVersion;
    in.skip(3 * 4 + 4 + 1 + 1); // colour, density, preserve luminosity, one more byte
    return kOk;
}

} // namespace psd
