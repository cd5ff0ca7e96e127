#pragma once
// The prompter of the command line: every message goes to standard error, and every
// question is answered from the command line's flags instead of asking. Shared by all
// threads of a run.

#include "core/prompter.h"
#include "cutter/tools/trimora_cut/cut_options.h"

#include <atomic>
#include <mutex>

namespace trimora_cut {

class FlagPrompter : public core::Prompter {
public:
    explicit FlagPrompter(const CutOptions& options) : m_options(options) {}

    void tell(std::string_view text) override;
    // The alpha questions of opening a PNG follow --alpha; any other question is
    // answered No after it was shown.
    bool askYesNo(std::string_view text) override;
    core::Answer askYesNoCancel(std::string_view text) override;
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override;
    std::string chooseFolder(std::string_view prompt, std::string_view start) override;

    // One line on standard error, whole even when threads write at once.
    void message(std::string_view text);

private:
    const CutOptions& m_options;
    std::mutex m_mutex;
};

} // namespace trimora_cut
