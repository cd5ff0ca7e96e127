/*
 * Holds what is told under a mutex while a file is worked on, so tell may come from other threads.
 * The held texts then go to the run's prompter, each naming the file, or folded into a single
 * failure message.
 */
#include "cutter/tools/command_line/file_messages.h"

#include "core/file_message.h"
#include "core/system_reason.h"

namespace cutter::command_line {

void FileMessages::begin(std::string path)
{
    const std::lock_guard lock(m_mutex);
    m_path = std::move(path);
    m_held.clear();
}

void FileMessages::tell(std::string_view text)
{
    const std::lock_guard lock(m_mutex);
    m_held.emplace_back(text);
}

void FileMessages::flush()
{
    std::vector<std::string> held;
    {
        const std::lock_guard lock(m_mutex);
        // Swapping under the lock lets the held texts be printed without keeping the mutex while
        // the output prompter runs.
        held.swap(m_held);
    }
    for (const std::string& text : held)
        m_out.tell(core::namingFile(m_path, text));
}

void FileMessages::fail(std::string_view failure, std::string_view reason)
{
    std::string message = core::withReason(failure, reason);
    {
        const std::lock_guard lock(m_mutex);
        for (const std::string& text : m_held)
            message = core::withReason(message, text);
        m_held.clear();
    }
    m_out.tell(message);
}

} // namespace cutter::command_line
