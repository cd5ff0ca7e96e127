// The default frame lives in the profile's section "MASTER": read when the document is
// made, written back when it goes.
#include "cutter/document/trimora_doc.h"

#include "cutter/document/output_types.h"

#include <cstdint>

namespace cutter {
namespace {

constexpr std::string_view kSection = "MASTER";
constexpr std::string_view kDefaultNamePattern = "%D-$";

// right = left + width (bottom = top + height); a size of nothing falls back to 10 and
// the end stays inside 32 bits.
int32_t sideEnd(int32_t start, int size)
{
    const int64_t end = int64_t(start) + (size > 0 ? size : 10);
    return end > INT32_MAX ? INT32_MAX : int32_t(end);
}

} // namespace

void CTrimoraDoc::readDefaultFrame()
{
    WkFrame& f = m_table.DefaultFrame();
    f = WkFrame{};
    f.outputMode = m_profile.readInt(kSection, "OUTPUTMODE", 0);
    f.magnification = m_profile.readInt(kSection, "OUTPUTMAG", 100);
    f.outputRect.left = m_profile.readInt(kSection, "OUTPUT_X", 0);
    f.outputRect.top = m_profile.readInt(kSection, "OUTPUT_Y", 0);
    const int width = m_profile.readInt(kSection, "OUTPUT_W", 10);
    const int height = m_profile.readInt(kSection, "OUTPUT_H", 10);
    f.baseRect = m_profile.readInt(kSection, "BASERECT", 0);
    f.backgroundColour = core::COLORREF(m_profile.readInt(kSection, "BGCOLOR", 0xFFFFFF));
    f.outputName = m_profile.readString(kSection, "OUTPUTNAME", kDefaultNamePattern);
    f.outputType = m_profile.readInt(kSection, "OUTPUTTYPE", 0);
    f.sharpening = m_profile.readInt(kSection, "SHARPNESS", 0);

    // The settings file can be edited by hand: values the dialogs could never store
    // would index past the output type table or scale by nothing, so they fall back to
    // their defaults.
    if (outputTypeAt(f.outputType) == nullptr)
        f.outputType = 0;
    if (f.outputMode != kOutputByMagnification && f.outputMode != kOutputFixedSize)
        f.outputMode = kOutputByMagnification;
    if (f.magnification <= 0)
        f.magnification = 100;
    f.outputRect.right = sideEnd(f.outputRect.left, width);
    f.outputRect.bottom = sideEnd(f.outputRect.top, height);
}

void CTrimoraDoc::writeDefaultFrame()
{
    const WkFrame& f = m_table.DefaultFrame();
    m_profile.writeInt(kSection, "OUTPUTMODE", f.outputMode);
    m_profile.writeInt(kSection, "OUTPUTMAG", f.magnification);
    m_profile.writeInt(kSection, "OUTPUT_X", f.outputRect.left);
    m_profile.writeInt(kSection, "OUTPUT_Y", f.outputRect.top);
    m_profile.writeInt(kSection, "OUTPUT_W", f.outputRect.width());
    m_profile.writeInt(kSection, "OUTPUT_H", f.outputRect.height());
    m_profile.writeInt(kSection, "BASERECT", f.baseRect);
    m_profile.writeInt(kSection, "BGCOLOR", int(f.backgroundColour));
    m_profile.writeString(kSection, "OUTPUTNAME", f.outputName);
    m_profile.writeInt(kSection, "OUTPUTTYPE", f.outputType);
    m_profile.writeInt(kSection, "SHARPNESS", f.sharpening);
}

} // namespace cutter
