// The recent-file list and its place in the profile.
#include "shell_common/recent_files.h"

#include <algorithm>

namespace shell {
namespace {

constexpr std::string_view kSection = "Recent File List";

std::string keyOf(size_t index) { return "File" + std::to_string(index + 1); }

} // namespace

void RecentFiles::read(const core::Profile& profile)
{
    m_paths.clear();
    for (size_t i = 0; i < size_t(m_capacity); ++i) {
        std::string path = profile.readString(kSection, keyOf(i), "");
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(std::move(path));
    }
}

void RecentFiles::write(core::Profile& profile) const
{
    // Every key is written so that entries removed since the last run disappear too.
    for (size_t i = 0; i < size_t(m_capacity); ++i)
        profile.writeString(kSection, keyOf(i), i < m_paths.size() ? m_paths[i] : std::string());
}

void RecentFiles::add(std::string_view path)
{
    if (path.empty())
        return;
    const auto same = std::find(m_paths.begin(), m_paths.end(), path);
    if (same != m_paths.end())
        m_paths.erase(same);
    m_paths.insert(m_paths.begin(), std::string(path));
    if (m_paths.size() > size_t(m_capacity))
        m_paths.resize(size_t(m_capacity));
}

void RecentFiles::remove(size_t index)
{
    if (index < m_paths.size())
        m_paths.erase(m_paths.begin() + std::ptrdiff_t(index));
}

std::string RecentFiles::menuText(size_t index, std::string_view path)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    // A "&" in the path would otherwise become a mnemonic and vanish from the text.
    for (char c : path) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

} // namespace shell
