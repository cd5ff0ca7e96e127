#pragma once
// Drawing the frames over the picture: the outline or area in the display mode, the frame
// names, the trackers of a multiple selection with the key frame's marker, and the group
// tracker around the selection. Also places each frame's tracker rectangle on screen.

#include "core/colorref.h"
#include "cutter/document/trimora_doc.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace cutter {

// Where the picture lies on screen: view = picture x factor (+0.5) + offset - scroll.
struct FrameLayout {
    double factor = 1.0;
    QPoint offset;
    QPoint scroll;
};

QRect frameViewRect(const Rect& pictureRect, const FrameLayout& layout);

// The union of the selected frames' rectangles on screen; empty when nothing is selected.
QRect selectedFramesRect(const CTrimoraDoc& doc, const FrameLayout& layout);

// Stores every frame's on-screen rectangle in its tracker; returns the union of the
// selected frames' rectangles (empty when nothing is selected).
QRect layOutFrameTrackers(CTrimoraDoc& doc, const FrameLayout& layout);

// The Japanese proportional Gothic of the frame names at the given pixel height.
QFont frameNameFont(int pixelHeight);

// The name on one line, vertically centred in the frame narrowed by margin on each
// side and clipped to it; centred when it fits, right-aligned when it is wider.
void drawFrameName(QPainter& painter, const QRect& frameRect, const QString& name, int margin);

// Draws one frame's rectangle in a display mode (0 XOR outline, 1 inverted area,
// 2 outline in the colour).
void drawFrameShape(QPainter& painter, const QRect& rect, int displayMode, core::COLORREF colour);

struct FramePaintOptions {
    int displayMode = 0;
    core::COLORREF frameColour = 0;
    bool namesShown = false;
};

// Draws every frame of the document from the tracker rectangles layOutFrameTrackers set,
// their names, and with several frames selected each selected tracker and the key marker.
void paintFrames(QPainter& painter, const CTrimoraDoc& doc, const FramePaintOptions& options);

// The group tracker around the selection, with its handles.
void paintGroupTracker(QPainter& painter, const QRect& groupRect);

} // namespace cutter
