// The properties dialog.
#include "browser/view/properties_dlg.h"

#include "browser/view/folder_paths.h"
#include "shell_common/path_bytes.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace browser {
namespace {

// Groups the digits with the Japanese locale's separators, e.g. 1234567 becomes "1,234,567 バイト".
QString sizeText(qint64 bytes)
{
    return QLocale(QLocale::Japanese).toString(bytes) + QString::fromUtf8(" バイト");
}

// An invalid time, as when the item could not be examined or gave no birth time, is shown as "不明".
QString timeText(const QDateTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString::fromUtf8("不明");
}

// Whole milliseconds since the epoch, with the part below a millisecond dropped: tv_sec 10 and
// tv_nsec 2500000 give 10002 ms.
QDateTime timeOf(const statx_timestamp& stamp)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000);
}

// Where a link leads, byte for byte; empty when it cannot be read.
std::string linkTarget(const std::string& path)
{
    // readlink writes no terminating zero and returns the byte count, or -1 on failure, so the
    // buffer is cut to that count, or to nothing.
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    target.resize(length > 0 ? size_t(length) : 0);
    return target;
}

} // namespace

CPropertiesDlg::CPropertiesDlg(const std::string& path, QWidget* parent) : QDialog(parent)
{
    // Everything is learnt through the path's own bytes; Qt only shows the answers.
    setObjectName(QStringLiteral("properties"));
    const QString name = shell::shownPath(lastPathPart(path));
    setWindowTitle(name + QString::fromUtf8("のプロパティ"));
    struct statx item {}, followed {};
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than what it leads to; known is false
    // when the path cannot be examined at all.
    const bool known = ::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &item) == 0;
    const bool link = known && S_ISLNK(item.stx_mode);
    // Only a link is followed. When the path is not a link, or its target cannot be examined (a
    // dangling link), type, size and dates come from the item itself.
    if (!link || ::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &followed) != 0)
        followed = item;
    const bool folder = known && S_ISDIR(followed.stx_mode);
    const bool file = known && S_ISREG(followed.stx_mode);
    // Opened once, for the type by content and the picture's header.
    QFile content;
    if (file) {
        // The file is opened through the path's own bytes and handed to QFile, which closes the
        // descriptor itself; when QFile refuses it, it is closed here.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 && !content.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            ::close(fd);
    }

    auto* form = new QFormLayout;
    // Each value label is named after its row's label, which is how value() finds it later.
    const auto addRow = [&](const char* label, const QString& text) {
        auto* value = new QLabel(text, this);
        value->setObjectName(QString::fromUtf8(label));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(label) + QLatin1Char(':'), value);
    };
    addRow("名前", name);
    addRow("場所", shell::shownPath(parentFolder(path)));
    if (link)
        addRow("リンク先", shell::shownPath(linkTarget(path)));
    if (folder) {
        addRow("種類", QString::fromUtf8("フォルダ"));
    } else {
        const QMimeDatabase types;
        // With the file open, the type is judged by name and content; otherwise, for example with
        // an unreadable file or a dangling link, by the extension alone.
        addRow("種類", content.isOpen() ? types.mimeTypeForFileNameAndData(name, &content).comment()
                                        : types.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment());
        addRow("サイズ", sizeText(known ? qint64(followed.stx_size) : 0));
    }
    // The birth time counts only when statx reports it in the mask, since a file system may not
    // supply it.
    const bool born = known && (followed.stx_mask & STATX_BTIME) != 0;
    addRow("作成日時", timeText(born ? timeOf(followed.stx_btime) : QDateTime()));
    addRow("更新日時", timeText(known ? timeOf(followed.stx_mtime) : QDateTime()));
    addRow("アクセス日時", timeText(known ? timeOf(followed.stx_atime) : QDateTime()));
    if (content.isOpen()) {
        // The header is read, not the picture.
        content.seek(0);
        QImageReader reader(&content);
        const QSize size = reader.size();
        // An invalid size means the reader recognised no picture format, and no picture rows are
        // added.
        if (size.isValid()) {
            addRow("画像サイズ", QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()));
            const QImage::Format format = reader.imageFormat();
            if (format != QImage::Format_Invalid)
                addRow("色数", QStringLiteral("%1 bit").arg(QImage::toPixelFormat(format).bitsPerPixel()));
        }
    }

    auto* icon = new QLabel(this);
    const QFileIconProvider icons;
    icon->setPixmap((folder ? icons.icon(QAbstractFileIconProvider::Folder) : icons.icon(QFileInfo(shell::shownPath(path))))
                        .pixmap(32, 32));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Looks the label up by its object name, so a row never added, such as "サイズ" for a folder, gives
// an empty string.
QString CPropertiesDlg::value(const QString& label) const
{
    const auto* shown = findChild<QLabel*>(label);
    return shown != nullptr ? shown->text() : QString();
}

} // namespace browser
