#pragma once
// The picture at the top of the mesh dialog: a picture with a 3 x 2 mesh of frames and
// the quantities the dialog asks for (X, Y, W, H, DX, DY, NX, NY) drawn as dimension
// lines. Drawn from a fixed layout scaled to the widget, so it needs no image file.

#include <QWidget>

namespace cutter {

class MeshIllustration : public QWidget {
    Q_OBJECT

public:
    explicit MeshIllustration(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace cutter
