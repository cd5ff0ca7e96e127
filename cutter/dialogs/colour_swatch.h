#pragma once
// The property dialog's background colour swatch: the colour painted in a sunken frame
// while the swatch is active, an empty frame while it is not.

#include "core/colorref.h"

#include <QFrame>

namespace cutter {

class ColourSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColourSwatch(QWidget* parent = nullptr);

    core::COLORREF colour() const { return m_colour; }
    void setColour(core::COLORREF colour);
    // Whether the colour is painted.
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    QSize sizeHint() const override { return {48, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    core::COLORREF m_colour = 0xFFFFFF;
    bool m_shown = false;
};

} // namespace cutter
