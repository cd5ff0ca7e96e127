#pragma once
// One running cutter per user: a lock file named after the program in the user's
// runtime folder. A lock left behind by a copy that died is taken over.

#include <QLockFile>
#include <QString>

#include <memory>
#include <string>

namespace cutter {

class SingleInstance {
public:
    // name: the program's name ("Trimorex"); the lock is "<runtime folder>/<name>.lock".
    explicit SingleInstance(const QString& name);
    // True when this copy is the only one; the lock is held until destruction.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// "「%s」を複数起動することはできません。"
std::string secondInstanceMessage(const QString& name);

} // namespace cutter
