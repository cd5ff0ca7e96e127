// CTrimoraView: construction, the zoom state and its commands, the display commands.
// Painting is in view_painting.cpp, mouse and keys in view_input.cpp, printing in
// view_printing.cpp.
#include "cutter/view/trimora_view.h"

#include "core/dib.h"
#include "cutter/view/display_picture.h"
#include "cutter/view/frame_painter.h"
#include "cutter/view/status_text.h"
#include "cutter/view/view_cursors.h"
#include "cutter/view/view_texts.h"
#include "cutter/view/zoom_math.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>

#include <algorithm>

namespace cutter {

namespace {

// The wait cursor while a zoomed copy is made.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CTrimoraView::CTrimoraView(CTrimoraDoc& doc, core::Prompter& prompter, core::Profile& profile, QWidget* parent)
    : QAbstractScrollArea(parent),
      m_doc(doc),
      m_prompter(prompter),
      m_profile(profile),
      m_settings(ViewSettings::read(profile)),
      m_display(std::make_unique<DisplayPicture>())
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_doc.setViewBackground(m_settings.backgroundColour);
    m_zoomText = shell::toQString(zoom::zoomText(zoom::kFitWindow, 0.0));
}

CTrimoraView::~CTrimoraView()
{
    m_settings.write(m_profile);
}

QStringList CTrimoraView::zoomBoxTexts()
{
    QStringList texts;
    for (const zoom::Entry& e : zoom::kTable)
        texts << shell::toQString(e.text);
    return texts;
}

int CTrimoraView::zoomBoxIndex() const
{
    return zoom::isTableIndex(m_zoom.index) ? m_zoom.index : -1;
}

bool CTrimoraView::canZoom() const
{
    return m_doc.hasPicture();
}

const core::Picture& CTrimoraView::displayPicture() const
{
    return m_display->picture();
}

bool CTrimoraView::displayIsDocumentPicture() const
{
    return m_display->picture() && m_display->picture().sharesBlockWith(m_doc.picture());
}

bool CTrimoraView::displayIsCachedFit() const
{
    return m_display->source() == DisplayPicture::Source::CachedFit;
}

zoom::Size CTrimoraView::pictureSize() const
{
    Rect r;
    if (!m_doc.PictureRect(r))
        return {};
    return {r.width(), r.height()};
}

zoom::Size CTrimoraView::fullClientSize() const
{
    // The client area without scroll bars: the zoom is chosen before they come back.
    const QRect r = contentsRect();
    return {r.width(), r.height()};
}

zoom::Size CTrimoraView::clientSize() const
{
    return {viewport()->width(), viewport()->height()};
}

QPoint CTrimoraView::scrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CTrimoraView::setScrollPosition(QPoint position)
{
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

QRect CTrimoraView::pictureAreaOnScreen() const
{
    return QRect(m_offsetX - (m_offsetX ? 0 : horizontalScrollBar()->value()),
                 m_offsetY - (m_offsetY ? 0 : verticalScrollBar()->value()), m_scaledWidth, m_scaledHeight);
}

QRect CTrimoraView::selectedFramesOnScreen() const
{
    if (!m_doc.hasPicture() || m_zoom.factor <= 0.0)
        return {};
    return selectedFramesRect(m_doc, FrameLayout{m_zoom.factor, QPoint(m_offsetX, m_offsetY), scrollPosition()});
}

void CTrimoraView::setMouseMode(int mode)
{
    m_mouseMode = mode;
    switch (mode) {
    case kMouseZoomRect: viewport()->setCursor(Qt::CrossCursor); break;
    case kMouseZoom100: viewport()->setCursor(view_cursor::zoom100()); break;
    default: viewport()->setCursor(Qt::ArrowCursor); break;
    }
    emit commandStatesChanged();
}

Point CTrimoraView::PictureToView(Point point) const
{
    return {zoom::pictureToView(point.x, m_zoom.factor), zoom::pictureToView(point.y, m_zoom.factor)};
}

Point CTrimoraView::ViewToPicture(Point point) const
{
    return {zoom::viewToPicture(point.x, m_zoom.factor), zoom::viewToPicture(point.y, m_zoom.factor)};
}

// ---- Scroll size and centring ----

void CTrimoraView::setScrollSize(int width, int height)
{
    m_scaledWidth = width;
    m_scaledHeight = height;
    updateCentring();
}

void CTrimoraView::updateCentring()
{
    // Scroll bars take room from the client area; settle them before the margins.
    for (int pass = 0; pass < 2; ++pass) {
        const zoom::Size client = clientSize();
        horizontalScrollBar()->setRange(0, std::max(0, m_scaledWidth - client.width));
        verticalScrollBar()->setRange(0, std::max(0, m_scaledHeight - client.height));
        horizontalScrollBar()->setPageStep(std::max(1, client.width));
        verticalScrollBar()->setPageStep(std::max(1, client.height));
        horizontalScrollBar()->setSingleStep(std::max(1, m_scaledWidth / 100));
        verticalScrollBar()->setSingleStep(std::max(1, m_scaledHeight / 100));
    }
    const zoom::Size client = clientSize();
    m_offsetX = m_scaledWidth < client.width ? (client.width - m_scaledWidth) / 2 : 0;
    m_offsetY = m_scaledHeight < client.height ? (client.height - m_scaledHeight) / 2 : 0;
}

// ---- Zoom ----

void CTrimoraView::rememberPreviousZoom()
{
    m_previous.index = m_zoom.index;
    m_previous.factor = m_zoom.factor;
    m_previous.scroll = scrollPosition();
}

void CTrimoraView::announceZoom()
{
    emit zoomChanged(zoomBoxIndex(), m_zoomText);
    emit commandStatesChanged();
}

void CTrimoraView::SetZoom(int index)
{
    if (!zoom::isTableIndex(index))
        return;
    rememberPreviousZoom();
    if (index != m_zoom.index || index == zoom::kFitWindow) {
        m_zoom.index = index;
        ApplyZoom();
    }
    m_zoomText = shell::toQString(zoom::zoomText(m_zoom.index, m_zoom.factor));
    announceZoom();
}

void CTrimoraView::ApplyZoom()
{
    const zoom::Size picture = pictureSize();
    if (picture.width <= 0) {
        setScrollSize(0, 0);
        viewport()->update();
        return;
    }
    const QPoint oldScroll = scrollPosition();
    const double oldFactor = m_zoom.factor;
    const QPoint picturePosition = oldFactor > 0.0
                                       ? QPoint(int(oldScroll.x() / oldFactor), int(oldScroll.y() / oldFactor))
                                       : QPoint(0, 0);
    WaitCursor wait;
    setScrollSize(0, 0);
    if (zoom::isTableIndex(m_zoom.index)) {
        m_zoom.factor = zoom::factorFor(m_zoom.index, fullClientSize(), picture);
        m_zoomText = shell::toQString(zoom::zoomText(m_zoom.index, m_zoom.factor));
    }
    const int limit = zoom::kLargeLimit;
    m_large = zoom::isLarge(picture, m_zoom.factor, limit) ? 1 : 0;
    applyDisplay(false, picturePosition, true);
    emit zoomChanged(zoomBoxIndex(), m_zoomText);
}

void CTrimoraView::ApplyFreeZoom()
{
    const zoom::Size picture = pictureSize();
    if (picture.width <= 0 || m_zoom.factor <= 0.0)
        return;
    WaitCursor wait;
    m_large = zoom::isLarge(picture, m_zoom.factor, zoom::kLargeLimitFree) ? 1 : 0;
    m_zoomText = shell::toQString(zoom::zoomText(zoom::kFreeZoom, m_zoom.factor));
    QPoint target = scrollPosition();
    if (m_freeZoomFromTool) {
        target = QPoint(zoom::snapScroll(m_freeZoomScroll.x(), m_zoom.factor),
                        zoom::snapScroll(m_freeZoomScroll.y(), m_zoom.factor));
        m_freeZoomFromTool = false;
    }
    applyDisplay(true, target, false);
    emit zoomChanged(-1, m_zoomText);
}

void CTrimoraView::applyDisplay(bool freeZoom, QPoint restore, bool restoreFromPicture)
{
    const zoom::Size picture = pictureSize();
    const int index = freeZoom ? zoom::kFreeZoom : m_zoom.index;
    m_screenImage = QImage();
    m_screenStale = true;
    m_display->prepare(m_doc.worker(), m_doc.picture(), index, m_zoom.factor, m_large != 0, fullClientSize());

    int width = 0;
    int height = 0;
    const std::optional<core::DibLayout> shown = core::inspectDib(m_display->picture());
    if (m_large || !shown) {
        width = zoom::scaledLength(picture.width, m_zoom.factor);
        height = zoom::scaledLength(picture.height, m_zoom.factor);
    } else {
        width = shown->width;
        height = shown->height;
    }
    // A window too small to fit into gives no factor and nothing to scroll.
    setScrollSize(std::max(width, 0), std::max(height, 0));

    if (restoreFromPicture)
        restore = QPoint(zoom::pictureToView(restore.x(), m_zoom.factor),
                         zoom::pictureToView(restore.y(), m_zoom.factor));
    // The scroll bars stop at the end themselves; a centred direction has no range at all.
    setScrollPosition(restore);
    viewport()->update();
}

void CTrimoraView::OnZoomIndex(int index)
{
    if (!canZoom())
        return;
    SetZoom(index);
}

void CTrimoraView::OnZoomCommand(int commandId)
{
    const int index = zoom::indexOfCommand(commandId);
    if (index >= 0)
        OnZoomIndex(index);
}

void CTrimoraView::OnWholeView()
{
    if (!canZoom())
        return;
    SetZoom(zoom::kFitWindow);
    setMouseMode(kMouseSelect);
}

void CTrimoraView::OnZoomIn()
{
    if (!canZoom())
        return;
    SetZoom(zoom::zoomInStep(m_zoom.index, m_zoom.factor).index);
}

void CTrimoraView::OnZoomOut()
{
    if (!canZoom())
        return;
    const zoom::Step step = zoom::zoomOutStep(m_zoom.index, m_zoom.factor);
    // Below the smallest step the factor stays as it is.
    if (step.index == zoom::kFreeZoom)
        return;
    SetZoom(step.index);
}

void CTrimoraView::OnPreviousZoom()
{
    if (!canZoom() || m_previous.index < 0)
        return;
    const ZoomState current{m_zoom.index, m_zoom.factor, scrollPosition()};
    m_zoom.index = m_previous.index;
    m_zoom.factor = m_previous.factor;
    const QPoint target = m_previous.scroll;
    m_previous = {current.index, current.factor, current.scroll};
    if (m_zoom.index == zoom::kFreeZoom) {
        ApplyFreeZoom();
    } else {
        ApplyZoom();
        m_zoomText = shell::toQString(zoom::zoomText(m_zoom.index, m_zoom.factor));
    }
    setScrollPosition(target);
    announceZoom();
}

void CTrimoraView::OnZoomRectTool()
{
    if (!canZoom())
        return;
    rememberPreviousZoom();
    setMouseMode(kMouseZoomRect);
}

void CTrimoraView::OnZoom100Tool()
{
    if (!canZoom())
        return;
    rememberPreviousZoom();
    setMouseMode(kMouseZoom100);
}

void CTrimoraView::refitAfterResize()
{
    if (canZoom() && zoom::isFitIndex(m_zoom.index))
        ApplyZoom();
}

// ---- Picture changes ----

void CTrimoraView::initialZoomChoice()
{
    m_zoom.index = zoom::initialIndex(fullClientSize(), pictureSize());
}

void CTrimoraView::OnInitialUpdate()
{
    if (!m_firstUpdateDone) {
        m_firstUpdateDone = true;
        m_zoom.factor = 0.0;
        m_zoom.index = zoom::kFitWindow;
    }
    // A new picture: copies made from the old one must not be shown again.
    ReleaseDisplay();
    if (m_doc.hasPicture())
        initialZoomChoice();
    m_zoom.factor = 0.0;
    ApplyZoom();
    m_zoomText = shell::toQString(zoom::zoomText(m_zoom.index, m_zoom.factor));
    announceZoom();
    deleteFramesOutsidePicture();
    UpdateSelectionStatus();
}

void CTrimoraView::AfterClipboardPicture()
{
    ReleaseDisplay();
    // The document deselected every frame for the new picture.
    UpdateSelectionStatus();
    if (!m_doc.hasPicture())
        return;
    initialZoomChoice();
    m_zoom.factor = 0.0;
    ApplyZoom();
    m_zoomText = shell::toQString(zoom::zoomText(m_zoom.index, m_zoom.factor));
    announceZoom();
}

void CTrimoraView::deleteFramesOutsidePicture()
{
    const zoom::Size picture = pictureSize();
    if (picture.width <= 0)
        return;
    bool told = false;
    for (int i = 0; i < kFrameLimit; ++i) {
        const WkFrame& frame = m_doc.GetFrame(i);
        if (frame.state == kFrameFree)
            continue;
        if (frame.rect.right <= picture.width && frame.rect.bottom <= picture.height)
            continue;
        if (!told) {
            m_prompter.tell(view_text::kFramesOutsidePicture);
            told = true;
        }
        m_doc.DeleteFrame(i);
    }
    if (told)
        viewport()->update();
}

void CTrimoraView::ReleaseDisplay()
{
    m_display->release();
    m_screenImage = QImage();
    m_screenStale = true;
}

void CTrimoraView::ResetDisplay()
{
    ReleaseDisplay();
    setScrollSize(0, 0);
    const zoom::Size client = clientSize();
    m_offsetX = client.width / 2;
    m_offsetY = client.height / 2;
    m_previous = PreviousZoom{};
    m_zoom.index = zoom::kFitWindow;
    m_zoom.factor = 0.0;
    m_large = 0;
    m_zoomText = shell::toQString(zoom::zoomText(zoom::kFitWindow, 0.0));
    announceZoom();
    viewport()->update();
    // The frames of the closed picture are no longer selected.
    UpdateSelectionStatus();
}

void CTrimoraView::UpdateSelectionStatus()
{
    emit statusTextChanged(1, shell::toQString(selectionStatusText(m_doc)));
}

// ---- Document observer ----

void CTrimoraView::updateAllViews()
{
    viewport()->update();
}

void CTrimoraView::statusSizeChanged(std::string_view text)
{
    emit statusTextChanged(2, shell::toQString(text));
}

void CTrimoraView::resetScrollSizes(int width, int height)
{
    setScrollSize(width, height);
    viewport()->update();
}

void CTrimoraView::pictureTrimmed()
{
    m_groupRect = QRect();
    UpdateSelectionStatus();
    ApplyZoom();
}

// ---- Display commands ----

void CTrimoraView::OnFrameNames()
{
    m_settings.frameNamesShown = m_settings.frameNamesShown ? 0 : 1;
    viewport()->update();
    emit commandStatesChanged();
}

void CTrimoraView::OnDisplayOutlineXor()
{
    m_settings.displayMode = kDisplayOutlineXor;
    viewport()->update();
    emit commandStatesChanged();
}

void CTrimoraView::OnDisplayAreaInvert()
{
    m_settings.displayMode = kDisplayAreaInvert;
    viewport()->update();
    emit commandStatesChanged();
}

void CTrimoraView::OnDisplayOutlineColour()
{
    m_settings.displayMode = kDisplayOutlineColour;
    viewport()->update();
    emit commandStatesChanged();
}

void CTrimoraView::OnFrameColour()
{
    applyColourChange(false);
}

void CTrimoraView::OnBackgroundColour()
{
    applyColourChange(true);
}

void CTrimoraView::applyColourChange(bool background)
{
    core::COLORREF& colour = background ? m_settings.backgroundColour : m_settings.frameColour;
    const std::optional<core::COLORREF> chosen = m_prompter.chooseColour(colour);
    if (!chosen)
        return;
    colour = *chosen & 0xFFFFFFu;
    if (background) {
        m_doc.setViewBackground(colour);
        if (m_doc.alphaKept()) {
            ReleaseDisplay();
            m_doc.ReflattenKeptAlpha();
        }
        OnInitialUpdate();
    }
    viewport()->update();
}

} // namespace cutter
