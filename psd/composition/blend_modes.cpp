/*
 * Supplies the formulas the compositor blends with and maps four-character keys to BlendMode.
 * blendChannel combines one backdrop value b with one source value s, both from 0 to 1.
 * blendColour handles the modes that need all three channels, built from the luminosity,
 * saturation, set and clip helpers, and uses blendChannel per channel for the rest. greyEquivalent
 * and isSeparable tell the caller which path a mode takes.
 */
#include "psd/composition/blend_modes.h"

#include "psd/psd_descriptor.h"

#include <algorithm>
#include <cmath>

namespace psd::composition {

namespace {

float screen(float b, float s) { return b + s - b * s; }

float hardLight(float b, float s) { return s <= 0.5f ? b * 2 * s : screen(b, 2 * s - 1); }

float colourDodge(float b, float s)
{
    // A black backdrop stays black even under a white source; a white source gives 1 without
    // dividing by zero.
    if (b <= 0)
        return 0;
    return s >= 1 ? 1 : std::min(1.0f, b / (1 - s));
}

float colourBurn(float b, float s)
{
    // A white backdrop stays white and a black source gives 0 without dividing; b 0.5 with s 0.75
    // gives 1/3.
    if (b >= 1)
        return 1;
    return s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / s);
}

float softLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1 - 2 * s) * b * (1 - b);
    const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * s - 1) * (d - b);
}

// Burns or dodges by the source; its extremes decide whatever the backdrop holds.
float vividLight(float b, float s)
{
    if (s <= 0.5f)
        return s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / (2 * s));
    return s >= 1 ? 1 : std::min(1.0f, b / (2 * (1 - s)));
}

float luminosity(const float* c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

// Brings a colour whose channels left 0 to 1 back into range, keeping its luminosity.
void clipColour(float* c)
{
    const float l = luminosity(c);
    const float lo = std::min({c[0], c[1], c[2]});
    const float hi = std::max({c[0], c[1], c[2]});
    for (int k = 0; k < 3; ++k) {
        // Negative channels are pulled towards l by l/(l-lo), which puts the lowest exactly at 0;
        // channels over 1 are scaled by (1-l)/(hi-l), so the highest lands on 1. lo and hi are
        // taken once, before the loop.
        if (lo < 0 && l - lo > 0)
            c[k] = l + (c[k] - l) * l / (l - lo);
        if (hi > 1 && hi - l > 0)
            c[k] = l + (c[k] - l) * (1 - l) / (hi - l);
    }
}

void setLuminosity(const float* c, float l, float* out)
{
    const float d = l - luminosity(c);
    for (int k = 0; k < 3; ++k)
        out[k] = c[k] + d;
    clipColour(out);
}

float saturation(const float* c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

void setSaturation(const float* c, float s, float* out)
{
    int hi = 0, lo = 0;
    for (int k = 1; k < 3; ++k) {
        if (c[k] > c[hi])
            hi = k;
        if (c[k] < c[lo])
            lo = k;
    }
    if (hi == lo) { // a grey: no hue to carry the saturation
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // The indices sum to 3, so the remaining one is the middle channel, which keeps its relative
    // place: (0.2, 0.5, 0.8) with s 0.3 gives (0, 0.15, 0.3).
    const int mid = 3 - hi - lo;
    const float range = c[hi] - c[lo];
    out[mid] = (c[mid] - c[lo]) * s / range;
    out[hi] = s;
    out[lo] = 0;
}

} // namespace

BlendMode blendModeOfKey(uint32_t key)
{
    struct Keyed {
        uint32_t key;
        BlendMode mode;
    };
    static constexpr Keyed kModes[] = {
        {fourCC("norm"), BlendMode::Normal},        {fourCC("diss"), BlendMode::Normal},
        {fourCC("dark"), BlendMode::Darken},        {fourCC("mul "), BlendMode::Multiply},
        {fourCC("idiv"), BlendMode::ColourBurn},    {fourCC("lbrn"), BlendMode::LinearBurn},
        {fourCC("dkCl"), BlendMode::DarkerColour},  {fourCC("lite"), BlendMode::Lighten},
        {fourCC("scrn"), BlendMode::Screen},        {fourCC("div "), BlendMode::ColourDodge},
        {fourCC("lddg"), BlendMode::LinearDodge},   {fourCC("lgCl"), BlendMode::LighterColour},
        {fourCC("over"), BlendMode::Overlay},       {fourCC("sLit"), BlendMode::SoftLight},
        {fourCC("hLit"), BlendMode::HardLight},     {fourCC("vLit"), BlendMode::VividLight},
        {fourCC("lLit"), BlendMode::LinearLight},   {fourCC("pLit"), BlendMode::PinLight},
        {fourCC("hMix"), BlendMode::HardMix},       {fourCC("diff"), BlendMode::Difference},
        {fourCC("smud"), BlendMode::Exclusion},     {fourCC("fsub"), BlendMode::Subtract},
        {fourCC("fdiv"), BlendMode::Divide},        {fourCC("hue "), BlendMode::Hue},
        {fourCC("sat "), BlendMode::Saturation},    {fourCC("colr"), BlendMode::Colour},
        {fourCC("lum "), BlendMode::Luminosity},    {fourCC("pass"), BlendMode::PassThrough},
    };
    // Any key not in the table gives Normal.
    for (const Keyed& k : kModes)
        if (k.key == key)
            return k.mode;
    return BlendMode::Normal;
}

BlendMode greyEquivalent(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Hue:
    case BlendMode::Saturation:
    // One channel carries no hue or saturation, so those modes keep the backdrop and luminosity
    // takes the source; the colour-wise darker and lighter picks become the per-channel min and
    // max.
    case BlendMode::Colour: return BlendMode::Backdrop;
    case BlendMode::Luminosity: return BlendMode::Normal;
    case BlendMode::DarkerColour: return BlendMode::Darken;
    case BlendMode::LighterColour: return BlendMode::Lighten;
    default: return mode;
    }
}

bool isSeparable(BlendMode mode)
{
    switch (mode) {
    case BlendMode::DarkerColour:
    case BlendMode::LighterColour:
    case BlendMode::Hue:
    case BlendMode::Saturation:
    case BlendMode::Colour:
    case BlendMode::Luminosity: return false;
    default: return true;
    }
}

float blendChannel(BlendMode mode, float b, float s)
{
    switch (mode) {
    case BlendMode::Darken: return std::min(b, s);
    case BlendMode::Multiply: return b * s;
    case BlendMode::ColourBurn: return colourBurn(b, s);
    case BlendMode::LinearBurn: return std::max(0.0f, b + s - 1);
    case BlendMode::Lighten: return std::max(b, s);
    case BlendMode::Screen: return screen(b, s);
    case BlendMode::ColourDodge: return colourDodge(b, s);
    case BlendMode::LinearDodge: return std::min(1.0f, b + s);
    // Overlay is hard light with the two operands swapped.
    case BlendMode::Overlay: return hardLight(s, b);
    case BlendMode::SoftLight: return softLight(b, s);
    case BlendMode::HardLight: return hardLight(b, s);
    case BlendMode::VividLight: return vividLight(b, s);
    case BlendMode::LinearLight: return std::clamp(b + 2 * s - 1, 0.0f, 1.0f);
    case BlendMode::PinLight: return s <= 0.5f ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
    case BlendMode::HardMix: {
        const float sum = b + s;
        // At a sum of exactly 1 the result is 1 only when the backdrop is above half: b 0.6 with s
        // 0.4 gives 1, and b 0.4 with s 0.6 gives 0.
        return sum > 1 || (sum == 1 && b > 0.5f) ? 1.0f : 0.0f;
    }
    case BlendMode::Difference: return std::fabs(b - s);
    case BlendMode::Exclusion: return b + s - 2 * b * s;
    case BlendMode::Subtract: return std::max(0.0f, b - s);
    // A zero source gives 0 for a black backdrop and 1 otherwise.
    case BlendMode::Divide: return s <= 0 ? (b <= 0 ? 0.0f : 1.0f) : std::min(1.0f, b / s);
    case BlendMode::Backdrop: return b;
    default: return s;
    }
}

void blendColour(BlendMode mode, const float* b, const float* s, float* out)
{
    switch (mode) {
    case BlendMode::DarkerColour:
    case BlendMode::LighterColour: {
        const bool sourceDarker = luminosity(s) < luminosity(b);
        // DarkerColour takes the source when its luminosity is lower, and LighterColour when it is
        // not; equal luminosity keeps the backdrop for DarkerColour and takes the source for
        // LighterColour.
        const float* pick = (mode == BlendMode::DarkerColour) == sourceDarker ? s : b;
        std::copy(pick, pick + 3, out);
        return;
    }
    case BlendMode::Hue: {
        float hued[3];
        setSaturation(s, saturation(b), hued);
        setLuminosity(hued, luminosity(b), out);
        return;
    }
    case BlendMode::Saturation: {
        float saturated[3];
        setSaturation(b, saturation(s), saturated);
        setLuminosity(saturated, luminosity(b), out);
        return;
    }
    case BlendMode::Colour: setLuminosity(s, luminosity(b), out); return;
    case BlendMode::Luminosity: setLuminosity(b, luminosity(s), out); return;
    default:
        for (int k = 0; k < 3; ++k)
            out[k] = blendChannel(mode, b[k], s[k]);
        return;
    }
}

} // namespace psd::composition
