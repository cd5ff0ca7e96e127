#include "cutter/document/property_editor.h"

#include "cutter/document/coordinate_math.h"
#include "cutter/document/name_pattern_prompts.h"
#include "cutter/document/output_types.h"

#include <cstdint>

namespace cutter {
namespace {

constexpr int kPngFullColour = 9;

// Sizes of records that may come from files or the profile, without overflowing.
int32_t spanOf(int32_t from, int32_t to)
{
    return wrap32(int64_t(to) - from);
}

int32_t endOf(int32_t from, int32_t size)
{
    return wrap32(int64_t(from) + size);
}

IntRange rangeOf(int control)
{
    for (const PropertyNumberField& field : kPropertyNumberFields) {
        if (field.control == control)
            return field.range;
    }
    return {};
}

// The focus after the view refused the single frame's rectangle.
int controlOfRefusal(int answer)
{
    switch (answer) {
    case kRefusedLeft: return prop_control::kLeft;
    case kRefusedWidth: return prop_control::kWidth;
    case kRefusedTop: return prop_control::kTop;
    case kRefusedHeight: return prop_control::kHeight;
    default: return 0;
    }
}

} // namespace

std::string_view propertyCaption(int mode)
{
    switch (mode) {
    case kPropertySingle: return property_text::kCaptionSingle;
    case kPropertySeveral: return property_text::kCaptionSeveral;
    default: return property_text::kCaptionDefault;
    }
}

PropertyEnabling propertyEnabling(int mode, int outputMode, bool baseRect, bool alphaHeld)
{
    PropertyEnabling e;
    e.position = mode == kPropertySingle;
    const bool fixedSize = outputMode == kOutputFixedSize;
    e.magnification = !fixedSize;
    e.outputSize = fixedSize;
    e.baseRect = fixedSize && !alphaHeld;
    e.background = fixedSize && baseRect && !alphaHeld;
    e.sharpening = !alphaHeld;
    return e;
}

void PropertyEditor::load(const WkFrame& record, int mode, bool alphaHeld)
{
    m_working = record;
    m_loaded = record;
    m_mode = mode;
    m_alphaHeld = alphaHeld;
    m_modified = false;
    m_changedBits = 0;
    m_background = record.backgroundColour;
}

PropertyInput PropertyEditor::fields() const
{
    const WkFrame& r = m_working;
    PropertyInput in;
    in.name = r.outputName;
    in.outputMode = r.outputMode == kOutputFixedSize ? kOutputFixedSize : kOutputByMagnification;
    in.magnification = std::to_string(r.magnification);
    in.outputWidth = std::to_string(spanOf(r.outputRect.left, r.outputRect.right));
    in.outputHeight = std::to_string(spanOf(r.outputRect.top, r.outputRect.bottom));
    in.baseRect = r.baseRect != 0;
    in.sharpening = r.sharpening != 0;
    in.left = std::to_string(r.rect.left);
    in.top = std::to_string(r.rect.top);
    in.width = std::to_string(spanOf(r.rect.left, r.rect.right));
    in.height = std::to_string(spanOf(r.rect.top, r.rect.bottom));
    // With the alpha channel held the single entry is shown whatever the record says; a
    // type number from a damaged file selects nothing.
    if (m_alphaHeld)
        in.typeChoice = 0;
    else
        in.typeChoice = outputTypeAt(r.outputType) ? r.outputType : -1;
    return in;
}

std::vector<int> PropertyEditor::outputTypeChoices() const
{
    if (m_alphaHeld)
        return {kPngFullColour};
    std::vector<int> all;
    for (int i = 0; i < kOutputTypeCount; ++i)
        all.push_back(i);
    return all;
}

void PropertyEditor::noteChange(int bits)
{
    m_modified = true;
    m_changedBits |= bits;
}

void PropertyEditor::setBackground(core::COLORREF colour)
{
    m_background = colour;
    noteChange(kChangedBackground);
}

bool PropertyEditor::recordFromInput(const PropertyInput& input, WkFrame& record, core::Prompter& prompter,
                                     PropertyOutcome& outcome) const
{
    const PropertyEnabling enabled = propertyEnabling(m_mode, input.outputMode, input.baseRect, m_alphaHeld);
    // Disabled edits keep the loaded values: the user could not correct them anyway.
    struct Edit {
        int control;
        bool enabled;
        const std::string* text;
        int32_t value;
    };
    Edit edits[] = {
        {prop_control::kMagnification, enabled.magnification, &input.magnification, m_working.magnification},
        {prop_control::kOutputWidth, enabled.outputSize, &input.outputWidth,
         spanOf(m_working.outputRect.left, m_working.outputRect.right)},
        {prop_control::kOutputHeight, enabled.outputSize, &input.outputHeight,
         spanOf(m_working.outputRect.top, m_working.outputRect.bottom)},
        {prop_control::kLeft, enabled.position, &input.left, m_working.rect.left},
        {prop_control::kTop, enabled.position, &input.top, m_working.rect.top},
        {prop_control::kWidth, enabled.position, &input.width, spanOf(m_working.rect.left, m_working.rect.right)},
        {prop_control::kHeight, enabled.position, &input.height, spanOf(m_working.rect.top, m_working.rect.bottom)},
    };
    for (Edit& edit : edits) {
        if (!edit.enabled)
            continue;
        const IntegerCheck check = checkIntegerField(*edit.text, rangeOf(edit.control));
        if (!check.ok) {
            prompter.tell(check.message);
            outcome.kind = PropertyOutcome::Invalid;
            outcome.focusControl = edit.control;
            outcome.selectText = true;
            return false;
        }
        edit.value = check.value;
    }

    record = m_working;
    if (enabled.position)
        record.rect = Rect{edits[3].value, edits[4].value, endOf(edits[3].value, edits[5].value),
                           endOf(edits[4].value, edits[6].value)};
    record.magnification = edits[0].value;
    record.outputMode = input.outputMode;
    record.outputRect = Rect{0, 0, edits[1].value, edits[2].value};
    record.baseRect = input.baseRect ? 1 : 0;
    record.backgroundColour = m_background;
    const std::vector<int> choices = outputTypeChoices();
    if (m_alphaHeld)
        record.outputType = kPngFullColour;
    else if (input.typeChoice >= 0 && std::size_t(input.typeChoice) < choices.size())
        record.outputType = choices[std::size_t(input.typeChoice)];
    record.outputName = input.name;
    record.sharpening = input.sharpening ? 1 : 0;
    return true;
}

PropertyOutcome PropertyEditor::apply(const PropertyInput& input, core::Prompter& prompter,
                                      FramePropertyTarget& target)
{
    PropertyOutcome outcome;
    WkFrame record;
    if (!recordFromInput(input, record, prompter, outcome))
        return outcome;

    if (m_mode != kPropertySingle && !acceptNamePattern(input.name, prompter)) {
        outcome.kind = PropertyOutcome::PatternRefused;
        outcome.focusControl = prop_control::kName;
        return outcome;
    }
    if (m_mode == kPropertyDefault && !prompter.askYesNo(property_text::kDefaultQuestion)) {
        load(m_loaded, m_mode, m_alphaHeld);
        outcome.kind = PropertyOutcome::Declined;
        return outcome;
    }

    m_working = record;
    outcome.answer = target.applyFrameProperties(m_working, m_mode, m_changedBits);
    if (outcome.answer >= 0) {
        m_loaded = m_working;
        m_modified = false;
        outcome.kind = PropertyOutcome::Applied;
        return outcome;
    }
    prompter.tell(property_text::kOutsidePicture);
    outcome.kind = PropertyOutcome::Refused;
    outcome.focusControl = controlOfRefusal(outcome.answer);
    outcome.selectText = outcome.focusControl != 0;
    return outcome;
}

} // namespace cutter
