#pragma once
// The user's Trimora settings read without the windowed program's settings library: the
// INI file it keeps (~/.config/QM-KESTREL/Trimora.conf), sections of "KEY=value" lines
// with its quoting and escapes. Read-only: writes are dropped, so a command-line run
// never changes the user's settings.

#include "core/profile.h"

#include <map>
#include <string>
#include <utility>

namespace trimora_cut {

class IniProfile : public core::Profile {
public:
    IniProfile() = default;
    // Reads the file; a missing, unreadable or oversized file leaves every key at its
    // fallback.
    bool load(const std::string& path);
    // Takes the settings from the text of such a file.
    void parse(std::string_view text);
    // $XDG_CONFIG_HOME (or ~/.config) + "/QM-KESTREL/Trimora.conf"; empty without a home.
    static std::string userSettingsPath();

    int readInt(std::string_view section, std::string_view key, int fallback) const override;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const override;
    void writeInt(std::string_view, std::string_view, int) override {}
    void writeString(std::string_view, std::string_view, std::string_view) override {}

    // A value as the file stores it, unquoted and unescaped.
    static std::string decodeValue(std::string_view raw);

private:
    const std::string* find(std::string_view section, std::string_view key) const;

    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

} // namespace trimora_cut
