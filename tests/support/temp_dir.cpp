#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace testpic {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "trimora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testpic
