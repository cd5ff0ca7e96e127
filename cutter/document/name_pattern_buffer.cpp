#include "cutter/document/name_pattern_buffer.h"

namespace cutter {

std::size_t characterLengthAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length > text.size() - pos)
        return 1;
    for (std::size_t k = 1; k < length; ++k) {
        const auto follow = static_cast<unsigned char>(text[pos + k]);
        if ((follow & 0xC0) != 0x80)
            return 1;
    }
    return length;
}

void NameBuffer::append(std::string_view element)
{
    if (m_closed)
        return;
    if (element.size() > m_limit - m_text.size()) {
        m_closed = true;
        return;
    }
    m_text.append(element);
}

void NameBuffer::appendCharacters(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && !m_closed) {
        const std::size_t length = characterLengthAt(text, pos);
        append(text.substr(pos, length));
        pos += length;
    }
}

void NameBuffer::appendNumberField(int width)
{
    if (width >= 1 && width <= 9) {
        const char field[] = {'%', '0', static_cast<char>('0' + width), 'd'};
        append(std::string_view(field, sizeof field));
    } else {
        append("%d");
    }
}

} // namespace cutter
