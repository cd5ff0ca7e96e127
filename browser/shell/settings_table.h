#pragma once
// The browser's settings: one table of rows read from the profile once at start-up and
// written back once at exit (only when it was read). Components read and change the
// values in memory in between.

#include "core/profile.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace browser {

inline constexpr std::string_view kDisplayMode = "DISPLAY_MODE";
inline constexpr std::string_view kEditMode = "EDIT_MODE";

class SettingsTable {
public:
    // The rows with their defaults: FILE_TYPE, MIRUNE_SIZE, SIZE_MODE, TOPMOST,
    // SAVE_MIRUNE and FILE_PATTERN.
    SettingsTable();

    void read(const core::Profile& profile);
    // Writes every row; nothing when the table was never read.
    void write(core::Profile& profile) const;
    bool loaded() const { return m_loaded; }

    // The value of the row, or the fallback when there is no such row of that kind.
    int getInt(std::string_view section, std::string_view key, int fallback) const;
    std::string getString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Changes an existing row; false when there is none of that kind.
    bool setInt(std::string_view section, std::string_view key, int value);
    bool setString(std::string_view section, std::string_view key, std::string_view value);

private:
    struct Row {
        std::string_view section;
        std::string_view key;
        std::variant<int, std::string> value;
    };
    Row* find(std::string_view section, std::string_view key);
    const Row* find(std::string_view section, std::string_view key) const;

    std::vector<Row> m_rows;
    bool m_loaded = false;
};

} // namespace browser
