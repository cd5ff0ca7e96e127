#include "cutter/cutout/cut_out_texts.h"

#include "core/system_reason.h"

namespace cutter::cut_out_text {

std::string cuttingFrame(std::string_view name)
{
    return std::string(name) + " を切出中";
}

std::string frameFailedQuestion(std::string_view path, std::string_view reason)
{
    return core::withReason(std::string(path) + " の切り出しに失敗しました。処理を続けますか？", reason);
}

std::string percent(int position, int lower, int upper)
{
    if (upper <= lower)
        return std::string(kInitialPercent);
    long long value = (static_cast<long long>(position) - lower) * 100 / (static_cast<long long>(upper) - lower);
    if (value > 100)
        value %= 100;
    return std::to_string(value) + "%";
}

} // namespace cutter::cut_out_text
