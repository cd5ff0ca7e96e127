#include "cutter/tools/trimora_convert/stderr_prompter.h"

#include "cutter/tools/command_line/message_line.h"

#include <cstdio>
#include <string>

namespace trimora_convert {

void StderrPrompter::tell(std::string_view text)
{
    const std::string line = cutter::command_line::messageLine("trimora-convert", text);
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

bool StderrPrompter::askYesNo(std::string_view text)
{
    tell(text);
    return false;
}

core::Answer StderrPrompter::askYesNoCancel(std::string_view text)
{
    tell(text);
    return core::Answer::No;
}

} // namespace trimora_convert
