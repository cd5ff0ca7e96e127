// Classic filter strings to Qt's filter entries.
#include "cutter/shell/file_filters.h"

namespace cutter {
namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<std::string> dialogFilters(std::string_view classic)
{
    const std::vector<std::string_view> parts = split(classic, '|');
    std::vector<std::string> filters;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() || parts[i + 1].empty())
            break;  // the "||" that ends the string
        std::string entry(parts[i]);
        entry += " (";
        bool first = true;
        for (std::string_view pattern : split(parts[i + 1], ';')) {
            if (!first)
                entry += ' ';
            entry += pattern;
            first = false;
        }
        entry += ')';
        filters.push_back(std::move(entry));
    }
    return filters;
}

} // namespace cutter
