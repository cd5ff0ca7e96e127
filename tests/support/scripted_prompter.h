#pragma once
// A prompter for tests: records every text the engine shows or asks, in order, and
// answers from queues the test fills beforehand. A question with no queued answer, or
// answers still queued when the prompter goes away, fail the running test.

#include "core/prompter.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testpic {

using Texts = std::vector<std::string>;

class ScriptedPrompter : public core::Prompter {
public:
    ScriptedPrompter() = default;
    ~ScriptedPrompter() override;
    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    // Queue the next answers, one per question of that kind.
    ScriptedPrompter& answerYesNo(bool yes);
    ScriptedPrompter& answerYesNoCancel(core::Answer answer);
    ScriptedPrompter& answerColour(std::optional<core::COLORREF> colour);
    ScriptedPrompter& answerFolder(std::string folder);

    // Every text shown (messages, questions, folder prompts) in the order shown.
    const Texts& shown() const { return m_shown; }
    // The texts of those that were shown with the information icon.
    const Texts& informed() const { return m_informed; }
    // The starting colour of every colour chooser opened.
    const std::vector<core::COLORREF>& colourStarts() const { return m_colourStarts; }
    void clearShown()
    {
        m_shown.clear();
        m_informed.clear();
        m_colourStarts.clear();
    }

    void tell(std::string_view text) override;
    void inform(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    core::Answer askYesNoCancel(std::string_view text) override;
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override;
    std::string chooseFolder(std::string_view prompt, std::string_view start) override;

private:
    Texts m_shown;
    Texts m_informed;
    std::vector<core::COLORREF> m_colourStarts;
    std::deque<bool> m_yesNo;
    std::deque<core::Answer> m_yesNoCancel;
    std::deque<std::optional<core::COLORREF>> m_colours;
    std::deque<std::string> m_folders;
};

} // namespace testpic
