// Keeping the main window's place and its tool bars between runs.
#include "shell_common/persistent_frame.h"

#include "shell_common/qt_geometry.h"
#include "shell_common/utf8_text.h"

#include <QEvent>
#include <QMoveEvent>

namespace shell {
namespace {

// The tool bars' docking state, kept in the program's own section.
constexpr std::string_view kBarKey = "State";

// Neither minimised, maximised nor full screen: the window stands on its normal rectangle.
bool standsNormal(Qt::WindowStates state)
{
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

CPersistentFrame::CPersistentFrame(core::Profile& profile, std::string barSection, QWidget* parent, int barVersion)
    : QMainWindow(parent), m_profile(profile), m_barSection(std::move(barSection)), m_barVersion(barVersion)
{
}

void CPersistentFrame::activateFrame(Qt::WindowStates requested)
{
    if (!m_firstActivation) {
        setWindowState(requested);
        show();
        return;
    }
    m_firstActivation = false;

    const WindowPlacement placement = readPlacement(m_profile);
    const std::string bars = m_profile.readString(m_barSection, kBarKey, "");
    if (!bars.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(bars)), m_barVersion);
    // The stored rectangle is the whole window's. Moving a top-level window places its
    // frame, so the window manager's title bar stands at the rectangle's top, on the screen
    // where the rectangle is; the size is the client area's.
    const QRect rect = toQRect(placement.rect);
    resize(rect.size());
    move(rect.topLeft());
    if (placement.show != WindowShow::Normal)
        m_restoredNormalRect = placement.rect;

    switch (placement.show) {
    case WindowShow::Minimised:
    case WindowShow::MinimisedToMaximised: {
        // Shown minimised without taking the focus from whatever the user works in.
        setAttribute(Qt::WA_ShowWithoutActivating);
        Qt::WindowStates state = Qt::WindowMinimized;
        if (placement.show == WindowShow::MinimisedToMaximised)
            state |= Qt::WindowMaximized;
        setWindowState(state);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    }
    case WindowShow::Maximised:
        setWindowState(Qt::WindowMaximized);
        show();
        break;
    case WindowShow::Normal:
        setWindowState(Qt::WindowNoState);
        show();
        break;
    }
}

WindowPlacement CPersistentFrame::currentPlacement() const
{
    WindowPlacement placement;
    placement.rect = normalRect();
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMinimized)
        placement.show = (state & Qt::WindowMaximized) ? WindowShow::MinimisedToMaximised : WindowShow::Minimised;
    else if (state & Qt::WindowMaximized)
        placement.show = WindowShow::Maximised;
    else
        placement.show = WindowShow::Normal;
    return placement;
}

WindowRect CPersistentFrame::normalRect() const
{
    if (standsNormal(windowState()))
        return fromQRect<WindowRect>(QRect(pos(), size()));
    if (m_restoredNormalRect)
        return *m_restoredNormalRect;
    // Qt keeps the client area's normal geometry; the frame's corner stands off it by the
    // frame's edge and title bar.
    const QPoint frameOffset = m_normalFrameOffset.value_or(geometry().topLeft() - pos());
    return fromQRect<WindowRect>(normalGeometry().translated(-frameOffset));
}

void CPersistentFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && standsNormal(windowState()))
        m_restoredNormalRect.reset();
}

void CPersistentFrame::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible() && standsNormal(windowState()))
        m_normalFrameOffset = geometry().topLeft() - pos();
}

void CPersistentFrame::savePlacement()
{
    if (m_placementSaved)
        return;
    m_placementSaved = true;
    writePlacement(m_profile, currentPlacement());
    m_profile.writeString(m_barSection, kBarKey, saveState(m_barVersion).toBase64().toStdString());
}

} // namespace shell
