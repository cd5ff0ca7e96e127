#pragma once
// The engine speaks UTF-8 byte strings (the file system's bytes); Qt speaks QString.
// Every crossing between the two goes through these two functions.

#include <QString>

#include <string>
#include <string_view>

namespace shell {

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline std::string toUtf8String(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace shell
