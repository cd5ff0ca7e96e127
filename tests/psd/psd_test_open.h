#pragma once
// Opening test documents through the real entry points, and the rows they should give.

#include "psd/psd_reader.h"
#include "psd/psd_test_writer.h"

#include <string>
#include <vector>

namespace psdtest {

// An open attempt on a file; closes the context when it goes.
struct OpenedPsd {
    int status = 0;
    PsdContext* context = nullptr;

    OpenedPsd() = default;
    OpenedPsd(OpenedPsd&& other) noexcept : status(other.status), context(other.context) { other.context = nullptr; }
    OpenedPsd(const OpenedPsd&) = delete;
    OpenedPsd& operator=(const OpenedPsd&) = delete;
    ~OpenedPsd() { psd_close(context); }

    // Every row in order; empty when the open failed or a row was refused.
    std::vector<Bytes> rows() const;
};

// An entry point that opens: psd_open or psd_open_composite.
using Opener = int (*)(PsdContext**, const char*);

OpenedPsd openFile(const std::string& path, Opener open = psd_open);
// Writes the bytes to a private temporary file and opens it.
OpenedPsd openBytes(const Bytes& bytes, Opener open = psd_open);
int openStatus(const Bytes& bytes);

// Bytes of one delivered row.
size_t layoutRowSize(int layout, int width);
// The row a layout should deliver from the given planes (the first 1, 3 or 4). With the
// index of the plane holding the composite's transparency, the colours as they show
// over white: a grey laid over white by it, RGB colours never darker than the white
// that shows through.
Bytes expectedRow(int layout, const std::vector<Plane>& planes, int width, int y, int transparency = -1);

} // namespace psdtest
