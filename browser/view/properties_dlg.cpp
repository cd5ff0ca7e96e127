// The properties dialog.
#include "browser/view/properties_dlg.h"

#include "shell_common/utf8_text.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace browser {
namespace {

QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Japanese).toString(bytes) + QString::fromUtf8(" バイト");
}

QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString::fromUtf8("不明");
}

} // namespace

CPropertiesDlg::CPropertiesDlg(const std::string& path, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("properties"));
    const QString file = shell::toQString(path);
    const QFileInfo info(file);
    setWindowTitle(info.fileName() + QString::fromUtf8("のプロパティ"));

    auto* form = new QFormLayout;
    const auto addRow = [&](const char* label, const QString& text) {
        auto* value = new QLabel(text, this);
        value->setObjectName(QString::fromUtf8(label));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(label) + QLatin1Char(':'), value);
    };
    addRow("名前", info.fileName());
    addRow("場所", info.absolutePath());
    if (info.isSymLink())
        addRow("リンク先", info.symLinkTarget());
    if (info.isDir()) {
        addRow("種類", QString::fromUtf8("フォルダ"));
    } else {
        addRow("種類", QMimeDatabase().mimeTypeForFile(info).comment());
        addRow("サイズ", sizeText(info.size()));
    }
    addRow("作成日時", timeText(info.birthTime()));
    addRow("更新日時", timeText(info.lastModified()));
    addRow("アクセス日時", timeText(info.lastRead()));
    if (info.isFile()) {
        // The header is read, not the picture.
        QImageReader reader(file);
        const QSize size = reader.size();
        if (size.isValid()) {
            addRow("画像サイズ", QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
            const QImage::Format format = reader.imageFormat();
            if (format != QImage::Format_Invalid)
                addRow("色数", QStringLiteral("%1 bit").arg(QImage::toPixelFormat(format).bitsPerPixel()));
        }
    }

    auto* icon = new QLabel(this);
    icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString CPropertiesDlg::value(const QString& label) const
{
    const auto* shown = findChild<QLabel*>(label);
    return shown != nullptr ? shown->text() : QString();
}

} // namespace browser
