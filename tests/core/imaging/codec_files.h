#pragma once
// Whole-file reads and writes for the codec tests, which damage files byte by byte.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace codectest {

inline std::vector<uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace codectest
