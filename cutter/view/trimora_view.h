#pragma once
// CTrimoraView: the cutter's picture window. Shows the document's picture at the chosen
// zoom with the frames drawn over it, owns the zoom state and the display copies, scrolls,
// prints, and reports to the main window through signals (zoom box, status panes).
//
// The main window routes each menu and tool bar command to the slot of the same name and
// asks the enable-state queries when it refreshes its commands. Frame editing with the
// mouse (select and create modes) is handed to a FrameMouseHandler when one is attached;
// the zoom tools and ALT-drag scrolling are handled here, after the handler has settled
// what a left press must settle first.
//
// Its parts: trimora_view.cpp (zoom, display copies, scrolling, commands),
// view_input.cpp (mouse, keys, zoom tools), view_painting.cpp and view_printing.cpp;
// frame editing lives in frame_editing/ (FrameEditor).

#include "core/colorref.h"
#include "core/picture.h"
#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/document/document_observer.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/document/wk_frame.h"
#include "cutter/view/view_settings.h"
#include "cutter/view/zoom_math.h"
#include "cutter/view/zoom_table.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPrinter;

namespace cutter {

class DisplayPicture;

// Mouse modes of the view.
enum MouseMode : int {
    kMouseSelect = 0,
    kMouseCreate = 1,
    kMouseZoomRect = 100,
    kMouseZoom100 = 101,
};

// Frame display modes.
enum DisplayMode : int {
    kDisplayOutlineXor = 0,
    kDisplayAreaInvert = 1,
    kDisplayOutlineColour = 2,
};

// Frame editing in select and create modes. Points are in viewport coordinates; the view
// has already handled ALT-drag scrolling and the zoom tools before it forwards anything.
class FrameMouseHandler {
public:
    virtual ~FrameMouseHandler() = default;
    // Called before any left press on a picture acts, the zoom tools' and ALT-drag's
    // included: settles what must be settled first (the property dialog's unapplied
    // changes). True when that ended the click.
    virtual bool settleBeforeLeftPress() { return false; }
    virtual void mousePress(QMouseEvent* event) = 0;
    virtual void mouseMove(QMouseEvent* event) = 0;
    virtual void mouseRelease(QMouseEvent* event) = 0;
    virtual void mouseDoubleClick(QMouseEvent* /*event*/) {}
    virtual bool keyPress(QKeyEvent* /*event*/) { return false; }
    // Draws what is being tracked over the frames (viewport coordinates).
    virtual void paintOverlay(QPainter& /*painter*/) {}
};

class CTrimoraView : public QAbstractScrollArea, public DocumentObserver {
    Q_OBJECT
public:
    // Reads the "Settings" keys of the view from the profile; the destructor writes them.
    CTrimoraView(CTrimoraDoc& doc, core::Prompter& prompter, core::Profile& profile,
                 QWidget* parent = nullptr);
    ~CTrimoraView() override;

    CTrimoraDoc& document() { return m_doc; }

    // ---- The zoom box of the tool bar ----
    // The 22 entries in menu order ("画面に合わせる" ... "1600%").
    static QStringList zoomBoxTexts();
    // The entry to select: the zoom index when it is 0..21, -1 for a free zoom.
    int zoomBoxIndex() const;
    // The text the zoom box shows now (the fit text, or "%d%%").
    QString zoomText() const { return m_zoomText; }

    // ---- State, for the main window and the frame editor ----
    int zoomIndex() const { return m_zoom.index; }
    double zoomFactor() const { return m_zoom.factor; }
    int mouseMode() const { return m_mouseMode; }
    void setMouseMode(int mode);
    bool frameNamesShown() const { return m_settings.frameNamesShown != 0; }
    int displayMode() const { return m_settings.displayMode; }
    core::COLORREF frameColour() const { return m_settings.frameColour; }
    core::COLORREF backgroundColour() const { return m_settings.backgroundColour; }
    bool isLarge() const { return m_large != 0; }
    int scaledWidth() const { return m_scaledWidth; }
    int scaledHeight() const { return m_scaledHeight; }
    QPoint centringOffset() const { return {m_offsetX, m_offsetY}; }
    QPoint drawingOrigin() const { return {m_originX, m_originY}; }
    QPoint scrollPosition() const;
    void setScrollPosition(QPoint position);
    bool hasPreviousZoom() const { return m_previous.index >= 0; }
    // The picture drawn now: the document's own, a scaled copy or the cached fit copy.
    const core::Picture& displayPicture() const;
    bool displayIsDocumentPicture() const;
    bool displayIsCachedFit() const;
    // The picture area on screen (viewport coordinates).
    QRect pictureAreaOnScreen() const;
    // The selected frames' rectangle at the present zoom and scroll (viewport coordinates,
    // reaching beyond the viewport where they are scrolled out); empty when none is.
    QRect selectedFramesOnScreen() const;
    void setFrameMouseHandler(FrameMouseHandler* handler) { m_frameHandler = handler; }

    // ---- Enable states and check marks ----
    bool canZoom() const;                 // every zoom and view command: a picture is loaded
    bool isZoomChecked(int index) const { return m_zoom.index == index; }
    bool canPrint() const { return canZoom(); }

    // ---- Operations other windows call ----
    void OnInitialUpdate();               // a picture was loaded (100 % or fit, out-of-picture frames)
    void AfterClipboardPicture();         // the same 100 %-or-fit choice for a clipboard picture
    void SetZoom(int index);
    void ApplyZoom();
    void ApplyFreeZoom();
    void ReleaseDisplay();
    void ResetDisplay();                  // after the document closed its picture
    Point PictureToView(Point point) const;
    Point ViewToPicture(Point point) const;
    // Pane 1 from the selection (and, later, the property dialog).
    void UpdateSelectionStatus();
    // Draws the print page (title, fitted picture, frames) on the printer.
    void printPage(QPrinter& printer);
    // The printer that printing uses: page set-up changes it for the prints that follow.
    QPrinter& printer();

    // ---- DocumentObserver ----
    void releaseDisplay() override { ReleaseDisplay(); }
    void updateAllViews() override;
    void statusSizeChanged(std::string_view text) override;
    void resetScrollSizes(int width, int height) override;
    void pictureConverted() override { OnInitialUpdate(); }
    void pictureTrimmed() override;

public slots:
    // The 22 zoom commands.
    void OnZoomIndex(int index);          // the zoom box's choice and every zoom command
    void OnZoomCommand(int commandId);    // by menu command id
    void OnZoomFit() { OnZoomIndex(0); }
    void OnZoomFitWidth() { OnZoomIndex(1); }
    void OnZoomFitHeight() { OnZoomIndex(2); }
    void OnZoom25() { OnZoomIndex(3); }
    void OnZoom50() { OnZoomIndex(4); }
    void OnZoom75() { OnZoomIndex(5); }
    void OnZoom100() { OnZoomIndex(6); }
    void OnZoom200() { OnZoomIndex(7); }
    void OnZoom300() { OnZoomIndex(8); }
    void OnZoom400() { OnZoomIndex(9); }
    void OnZoom500() { OnZoomIndex(10); }
    void OnZoom600() { OnZoomIndex(11); }
    void OnZoom700() { OnZoomIndex(12); }
    void OnZoom800() { OnZoomIndex(13); }
    void OnZoom900() { OnZoomIndex(14); }
    void OnZoom1000() { OnZoomIndex(15); }
    void OnZoom1100() { OnZoomIndex(16); }
    void OnZoom1200() { OnZoomIndex(17); }
    void OnZoom1300() { OnZoomIndex(18); }
    void OnZoom1400() { OnZoomIndex(19); }
    void OnZoom1500() { OnZoomIndex(20); }
    void OnZoom1600() { OnZoomIndex(21); }

    void OnWholeView();                   // "全体表示" F1
    void OnZoomIn();                      // F3
    void OnZoomOut();                     // F2
    void OnPreviousZoom();                // F5
    void OnZoomRectTool();                // "任意ズーム" F8
    void OnZoom100Tool();                 // "ズーム100"

    void OnFrameNames();                  // "枠名表示(&N)"
    void OnDisplayOutlineXor();           // "輪郭(EXOR)"
    void OnDisplayAreaInvert();           // "面(EXOR)"
    void OnDisplayOutlineColour();        // "輪郭(色)"
    void OnFrameColour();                 // "枠色設定'(&C)"
    void OnBackgroundColour();            // "背景色設定"

    void OnFilePrint();                   // "印刷(&P)...\tCtrl+P"
    void OnFilePrintPreview();            // "印刷プレビュー(&V)"

    // The main window calls this after a resize when the index is 0, 1 or 2.
    void refitAfterResize();

signals:
    // The zoom changed: the zoom box selects boxIndex (-1: free zoom) and shows text.
    void zoomChanged(int boxIndex, const QString& text);
    // A status bar pane's text (1: selected frame, 2: picture size).
    void statusTextChanged(int pane, const QString& text);
    // Check marks and enable states may have changed.
    void commandStatesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct ZoomState {
        int index = 0;
        double factor = 0.0;
        QPoint scroll;
    };
    struct PreviousZoom {
        int index = -1;
        double factor = 0.0;
        QPoint scroll;
    };

    void rememberPreviousZoom();
    void applyDisplay(bool freeZoom, QPoint restorePicturePosition, bool restoreFromPicture);
    void setScrollSize(int width, int height);
    void updateCentring();
    void announceZoom();
    void initialZoomChoice();
    void deleteFramesOutsidePicture();
    void zoomRectangleDone(QRect band);
    void zoom100At(QPoint viewportPoint);
    void scrollBy(int dx, int dy);
    zoom::Size fullClientSize() const;
    zoom::Size clientSize() const;
    zoom::Size pictureSize() const;
    void paintPicture(QPainter& painter);
    void paintLargePicture(QPainter& painter);
    void applyColourChange(bool background);

    CTrimoraDoc& m_doc;
    core::Prompter& m_prompter;
    core::Profile& m_profile;
    ViewSettings m_settings;
    std::unique_ptr<DisplayPicture> m_display;
    std::unique_ptr<QPrinter> m_printer;
    FrameMouseHandler* m_frameHandler = nullptr;

    QString m_zoomText;
    int m_large = 0;
    int m_scaledWidth = 0;
    int m_scaledHeight = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    ZoomState m_zoom;
    int m_mouseMode = kMouseSelect;
    int m_originX = 0;
    int m_originY = 0;
    PreviousZoom m_previous;
    QPoint m_freeZoomScroll;
    bool m_freeZoomFromTool = false;
    bool m_firstUpdateDone = false;

    // The screen copy of a display picture that is drawn whole; rebuilt after a zoom change.
    QImage m_screenImage;
    bool m_screenStale = true;
    QRect m_groupRect;

    // Mouse gestures owned by the view.
    bool m_handScrolling = false;
    QPoint m_handLast;
    bool m_banding = false;
    QPoint m_bandStart;
    QRect m_band;
};

} // namespace cutter
