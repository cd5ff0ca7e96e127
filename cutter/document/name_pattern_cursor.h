#pragma once
// A walk over the text of a name pattern that never reads past its end; shared by the
// frame name expansion, its validator and the conversion tool's expansion.

#include <cstddef>
#include <string_view>

namespace cutter {

inline bool isPatternDigit(char c) { return c >= '0' && c <= '9'; }

class PatternCursor {
public:
    PatternCursor(std::string_view text, std::size_t pos) : m_text(text), m_pos(pos) {}

    std::size_t pos() const { return m_pos; }
    bool at(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }
    bool atDigit() const { return m_pos < m_text.size() && isPatternDigit(m_text[m_pos]); }
    // The next byte; only after at() or atDigit() said there is one.
    char get() { return m_text[m_pos++]; }
    bool take(char c)
    {
        if (!at(c))
            return false;
        ++m_pos;
        return true;
    }
    // Skips spaces, and tabs too when tabs count as blanks for the caller.
    void skipBlanks(bool tabsToo)
    {
        while (at(' ') || (tabsToo && at('\t')))
            ++m_pos;
    }
    std::size_t skipDigits()
    {
        const std::size_t from = m_pos;
        while (atDigit())
            ++m_pos;
        return m_pos - from;
    }

private:
    std::string_view m_text;
    std::size_t m_pos;
};

} // namespace cutter
