#pragma once
// Integer edits of the frame dialogs: reading one as the standard dialog validation does
// (the message, then the focus on the edit with its text selected), and filling one.

#include "core/prompter.h"
#include "cutter/document/integer_field.h"

#include <optional>

class QLineEdit;
class QWidget;

namespace cutter {

// The edit's value within range; otherwise the user is told why and the edit takes the
// focus with its text selected, and nothing is returned.
std::optional<int> readIntegerEdit(QLineEdit& edit, IntRange range, core::Prompter& prompter);

// Focus on a control of a dialog, whose window becomes the active one again; an edit's
// text is selected too when asked.
void focusControl(QWidget& control, bool selectText);

// A small integer edit of the dialogs' width.
QLineEdit* makeIntegerEdit(QWidget* parent, const char* objectName);

} // namespace cutter
