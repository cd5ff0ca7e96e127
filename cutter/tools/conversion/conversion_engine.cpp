/*
 * Converts one picture file into the chosen output type, size and margins for the conversion tool.
 * ConvertOne sends PNG names through the PNG record loader and all others through the DIB loader.
 * Both paths reach convertPicture, except a PNG whose alpha is kept, which convertAlphaRecord
 * scales as a record and writes. Each step tells its trouble through the prompter and returns 0,
 * with 1 for success. When the writer fails, writeFailed keeps the system's reason in
 * m_failureReason, which ConvertOne clears first. The size limit is checked on the picture as read
 * and again on the size scaling would give.
 */
#include "cutter/tools/conversion/conversion_engine.h"

#include "core/dib.h"
#include "core/listing/picture_extension.h"
#include "core/png/png_row_reader.h"
#include "cutter/convert/source_conversion.h"
#include "cutter/cutout/fit_to_canvas.h"
#include "cutter/cutout/output_conversion.h"
#include "cutter/cutout/progress_thumbnail.h"
#include "cutter/document/output_types.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/tools/conversion/remove_margins.h"
#include "core/system_reason.h"

#include <cmath>

namespace cutter {
namespace {

// Two-level pictures are enlarged as grey over white, 8-bit ones over black.
constexpr int kTwoLevelBackground = 255, kGreyBackground = 0;
// PNG records are refused beyond what a 9000 x 9000 RGBA picture needs, before their
// size is checked against the limit.
constexpr uint64_t kMaxRecordBytes = uint64_t(kPictureSizeLimit) * kPictureSizeLimit * 4;
constexpr std::string_view kOutOfMemory = "メモリが足りません。";

// Only the text after the last dot counts, letter case ignored: "scan.Png" takes the PNG path,
// "scan.png.bak" does not.
bool isPngName(std::string_view path)
{
    const size_t dot = path.rfind('.');
    return dot != std::string_view::npos && core::equalsIgnoringCase(path.substr(dot + 1), "PNG");
}

} // namespace

// A type in the table gets its extension with a leading dot, "xyz" becoming ".xyz"; a negative or
// too-large type gives an empty string.
std::string ExtensionForType(int outputType)
{
    if (outputType < 0 || outputType >= kOutputTypeCount)
        return {};
    return "." + std::string(kOutputTypes[size_t(outputType)].extension);
}

ConversionEngine::ConversionEngine(const ConversionToolSettings& settings, core::Prompter& prompter)
    : m_settings(settings), m_prompter(prompter)
{
    m_dib.SetSizeLimit(kPictureSizeLimit, kPictureSizeLimit);
    auto tell = [&prompter](std::string_view text) { prompter.tell(text); };
    m_dib.setReporter(tell);
    m_png.setReporter(tell);
    m_png.setMaxRecordBytes(kMaxRecordBytes);
    m_writer.setPngReporter(tell);
}

bool ConversionEngine::PngHasAlpha(const std::string& path)
{
    // The header tells, as the read would keep it: a 32-bit record with alpha within the
    // record limit. The rows are left for the conversion's own read, which tells what is
    // wrong with the file: the look is quiet, so nothing is told twice.
    static const core::PngRowReader::Reporter quiet = [](std::string_view) {};
    core::PngRowReader reader(path, quiet);
    // A zero from imageBytesFor means the read would refuse the record, so such a PNG is reported
    // as without alpha.
    return reader.readHeader() && reader.bitsPerPixel() == 32 && reader.alpha()
           && core::PngRecord::imageBytesFor(reader.width(), reader.height(), 32, kMaxRecordBytes) != 0;
}

// A side of exactly kPictureSizeLimit passes; when either side is over, the user is told and true
// makes the caller stop.
bool ConversionEngine::tooLarge(int width, int height, const std::string& source)
{
    if (width <= kPictureSizeLimit && height <= kPictureSizeLimit)
        return false;
    m_prompter.tell(conversion_text::tooLarge(source, kPictureSizeLimit, kPictureSizeLimit));
    return true;
}

// Unlike tooLarge, this checks the size the scaling settings would produce, not the size as read.
bool ConversionEngine::scaledTooLarge(int width, int height, const std::string& source)
{
    if (!ExceedsSizeLimit(m_settings.scaling, width, height))
        return false;
    m_prompter.tell(conversion_text::tooLarge(source, kPictureSizeLimit, kPictureSizeLimit));
    return true;
}

int ConversionEngine::ConvertOne(const std::string& source, const std::string& output, ProgressSink* progress,
                                 bool overwrite)
{
    m_failureReason.clear();
    const Job job{source, output, core::readPictureMetadata(source), progress, overwrite};
    if (isPngName(source))
        return convertPng(job);

    core::OpenRetry retry = m_dib.openRetry();
    // With a progress sink, each wait while the open is retried pumps its events and ends once the
    // user asks to cancel; without one no callback is set.
    retry.keepWaiting = progress ? std::function<bool()>([progress] {
        progress->pumpEvents();
        return !progress->cancelRequested();
    })
                                 : std::function<bool()>();
    m_dib.setOpenRetry(retry);
    core::Picture pic = m_dib.LoadPictureFile(source.c_str(), m_settings.scaling.rotation);
    const auto layout = core::inspectDib(pic);
    // A failed load gives no layout and ends here with 0.
    if (!layout || tooLarge(layout->width, layout->height, source))
        return 0;
    // Palette 8-bit and 16-bit pictures are widened to 24 bits; 8-bit pictures without a palette
    // stay as they are and take scale's grey path.
    if (layout->bitCount == 8 && m_dib.HasColourPalette(pic))
        pic = m_dib.Conv8to24(pic);
    else if (layout->bitCount == 16)
        pic = m_dib.Conv16to24(pic);
    if (!pic)
        return 0;
    return convertPicture(std::move(pic), job);
}

int ConversionEngine::convertPng(const Job& job)
{
    const std::string& source = job.source;
    // A result below 1 is a failure: out of memory gets the engine's own text, other failures the
    // loader's text when there is one.
    if (m_png.PngOpen(source.c_str()) < 1) {
        if (m_png.openFailure() == core::CPngLoad::OpenFailure::OutOfMemory)
            m_prompter.tell(kOutOfMemory);
        else if (const std::string text = m_png.openFailureText(source); !text.empty())
            m_prompter.tell(text);
        return 0;
    }
    core::PngRecord record = std::move(*m_png.GetRecord());
    m_png.PngAbort();
    if (!core::CPngLoad::RotateRecord(record, m_settings.scaling.rotation)
        || tooLarge(record.width(), record.height(), source))
        return 0;
    // Alpha is kept only when the record has it and the settings say so; otherwise it is dropped,
    // or blended over alphaColour, into an ordinary picture.
    if (record.alpha() != 0 && m_settings.alphaHandling == kAlphaKeep)
        return convertAlphaRecord(std::move(record), job);

    core::Picture pic = m_settings.alphaHandling == kAlphaDrop
                            ? core::CPngLoad::RecordToPicture(record, core::CPngLoad::AlphaMode::Drop, 0)
                            : core::CPngLoad::RecordToPicture(record, core::CPngLoad::AlphaMode::Blend,
                                                              m_settings.alphaColour);
    // The record is released before the picture goes on, so both are not held through scaling and
    // writing.
    record.reset();
    if (!pic)
        return 0;
    return convertPicture(std::move(pic), job);
}

int ConversionEngine::convertAlphaRecord(core::PngRecord record, const Job& job)
{
    if (job.progress)
        if (const core::Picture thumb = progressThumbnail(m_dib, record))
            job.progress->setThumbnail(thumb);
    if (scaledTooLarge(record.width(), record.height(), job.source))
        return 0;
    const double ratio = conversionFactor(m_settings.scaling, record.width(), record.height());
    // At exactly 1 the record is written as read: the record scaler resamples even then
    // and would change the edges' pixels of a picture that is only to be rewritten.
    if (ratio != 1) {
        record = core::CPngLoad::ScaleRecord(record, ratio);
        if (!record)
            return 0;
    }
    return m_writer.writeAlphaRecord(job.output, record, job.overwrite, job.metadata) ? 1 : writeFailed();
}

// Returns the picture unchanged at ratio 1 and nothing for a zero, negative, NaN or infinite
// ratio. A 1-bit picture is made 8-bit grey first. Grey is enlarged over 255 for two-level
// pictures and over 0 for 8-bit ones, or thinned out when shrunk, so a 1-bit page scaled by 2
// comes out as grey. Other depths go to ScalePicture.
core::Picture ConversionEngine::scale(const core::Picture& pic, double ratio)
{
    if (ratio == 1)
        return pic;
    if (!(ratio > 0) || !std::isfinite(ratio))
        return {};
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return {};
    if (layout->bitCount != 1 && layout->bitCount != 8)
        return m_dib.ScalePicture(pic, ratio);
    const core::Picture grey = layout->bitCount == 1 ? m_dib.Conv1to8Grey(pic) : pic;
    if (!grey)
        return {};
    if (ratio > 1)
        return m_greyEnlarger.Enlarge(grey, ratio, ratio,
                                      layout->bitCount == 1 ? kTwoLevelBackground : kGreyBackground);
    return m_subs.ThinOutGreytoGrey(grey, ratio);
}

int ConversionEngine::convertPicture(core::Picture pic, const Job& job)
{
    const auto layout = core::inspectDib(pic);
    if (!layout)
        return 0;
    if (job.progress)
        if (const core::Picture thumb =
                progressThumbnail(m_dib, m_dib.FitPicture(pic, kThumbnailSide, kThumbnailSide)))
            job.progress->setThumbnail(thumb);
    if (scaledTooLarge(layout->width, layout->height, job.source))
        return 0;

    // Scaling comes before sharpening and margin removal; once a step yields an empty picture the
    // later steps are skipped and the check below ends with 0.
    pic = scale(pic, conversionFactor(m_settings.scaling, layout->width, layout->height));
    if (pic && m_settings.scaling.sharpness == 1)
        pic = SharpenForOutput(m_dib, std::move(pic), m_prompter);
    if (pic && m_settings.removeMargins == 1)
        pic = RemoveMargins(m_dib, pic, m_settings.marginMode, m_settings.marginAmount);
    if (!pic)
        return 0;
    if (m_settings.outputType >= kOutputTypeCount)
        return 1;
    const OutputType* type = outputTypeAt(m_settings.outputType);
    pic = type ? ConvertToOutputType(m_dib, pic, m_settings.outputType) : core::Picture();
    // Only for output by size with baseRect at 1 is the converted picture passed to FitToCanvas
    // with the output width, height and baseColour.
    if (pic && m_settings.scaling.outputMode == GConvSettings::kBySize && m_settings.baseRect == 1)
        pic = FitToCanvas(pic, m_settings.scaling.outputWidth, m_settings.scaling.outputHeight,
                          m_settings.baseColour);
    if (!pic)
        return 0;
    // type is not null here: a null type left pic empty and returned 0 above.
    return m_writer.write(type->format, job.output, pic, job.overwrite, job.metadata) ? 1 : writeFailed();
}

int ConversionEngine::writeFailed()
{
    // The writer's error number becomes text for the caller to show; unlike the other failures,
    // nothing is told to the user here.
    m_failureReason = core::systemReason(m_writer.error());
    return 0;
}

} // namespace cutter
