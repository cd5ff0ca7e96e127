#pragma once
// The texts of the cut-out run, byte for byte as the user sees them.

#include <string>
#include <string_view>

namespace cutter::cut_out_text {

inline constexpr std::string_view kCancelQuestion = "本当に中止しますか？";
// The progress percentage before the first step.
inline constexpr std::string_view kInitialPercent = " 0 %";

// "%s を切出中" with the frame name.
std::string cuttingFrame(std::string_view name);
// "%s の切り出しに失敗しました。処理を続けますか？" with the path, and the reason (when
// known) on a line of its own.
std::string frameFailedQuestion(std::string_view path, std::string_view reason = {});
// "%d%c" with (position - lower) x 100 / (upper - lower) and "%"; a value above 100 is
// shown modulo 100.
std::string percent(int position, int lower, int upper);

} // namespace cutter::cut_out_text
