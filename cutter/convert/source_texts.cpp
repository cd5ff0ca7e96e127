#include "cutter/convert/source_texts.h"

namespace cutter::source_text {

std::string sizeLimit(int limitWidth, int limitHeight)
{
    return "元画像が" + std::to_string(limitWidth) + "dot×" + std::to_string(limitHeight) +
           "dotの制限を越えます。";
}

std::string pictureSize(int width, int height)
{
    return "  元画像サイズ " + std::to_string(width) + " X " + std::to_string(height);
}

} // namespace cutter::source_text
