#pragma once
// The system's own text for an error number, as the browser shows it when a file
// operation fails.

#include <string>

namespace browser {

std::string systemMessage(int errorNumber);

} // namespace browser
