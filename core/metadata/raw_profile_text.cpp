/*
 * Decodes raw profile text: whitespace, a name, whitespace, a decimal byte count, then that many
 * bytes as hexadecimal pairs, with whitespace allowed between any digits.
 */
#include "core/metadata/raw_profile_text.h"

#include <algorithm>

namespace core::metadata {

namespace {

bool isSpace(uint8_t c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::vector<uint8_t>> rawProfileBytes(std::span<const uint8_t> text, size_t limit)
{
    size_t at = 0;
    const auto skipSpace = [&] {
        while (at < text.size() && isSpace(text[at]))
            ++at;
    };
    skipSpace();
    while (at < text.size() && !isSpace(text[at])) // the profile's name
        ++at;
    skipSpace();
    size_t length = 0;
    const size_t digitsStart = at;
    // The count is checked after each digit, so with a limit of 100, "101" fails at its third
    // digit.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        length = length * 10 + size_t(text[at] - '0');
        if (length > limit)
            return std::nullopt;
    }
    // Text without a count is refused.
    if (at == digitsStart)
        return std::nullopt;

    std::vector<uint8_t> bytes;
    // The reservation is capped by half the remaining text, so an inflated count cannot force a
    // large allocation.
    bytes.reserve(std::min(length, (text.size() - at) / 2));
    int high = -1;
    // Text after the last byte is ignored, and running out before it fails. Digits split by
    // whitespace still pair up, so "4 1" gives 0x41.
    while (bytes.size() < length) {
        if (at >= text.size())
            return std::nullopt;
        const uint8_t c = text[at++];
        if (isSpace(c))
            continue;
        const int value = hexValue(c);
        if (value < 0)
            return std::nullopt;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(uint8_t(high << 4 | value));
            high = -1;
        }
    }
    return bytes;
}

} // namespace core::metadata
