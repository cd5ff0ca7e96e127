#include "cutter/dialogs/colour_swatch.h"

#include <QPainter>

namespace cutter {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
}

void ColourSwatch::setColour(core::COLORREF colour)
{
    m_colour = colour;
    update();
}

void ColourSwatch::setShown(bool shown)
{
    m_shown = shown;
    setEnabled(shown);
    update();
}

void ColourSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_shown)
        return;
    QPainter painter(this);
    painter.fillRect(contentsRect(), QColor(core::redOf(m_colour), core::greenOf(m_colour), core::blueOf(m_colour)));
}

} // namespace cutter
