// The help text viewer.
#include "cutter/shell/local_help_dlg.h"

#include "cutter/shell/help_text.h"
#include "shell_common/utf8_text.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

namespace cutter {

QString helpFilePath()
{
    return helpFilePath(QCoreApplication::applicationDirPath());
}

QString helpFilePath(const QString& programFolder)
{
    const QString name = shell::toQString(kHelpFileName);
    // TRIMORA_DATA_FROM_BIN leads from the installed programs' folder to their data folder,
    // so an installed tree finds its help wherever its prefix was put.
    const QString dataFolder = QDir::cleanPath(programFolder + QStringLiteral("/" TRIMORA_DATA_FROM_BIN));
    for (const QString& folder : {programFolder, dataFolder, QDir::currentPath()}) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return name;
}

QString decodeHelpBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder sjis("Shift_JIS");
    return sjis.decode(bytes);
}

CLocalHelpDlg::CLocalHelpDlg(const QString& topic, core::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_topic(topic), m_prompter(prompter)
{
    setObjectName(QStringLiteral("localHelp"));
    setWindowTitle(QString::fromUtf8("説明ダイアログ"));
    m_edit = new QTextEdit(this);
    m_edit->setObjectName(QStringLiteral("helpText"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(620, 460);
}

QString CLocalHelpDlg::text() const
{
    return m_edit->toPlainText();
}

void CLocalHelpDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        loadTopic();
    }
}

void CLocalHelpDlg::loadTopic()
{
    QFile file(helpFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.tell(shell::toUtf8String(shell::toQString(kHelpFileName) + QString::fromUtf8(" が開けません。")));
        return;
    }
    const QString decoded = decodeHelpBytes(file.readAll());
    QString section = shell::toQString(helpTopicText(shell::toUtf8String(decoded), shell::toUtf8String(m_topic)));
    section.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->hide();
    m_edit->setPlainText(section);
    m_edit->moveCursor(QTextCursor::Start);
    m_edit->ensureCursorVisible();
    m_edit->show();
}

} // namespace cutter
