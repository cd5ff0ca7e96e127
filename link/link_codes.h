#pragma once
// The cutter-browser link: the command codes, their payload sizes and the token that tells
// the browser its starter is the cutter. Both programs build these in; each code has its
// name here and nowhere else.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pipelink {

// Command words (32-bit signed, little-endian on the pipe), answered by a result word.
inline constexpr int32_t LINK_MINIMIZE = 1;
inline constexpr int32_t LINK_RESTORE = 2;
inline constexpr int32_t LINK_HIDE = 3;
inline constexpr int32_t LINK_SHOW = 4;
inline constexpr int32_t LINK_STATUS = 5;    // result: 1 minimised, + 2 hidden
inline constexpr int32_t LINK_SETFOLDER = 6; // cutter sends a path block after the code
inline constexpr int32_t LINK_QUIT = 7;
inline constexpr int32_t LINK_GETRECT = 8;   // browser sends a rectangle before the result
inline constexpr int32_t LINK_GETFOLDER = 9; // browser sends a path block before the result

inline constexpr int32_t kLinkFirstCode = LINK_MINIMIZE;
inline constexpr int32_t kLinkLastCode = LINK_GETFOLDER;

// Result of a code outside 1-9, and of a command that could not be carried out.
inline constexpr int32_t kLinkFailed = -1;

// LINK_STATUS bits.
inline constexpr int32_t kLinkStatusMinimised = 1;
inline constexpr int32_t kLinkStatusHidden = 2;

// A folder travels as a zero-padded block of this size; its text is at most one byte
// shorter, so the block always ends in a NUL.
inline constexpr size_t kLinkPathBytes = 260;
// LINK_GETRECT: left, top, right, bottom, 32 bits each.
inline constexpr size_t kLinkRectBytes = 16;
inline constexpr size_t kLinkWordBytes = 4;

// The nine bytes on the browser's command line after the two descriptors.
inline constexpr std::string_view kLinkToken = "QMK-TRMRN";
static_assert(kLinkToken.size() == 9);

inline constexpr bool isLinkCode(int32_t code)
{
    return code >= kLinkFirstCode && code <= kLinkLastCode;
}

// The bytes the cutter sends after the code, and the bytes the browser sends before the
// result.
inline constexpr size_t requestPayloadBytes(int32_t code)
{
    return code == LINK_SETFOLDER ? kLinkPathBytes : 0;
}
inline constexpr size_t replyPayloadBytes(int32_t code)
{
    return code == LINK_GETFOLDER ? kLinkPathBytes : code == LINK_GETRECT ? kLinkRectBytes : 0;
}

} // namespace pipelink
