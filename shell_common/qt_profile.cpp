#include "shell_common/qt_profile.h"

#include "shell_common/path_bytes.h"
#include "shell_common/utf8_text.h"

namespace shell {
namespace {

// "SECTION/KEY": QSettings' own way of naming a key inside a group.
QString settingsKey(std::string_view section, std::string_view key)
{
    return toQString(section) + QLatin1Char('/') + toQString(key);
}

} // namespace

QtProfile::QtProfile(const QString& organization, const QString& profileName)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, organization, profileName)
{
}

int QtProfile::readInt(std::string_view section, std::string_view key, int fallback) const
{
    const QVariant value = m_settings.value(settingsKey(section, key));
    if (!value.isValid())
        return fallback;
    // A value edited by hand into something that is not a number counts as missing.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

std::string QtProfile::readString(std::string_view section, std::string_view key,
                                  std::string_view fallback) const
{
    const QVariant value = m_settings.value(settingsKey(section, key));
    if (!value.isValid())
        return std::string(fallback);
    // Paths come back byte for byte, also those a QString cannot carry.
    return pathOfData(value);
}

void QtProfile::writeInt(std::string_view section, std::string_view key, int value)
{
    m_settings.setValue(settingsKey(section, key), value);
}

void QtProfile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    m_settings.setValue(settingsKey(section, key), pathData(value));
}

} // namespace shell
