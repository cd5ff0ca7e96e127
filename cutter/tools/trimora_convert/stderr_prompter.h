#pragma once
// The prompter of trimora-convert: every message is one line on standard error
// (cutter/tools/command_line/message_line.h), whole even when threads write at once. The conversion asks no question on the command line;
// one that comes anyway is shown and answered No.

#include "core/prompter.h"

#include <mutex>

namespace trimora_convert {

class StderrPrompter : public core::Prompter {
public:
    void tell(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    core::Answer askYesNoCancel(std::string_view text) override;
    std::optional<core::COLORREF> chooseColour(core::COLORREF) override { return std::nullopt; }
    std::string chooseFolder(std::string_view, std::string_view) override { return {}; }

private:
    std::mutex m_mutex;
};

} // namespace trimora_convert
