// Finding one topic in the help text file.
#include "cutter/shell/help_text.h"

#include <strings.h>

namespace cutter {
namespace {

bool equalsIgnoringCase(std::string_view line, std::string_view wanted)
{
    return line.size() == wanted.size() && strncasecmp(line.data(), wanted.data(), line.size()) == 0;
}

// The next line of text from pos, without its LF and a CR before it.
std::string_view nextLine(std::string_view text, size_t& pos)
{
    const size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

std::string helpTopicText(std::string_view text, std::string_view topic)
{
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());

    const std::string topicLine = "#" + std::string(topic);
    std::string out;
    size_t pos = 0;
    bool inTopic = false;
    while (pos < text.size()) {
        const std::string_view line = nextLine(text, pos);
        if (!inTopic) {
            inTopic = equalsIgnoringCase(line, topicLine);
            continue;
        }
        if (equalsIgnoringCase(line, "#END"))
            break;
        out.append(line);
        out.append("\r\n");
    }
    return out;
}

} // namespace cutter
