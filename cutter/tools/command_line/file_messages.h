#pragma once
// The messages of one file of a command-line run. What the loaders and writers tell while
// the file is worked on is held, then printed once and naming the file: as the reasons of
// its failure when it failed, else each on its own. Questions go on to the run's prompter
// as they come. One per thread of a run.

#include "core/prompter.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cutter::command_line {

class FileMessages : public core::Prompter {
public:
    explicit FileMessages(core::Prompter& out) : m_out(out) {}

    // A new file: nothing held.
    void begin(std::string path);
    // Prints what is held, each naming the file, and forgets it.
    void flush();
    // Prints the failure (a text that names the file) once, with the reason given (when
    // there is one) and then everything held as its reasons, and forgets what was held.
    void fail(std::string_view failure, std::string_view reason = {});

    void tell(std::string_view text) override;
    bool askYesNo(std::string_view text) override { return m_out.askYesNo(text); }
    core::Answer askYesNoCancel(std::string_view text) override { return m_out.askYesNoCancel(text); }
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override { return m_out.chooseColour(initial); }
    std::string chooseFolder(std::string_view prompt, std::string_view start) override
    {
        return m_out.chooseFolder(prompt, start);
    }

private:
    core::Prompter& m_out;
    std::mutex m_mutex;
    std::string m_path;
    std::vector<std::string> m_held;
};

} // namespace cutter::command_line
