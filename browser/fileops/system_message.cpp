// The system's text for an error number.
#include "browser/fileops/system_message.h"

#include <system_error>

namespace browser {

std::string systemMessage(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

} // namespace browser
