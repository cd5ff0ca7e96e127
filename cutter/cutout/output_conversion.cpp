#include "cutter/cutout/output_conversion.h"

#include "core/dib.h"
#include "core/dibctrl/derived_dib.h"
#include "cutter/cutout/filter3x3.h"
#include "cutter/document/output_types.h"
#include "cutter/document/trimora_doc.h"

namespace cutter {
namespace {

constexpr int kThreshold = 127;

int depthClassOf(PixelForm form)
{
    switch (form) {
    case PixelForm::Colour24: return 24;
    case PixelForm::Palette8:
    case PixelForm::Grey8: return 8;
    case PixelForm::Bilevel1: return 1;
    }
    return 0;
}

core::Picture toBilevel(core::CDibCtrl& dib, const core::Picture& pic, int bitCount)
{
    if (bitCount == 24)
        return dib.Threshold24to1(pic, kThreshold);
    // A colour palette's indices say nothing about brightness: go through grey levels.
    if (dib.HasColourPalette(pic) != 0) {
        const core::Picture grey = GreyFrom24(dib.Conv8to24(pic));
        return grey ? dib.Threshold8to1(grey, kThreshold) : core::Picture();
    }
    return dib.Threshold8to1(pic, kThreshold);
}

core::Picture toEightBit(core::CDibCtrl& dib, const core::Picture& pic, int bitCount, PixelForm form)
{
    if (bitCount == 1)
        return dib.Conv1to8Grey(pic);
    if (bitCount == 8)
        return pic;
    return form == PixelForm::Grey8 ? GreyFrom24(pic) : dib.Reduce24to8(pic);
}

} // namespace

std::string_view OutputExtension(int outputType, bool alphaKept)
{
    if (alphaKept)
        return "png";
    const OutputType* type = outputTypeAt(outputType);
    return type ? type->extension : std::string_view("bmp");
}

std::string_view OutputExtension(const CTrimoraDoc& doc, int outputType)
{
    return OutputExtension(outputType, doc.alphaKept());
}

core::Picture ConvertToOutputType(core::CDibCtrl& dib, const core::Picture& pic, int outputType)
{
    const OutputType* type = outputTypeAt(outputType);
    const auto layout = core::inspectDib(pic);
    if (!type || !layout)
        return {};
    const int source = layout->bitCount;
    if (source != 1 && source != 8 && source != 24)
        return {};

    switch (depthClassOf(type->form)) {
    case 24:
        if (source == 1)
            return dib.Conv1to24(pic);
        return source == 8 ? dib.Conv8to24(pic) : pic;
    case 8:
        return toEightBit(dib, pic, source, type->form);
    case 1:
        return source == 1 ? pic : toBilevel(dib, pic, source);
    }
    return {};
}

core::Picture GreyFrom24(const core::Picture& pic)
{
    const auto src = core::inspectDib(pic);
    if (!src || src->bitCount != 24)
        return {};
    core::NewDib spec = core::derivedDib(*src, src->width, src->height, 8);
    spec.paletteEntries = 256;
    spec.clrUsed = 256;
    spec.clrImportant = 256;
    core::Picture grey = core::createDib(spec);
    const auto dst = core::inspectDib(grey);
    if (!dst)
        return {};
    uint8_t* out = grey.mutableData();
    core::writeGreyPalette(out + core::kPaletteOffset, true);
    uint8_t* outPixels = out + dst->offBits;
    for (int r = 0; r < src->height; ++r) {
        const uint8_t* in = src->row(r);
        uint8_t* o = outPixels + size_t(r) * dst->stride;
        for (int x = 0; x < src->width; ++x, in += 3)
            o[x] = uint8_t((30 * in[2] + 59 * in[1] + 11 * in[0]) / 100);
    }
    return grey;
}

core::Picture SharpenForOutput(core::CDibCtrl& dib, core::Picture pic, core::Prompter& prompter)
{
    constexpr int kStrength = 40;
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return {};
    if (layout->bitCount == 8)
        return Filter3x3(pic, prompter);
    if (layout->bitCount == 24)
        return dib.SharpenPicture(std::move(pic), kStrength);
    return pic;
}

} // namespace cutter
