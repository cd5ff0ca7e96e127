#pragma once
// The per-user settings of a program: sections of named integer and string values.
// The programs keep them with QSettings; tests use an in-memory profile.

#include <string>
#include <string_view>

namespace core {

class Profile {
public:
    virtual ~Profile() = default;

    virtual int readInt(std::string_view section, std::string_view key, int fallback) const = 0;
    virtual std::string readString(std::string_view section, std::string_view key,
                                   std::string_view fallback) const = 0;
    virtual void writeInt(std::string_view section, std::string_view key, int value) = 0;
    virtual void writeString(std::string_view section, std::string_view key, std::string_view value) = 0;
};

} // namespace core
