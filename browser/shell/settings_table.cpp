// The browser's settings table.
#include "browser/shell/settings_table.h"

#include <utility>

namespace browser {

// Each row's alternative fixes its kind for good, since setInt and setString refuse a row of the
// other kind. FILE_PATTERN is the only string row, with "*" as its default.
SettingsTable::SettingsTable()
    : m_rows{
          {kDisplayMode, "FILE_TYPE", 0},
          {kDisplayMode, "MIRUNE_SIZE", 0},
          {kDisplayMode, "SIZE_MODE", 2000},
          {kDisplayMode, "TOPMOST", 0},
          {kEditMode, "SAVE_MIRUNE", 0},
          {kDisplayMode, "FILE_PATTERN", std::string("*")},
      }
{
}

void SettingsTable::read(const core::Profile& profile)
{
    for (Row& row : m_rows) {
        // The row's current value is the default passed to the profile, so a key missing there
        // keeps the constructor's default.
        if (auto* number = std::get_if<int>(&row.value))
            *number = profile.readInt(row.section, row.key, *number);
        else if (auto* text = std::get_if<std::string>(&row.value))
            *text = profile.readString(row.section, row.key, *text);
    }
    // The flag is set even when no key was found; write depends on it.
    m_loaded = true;
}

void SettingsTable::write(core::Profile& profile) const
{
    // A table that was never read writes nothing, so its defaults never overwrite the stored
    // profile.
    if (!m_loaded)
        return;
    for (const Row& row : m_rows) {
        if (const auto* number = std::get_if<int>(&row.value))
            profile.writeInt(row.section, row.key, *number);
        else if (const auto* text = std::get_if<std::string>(&row.value))
            profile.writeString(row.section, row.key, *text);
    }
}

// Linear search that compares views by content; the first matching row wins. The rows' views refer
// to the k constants and string literals, which live as long as the program.
const SettingsTable::Row* SettingsTable::find(std::string_view section, std::string_view key) const
{
    for (const Row& row : m_rows)
        if (row.section == section && row.key == key)
            return &row;
    return nullptr;
}

SettingsTable::Row* SettingsTable::find(std::string_view section, std::string_view key)
{
    // Reuses the const search and casts the const away, which is allowed because the row belongs
    // to this non-const table.
    return const_cast<Row*>(std::as_const(*this).find(section, key));
}

int SettingsTable::getInt(std::string_view section, std::string_view key, int fallback) const
{
    const Row* row = find(section, key);
    // A row of the other kind counts as missing: getInt on FILE_PATTERN returns the fallback.
    const int* number = row != nullptr ? std::get_if<int>(&row->value) : nullptr;
    return number != nullptr ? *number : fallback;
}

std::string SettingsTable::getString(std::string_view section, std::string_view key,
                                     std::string_view fallback) const
{
    const Row* row = find(section, key);
    const std::string* text = row != nullptr ? std::get_if<std::string>(&row->value) : nullptr;
    return text != nullptr ? *text : std::string(fallback);
}

bool SettingsTable::setInt(std::string_view section, std::string_view key, int value)
{
    Row* row = find(section, key);
    // A missing key or a row holding a string refuses the change and returns false; no row is ever
    // added.
    if (row == nullptr || !std::holds_alternative<int>(row->value))
        return false;
    row->value = value;
    return true;
}

bool SettingsTable::setString(std::string_view section, std::string_view key, std::string_view value)
{
    Row* row = find(section, key);
    if (row == nullptr || !std::holds_alternative<std::string>(row->value))
        return false;
    // The text is copied into an owned string, because the caller's view need not outlive the
    // call.
    row->value = std::string(value);
    return true;
}

} // namespace browser
