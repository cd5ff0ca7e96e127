#pragma once
// The delete command: one question for the selection, then each item to the trash. An
// item no trash can take is deleted for good only after a second question, answered once
// for it and the items after it; otherwise it stays where it is.

#include "browser/fileops/trash_can.h"
#include "core/prompter.h"

#include <functional>
#include <string>
#include <vector>

namespace browser {

using TrashMover = std::function<TrashOutcome(const std::string& path)>;

// The questions, for one name or a count.
std::string trashQuestion(const std::vector<std::string>& names);
std::string deleteForGoodQuestion(const std::vector<std::string>& names);

// Deletes the named items of the folder as above. False when the user declined the first
// question (nothing was touched); true once the folder may have changed.
bool deleteItems(const std::string& folder, const std::vector<std::string>& names, core::Prompter& prompter,
                 const TrashMover& moveToTrash);

} // namespace browser
