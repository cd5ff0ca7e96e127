// The cutter's tool bars.
#include "cutter/shell/tool_bars.h"

#include "cutter/commands/command_ids.h"
#include "shell_common/command_router.h"
#include "cutter/view/trimora_view.h"

#include <QAction>
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>

#include <span>

namespace cutter {
namespace {

// What stands at each place of a bar: a command's button, a separator, a blank as wide as
// a separator (around the controls and between some groups), or a control of the main bar.
constexpr int kSeparator = 0;
constexpr int kGap = -1;
constexpr int kGapWidth = 8;

using namespace cmd;

// The main bar's 31 places, split after the zoom tools: the blank that stood there is the
// break between the halves.
constexpr int kMainBarFirstHalf[] = {
    kFileOpen, kSeparator, kCut, kCopy, kPaste, kSeparator, kFilePrint, kFilePrintPreview,
    kGap, kZoomBox, kGap, kWholeView, kZoom100Tool, kZoomRectTool,
};
constexpr int kMainBarSecondHalf[] = {
    kSelectMode, kCreateMode, kGap, kFrameProperties, kSeparator, kModeOutlineXor, kModeOutlineColour,
    kModeAreaXor, kSeparator, kFrameNames, kGap, kCutOutButton, kGap, kMirune, kSeparator, kAbout,
};
constexpr int kAlignBarButtons[] = {kAlignLeft, kAlignHorizontalCentre, kAlignRight,
                                    kAlignTop, kAlignVerticalCentre, kAlignBottom};
constexpr int kSizeBarButtons[] = {kSpaceAcross, kSpaceDown, kSeparator, kSameWidth, kSameHeight, kSameSize};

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

// A blank of the given width in the bar.
QWidget* gap(QToolBar& bar, int width)
{
    auto* w = new QWidget(&bar);
    w->setFixedWidth(width);
    return w;
}

// Puts a separator, a blank or a command's button at the next place of the bar.
void addPlace(QToolBar& bar, shell::CommandRouter& router, int place)
{
    if (place == kSeparator)
        bar.addSeparator();
    else if (place == kGap)
        bar.addWidget(gap(bar, kGapWidth));
    else if (QAction* action = router.action(place))
        bar.addAction(action);
}

void addPlaces(QToolBar& bar, shell::CommandRouter& router, std::span<const int> places)
{
    for (int place : places)
        addPlace(bar, router, place);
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

CStyleBar::CStyleBar(shell::CommandRouter& router, std::span<const int> places, const char* name, QWidget* parent)
    : QToolBar(parent)
{
    setUpBar(*this, name, "標準");
    for (int place : places) {
        if (place == kZoomBox)
            addWidget(makeZoomBox());
        else if (place == kCutOutButton)
            addWidget(makeCutOutButton(router));
        else
            addPlace(*this, router, place);
    }
}

QComboBox* CStyleBar::makeZoomBox()
{
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(CTrimoraView::zoomBoxTexts());
    m_zoomBox->setMaxVisibleItems(m_zoomBox->count());
    m_zoomBox->setFixedWidth(150);
    m_zoomBox->setFont(controlFont());
    return m_zoomBox;
}

QPushButton* CStyleBar::makeCutOutButton(shell::CommandRouter& router)
{
    m_cutOut = new QPushButton(QString::fromUtf8("画像切り出し(O)"), this);
    m_cutOut->setObjectName(QStringLiteral("cutOutButton"));
    m_cutOut->setFixedWidth(100);
    m_cutOut->setFont(controlFont());
    m_cutOut->setFocusPolicy(Qt::NoFocus);
    connect(m_cutOut, &QPushButton::clicked, &router, [&router] { router.execute(kCutOut); });
    return m_cutOut;
}

ToolBars createToolBars(QMainWindow& frame, shell::CommandRouter& router)
{
    ToolBars bars;
    bars.main = new CStyleBar(router, kMainBarFirstHalf, "mainToolBar", &frame);
    bars.mainSecond = new CStyleBar(router, kMainBarSecondHalf, "mainToolBar2", &frame);
    bars.align = new QToolBar(&frame);
    setUpBar(*bars.align, "alignToolBar", "配置");
    addPlaces(*bars.align, router, kAlignBarButtons);
    bars.size = new QToolBar(&frame);
    setUpBar(*bars.size, "sizeToolBar", "スペース・サイズ");
    addPlaces(*bars.size, router, kSizeBarButtons);

    frame.addToolBar(Qt::TopToolBarArea, bars.main);
    frame.addToolBar(Qt::TopToolBarArea, bars.align);
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, bars.mainSecond);
    frame.addToolBar(Qt::TopToolBarArea, bars.size);
    return bars;
}

} // namespace cutter
