/*
 * Keeps the bytes of the path last set and returns them while the shown text is unchanged; an
 * edited text is returned as its UTF-8 bytes.
 */
#include "shell_common/path_line_edit.h"

#include "shell_common/path_bytes.h"
#include "shell_common/utf8_text.h"

namespace shell {

PathLineEdit::PathLineEdit(QWidget* parent) : QLineEdit(parent) {}

void PathLineEdit::setPath(std::string_view path)
{
    m_path = std::string(path);
    setText(shownPath(path));
}

std::string PathLineEdit::path() const
{
    const QString shown = text();
    return shown == shownPath(m_path) ? m_path : toUtf8String(shown);
}

} // namespace shell
