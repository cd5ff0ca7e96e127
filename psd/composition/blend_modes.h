#pragma once
// The blend modes of layers and folders, and how each mixes a layer's colour (source)
// with the colour below it (backdrop): the separable modes channel by channel, the
// component modes (hue, saturation, colour, luminosity) and the darker and lighter
// colour modes on whole RGB colours. Values run from 0 to 1.

#include <cstdint>

namespace psd::composition {

enum class BlendMode {
    Normal, Darken, Multiply, ColourBurn, LinearBurn, DarkerColour, Lighten, Screen, ColourDodge,
    LinearDodge, LighterColour, Overlay, SoftLight, HardLight, VividLight, LinearLight, PinLight, HardMix,
    Difference, Exclusion, Subtract, Divide, Hue, Saturation, Colour, Luminosity,
    Backdrop,    // keeps the backdrop: the component modes that take nothing from a grey source
    PassThrough, // a folder whose content blends straight into what lies below it
};

// The mode of a blend key ("norm", "mul ", "pass", ...). Dissolve and keys not known
// blend as normal.
BlendMode blendModeOfKey(uint32_t key);

// The mode as it acts on one grey channel: the component modes become what they do to a
// colour without hue or saturation.
BlendMode greyEquivalent(BlendMode mode);

bool isSeparable(BlendMode mode);

// A separable mode on one channel.
float blendChannel(BlendMode mode, float backdrop, float source);

// A non-separable mode on an RGB colour: result receives three values.
void blendColour(BlendMode mode, const float* backdrop, const float* source, float* result);

} // namespace psd::composition
