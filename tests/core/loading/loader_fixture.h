#pragma once
// A CDibCtrl that records its messages and retries opening only briefly, and small
// picture files written for the loading tests.

#include "core/dib_ctrl.h"
#include "support/temp_dir.h"

#include <chrono>
#include <string>
#include <vector>

namespace loadtest {

struct Loader {
    explicit Loader(core::CDibCtrl::Flavour flavour = core::CDibCtrl::Flavour::Cutter) : ctrl(flavour)
    {
        ctrl.setReporter([this](std::string_view text) { messages.emplace_back(text); });
        ctrl.setOpenRetry({.attempts = 3, .delay = std::chrono::milliseconds(1)});
    }
    core::CDibCtrl ctrl;
    std::vector<std::string> messages;
};

// Writes a record as a BMP file (the record's bytes as they stand).
void writeRecord(const std::string& path, const core::Picture& pic);

} // namespace loadtest
