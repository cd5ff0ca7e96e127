#pragma once
// CListCtrlEx: the report-style file list of the batch dialog and the conversion tool.
// A selected row is highlighted over its whole width, out to the view's right edge; the
// small icon of a selected row is blended with the highlight; cells shorten absolute
// paths that do not fit and clip other texts; the focus rectangle goes round the row.
// Colours follow the palette.
//
// The dialogs fill it through its model (a QStandardItemModel): column 0 carries the
// icon, Qt::TextAlignmentRole on a header section sets that column's alignment.

#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace cutter {

class CListCtrlEx : public QTreeView {
    Q_OBJECT

public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    QStandardItemModel* listModel() const { return m_model; }

    // Full-row selection is on from the start; off, the view draws its rows normally.
    void SetFullRowSel(bool on);
    bool fullRowSelection() const { return m_fullRow; }
    // Selected rows stay highlighted while the view does not have the focus.
    void setShowSelectionAlways(bool on);
    bool showSelectionAlways() const { return m_showSelectionAlways; }
    // True when the rows are drawn highlighted now.
    bool selectionShown() const;

    // The text a cell shows at its column's present width, and its alignment.
    QString shownText(const QModelIndex& index) const;
    Qt::Alignment shownAlignment(const QModelIndex& index) const;

    // Columns as the dialogs insert them: title and width in pixels.
    void insertColumn(int column, const QString& title, int width,
                      Qt::Alignment alignment = Qt::AlignLeft);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QStandardItemModel* m_model;
    bool m_fullRow = true;
    bool m_showSelectionAlways = false;
};

// Paints one cell: the icon (blended 50 % with the highlight when selected), then the
// text shortened to fit, 2 pixels in from each side for the label and 6 for other cells,
// aligned as its column says unless it was shortened.
class FileListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    struct Cell {
        QRect iconRect;       // empty without an icon
        QRect textRect;       // inside the insets
        QString text;         // shortened when it did not fit
        Qt::Alignment alignment;
    };
    // Where the cell's parts go in rect, with the font's metrics.
    static Cell layoutCell(const QRect& rect, const QFontMetrics& metrics, const QModelIndex& index,
                           const QSize& iconSize);
};

} // namespace cutter
