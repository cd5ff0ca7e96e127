#pragma once
// A prompter that passes everything on to another one and counts the messages told
// through it, so that an operation whose steps report some failures themselves can add
// its own message only for the failures nobody reported.

#include "core/prompter.h"

namespace cutter {

class CountingPrompter : public core::Prompter {
public:
    explicit CountingPrompter(core::Prompter& inner) : m_inner(inner) {}

    int toldCount() const { return m_told; }

    void tell(std::string_view text) override
    {
        ++m_told;
        m_inner.tell(text);
    }
    bool askYesNo(std::string_view text) override { return m_inner.askYesNo(text); }
    core::Answer askYesNoCancel(std::string_view text) override { return m_inner.askYesNoCancel(text); }
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override
    {
        return m_inner.chooseColour(initial);
    }
    std::string chooseFolder(std::string_view prompt, std::string_view start) override
    {
        return m_inner.chooseFolder(prompt, start);
    }

private:
    core::Prompter& m_inner;
    int m_told = 0;
};

} // namespace cutter
