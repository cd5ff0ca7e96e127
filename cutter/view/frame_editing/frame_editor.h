#pragma once
// FrameEditor: frame editing in the cutter's view. It turns the mouse and keyboard
// gestures of select and create modes into document operations (NewFrame, SelectAt,
// SelectInRect, MapSelected with their undo snapshots), draws the rubber band and the
// tracked group rectangle, scrolls while a drag nears the window's edge, opens the
// context menu, and carries out the editing commands with their enable rules.
//
// Rectangles being tracked are kept in content coordinates (window pixels plus the
// scroll position), so that scrolling in the middle of a drag leaves the anchored edges
// on the same picture position.
//
// Its parts: frame_editor.cpp (mouse gestures, rubber band, tracking, edge scrolling),
// frame_keyboard.cpp (moves and resizes by key) and frame_edit_commands.cpp (the editing
// commands and their enable rules).

#include "core/prompter.h"
#include "cutter/view/frame_editing/frame_dialog_host.h"
#include "cutter/view/frame_editing/rect_tracker_ex.h"
#include "cutter/view/trimora_view.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <span>

class QMenu;

namespace cutter {

class FrameEditor : public QObject, public FrameMouseHandler {
    Q_OBJECT
public:
    // Installs itself as the view's frame mouse handler; the destructor removes it.
    FrameEditor(CTrimoraView& view, core::Prompter& prompter, FrameDialogHost* host = nullptr);
    ~FrameEditor() override;
    FrameEditor(const FrameEditor&) = delete;
    FrameEditor& operator=(const FrameEditor&) = delete;

    void setDialogHost(FrameDialogHost* host) { m_host = host ? host : &m_noDialogs; }

    // ---- FrameMouseHandler ----
    // Asks about the property dialog's unapplied changes (Yes applies, No discards).
    bool settleBeforeLeftPress() override;
    void mousePress(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    bool keyPress(QKeyEvent* event) override;
    void paintOverlay(QPainter& painter) override;

    // ---- Editing commands ----
    // The commands the editor carries out (cutter/commands/command_ids.h): the modes, the
    // edit menu, the frame properties, undo/redo and the arrangement ids. The main window
    // routes each of them here.
    static std::span<const int> editingCommands();
    static bool isEditingCommand(int id);
    // The modes and the frame properties show a check mark.
    static bool isCheckableCommand(int id);

    // Carries out an editing command; false for ids that are not editing commands or are
    // disabled now. Without a picture every one of them is disabled.
    bool runCommand(int id);
    bool isCommandEnabled(int id) const;
    bool isCommandChecked(int id) const;

    // The context menu at a point of the viewport (from the keyboard: the client area's
    // top-left corner + 5 pixels).
    void showContextMenu(QPoint viewportPoint);

    // The group tracker around the selection, in content coordinates (empty: none).
    QRect groupRect() const;
    bool shiftHintPending() const { return m_shiftHintPending; }
    bool isTracking() const { return m_gesture != Gesture::None; }
    // The step of an arrow key at the current zoom, in window pixels.
    int arrowStep(bool shift) const;

signals:
    // Selection, undo state or mouse mode changed: the main window refreshes its commands.
    void commandStatesChanged();

private:
    enum class Gesture { None, CreateBand, SelectBand, GroupDrag };

    // Coordinates.
    QPoint toContent(QPoint viewportPoint) const;
    QRect toViewport(const QRect& content) const;
    Rect pictureAreaContent() const;
    Point contentToPicture(Point content) const;
    Rect contentToPicture(const Rect& content) const;
    Rect pictureToContent(const Rect& picture) const;

    // Left button.
    void leftPress(QMouseEvent* event);
    void startBand(Gesture gesture, QPoint content, bool ctrl);
    void startGroupDrag(int handle, QPoint content);
    void finishCreateBand(bool shift);
    void finishSelectBand();
    void finishGroupDrag();
    void cancelGesture();
    void showShiftHint();
    void numericFrameAt(QPoint viewportPoint, bool shift);
    // MapSelected from the group's old to its new place, both in content coordinates.
    void mapSelectedGroup(const Rect& fromContent, const Rect& toContent);
    void addFrameAt(const Rect& pictureRect);
    Rect bandRect() const;
    // A band in content coordinates as a rectangle on the picture, never past its edges.
    Rect bandToPicture(const Rect& band) const;
    Rect clampToPicture(const Rect& r) const;
    void trackTo(QPoint viewportPoint);
    void updateCursor(QPoint viewportPoint);

    // Right button.
    void rightPress(QMouseEvent* event);

    // Auto-scroll while tracking: one 20-pixel step towards the margins the cursor is in.
    bool autoScrollStep();
    void onAutoScrollTimer();

    // Keyboard.
    bool arrowKey(QKeyEvent* event);

    // Redraws.
    void redrawGroupChange(const QRect& oldGroup);
    void redrawAll();
    void selectionChanged();

    // Commands.
    void deleteSelected();
    void selectAll();
    void paste();
    void swapUndo();
    void arrange(int id);

    CTrimoraView& m_view;
    CTrimoraDoc& m_doc;
    core::Prompter& m_prompter;
    FrameDialogHost m_noDialogs;
    FrameDialogHost* m_host = &m_noDialogs;

    CRectTrackerEx m_tracker;      // the group tracker while it is dragged
    Gesture m_gesture = Gesture::None;
    QPoint m_bandStart;            // content coordinates, inside the picture area
    QPoint m_bandEnd;
    bool m_bandCtrl = false;
    QRect m_dragStartRect;         // content coordinates
    QPoint m_lastViewportPoint;
    QTimer m_autoScrollTimer;
    bool m_shiftHintPending = true;
};

} // namespace cutter
