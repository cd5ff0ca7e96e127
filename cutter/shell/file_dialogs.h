#pragma once
// The file dialogs of the cutter's window: the picture open and save dialogs and the
// two frame info dialogs. Qt's own dialog widget is used (not the desktop's), so that
// it looks the same everywhere and can be driven in tests.

#include "cutter/document/frame_info_commands.h"

#include <QString>

#include <string>
#include <string_view>

class QWidget;

namespace cutter {

// The picture to open; empty when cancelled.
std::string chooseOpenPicturePath(QWidget* parent);
// The path to save the picture under ("bmp" added to a bare name, overwriting
// confirmed); empty when cancelled. start: the current path, preset in the dialog.
std::string chooseSavePicturePath(QWidget* parent, std::string_view start);

class FrameInfoDialogs : public FrameInfoFileDialogs {
public:
    explicit FrameInfoDialogs(QWidget* parent) : m_parent(parent) {}
    std::string chooseStorePath() override;
    std::string chooseReadPath() override;

private:
    QWidget* m_parent;
};

} // namespace cutter
