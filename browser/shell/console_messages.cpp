// Messages as lines on standard error.
#include "browser/shell/console_messages.h"

namespace browser {

namespace {

// Starts every line, before the path and the text.
constexpr std::string_view kProgram = "mirune";

// Tab, line feed and carriage return become a space and other control bytes and DEL a question
// mark, so "a\nb\x01" gives "a b?"; bytes from 0x80 pass, keeping UTF-8 names whole.
void appendOneLine(std::string& line, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            line += ' ';
        else if (byte < 0x20 || byte == 0x7F)
            line += '?';
        else
            line += c;
    }
}

} // namespace

void writeMessageLine(std::FILE* out, std::string_view path, std::string_view text)
{
    std::string line(kProgram);
    line += ": ";
    if (!path.empty()) {
        appendOneLine(line, path);
        line += ": ";
    }
    appendOneLine(line, text);
    line += '\n';
    // One write of the finished line, then a flush, so each message is out at once whatever the
    // stream's buffering.
    std::fwrite(line.data(), 1, line.size(), out);
    std::fflush(out);
}

void ConsolePrompter::tell(std::string_view text)
{
    writeMessageLine(m_out, {}, text);
}

bool ConsolePrompter::askYesNo(std::string_view text)
{
    writeMessageLine(m_out, {}, text);
    // Nobody can answer, so the question is printed and the answer is No.
    return false;
}

core::Answer ConsolePrompter::askYesNoCancel(std::string_view text)
{
    writeMessageLine(m_out, {}, text);
    // Here the answer is Cancel, not No.
    return core::Answer::Cancel;
}

std::optional<core::COLORREF> ConsolePrompter::chooseColour(core::COLORREF /*initial*/)
{
    return std::nullopt;
}

std::string ConsolePrompter::chooseFolder(std::string_view /*prompt*/, std::string_view /*start*/)
{
    return {};
}

void ConsoleBuildFeedback::tell(std::string_view text)
{
    writeMessageLine(m_out, {}, text);
}

void ConsoleBuildFeedback::tellAbout(std::string_view path, std::string_view text)
{
    writeMessageLine(m_out, path, text);
}

void ConsoleBuildFeedback::pictureNotRead(std::string_view path, const std::vector<std::string>& messages)
{
    // A set, so a file reported twice counts once in picturesNotRead.
    m_notRead.emplace(path);
    if (messages.empty()) // a loader that failed without a word still leaves a line
        writeMessageLine(m_out, path, "no thumbnail could be made from this file");
    BuildFeedback::pictureNotRead(path, messages);
}

} // namespace browser
