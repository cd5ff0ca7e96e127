#pragma once
// Whole-file reads and writes for tests that build, damage and check files byte by byte.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testpic {

inline std::vector<uint8_t> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string readFileText(const std::string& path)
{
    const std::vector<uint8_t> bytes = readFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

inline void writeFileText(const std::string& path, const std::string& text)
{
    writeFileBytes(path, {text.begin(), text.end()});
}

} // namespace testpic
