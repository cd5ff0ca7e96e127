#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

namespace testpic {

namespace {

// Takes the next queued answer; an empty queue is a question the test did not expect.
template <typename T>
T nextAnswer(std::deque<T>& queue, const char* kind, std::string_view text, T fallback)
{
    if (queue.empty()) {
        ADD_FAILURE() << "unexpected " << kind << ": \"" << text << "\"";
        return fallback;
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

} // namespace

ScriptedPrompter::~ScriptedPrompter()
{
    const size_t left = m_yesNo.size() + m_yesNoCancel.size() + m_colours.size() + m_folders.size();
    EXPECT_EQ(left, 0u) << "answers left unused; texts shown: " << ::testing::PrintToString(m_shown);
}

ScriptedPrompter& ScriptedPrompter::answerYesNo(bool yes)
{
    m_yesNo.push_back(yes);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerYesNoCancel(core::Answer answer)
{
    m_yesNoCancel.push_back(answer);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerColour(std::optional<core::COLORREF> colour)
{
    m_colours.push_back(colour);
    return *this;
}

ScriptedPrompter& ScriptedPrompter::answerFolder(std::string folder)
{
    m_folders.push_back(std::move(folder));
    return *this;
}

void ScriptedPrompter::tell(std::string_view text)
{
    m_shown.emplace_back(text);
}

void ScriptedPrompter::inform(std::string_view text)
{
    m_shown.emplace_back(text);
    m_informed.emplace_back(text);
}

bool ScriptedPrompter::askYesNo(std::string_view text)
{
    m_shown.emplace_back(text);
    return nextAnswer(m_yesNo, "Yes/No question", text, false);
}

core::Answer ScriptedPrompter::askYesNoCancel(std::string_view text)
{
    m_shown.emplace_back(text);
    return nextAnswer(m_yesNoCancel, "Yes/No/Cancel question", text, core::Answer::Cancel);
}

std::optional<core::COLORREF> ScriptedPrompter::chooseColour(core::COLORREF initial)
{
    m_colourStarts.push_back(initial);
    return nextAnswer<std::optional<core::COLORREF>>(m_colours, "colour chooser", "", std::nullopt);
}

std::string ScriptedPrompter::chooseFolder(std::string_view prompt, std::string_view)
{
    m_shown.emplace_back(prompt);
    return nextAnswer<std::string>(m_folders, "folder chooser", prompt, std::string());
}

} // namespace testpic
