#include "core/file_message.h"

namespace core {

std::string namingFile(std::string_view path, std::string_view text)
{
    if (path.empty() || text.find(path) != std::string_view::npos)
        return std::string(text);
    std::string message(path);
    message.append("\n").append(text);
    return message;
}

} // namespace core
