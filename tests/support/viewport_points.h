#pragma once
// Where a test clicks a picture pixel: its place on the cutter view's viewport at the
// present zoom and scroll position.

#include "cutter/view/trimora_view.h"
#include "shell_common/qt_geometry.h"

#include <QPoint>

namespace testpic {

inline QPoint viewportPointOf(const cutter::CTrimoraView& view, int x, int y)
{
    return shell::toQPoint(view.PictureToView({x, y})) + view.centringOffset() - view.scrollPosition();
}

} // namespace testpic
