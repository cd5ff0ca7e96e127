#pragma once
// A source and an output folder, pictures written into the source folder, and the
// conversion tool's run over them with a scripted prompter.

#include "core/dib_ctrl.h"
#include "cutter/tools/conversion/convert_files.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace cuttest {

namespace fs = std::filesystem;

inline std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = fileBytes(entry.path());
    return files;
}

class ConversionTest : public ::testing::Test {
protected:
    ConversionTest()
    {
        fs::create_directories(source());
        fs::create_directories(output());
    }

    fs::path source() const { return dir.path() / "in"; }
    fs::path output() const { return dir.path() / "out"; }
    std::string out(const std::string& name) const { return (output() / name).string(); }

    // Writes the picture as a BMP file into the source folder.
    void addPicture(const std::string& name, const core::Picture& pic)
    {
        std::ofstream file(source() / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
    }

    cutter::ConversionOutcome run(const std::vector<std::string>& names, bool alwaysOverwrite = false,
                                  const cutter::CutOutUi& ui = {})
    {
        cutter::ConversionEngine engine(settings, prompter);
        return cutter::ConvertFiles(engine, prompter, source().string(), names, output().string(),
                                    alwaysOverwrite, ui);
    }

    core::Picture readBack(const std::string& name)
    {
        core::CDibCtrl reader;
        return reader.LoadPictureFile(out(name).c_str(), 0);
    }

    testpic::TempDir dir;
    testpic::ScriptedPrompter prompter;
    cutter::ConversionToolSettings settings;
};

} // namespace cuttest
