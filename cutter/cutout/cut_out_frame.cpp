// One frame of the cut-out: crop, scale, sharpen, convert, place, write.
#include "core/dib.h"
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/fit_to_canvas.h"
#include "cutter/cutout/output_conversion.h"
#include "cutter/cutout/progress_thumbnail.h"
#include "cutter/document/output_types.h"
#include "cutter/document/trimora_doc.h"
#include "core/system_reason.h"

#include <algorithm>
#include <cmath>

namespace cutter {
namespace {


// The scale a frame asks for: its magnification, or in output mode 1 the largest scale
// that keeps the crop inside the output size with its aspect.
double frameScale(const WkFrame& frame, int cropWidth, int cropHeight)
{
    if (frame.outputMode == kOutputFixedSize)
        return std::min(double(frame.outputRect.height()) / cropHeight,
                        double(frame.outputRect.width()) / cropWidth);
    return frame.magnification / 100.0;
}

bool usableScale(double scale) { return scale > 0 && std::isfinite(scale); }

} // namespace

CutOutEngine::CutOutEngine(core::Prompter& prompter) : m_prompter(prompter)
{
    // A failed reduction and libpng's errors are told in the program's message box.
    auto tell = [&prompter](std::string_view text) { prompter.tell(text); };
    m_dib.setReporter(tell);
    m_writer.setPngReporter(tell);
}

core::Picture CutOutEngine::scaleForFrame(const core::Picture& crop, double scale)
{
    if (scale == 1)
        return crop;
    if (!usableScale(scale))
        return {};
    const auto layout = core::inspectDib(crop);
    if (!layout)
        return {};
    if (layout->bitCount != 1 && layout->bitCount != 8)
        return m_dib.ScalePicture(crop, scale);
    // Two-level and 8-bit pictures are scaled as grey levels.
    const core::Picture grey = layout->bitCount == 1 ? m_dib.Conv1to8Grey(crop) : crop;
    if (!grey)
        return {};
    if (scale > 1)
        return m_greyEnlarger.Enlarge(grey, scale, scale, 0);
    return m_subs.ThinOutGreytoGrey(grey, scale);
}

bool CutOutEngine::writeFailed()
{
    m_failureReason = core::systemReason(m_writer.error());
    return false;
}

core::Picture CutOutEngine::sharpenForFrame(core::Picture pic)
{
    return SharpenForOutput(m_dib, std::move(pic), m_prompter);
}

bool CutOutEngine::CutOutFrame(CTrimoraDoc& doc, int index, const std::string& path,
                               ProgressSink* progress, bool replaceExisting)
{
    m_failureReason.clear();
    if (index < 0 || index >= kFrameLimit || !doc.IsFrame(index))
        return false;
    if (doc.alphaKept())
        return cutOutAlphaRecord(doc, index, path, progress, replaceExisting);
    return cutOutPicture(doc, index, path, progress, replaceExisting);
}

bool CutOutEngine::cutOutPicture(CTrimoraDoc& doc, int index, const std::string& path,
                                 ProgressSink* progress, bool replaceExisting)
{
    const WkFrame& frame = doc.GetFrame(index);
    const core::Picture crop = m_dib.CropPicture(
        core::CropRect{frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom}, doc.picture());
    const auto cropLayout = core::inspectDib(crop);
    if (!cropLayout)
        return false;

    // A thumbnail that could not be made leaves the previous one; the frame goes on.
    if (progress)
        if (const core::Picture thumb = progressThumbnail(m_dib, m_dib.FitPicture(crop, kThumbnailSide, kThumbnailSide)))
            progress->setThumbnail(thumb);

    core::Picture pic = scaleForFrame(crop, frameScale(frame, cropLayout->width, cropLayout->height));
    if (!pic)
        return false;
    if (frame.sharpening == 1) {
        pic = sharpenForFrame(std::move(pic));
        if (!pic)
            return false;
    }
    const OutputType* type = outputTypeAt(frame.outputType);
    pic = type ? ConvertToOutputType(m_dib, pic, frame.outputType) : core::Picture();
    if (!pic)
        return false;
    if (frame.outputMode == kOutputFixedSize && frame.baseRect == 1) {
        pic = FitToCanvas(pic, frame.outputRect.width(), frame.outputRect.height(), frame.backgroundColour);
        if (!pic)
            return false;
    }
    return m_writer.write(type->format, path, pic, replaceExisting, doc.metadata()) || writeFailed();
}

bool CutOutEngine::cutOutAlphaRecord(CTrimoraDoc& doc, int index, const std::string& path,
                                     ProgressSink* progress, bool replaceExisting)
{
    const WkFrame& frame = doc.GetFrame(index);
    core::PngRecord crop =
        doc.pngObject().CropRecord(frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom);
    if (!crop)
        return false;

    if (progress)
        if (const core::Picture thumb = progressThumbnail(m_dib, crop))
            progress->setThumbnail(thumb);

    if (frame.outputMode == kOutputFixedSize) {
        crop = core::CPngLoad::FitRecord(crop, frame.outputRect.width(), frame.outputRect.height());
    } else if (frame.magnification != 100) {
        crop = core::CPngLoad::ScaleRecord(crop, frame.magnification / 100.0);
    }
    if (!crop)
        return false;
    return m_writer.writeAlphaRecord(path, crop, replaceExisting, doc.metadata()) || writeFailed();
}

} // namespace cutter
