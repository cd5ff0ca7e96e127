#pragma once
// A document wired to a scripted prompter, an in-memory profile, a fake picture writer
// and an observer that records what the windows were told.

#include "cutter/document/trimora_doc.h"
#include "support/in_memory_profile.h"
#include "support/scripted_prompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace doctest {

using cutter::CTrimoraDoc;
using cutter::Point;
using cutter::Rect;
using cutter::WkFrame;
using testpic::Texts;

class FakeWriter : public cutter::PictureWriter {
public:
    bool writePicture(const std::string& path, const core::Picture& picture, const core::PictureMetadata&) override
    {
        pictures.push_back({path, picture});
        return succeed;
    }
    bool writeAlphaRecord(const std::string& path, const core::PngRecord& record, const core::PictureMetadata&) override
    {
        alphaRecords.push_back({path, record.width(), record.height(), record.alpha()});
        return succeed;
    }

    struct PictureCall {
        std::string path;
        core::Picture picture;
    };
    struct RecordCall {
        std::string path;
        int width, height, alpha;
    };
    bool succeed = true;
    std::vector<PictureCall> pictures;
    std::vector<RecordCall> alphaRecords;
};

class RecordingObserver : public cutter::DocumentObserver {
public:
    void releaseDisplay() override { events.push_back("release"); }
    void updateAllViews() override { events.push_back("update"); }
    void pathNameChanged(std::string_view pathName, std::string_view title) override
    {
        events.push_back("path " + std::string(pathName) + " | " + std::string(title));
    }
    void statusSizeChanged(std::string_view text) override { events.push_back("status " + std::string(text)); }
    void resetScrollSizes(int width, int height) override
    {
        events.push_back("scroll " + std::to_string(width) + "x" + std::to_string(height));
    }
    bool storeFrameInfoRequested() override
    {
        events.push_back("store frames");
        return framesStored;
    }
    std::string chooseSavePath() override
    {
        events.push_back("save as");
        return saveAsPath;
    }

    bool saw(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    std::string saveAsPath;
    // What the store of frames reports: false as after a cancelled file dialog.
    bool framesStored = true;
    std::vector<std::string> events;
};

class DocTest : public ::testing::Test {
protected:
    DocTest() { doc->setObserver(&observer); }

    // A new frame at the given rectangle; its slot.
    int addFrame(Rect rect)
    {
        const int slot = doc->NewFrame();
        EXPECT_GE(slot, 0);
        if (slot >= 0)
            doc->GetFrame(slot).rect = rect;
        return slot;
    }
    Rect rectOf(int slot) const { return doc->GetFrame(slot).rect; }

    // Declared before the document: it writes the profile and may still ask when it goes.
    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    FakeWriter writer;
    RecordingObserver observer;
    std::unique_ptr<CTrimoraDoc> doc = std::make_unique<CTrimoraDoc>(prompter, profile, writer);
};

} // namespace doctest

namespace cutter {
inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
} // namespace cutter
