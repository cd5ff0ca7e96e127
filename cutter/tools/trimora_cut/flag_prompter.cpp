#include "cutter/tools/trimora_cut/flag_prompter.h"

#include "cutter/document/document_messages.h"
#include "cutter/tools/command_line/message_line.h"

#include <cstdio>
#include <string>

namespace trimora_cut {

void FlagPrompter::message(std::string_view text)
{
    const std::string line = cutter::command_line::messageLine("trimora-cut", text);
    const std::lock_guard<std::mutex> lock(m_mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void FlagPrompter::tell(std::string_view text)
{
    message(text);
}

bool FlagPrompter::askYesNo(std::string_view text)
{
    if (text == cutter::doc_text::kAlphaKeepQuestion)
        return m_options.alpha == AlphaHandling::Keep;
    if (text == cutter::doc_text::kAlphaRemovalQuestion)
        return m_options.alpha == AlphaHandling::Blend;
    message(text);
    return false;
}

core::Answer FlagPrompter::askYesNoCancel(std::string_view text)
{
    message(text);
    return core::Answer::No;
}

std::optional<core::COLORREF> FlagPrompter::chooseColour(core::COLORREF)
{
    return m_options.alphaBackground;
}

std::string FlagPrompter::chooseFolder(std::string_view, std::string_view)
{
    return {};
}

} // namespace trimora_cut
