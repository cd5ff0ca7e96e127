#pragma once
// The view's own cursors: the magnifier of the zoom-to-100 tool and the hand of
// ALT-drag scrolling.

#include <QCursor>

namespace cutter::view_cursor {

QCursor zoom100();
QCursor hand();

} // namespace cutter::view_cursor
