#include "cutter/document/document_messages.h"

namespace cutter::doc_text {

std::string sizeLimit(std::string_view path, int limitWidth, int limitHeight)
{
    return std::string(path) + "\n" + std::to_string(limitWidth) + "dot×" + std::to_string(limitHeight)
        + "dot 以上の画像は扱えません。";
}

std::string saveChanges(std::string_view path)
{
    if (path.empty())
        return std::string(kSaveChangesUntitled);
    return std::string(path) + " の変更を保存しますか？";
}

std::string pasteLimit(int limit)
{
    return "貼り付けすると枠の数が規定数(" + std::to_string(limit) + ")を超えます。";
}

std::string pictureSize(int width, int height)
{
    return "  元画像ｻｲｽﾞ " + std::to_string(width) + " X " + std::to_string(height);
}

} // namespace cutter::doc_text
