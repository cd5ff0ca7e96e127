#pragma once
// The picture of the output name macro dialog: the pattern elements and a table of
// example patterns with the names they give and remarks. Drawn from a fixed layout, so
// it needs no image file.

#include <QWidget>

namespace cutter {

class MacroIllustration : public QWidget {
    Q_OBJECT

public:
    explicit MacroIllustration(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {520, 300}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace cutter
