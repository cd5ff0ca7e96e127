#pragma once
// What an engine asks the user in the middle of its work. Each program has one prompter
// that shows real dialogs; tests use a scripted one that records every text shown and
// answers from a queue. Engine code never shows a window itself.

#include "core/colorref.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class Answer { Yes, No, Cancel };

class Prompter {
public:
    virtual ~Prompter() = default;

    // A message box with an OK button.
    virtual void tell(std::string_view text) = 0;
    // The same with the information icon: news, not a warning (a run that has ended).
    virtual void inform(std::string_view text) { tell(text); }
    virtual bool askYesNo(std::string_view text) = 0;
    virtual Answer askYesNoCancel(std::string_view text) = 0;
    // The colour chooser, starting at the given colour; nothing when cancelled.
    virtual std::optional<COLORREF> chooseColour(COLORREF initial) = 0;
    // The folder chooser with the caller's prompt; an empty string when cancelled.
    virtual std::string chooseFolder(std::string_view prompt, std::string_view start) = 0;
};

} // namespace core
