// The programs' icons from the files built into them.
#include "desktop/program_icon.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

QIcon programIcon(std::string_view name)
{
    // One folder per size ("48x48"), as in the theme; QIcon picks the size a place needs.
    const QString root = QStringLiteral(":/icons/hicolor");
    const QString file = QStringLiteral("/apps/%1.png").arg(QLatin1String(name.data(), qsizetype(name.size())));
    QIcon icon;
    for (const QString& size : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = root + QLatin1Char('/') + size + file;
        if (QFileInfo::exists(path))
            icon.addFile(path);
    }
    return icon;
}

} // namespace shell
