#pragma once
// Picture files for document tests, written into a private temporary folder.

#include "core/picture.h"
#include "core/png/png_load.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace doctest {

class PictureFiles {
public:
    // A BMP file is the picture record as it stands.
    std::string bmp(const std::string& name, const core::Picture& pic) const
    {
        const std::string path = m_dir.file(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
        EXPECT_TRUE(out.good()) << path;
        return path;
    }
    std::string png(const std::string& name, const core::PngRecord& record) const
    {
        const std::string path = m_dir.file(name);
        core::CPngLoad writer;
        EXPECT_EQ(writer.PngSaveRecord(path.c_str(), record), 0) << path;
        return path;
    }
    std::string path(const std::string& name) const { return m_dir.file(name); }

private:
    testpic::TempDir m_dir;
};

} // namespace doctest
