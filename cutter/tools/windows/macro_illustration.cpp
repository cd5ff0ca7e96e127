#include "cutter/tools/windows/macro_illustration.h"

#include <QPainter>

namespace cutter {
namespace {

struct Row {
    const char* pattern;
    const char* result;
    const char* remark;
};

// Examples for a file "photo.jpg" as the third and later files of a run.
constexpr Row kRows[] = {
    {"%D", "photo", "元のファイル名"},
    {"%D-$", "photo-1, photo-2, …", "1 から 1 ずつ"},
    {"img$(10,5)", "img10, img15, img20, …", "開始 10, 増分 5"},
    {"img$(1,1,3)", "img001, img002, …", "3 桁に 0 を補う"},
    {"%D_$(0,2,4)", "photo_0000, photo_0002, …", "名前と番号"},
};

constexpr const char* kElements[] = {
    "%D : 変換元のファイル名 (拡張子を除く)",
    "$ : 連番 (1, 2, 3, …)",
    "$(開始,増分) / $(開始,増分,桁数) : 開始値・増分・桁数を指定した連番",
};

} // namespace

MacroIllustration::MacroIllustration(QWidget* parent) : QWidget(parent)
{
    setObjectName("macroIllustration");
}

void MacroIllustration::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    const QFontMetrics metrics = p.fontMetrics();
    const int line = metrics.height() + 4;
    int y = 8 + metrics.ascent();
    for (const char* element : kElements) {
        p.drawText(12, y, QString::fromUtf8(element));
        y += line;
    }
    y += line / 2;

    const int columns[] = {12, 150, 370, width() - 12};
    const char* titles[] = {"書式", "出力名 (photo.jpg)", "備考"};
    const int top = y - metrics.ascent() - 2;
    p.fillRect(QRect(columns[0], top, columns[3] - columns[0], line), QColor(0xE0, 0xE8, 0xF4));
    for (int c = 0; c < 3; ++c)
        p.drawText(columns[c] + 4, y, QString::fromUtf8(titles[c]));
    y += line;
    for (const Row& row : kRows) {
        p.drawText(columns[0] + 4, y, QString::fromUtf8(row.pattern));
        p.drawText(columns[1] + 4, y, QString::fromUtf8(row.result));
        p.drawText(columns[2] + 4, y, QString::fromUtf8(row.remark));
        y += line;
    }
    const int bottom = y - metrics.ascent() - 2;
    p.setPen(QColor(0x80, 0x80, 0x80));
    for (int yLine = top; yLine <= bottom; yLine += line)
        p.drawLine(columns[0], yLine, columns[3], yLine);
    for (int x : columns)
        p.drawLine(x, top, x, bottom);
}

} // namespace cutter
