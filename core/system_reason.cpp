#include "core/system_reason.h"

#include <system_error>

namespace core {

std::string systemReason(int error)
{
    if (error == 0)
        return {};
    // The generic category gives the C library's text, and is safe on any thread.
    return std::generic_category().message(error);
}

std::string withReason(std::string_view text, std::string_view reason)
{
    std::string message(text);
    if (!reason.empty())
        message.append("\n").append(reason);
    return message;
}

} // namespace core
