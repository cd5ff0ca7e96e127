#pragma once
// The per-user settings of a program kept with QSettings: one QSettings file per
// profile ("QM-KESTREL" / "Trimora" lands in ~/.config/QM-KESTREL/Trimora.conf), one
// group per section, the keys as the program names them. Strings come back byte for
// byte: one a QString cannot carry (a path in another encoding) is kept as a byte array.

#include "core/profile.h"

#include <QSettings>

namespace shell {

class QtProfile : public core::Profile {
public:
    QtProfile(const QString& organization, const QString& profileName);

    int readInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const override;
    void writeInt(std::string_view section, std::string_view key, int value) override;
    void writeString(std::string_view section, std::string_view key, std::string_view value) override;

    // Writes pending changes to the file now (QSettings otherwise does it later).
    void sync() { m_settings.sync(); }

private:
    // QSettings reads and writes through the same object; reads do not change state
    // that a caller could see, so the const readers use it too.
    mutable QSettings m_settings;
};

} // namespace shell
