#include "cutter/document/frame_info_messages.h"

namespace cutter::frame_info_text {

std::string tooManyFramesQuestion(int limit)
{
    const std::string number = std::to_string(limit);
    return "枠の数が " + number + " を超えます。" + number + " 以内で枠を読み込みますか？";
}

} // namespace cutter::frame_info_text
