#pragma once
// A browser window's link commands without a window: the state the commands change,
// the folder it shows and every code it was handed.

#include "link/link_codes.h"
#include "link/pipe_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace linktest {

class WindowStateTarget : public pipelink::LinkCommandTarget {
public:
    explicit WindowStateTarget(std::string folder) : m_folder(std::move(folder)) {}

    int32_t OnLinkCommand(int32_t code, std::span<uint8_t> buffer) override
    {
        using namespace pipelink;
        const std::lock_guard lock(m_mutex);
        m_codes.push_back(code);
        switch (code) {
        case LINK_MINIMIZE: m_minimised = true; break;
        case LINK_RESTORE: m_minimised = false; break;
        case LINK_HIDE: m_hidden = true; break;
        case LINK_SHOW: m_hidden = false; break;
        case LINK_STATUS: return (m_minimised ? kLinkStatusMinimised : 0) | (m_hidden ? kLinkStatusHidden : 0);
        case LINK_SETFOLDER: m_folder.assign(reinterpret_cast<const char*>(buffer.data())); break;
        case LINK_QUIT: m_quit = true; break;
        case LINK_GETRECT: {
            const int32_t rect[4] = {10, 20, 310, 220};
            std::memcpy(buffer.data(), rect, sizeof rect);
            break;
        }
        case LINK_GETFOLDER:
            std::copy_n(m_folder.begin(), std::min(m_folder.size(), kLinkPathBytes - 1), buffer.begin());
            break;
        default: break;
        }
        return 0;
    }

    std::vector<int32_t> codes() const { const std::lock_guard lock(m_mutex); return m_codes; }
    std::string folder() const { const std::lock_guard lock(m_mutex); return m_folder; }
    bool quit() const { return m_quit; }

private:
    mutable std::mutex m_mutex;
    std::string m_folder;
    std::vector<int32_t> m_codes;
    bool m_minimised = false;
    bool m_hidden = false;
    std::atomic<bool> m_quit{false};
};

} // namespace linktest
