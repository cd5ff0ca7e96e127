#pragma once
// CRegComp: a list of simple wildcard patterns for file name extensions, as the file-type
// and pattern filters take them ("BMP | JPG", "J?G", "*").

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class CRegComp {
public:
    static constexpr size_t kMaxPatterns = 16;
    static constexpr size_t kTextLimit = 255;
    // The browser's filter keeps a longer text.
    static constexpr size_t kBrowserTextLimit = 259;

    explicit CRegComp(size_t textLimit = kTextLimit) : m_textLimit(textLimit) {}

    // Takes at most the text limit's bytes of the text and splits them at runs of blanks,
    // tabs and "|"; keeps the first 16 patterns in their order.
    void SetPatterns(std::string_view text);
    // 1 when the pattern holds "*" anywhere, or has the extension's length with every
    // character "?" or equal to the extension's, letter case ignored; else 0.
    static int Match(std::string_view extension, std::string_view pattern);
    // 1 at the first pattern that matches, 0 when none does (or there are none).
    int MatchAny(std::string_view extension) const;

    int count() const { return m_count; }
    const std::string& pattern(int index) const { return m_patterns[size_t(index)]; }

private:
    size_t m_textLimit;
    int m_count = 0;
    std::array<std::string, kMaxPatterns> m_patterns;
};

} // namespace core
