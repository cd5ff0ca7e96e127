#pragma once
// Why a call of the system failed, as the user is told: the text of the error number
// ("No space left on device", "Permission denied"), on a line of its own after the
// message's own text, which stays first as it stands.

#include <string>
#include <string_view>

namespace core {

// The system's text for the error number; empty for 0 (no reason known).
std::string systemReason(int error);

// The text, then the reason on a line of its own; the text alone when there is no reason.
std::string withReason(std::string_view text, std::string_view reason);

} // namespace core
