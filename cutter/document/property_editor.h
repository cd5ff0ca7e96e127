#pragma once
// What the property dialog does, without its widgets: the working and loaded records,
// the mode, the changed flag and the changed-field bits, which controls are enabled,
// the output types offered, and the apply sequence (validation, the pattern check, the
// default-settings question, the view's answer and where the focus goes after it).

#include "core/colorref.h"
#include "core/prompter.h"
#include "cutter/document/frame_properties.h"
#include "cutter/document/integer_field.h"
#include "cutter/document/wk_frame.h"

#include <string>
#include <string_view>
#include <vector>

namespace cutter {

// Control ids of the property dialog.
namespace prop_control {
inline constexpr int kName = 1000;
inline constexpr int kLeft = 1001;
inline constexpr int kTop = 1002;
inline constexpr int kWidth = 1003;
inline constexpr int kHeight = 1004;
inline constexpr int kByMagnification = 1005;
inline constexpr int kBySize = 1006;
inline constexpr int kMagnification = 1007;
inline constexpr int kOutputWidth = 1010;
inline constexpr int kOutputHeight = 1011;
inline constexpr int kSharpening = 1015;
inline constexpr int kBackgroundButton = 1018;
inline constexpr int kSwatch = 1019;
inline constexpr int kBaseRect = 1020;
inline constexpr int kOutputType = 1030;
} // namespace prop_control

namespace property_text {
inline constexpr std::string_view kCaptionSingle = "プロパティ(単一選択)";
inline constexpr std::string_view kCaptionDefault = "プロパティ(デフォルト設定)";
inline constexpr std::string_view kCaptionSeveral = "プロパティ(複数選択)";
inline constexpr std::string_view kDefaultQuestion = "ﾃﾞﾌｫﾙﾄ設定を変更しようとしています。よろしいですか？";
inline constexpr std::string_view kOutsidePicture = "枠が画像のｻｲｽﾞを超えました。再設定してください。";
// Asked by the view when the picture is clicked while changes wait in the dialog.
inline constexpr std::string_view kPendingQuestion = "パラメータが変更されています。\n適用しますか？";
} // namespace property_text

// The name edit's limit in characters.
inline constexpr int kPropertyNameLimit = 260;

// The integer edits of the dialog with their ranges, in the order they are validated.
struct PropertyNumberField {
    int control;
    IntRange range;
};
inline constexpr PropertyNumberField kPropertyNumberFields[] = {
    {prop_control::kMagnification, {20, 500}},
    {prop_control::kOutputWidth, {10, 10000}},
    // Ten times the width's limit: tall strips are cut out at their full height.
    {prop_control::kOutputHeight, {10, 100000}},
    {prop_control::kLeft, {0, 100000}},
    {prop_control::kTop, {0, 100000}},
    {prop_control::kWidth, {10, 100000}},
    {prop_control::kHeight, {10, 100000}},
};

std::string_view propertyCaption(int mode);

// Which controls are enabled for the mode and the current output mode and base
// rectangle check.
struct PropertyEnabling {
    bool position = false;       // 1001-1004
    bool magnification = false;  // 1007
    bool outputSize = false;     // 1010, 1011
    bool baseRect = false;       // 1020
    bool background = false;     // 1018 and the swatch 1019
    bool sharpening = false;     // 1015
};
PropertyEnabling propertyEnabling(int mode, int outputMode, bool baseRect, bool alphaHeld);

// The dialog's fields as the user left them: the integer edits as their text.
struct PropertyInput {
    std::string name;
    int outputMode = kOutputByMagnification;
    std::string magnification;
    std::string outputWidth;
    std::string outputHeight;
    bool baseRect = false;
    int typeChoice = -1;          // index into outputTypeChoices(), -1 for none
    bool sharpening = false;
    std::string left;
    std::string top;
    std::string width;
    std::string height;
};

struct PropertyOutcome {
    enum Kind {
        Applied,          // the view took the record; "適用" goes off
        Invalid,          // an integer edit was refused
        PatternRefused,   // the name is not an acceptable pattern
        Declined,         // No to the default-settings question: the fields were reloaded
        Refused,          // the view refused the frame's rectangle
    };
    Kind kind = Applied;
    int answer = 0;          // the view's answer
    int focusControl = 0;    // the control to focus, 0 for none
    bool selectText = false; // select the focused edit's text too
};

class PropertyEditor {
public:
    // Both records become copies of record; the changes are forgotten.
    void load(const WkFrame& record, int mode, bool alphaHeld);

    const WkFrame& working() const { return m_working; }
    const WkFrame& loaded() const { return m_loaded; }
    int mode() const { return m_mode; }
    bool alphaHeld() const { return m_alphaHeld; }
    bool isModified() const { return m_modified; }
    int changedBits() const { return m_changedBits; }
    core::COLORREF background() const { return m_background; }

    // The fields of the working record as the dialog shows them after a load.
    PropertyInput fields() const;
    // The output types the combo offers, by index into kOutputTypes: only "PNG フルカラー"
    // while an alpha channel is held, else all ten.
    std::vector<int> outputTypeChoices() const;

    // A user edit: sets the changed flag and the field's bits (none for position edits).
    void noteChange(int bits);
    // A colour chosen for the base rectangle.
    void setBackground(core::COLORREF colour);

    // The apply sequence of "適用" (and of "OK" when something changed). After the view
    // took the record it is also the record loaded, so that discarding later changes
    // returns to what the document now holds rather than to what it held before.
    PropertyOutcome apply(const PropertyInput& input, core::Prompter& prompter, FramePropertyTarget& target);

private:
    // The record the fields describe; false (with the outcome set) when an edit is refused.
    bool recordFromInput(const PropertyInput& input, WkFrame& record, core::Prompter& prompter,
                         PropertyOutcome& outcome) const;

    WkFrame m_working;
    WkFrame m_loaded;
    int m_mode = kPropertyDefault;
    bool m_alphaHeld = false;
    bool m_modified = false;
    int m_changedBits = 0;
    core::COLORREF m_background = 0xFFFFFF;
};

} // namespace cutter
