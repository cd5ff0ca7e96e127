#include "cutter/dialogs/progress_dlg.h"

#include "cutter/cutout/cut_out_texts.h"
#include "shell_common/picture_image.h"
#include "shell_common/utf8_text.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace cutter {
namespace {

constexpr int kThumbnailSide = 32;

} // namespace

CProgressDlg::CProgressDlg(QWidget* owner, const QString& caption) : QDialog(owner)
{
    setWindowTitle(caption);
    // The owner takes no input while the run shows its progress, but the event loop that
    // the run pumps keeps both windows painted.
    setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    m_thumbnail = new QLabel(this);
    m_thumbnail->setObjectName("thumbnail");
    m_thumbnail->setFixedSize(kThumbnailSide + 2, kThumbnailSide + 2);
    m_thumbnail->setFrameShape(QFrame::Box);
    m_thumbnail->setAlignment(Qt::AlignCenter);

    m_text = new QLabel(this);
    m_text->setObjectName("textLine");
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumWidth(240);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progressBar");
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 1);
    m_bar->setValue(0);

    m_percent = new QLabel(shell::toQString(cut_out_text::kInitialPercent), this);
    m_percent->setObjectName("percentText");
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    m_cancel->setObjectName("cancelButton");
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelRequested = true; });

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_thumbnail, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addWidget(m_bar, 1, 1);
    grid->addWidget(m_percent, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
}

void CProgressDlg::begin(int total)
{
    m_cancelRequested = false;
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_bar->setRange(0, std::max(total, 1));
    m_bar->setValue(0);
    m_percent->setText(shell::toQString(cut_out_text::kInitialPercent));
    m_text->clear();
    m_thumbnail->clear();
    show();
    raise();
    pumpEvents();
}

void CProgressDlg::setText(std::string_view text)
{
    m_text->setText(shell::toQString(text));
}

void CProgressDlg::setPosition(int position, std::string_view percentText)
{
    m_bar->setValue(std::clamp(position, m_bar->minimum(), m_bar->maximum()));
    const QString percent = shell::toQString(percentText);
    if (m_percent->text() != percent)
        m_percent->setText(percent);
}

void CProgressDlg::setThumbnail(const core::Picture& thumbnail)
{
    const QImage image = shell::pictureToImage(thumbnail);
    if (image.isNull())
        m_thumbnail->clear();
    else
        m_thumbnail->setPixmap(QPixmap::fromImage(image));
    pumpEvents();
}

void CProgressDlg::pumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CProgressDlg::takeCancelRequest()
{
    const bool requested = m_cancelRequested;
    m_cancelRequested = false;
    return requested;
}

void CProgressDlg::end()
{
    hide();
}

void CProgressDlg::reject()
{
    m_cancelRequested = true;
}

} // namespace cutter
