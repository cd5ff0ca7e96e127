/*
 * Builds the conversion tool's messages by joining the source path, and the limit or reason, to
 * fixed phrases.
 */
#include "cutter/tools/conversion/conversion_texts.h"

#include "core/system_reason.h"

namespace cutter::conversion_text {

std::string converting(std::string_view sourcePath)
{
    return std::string(sourcePath) + " を変換中";
}

std::string failedQuestion(std::string_view sourcePath, std::string_view reason)
{
    return core::withReason(std::string(sourcePath) + " の変換に失敗しました。処理を続けますか？", reason);
}

std::string tooLarge(std::string_view sourcePath, int limitWidth, int limitHeight)
{
    // Both limits are printed as plain decimal integers.
    return std::string(sourcePath) + "\n" + std::to_string(limitWidth) + "dot×" + std::to_string(limitHeight)
           + "dot 以上の画像は扱えません。";
}

} // namespace cutter::conversion_text
