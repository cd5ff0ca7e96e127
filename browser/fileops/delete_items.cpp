/*
 * Builds the delete questions and runs the delete loop. Each item goes to the trash through the
 * given mover. The first item with any other outcome than Trashed or Failed asks once whether to
 * delete it and the rest for good. Any failure is told and ends the loop.
 */
#include "browser/fileops/delete_items.h"

#include "browser/fileops/system_message.h"
#include "browser/view/folder_paths.h"

namespace browser {

std::string trashQuestion(const std::vector<std::string>& names)
{
    if (names.size() == 1)
        return "「" + names.front() + "」をごみ箱に移動しますか？";
    return std::to_string(names.size()) + " 個の項目をごみ箱に移動しますか？";
}

std::string deleteForGoodQuestion(const std::vector<std::string>& names)
{
    const std::string what =
        names.size() == 1 ? "「" + names.front() + "」" : std::to_string(names.size()) + " 個の項目";
    return "ごみ箱が使えません。" + what + "を完全に削除しますか？\n削除したものは元に戻せません。";
}

bool deleteItems(const std::string& folder, const std::vector<std::string>& names, core::Prompter& prompter,
                 const TrashMover& moveToTrash)
{
    // An empty selection asks nothing and reports no change.
    if (names.empty() || !prompter.askYesNo(trashQuestion(names)))
        return false;
    bool forGood = false;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const std::string path = pathInFolder(folder, name);
        const TrashOutcome outcome = moveToTrash(path);
        if (outcome.result == TrashResult::Trashed)
            continue;
        if (outcome.result == TrashResult::Failed) {
            prompter.tell("「" + name + "」をごみ箱に移動できませんでした。\n" + systemMessage(outcome.error));
            break;
        }
        if (!forGood) {
            // Example: with five names and i == 2, the question names the three items from this
            // one on.
            const std::vector<std::string> rest(names.begin() + long(i), names.end());
            // Declining leaves this item and the later ones in place, yet true is returned because
            // earlier items may already be in the trash.
            if (!prompter.askYesNo(deleteForGoodQuestion(rest)))
                break;
            forGood = true;
        }
        if (const int error = DeleteForGood(path); error != 0) {
            prompter.tell("「" + name + "」を削除できませんでした。\n" + systemMessage(error));
            break;
        }
    }
    return true;
}

} // namespace browser
