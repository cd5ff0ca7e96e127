#pragma once
// A main window that keeps its place between runs: the placement is written to the
// profile when the window goes away and applied at its first activation.

#include "core/profile.h"
#include "shell_common/window_placement.h"

#include <QMainWindow>

#include <optional>
#include <string>

namespace shell {

class CPersistentFrame : public QMainWindow {
    Q_OBJECT
public:
    // barSection: the profile section that keeps this program's tool bar layout;
    // barVersion: the version of that layout, so that a layout stored by a version with
    // other bars is not restored over the bars of this one.
    CPersistentFrame(core::Profile& profile, std::string barSection, QWidget* parent = nullptr, int barVersion = 0);

    // Shows the window. The first call restores the stored placement and tool bar
    // layout; later calls show the window in the requested state.
    void activateFrame(Qt::WindowStates requested = Qt::WindowNoState);
    bool firstActivationDone() const { return !m_firstActivation; }

    // How the window stands now, as it would be stored: the normal rectangle with the
    // frame's corner and the client area's size.
    WindowPlacement currentPlacement() const;
    // Stores the placement and the tool bar layout (done once as the window closes).
    void savePlacement();

protected:
    core::Profile& profile() { return m_profile; }
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WindowRect normalRect() const;

    core::Profile& m_profile;
    std::string m_barSection;
    int m_barVersion;
    bool m_firstActivation = true;
    bool m_placementSaved = false;
    // The rectangle restored for a window that came up minimised or maximised, until it
    // first stands normal: till then Qt's normal geometry holds the frame's corner as the
    // client's, and the rectangle could not be stored back from it unchanged.
    std::optional<WindowRect> m_restoredNormalRect;
    // How far the client area stood off the frame's corner when the window last moved in
    // the normal state. A window manager may draw a maximised window with a thinner frame,
    // so the offset of the moment would shift the stored rectangle.
    std::optional<QPoint> m_normalFrameOffset;
};

} // namespace shell
