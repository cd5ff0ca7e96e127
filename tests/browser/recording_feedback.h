#pragma once
// A build feedback that records what the user would have seen and can press cancel, and an
// icon source of plain squares.

#include "browser/catalog/build_feedback.h"
#include "browser/catalog/icon_source.h"

#include <string>
#include <vector>

namespace browsertest {

class RecordingFeedback : public browser::BuildFeedback {
public:
    void tell(std::string_view text) override { messages.emplace_back(text); }
    void openProgress(int range) override { ranges.push_back(range); }
    bool progressCancelled() override { return cancelAfterSteps >= 0 && int(steps.size()) >= cancelAfterSteps; }
    void stepProgress(std::string_view name) override { steps.emplace_back(name); }
    void showCell(const core::Picture&) override { ++cellsShown; }
    void closeProgress() override { ++closed; }

    std::vector<std::string> messages;
    std::vector<int> ranges;
    std::vector<std::string> steps;
    int cellsShown = 0;
    int closed = 0;
    int cancelAfterSteps = -1;
};

// Icons of one colour per file path (or resource), so different icons differ.
class SquareIcons : public browser::IconSource {
public:
    core::Picture fileIcon(const std::string& path) override;
    core::Picture resourceIcon(int id) override;
    int fileIconsAsked = 0;
};

} // namespace browsertest
