// The cutter's tool bars.
#include "cutter/shell/tool_bars.h"

#include "cutter/shell/command_ids.h"
#include "cutter/shell/command_router.h"
#include "cutter/view/trimora_view.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>

namespace cutter {

const std::vector<int> kMainBarButtons = {
    57601, 0, 57635, 57634, 57637, 0, 57607, 57609, 0, 0, 0, 32853, 32855, 32854, 0, 32781,
    32782, 0, 32802, 0, 32783, 32834, 32784, 0, 32780, 0, 0, 0, 32805, 0, 57664,
};
const std::vector<int> kAlignBarButtons = {32786, 32788, 32789, 32790, 32791, 32792};
const std::vector<int> kSizeBarButtons = {32793, 32794, 0, 32797, 32798, 32799};

namespace {

constexpr int kZoomPlace = 9;
constexpr int kCutOutPlace = 26;
constexpr int kWideSeparatorWidth = 8;
constexpr int kWideSeparators[] = {8, 10, 14, 17, 25, 27};

void setUpBar(QToolBar& bar, const char* name, const char* title)
{
    bar.setObjectName(QString::fromLatin1(name));
    bar.setWindowTitle(QString::fromUtf8(title));
    bar.setAllowedAreas(Qt::AllToolBarAreas);
    bar.setMovable(true);
    bar.setFloatable(true);
    bar.setIconSize(QSize(16, 16));
    bar.setMinimumHeight(30);
    bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void addButtons(QToolBar& bar, CommandRouter& router, const std::vector<int>& ids)
{
    for (int id : ids) {
        if (id == 0)
            bar.addSeparator();
        else if (QAction* action = router.action(id))
            bar.addAction(action);
    }
}

// A blank of the given width in the bar (the widened separators and the control gaps).
QWidget* gap(QToolBar& bar, int width)
{
    auto* w = new QWidget(&bar);
    w->setFixedWidth(width);
    return w;
}

} // namespace

QFont controlFont()
{
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    return font;
}

CStyleBar::CStyleBar(CommandRouter& router, QWidget* parent) : QToolBar(parent)
{
    setUpBar(*this, "mainToolBar", "標準");
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(CTrimoraView::zoomBoxTexts());
    m_zoomBox->setMaxVisibleItems(m_zoomBox->count());
    m_zoomBox->setFixedWidth(150);
    m_zoomBox->setFont(controlFont());

    m_cutOut = new QPushButton(QString::fromUtf8("画像切り出し(O)"), this);
    m_cutOut->setObjectName(QStringLiteral("cutOutButton"));
    m_cutOut->setFixedWidth(100);
    m_cutOut->setFont(controlFont());
    m_cutOut->setFocusPolicy(Qt::NoFocus);
    connect(m_cutOut, &QPushButton::clicked, &router, [&router] { router.execute(cmd::kCutOut); });

    for (size_t place = 0; place < kMainBarButtons.size(); ++place) {
        const int id = kMainBarButtons[place];
        if (int(place) == kZoomPlace) {
            addWidget(m_zoomBox);
        } else if (int(place) == kCutOutPlace) {
            addWidget(m_cutOut);
        } else if (id != 0) {
            if (QAction* action = router.action(id))
                addAction(action);
        } else if (std::find(std::begin(kWideSeparators), std::end(kWideSeparators), int(place)) !=
                   std::end(kWideSeparators)) {
            addWidget(gap(*this, kWideSeparatorWidth));
        } else {
            addSeparator();
        }
    }
}

ToolBars createToolBars(QMainWindow& frame, CommandRouter& router)
{
    ToolBars bars;
    bars.main = new CStyleBar(router, &frame);
    bars.align = new QToolBar(&frame);
    setUpBar(*bars.align, "alignToolBar", "配置");
    addButtons(*bars.align, router, kAlignBarButtons);
    bars.size = new QToolBar(&frame);
    setUpBar(*bars.size, "sizeToolBar", "スペース・サイズ");
    addButtons(*bars.size, router, kSizeBarButtons);

    // One row at the top, each bar beside the one before.
    frame.addToolBar(Qt::TopToolBarArea, bars.main);
    frame.addToolBar(Qt::TopToolBarArea, bars.align);
    frame.addToolBar(Qt::TopToolBarArea, bars.size);
    return bars;
}

} // namespace cutter
