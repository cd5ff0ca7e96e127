// The catalog progress dialog and the windowed build feedback.
#include "browser/shell/catalog_progress_dlg.h"

#include "browser/shell/progress_text.h"
#include "shell_common/picture_image.h"
#include "shell_common/qt_prompter.h"
#include "shell_common/utf8_text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace browser {

CProgressDlg::CProgressDlg(int range, QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("catalogProgress"));
    setWindowTitle(QString::fromUtf8("カタログ作成中"));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture1000"));
    m_picture->setFixedSize(48, 48);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("text1005"));
    m_percent = new QLabel(QStringLiteral("0%"), this);
    m_percent->setObjectName(QStringLiteral("text1004"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress1003"));
    m_bar->setRange(0, std::max(range, 0));
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });

    auto* texts = new QVBoxLayout;
    texts->addWidget(m_name);
    texts->addWidget(m_percent);
    auto* top = new QHBoxLayout;
    top->addWidget(m_picture);
    top->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_bar);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    resize(360, sizeHint().height());
}

void CProgressDlg::reject()
{
    // Escape or the window's close button count as the cancel button.
    m_cancelled = true;
}

void CProgressDlg::step(const QString& name)
{
    m_name->setText(name);
    m_bar->setValue(m_bar->value() + 1);
    const QString percent = QString::fromStdString(progressPercentText(m_bar->value(), m_bar->minimum(), m_bar->maximum()));
    if (percent != m_percent->text())
        m_percent->setText(percent);
}

void CProgressDlg::showCell(const QPixmap& cell)
{
    m_picture->setPixmap(cell);
}

QString CProgressDlg::percentText() const
{
    return m_percent->text();
}

QtBuildFeedback::~QtBuildFeedback()
{
    delete m_dialog.data();
}

void QtBuildFeedback::tell(std::string_view text)
{
    m_prompter.tell(text);
}

void QtBuildFeedback::buildStarted()
{
    m_stopRequested = false;
    if (m_building)
        m_building(true);
}

void QtBuildFeedback::buildEnded()
{
    if (m_building)
        m_building(false);
}

void QtBuildFeedback::beginWait()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtBuildFeedback::endWait()
{
    QApplication::restoreOverrideCursor();
}

void QtBuildFeedback::openProgress(int range)
{
    delete m_dialog.data();
    m_dialog = new CProgressDlg(range, m_owner);
    // The loader's messages during the build open over the dialog, never under it.
    if (auto* boxes = dynamic_cast<shell::QtPrompter*>(&m_prompter))
        boxes->setWindowOnTop(m_dialog);
    m_dialog->show();
    ++m_opened;
    QApplication::processEvents();
}

bool QtBuildFeedback::progressCancelled()
{
    // The program stays responsive: pending events (the cancel button's click, a resize,
    // painting, closing the window) are handled at each look, with the dialog or without.
    QApplication::processEvents();
    // One read of the guarded pointer: the dialog may go away while events run.
    const CProgressDlg* dialog = m_dialog.data();
    return m_stopRequested || (dialog && dialog->cancelled());
}

void QtBuildFeedback::stepProgress(std::string_view name)
{
    if (m_dialog)
        m_dialog->step(shell::toQString(name));
    QApplication::processEvents();
}

void QtBuildFeedback::showCell(const core::Picture& smallCell)
{
    if (m_dialog)
        m_dialog->showCell(QPixmap::fromImage(shell::pictureToImage(smallCell)));
}

void QtBuildFeedback::closeProgress()
{
    delete m_dialog.data();
}

void QtBuildFeedback::folderListed(const std::string& folder)
{
    if (m_listed)
        m_listed(folder);
}

} // namespace browser
