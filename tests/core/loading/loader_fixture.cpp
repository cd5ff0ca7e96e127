#include "core/loading/loader_fixture.h"

#include <fstream>

namespace loadtest {

void writeRecord(const std::string& path, const core::Picture& pic)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(pic.data()), std::streamsize(pic.size()));
}

} // namespace loadtest
