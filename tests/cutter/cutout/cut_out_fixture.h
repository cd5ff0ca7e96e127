#pragma once
// A document with a real picture writer, a scripted prompter and a private output
// folder, and the cut-out engine working on it.

#include "core/dib.h"
#include "core/dib_ctrl.h"
#include "cutter/cutout/cut_out_engine.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/trimora_doc.h"
#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

namespace cuttest {

using cutter::Rect;
using cutter::WkFrame;
using testpic::Texts;

class CutOutTest : public ::testing::Test {
protected:
    // Writes the picture as a BMP file and opens it as the document.
    void openPicture(const core::Picture& pic, const std::string& name = "src.bmp")
    {
        const std::string path = dir.file(name);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
        file.close();
        ASSERT_TRUE(doc->OnOpenDocument(path));
    }

    // A new frame over rect with the default properties; its slot.
    int addFrame(Rect rect, const std::string& name)
    {
        const int slot = doc->NewFrame();
        EXPECT_GE(slot, 0);
        WkFrame& f = doc->GetFrame(slot);
        f.rect = rect;
        f.outputName = name;
        return slot;
    }
    WkFrame& frame(int slot) { return doc->GetFrame(slot); }

    // The file read back by type, as the loader sees it.
    core::Picture readBack(const std::string& path)
    {
        core::CDibCtrl reader;
        return reader.LoadPictureFile(path.c_str(), 0);
    }

    // The names in the output folder, hidden ones included.
    std::set<std::string> outputNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out.path()))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string outFile(const std::string& name) const { return out.file(name); }

    testpic::TempDir dir;
    testpic::TempDir out;
    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    cutter::DocumentPictureWriter writer;
    std::unique_ptr<cutter::CTrimoraDoc> doc = std::make_unique<cutter::CTrimoraDoc>(prompter, profile, writer);
    cutter::CutOutEngine engine{prompter};
};

} // namespace cuttest
