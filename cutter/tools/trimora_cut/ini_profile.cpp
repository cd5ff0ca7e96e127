#include "cutter/tools/trimora_cut/ini_profile.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>

namespace trimora_cut {
namespace {

// Settings files are small; a larger one is not ours.
constexpr std::streamsize kMaxFileBytes = 1 << 20;

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The characters of UTF-8 text as bytes of the same number; a character above 255
// (which a byte array never holds) is dropped.
std::string latin1Bytes(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += char(lead);
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < text.size()) {
            const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3Fu);
            if (code < 0x100)
                bytes += char(code);
        } else {
            while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
                ++i;
        }
    }
    return bytes;
}

} // namespace

std::string IniProfile::userSettingsPath()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return {};
    return base + "/QM-KESTREL/Trimora.conf";
}

std::string IniProfile::decodeValue(std::string_view raw)
{
    raw = trim(raw);
    std::string out;
    bool quoted = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '0': out += '\0'; break;
        case 'x': {
            // \xHHHH: a UTF-16 unit, as older files write characters outside ASCII.
            size_t end = i + 1;
            while (end < raw.size() && end < i + 5 && std::isxdigit(static_cast<unsigned char>(raw[end])))
                ++end;
            unsigned code = 0;
            std::from_chars(raw.data() + i + 1, raw.data() + end, code, 16);
            appendUtf8(out, code);
            i = end - 1;
            break;
        }
        default: out += e; break;
        }
    }
    // Strings that would read as another type are stored as @String(...).
    if (out.rfind("@String(", 0) == 0 && out.back() == ')')
        out = out.substr(8, out.size() - 9);
    // Bytes that are no UTF-8 (a path in another encoding) are stored as @ByteArray(...),
    // each byte a character of the same number.
    else if (out.rfind("@ByteArray(", 0) == 0 && out.back() == ')')
        out = latin1Bytes(std::string_view(out).substr(11, out.size() - 12));
    return out;
}

bool IniProfile::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The size is checked before anything is read, so a huge file costs nothing.
    std::string text(size_t(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), kMaxFileBytes + 1);
    if (in.gcount() > kMaxFileBytes)
        return false;
    text.resize(size_t(in.gcount()));
    parse(text);
    return true;
}

void IniProfile::parse(std::string_view text)
{
    std::string section;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        const std::string_view line = trim(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        m_values[{section, std::string(trim(line.substr(0, eq)))}] = decodeValue(line.substr(eq + 1));
    }
}

const std::string* IniProfile::find(std::string_view section, std::string_view key) const
{
    const auto it = m_values.find({std::string(section), std::string(key)});
    return it == m_values.end() ? nullptr : &it->second;
}

int IniProfile::readInt(std::string_view section, std::string_view key, int fallback) const
{
    const std::string* value = find(section, key);
    if (!value)
        return fallback;
    int n = 0;
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
    return ec == std::errc() && end == value->data() + value->size() ? n : fallback;
}

std::string IniProfile::readString(std::string_view section, std::string_view key,
                                   std::string_view fallback) const
{
    const std::string* value = find(section, key);
    return value ? *value : std::string(fallback);
}

} // namespace trimora_cut
