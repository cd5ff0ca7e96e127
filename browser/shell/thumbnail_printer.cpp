// Thumbnail sheets through QPrinter.
#include "browser/shell/thumbnail_printer.h"

#include "browser/shell/print_layout.h"
#include "shell_common/picture_image.h"
#include "shell_common/qt_prompter.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace browser {
namespace {

// DeviceRect's right and bottom are exclusive, but QRect built from two points includes both
// corners, hence the - 1: left 0 and right 10 give width 10.
QRect toQRect(const DeviceRect& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The families are tried in order. The pixel size is 4 mm at the sheet's scale, and at least 1:
// scale 23.6 gives 94 px.
QFont sheetFont(double scale)
{
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAPGothic"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, int(4 * scale)));
    font.setWeight(QFont::Normal);
    return font;
}

void drawText(QPainter& painter, const QRect& box, const QString& text, Qt::Alignment align)
{
    // Only the box's width is considered; longer text ends in an ellipsis on the right.
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, int(align | Qt::AlignTop), shown);
}

} // namespace

// The owner stays disabled while the dialog exists; the destructor enables it again.
CPrintProgressDlg::CPrintProgressDlg(const QString& folder, QWidget* owner) : QDialog(owner), m_owner(owner)
{
    setObjectName(QStringLiteral("printProgress"));
    setWindowTitle(QString::fromUtf8("印刷"));
    auto* line = new QLabel(QString::fromUtf8("「%1」を印刷中").arg(folder), this);
    line->setObjectName(QStringLiteral("text1003"));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("text1005"));
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // The button only raises the flag. The print loop polls it through takeCancel.
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line);
    layout->addWidget(m_page);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    if (m_owner != nullptr)
        m_owner->setEnabled(false);
    setEnabled(true);
}

CPrintProgressDlg::~CPrintProgressDlg()
{
    if (m_owner != nullptr)
        m_owner->setEnabled(true);
}

void CPrintProgressDlg::setPage(int page)
{
    m_page->setText(QString::fromUtf8("ページ%1 処理中").arg(page));
}

// Reading clears the flag, so one press asks one question. After a "no", the next press asks
// again.
bool CPrintProgressDlg::takeCancel()
{
    const bool pressed = m_cancel;
    m_cancel = false;
    return pressed;
}

// Each failure found before painting starts shows its message through the prompter and returns 0
// pages.
int ThumbnailPrinter::print(QPrinter& printer, const std::vector<SheetItem>& items, const ImageList& large,
                            const std::string& folder)
{
    if (!printer.isValid()) {
        m_prompter.tell(kPrinterFault);
        return 0;
    }
    if (large.count() == 0) {
        m_prompter.tell(kImageListUnreadable);
        return 0;
    }
    // The size in whole millimetres sets the grid, and the size in pixels sets the scale.
    const QRectF millimetres = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const QRect pixels = printer.pageLayout().paintRectPixels(printer.resolution());
    const int widthMm = int(millimetres.width());
    const int heightMm = int(millimetres.height());
    if (widthMm <= 0 || heightMm <= 0) {
        m_prompter.tell(kPrinterFault);
        return 0;
    }
    // The scale is pixels per millimetre across and is used for both axes: 4488 px over 190 mm
    // gives 23.6.
    const double scale = double(pixels.width()) / widthMm;
    const SheetLayout sheet = layoutSheet(widthMm, heightMm, scale);
    // With no cells, a page would take no items and the loop below would never end, so this case
    // stops here.
    if (sheet.cells.empty()) {
        m_prompter.tell(kPrinterFault);
        return 0;
    }

    printer.setDocName(shell::toQString(folder));
    QPainter painter;
    // If painting cannot start, 0 is returned with no message.
    if (!painter.begin(&printer))
        return 0;
    painter.setFont(sheetFont(scale));
    painter.setPen(Qt::black);

    // The dialog lives on the stack until print returns, so its destructor re-enables the owner on
    // every later return; m_dialog exposes it only until then.
    CPrintProgressDlg dialog(shell::toQString(folder), m_owner);
    m_dialog = &dialog;
    // The dialog disables the window under it: a question asked meanwhile belongs to the
    // dialog, or its buttons would be disabled with that window.
    if (auto* boxes = dynamic_cast<shell::QtPrompter*>(&m_prompter))
        boxes->setWindowOnTop(&dialog);
    dialog.show();
    int page = 1;
    dialog.setPage(page);
    size_t next = 0;
    int finished = 0;
    while (next < items.size()) {
        // The loop blocks the event loop, so pending events are handled here; this is how the
        // dialog repaints and sees its cancel clicks.
        QApplication::processEvents();
        // The check comes before each page is drawn, and printing stops only when the user
        // confirms.
        if (dialog.takeCancel() && m_prompter.askYesNo(kStopPrintingQuestion))
            break;
        // begin() already opened the first page, so newPage is called only between pages.
        if (page > 1)
            printer.newPage();
        drawText(painter, toQRect(sheet.header), shell::toQString(sheetHeader(folder, page)), Qt::AlignLeft);
        for (const SheetCell& cell : sheet.cells) {
            if (next >= items.size())
                break;
            // Items are consumed in order; the last page may fill only some of its cells.
            const SheetItem& item = items[next++];
            const QImage thumbnail = shell::pictureToImage(large.cell(item.imageIndex));
            painter.drawImage(toQRect(cell.picture), thumbnail);
            drawText(painter, toQRect(cell.label), item.label, Qt::AlignHCenter);
        }
        // Only pages fully drawn are counted: 45 items on 20-cell pages give 3.
        ++finished;
        dialog.setPage(++page);
    }
    // The job is ended rather than aborted, so pages drawn before a cancel stay in it.
    painter.end();
    m_dialog = nullptr;
    return finished;
}

} // namespace browser
