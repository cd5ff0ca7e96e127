#pragma once
// Moving and copying dropped items into a folder. Nothing is replaced without the user's
// Yes; a folder is never moved or copied into itself; a failure shows the system's
// message and stops, leaving the items not yet handled where they were.

#include "core/prompter.h"

#include <string>
#include <string_view>
#include <vector>

namespace browser {

enum class TransferMode { Move, Copy };

// "%s" is the item's path.
inline constexpr std::string_view kIntoItselfText = "%s をそれ自身の中に移動またはコピーすることはできません。";
inline constexpr std::string_view kReplaceQuestion = "%s は既に存在します。\n置き換えますか？";
inline constexpr std::string_view kNameTakenText = "%s と同じ名前の項目が既にあります。";

struct TransferOutcome {
    int done = 0;        // items moved or copied
    bool stopped = false; // cancelled, refused or failed before the end
};

// Moves or copies every source (full paths) into destination under its own name. A
// source already in destination is left alone. An item of the same name there: a file
// over a file asks (Yes replaces, No skips, Cancel stops); a folder on either side is
// not merged (told and skipped).
TransferOutcome transferItems(const std::vector<std::string>& sources, const std::string& destination,
                              TransferMode mode, core::Prompter& prompter);

// The text with its "%s" replaced by the path.
std::string withPath(std::string_view text, std::string_view path);

} // namespace browser
