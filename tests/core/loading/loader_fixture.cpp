#include "core/loading/loader_fixture.h"

#include <fstream>
#include <iterator>

namespace loadtest {

void writeRecord(const std::string& path, const core::Picture& pic)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace loadtest
