/*
 * Builds the batch texts by joining the given path, name or count to fixed wording; nothing is
 * escaped or shortened.
 */
#include "cutter/tools/batch/batch_texts.h"

namespace cutter::batch_text {

std::string createFolderQuestion(std::string_view lastComponent)
{
    return std::string(lastComponent) + " フォルダは存在しません。作成しますか？";
}

std::string cannotCreateFolder(std::string_view path)
{
    return std::string(path) + " フォルダを作成できません。";
}

std::string notProcessable(std::string_view path)
{
    return std::string(path) + "\n処理可能なファイルではありません。";
}

std::string finished(int failedPictures)
{
    std::string text(kFinished);
    // With no failures the text is kFinished alone; with 3 failed pictures a second line carrying
    // "3" follows.
    if (failedPictures > 0)
        text += "\n失敗した画像が" + std::to_string(failedPictures) + "個あります。";
    return text;
}

std::string removeQuestion(int count)
{
    return "選択されている" + std::to_string(count) + "個のファイルをリストから削除します。\nよろしいですか？";
}

} // namespace cutter::batch_text
