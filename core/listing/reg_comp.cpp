#include "core/listing/reg_comp.h"

#include "core/listing/picture_extension.h"

namespace core {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '|'; }

} // namespace

void CRegComp::SetPatterns(std::string_view text)
{
    text = text.substr(0, m_textLimit);
    m_count = 0;
    size_t i = 0;
    while (i < text.size() && size_t(m_count) < kMaxPatterns) {
        while (i < text.size() && isSeparator(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !isSeparator(text[i]))
            ++i;
        if (i > start)
            m_patterns[size_t(m_count++)] = std::string(text.substr(start, i - start));
    }
    for (size_t k = size_t(m_count); k < kMaxPatterns; ++k)
        m_patterns[k].clear();
}

int CRegComp::Match(std::string_view extension, std::string_view pattern)
{
    if (pattern.find('*') != std::string_view::npos)
        return 1;
    if (pattern.size() != extension.size())
        return 0;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && upperAscii(pattern[i]) != upperAscii(extension[i]))
            return 0;
    return 1;
}

int CRegComp::MatchAny(std::string_view extension) const
{
    for (int i = 0; i < m_count; ++i)
        if (Match(extension, m_patterns[size_t(i)]))
            return 1;
    return 0;
}

} // namespace core
