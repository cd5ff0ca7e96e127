#pragma once
// An overwrite question for tests: records every path asked about and answers from a
// queue; a question with no queued answer, or answers left unused, fail the test.

#include "cutter/cutout/cut_out_ui.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace cuttest {

using cutter::OverwriteAnswer;

class ScriptedOverwrite : public cutter::OverwriteQuestion {
public:
    ~ScriptedOverwrite() override { EXPECT_TRUE(answers.empty()) << "overwrite answers left unused"; }
    OverwriteAnswer askOverwrite(std::string_view path) override
    {
        asked.emplace_back(path);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected overwrite question for " << path;
            return OverwriteAnswer::Cancel;
        }
        const OverwriteAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<OverwriteAnswer> answers;
    std::vector<std::string> asked;
};

} // namespace cuttest
