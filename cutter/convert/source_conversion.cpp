// Every step works on new pictures and records; the document takes the result only
// when all of them succeeded, so a failure leaves the picture as the user last saw it.
#include "cutter/convert/source_conversion.h"

#include "core/dib.h"
#include "core/orvik32.h"
#include "cutter/convert/counting_prompter.h"
#include "cutter/convert/source_texts.h"
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/document/document_messages.h"
#include "cutter/document/trimora_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cutter {
namespace {

core::Picture convertPicture(CTrimoraDoc& doc, const GConvSettings& settings, double factor,
                             core::Prompter& prompter)
{
    core::Picture pic = doc.picture();
    if (settings.rotation != 0) {
        pic = orvik::CRotation().RotateDIB(settings.rotation, pic);
        if (!pic)
            return {};
    }
    CutOutEngine engine(prompter);
    if (factor != 1) {
        pic = engine.scaleForFrame(pic, factor);
        if (!pic)
            return {};
    }
    if (settings.sharpness != 0)
        pic = engine.sharpenForFrame(std::move(pic));
    return pic;
}

// The kept RGBA record turned and scaled, then flattened for display; the record is
// replaced only together with the picture.
core::Picture convertAlphaRecord(CTrimoraDoc& doc, const GConvSettings& settings, double factor)
{
    core::CPngLoad& png = doc.pngObject();
    if (settings.rotation == 0 && factor == 1)
        return png.RecordToPicture(core::CPngLoad::AlphaMode::Blend, doc.viewBackground());
    const core::PngRecord& own = *png.GetRecord();
    core::PngRecord work = png.CropRecord(0, 0, own.width(), own.height());
    if (!work || !core::CPngLoad::RotateRecord(work, settings.rotation))
        return {};
    if (factor != 1) {
        work = core::CPngLoad::ScaleRecord(work, factor);
        if (!work)
            return {};
    }
    core::Picture pic =
        core::CPngLoad::RecordToPicture(work, core::CPngLoad::AlphaMode::Blend, doc.viewBackground());
    if (pic)
        png.AttachRecord(std::move(work));
    return pic;
}

} // namespace

// The scaled size against the limit in whole numbers. In doubles the size mode's factor,
// a quotient of two sides, can make (9000 / w) x w come out a hair above 9000 and refuse
// an output side of exactly the limit.
bool ExceedsSizeLimit(const GConvSettings& settings, int width, int height)
{
    const int64_t limit = kPictureSizeLimit, w = width, h = height;
    if (settings.outputMode != GConvSettings::kBySize) {
        const int64_t magnification = settings.magnification;
        return magnification * w > limit * 100 || magnification * h > limit * 100;
    }
    const int64_t outWidth = settings.outputWidth, outHeight = settings.outputHeight;
    // The smaller of outWidth / w and outHeight / h is the factor; its own side comes out
    // at the output side, the other in proportion.
    if (outWidth * h <= outHeight * w)
        return outWidth > limit || outWidth * h > limit * w;
    return outHeight > limit || outHeight * w > limit * h;
}

double conversionFactor(const GConvSettings& settings, int width, int height)
{
    if (settings.outputMode == GConvSettings::kBySize)
        return std::min(double(settings.outputHeight) / height, double(settings.outputWidth) / width);
    return settings.magnification / 100.0;
}

bool ConvertSourcePicture(CTrimoraDoc& doc, const core::Profile& profile)
{
    return ConvertSourcePicture(doc, readGConvSettings(profile));
}

bool ConvertSourcePicture(CTrimoraDoc& doc, const GConvSettings& settings)
{
    const auto layout = core::inspectDib(doc.picture());
    if (!layout)
        return false;
    const double factor = conversionFactor(settings, layout->width, layout->height);
    if (!(factor > 0) || !std::isfinite(factor))
        return false;
    if (ExceedsSizeLimit(settings, layout->width, layout->height)) {
        doc.prompter().tell(source_text::sizeLimit(kPictureSizeLimit, kPictureSizeLimit));
        return false;
    }
    if (settings.rotation < 0 || settings.rotation >= gconv::kRotationCount)
        return false;

    CountingPrompter prompter(doc.prompter());
    core::Picture pic = doc.alphaKept() ? convertAlphaRecord(doc, settings, factor)
                                        : convertPicture(doc, settings, factor, prompter);
    if (!pic) {
        // Rotation, enlargement and the record operations fail silently (memory);
        // reduction and the filter have said why already.
        if (prompter.toldCount() == 0)
            prompter.tell(doc_text::kOutOfMemory);
        return false;
    }
    doc.replacePicture(std::move(pic));
    doc.SetModifiedFlag(true);
    return true;
}

} // namespace cutter
