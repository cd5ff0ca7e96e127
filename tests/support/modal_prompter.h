#pragma once
// A scripted prompter whose messages are real modal message boxes, as the program's are:
// each takes the focus from the window under it and runs its own event loop until it is
// answered. What the user does while a box is up (let go of the mouse button) can be
// given; then the box is answered with OK.

#include "support/scripted_prompter.h"

#include <functional>

namespace testpic {

class ModalPrompter : public ScriptedPrompter {
public:
    // Done from the box's event loop, before it is answered, for every message.
    void whileShown(std::function<void()> act) { m_whileShown = std::move(act); }

    void tell(std::string_view text) override;

private:
    std::function<void()> m_whileShown;
};

} // namespace testpic
