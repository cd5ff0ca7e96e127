#pragma once
// The bounded text that expanded formats and finished names are built in. An element
// (one character, one number field, one substituted name's character) goes in whole or
// not at all, and the first element that does not fit closes the buffer, so the text is
// never cut inside a character or a field and never continues after a gap.

#include <cstddef>
#include <string>
#include <string_view>

namespace cutter {

// Length of the character starting at pos: a well-formed UTF-8 sequence as a whole, any
// other byte on its own (file names are the file system's bytes, not always valid UTF-8).
std::size_t characterLengthAt(std::string_view text, std::size_t pos);

class NameBuffer {
public:
    explicit NameBuffer(std::size_t limit) : m_limit(limit) {}

    // Appends the element whole when it fits; otherwise closes the buffer.
    void append(std::string_view element);
    // Appends text character by character, closing at the first that does not fit.
    void appendCharacters(std::string_view text);
    // The number field of an expanded format: "%d", or "%0" width "d" for widths 1 to 9.
    void appendNumberField(int width);

    const std::string& text() const { return m_text; }
    std::string take() { return std::move(m_text); }

private:
    std::size_t m_limit;
    std::string m_text;
    bool m_closed = false;
};

} // namespace cutter
