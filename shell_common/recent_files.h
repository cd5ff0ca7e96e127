#pragma once
// The recent-file list of the "ファイル" menu: at most eight paths, the newest first,
// kept in the profile section "Recent File List" as "File1" to "File8".

#include "core/profile.h"

#include <string>
#include <string_view>
#include <vector>

namespace shell {

inline constexpr int kRecentFileCount = 8;

class RecentFiles {
public:
    explicit RecentFiles(int capacity = kRecentFileCount) : m_capacity(capacity) {}

    void read(const core::Profile& profile);
    void write(core::Profile& profile) const;

    // Puts the path first; an entry naming the same file moves up instead of repeating.
    void add(std::string_view path);
    void remove(size_t index);
    const std::vector<std::string>& paths() const { return m_paths; }

    // The menu text of entry index: "&1 path" (the number is the item's key).
    static std::string menuText(size_t index, std::string_view path);

private:
    int m_capacity;
    std::vector<std::string> m_paths;
};

} // namespace shell
