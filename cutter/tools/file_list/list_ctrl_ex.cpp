/*
 * A flat, report-style list view that owns its QStandardItemModel and paints rows itself when
 * full-row selection is on. drawRow fills the whole row width, decides once whether the row shows
 * as selected, then hands each visible cell to FileListDelegate::paint and finally frames the
 * current row. The delegate's static layoutCell places icon and text and shortens the text;
 * shownText and shownAlignment call it too, so callers can read what a cell displays. Whether a
 * selection is shown depends on the focus or on showSelectionAlways, which is why focus changes
 * repaint the viewport.
 */
#include "cutter/tools/file_list/list_ctrl_ex.h"

#include "cutter/tools/file_list/text_shortening.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>

namespace cutter {
namespace {

// Horizontal text insets; layoutCell passes twice the inset as padding, so labels keep 4 pixels
// free and other cells 12.
constexpr int kLabelInset = 2, kCellInset = 6;

// The icon drawn transparent, then half covered by the highlight colour.
QPixmap blendedIcon(const QIcon& icon, const QSize& size, const QColor& highlight)
{
    QPixmap pixmap = icon.pixmap(size);
    QPainter p(&pixmap);
    // SourceAtop paints only where the icon already has pixels, so its transparent parts stay
    // transparent; alpha 128 makes the cover about half strength.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor half = highlight;
    half.setAlpha(128);
    p.fillRect(pixmap.rect(), half);
    return pixmap;
}

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeView(parent), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setItemDelegate(new FileListDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    SetFullRowSel(true);
}

void CListCtrlEx::SetFullRowSel(bool on)
{
    m_fullRow = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    viewport()->update();
}

void CListCtrlEx::setShowSelectionAlways(bool on)
{
    m_showSelectionAlways = on;
    viewport()->update();
}

bool CListCtrlEx::selectionShown() const
{
    return m_showSelectionAlways || hasFocus();
}

void CListCtrlEx::insertColumn(int column, const QString& title, int width, Qt::Alignment alignment)
{
    // The model grows to reach column, and an existing column's header is overwritten, not
    // shifted; insertColumn(3, ...) on a one-column model leaves columns 1 and 2 untitled.
    if (m_model->columnCount() <= column)
        m_model->setColumnCount(column + 1);
    m_model->setHeaderData(column, Qt::Horizontal, title);
    // layoutCell reads this role back and keeps only its horizontal bits.
    m_model->setHeaderData(column, Qt::Horizontal, int(alignment | Qt::AlignVCenter), Qt::TextAlignmentRole);
    setColumnWidth(column, width);
}

void CListCtrlEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_fullRow) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    // Without focus and without showSelectionAlways a selected row is painted as unselected.
    const bool selected = selectionModel() && selectionModel()->isSelected(index) && selectionShown();
    // The row filled out to the client width, not only under the columns.
    QRect row = option.rect;
    row.setLeft(0);
    row.setRight(viewport()->width() - 1);
    painter->fillRect(row, palette().brush(selected ? QPalette::Highlight : QPalette::Base));

    QStyleOptionViewItem cellOption = option;
    // Each cell gets the row's selection state; the per-cell focus flag is cleared because the
    // focus frame is drawn once for the whole row below.
    cellOption.state.setFlag(QStyle::State_Selected, selected);
    cellOption.state.setFlag(QStyle::State_HasFocus, false);
    for (int column = 0; column < model()->columnCount(index.parent()); ++column) {
        if (isColumnHidden(column))
            continue;
        const QModelIndex cell = index.siblingAtColumn(column);
        cellOption.rect = QRect(columnViewportPosition(column), option.rect.top(), columnWidth(column),
                                option.rect.height());
        itemDelegateForIndex(cell)->paint(painter, cellOption, cell);
    }
    // Comparing row and parent, not the index, frames the current row whichever column is current.
    if (hasFocus() && currentIndex().row() == index.row() && currentIndex().parent() == index.parent()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = row.adjusted(0, 0, 0, -1);
        focus.backgroundColor = palette().color(selected ? QPalette::Highlight : QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, this);
    }
}

// The highlight follows the focus: rows are repainted when it comes or goes.
void CListCtrlEx::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    viewport()->update();
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

FileListDelegate::Cell FileListDelegate::layoutCell(const QRect& rect, const QFontMetrics& metrics,
                                                   const QModelIndex& index, const QSize& iconSize)
{
    Cell cell;
    QRect area = rect;
    const bool label = index.column() == 0;
    // Only column 0 gets an icon. It sits 1 pixel in and is centred vertically: in a 20-pixel row
    // with a 16-pixel icon its top is 2 below the row's top, and with rect.left() at 0 the text
    // area then starts at 18.
    if (label && !index.data(Qt::DecorationRole).value<QIcon>().isNull()) {
        cell.iconRect = QRect(area.left() + 1, area.top() + (area.height() - iconSize.height()) / 2, iconSize.width(),
                              iconSize.height());
        area.setLeft(cell.iconRect.right() + 2);
    }
    const int inset = label ? kLabelInset : kCellInset;
    const std::string text = index.data(Qt::DisplayRole).toString().toStdString();
    const std::string fitted = shortenToWidth(text, area.width(), 2 * inset, [&metrics](std::string_view t) {
        return metrics.horizontalAdvance(QString::fromUtf8(t.data(), qsizetype(t.size())));
    });
    cell.text = QString::fromStdString(fitted);
    cell.alignment = Qt::AlignLeft;
    // A shortened text is left-aligned whatever its column says; only a text that fits takes its
    // column's alignment.
    if (fitted == text) {
        const QVariant columnAlignment = index.model()->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
        if (columnAlignment.isValid())
            cell.alignment = Qt::Alignment(columnAlignment.toInt()) & Qt::AlignHorizontal_Mask;
    }
    cell.textRect = area.adjusted(inset, 0, -inset, 0);
    return cell;
}

void FileListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = option.palette;
    const QSize iconSize = option.decorationSize.isValid() ? option.decorationSize : QSize(16, 16);
    const Cell cell = layoutCell(option.rect, QFontMetrics(option.font), index, iconSize);
    painter->save();
    // Clipping cuts texts that shortenToWidth leaves unshortened at the cell's edge.
    painter->setClipRect(option.rect);
    if (!cell.iconRect.isEmpty()) {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (selected)
            painter->drawPixmap(cell.iconRect, blendedIcon(icon, iconSize, palette.color(QPalette::Highlight)));
        else
            icon.paint(painter, cell.iconRect);
    }
    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(cell.textRect, int(cell.alignment | Qt::AlignVCenter | Qt::TextSingleLine), cell.text);
    painter->restore();
}

QString CListCtrlEx::shownText(const QModelIndex& index) const
{
    // Only the width matters to the text and alignment, so the height is arbitrary; the view's
    // font metrics and icon size stand in for the style option that paint receives.
    const QRect rect(0, 0, columnWidth(index.column()), 20);
    return FileListDelegate::layoutCell(rect, fontMetrics(), index, iconSize()).text;
}

Qt::Alignment CListCtrlEx::shownAlignment(const QModelIndex& index) const
{
    const QRect rect(0, 0, columnWidth(index.column()), 20);
    return FileListDelegate::layoutCell(rect, fontMetrics(), index, iconSize()).alignment;
}

} // namespace cutter
