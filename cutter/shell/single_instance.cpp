// The per-user lock that keeps a second cutter from starting.
#include "cutter/shell/single_instance.h"

#include "shell_common/utf8_text.h"

#include <QDir>
#include <QStandardPaths>

namespace cutter {

SingleInstance::SingleInstance(const QString& name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    m_path = QDir(folder).filePath(name + QStringLiteral(".lock"));
}

bool SingleInstance::acquire()
{
    m_lock = std::make_unique<QLockFile>(m_path);
    // A lock whose owner process is gone is stale at once; a live owner keeps it.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    m_lock.reset();
    return false;
}

std::string secondInstanceMessage(const QString& name)
{
    return "「" + shell::toUtf8String(name) + "」を複数起動することはできません。";
}

} // namespace cutter
