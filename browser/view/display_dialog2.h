#pragma once
// CDisplayDialog2: the picture popup. A caption-less window over the thumbnail list that
// shows the whole picture fitted into 500 x 500 pixels while the mouse button is held.

#include "core/prompter.h"

#include <QPixmap>
#include <QWidget>

#include <string>

namespace browser {

inline constexpr int kPopupBox = 500;
inline constexpr int kPopupMinimum = 100;

class CDisplayDialog2 : public QWidget {
    Q_OBJECT
public:
    // Loads the picture at once (with the loader's messages on failure, then the window
    // keeps its first size and shows nothing).
    CDisplayDialog2(const std::string& path, core::Prompter& prompter, QWidget* parent);

    const QPixmap& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace browser
