#pragma once
// Reading a PNG file in two steps: its header, which tells the sides and the form of the
// rows the reading rules make of it (blue, green, red and alpha where the file has
// transparency, 8 bits a channel; grey without transparency stays grey, one 8-bit level
// a pixel), and then its rows into rows the
// caller holds, top row first. CPngLoad::PngOpen reads into its record this way; the
// cut-out reads straight into a picture whose top rows are already being cut.

#include "core/row_progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace core {

namespace png_detail {
struct PngReadSession;
}

class PngRowReader {
public:
    using Reporter = std::function<void(std::string_view)>;

    // libpng's messages, and the text for a file that is no PNG, go to the reporter,
    // which must outlive the reader.
    PngRowReader(std::string path, const Reporter& reporter);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    // False when the file cannot be opened (openError tells why), is no PNG or its header
    // is damaged (the last two told through the reporter), or libpng cannot be set up.
    bool readHeader();
    // The system's error when the file could not be opened; 0 otherwise.
    int openError() const { return m_openError; }
    // True when the header was not read for want of memory (libpng could not be set up).
    bool outOfMemory() const { return m_outOfMemory; }

    int width() const;
    int height() const;
    // 8 (grey), 24 or 32.
    int bitsPerPixel() const;
    bool alpha() const;
    // The bytes libpng writes into each row.
    size_t rowBytes() const;

    // After a header read: reads every row into rows[0] (the top row) to rows[height - 1], each at least
    // rowBytes long. A damaged file ends the read like its end: the rows not reached are
    // left as they were. With progress, the count of complete rows from the top is
    // published as they come (an interlaced file completes them all with its last pass);
    // finishing the progress is the caller's.
    void readRows(uint8_t* const* rows, RowProgress* progress);

private:
    std::string m_path;
    std::unique_ptr<png_detail::PngReadSession> m_session;
    bool m_headerRead = false;
    int m_openError = 0;
    bool m_outOfMemory = false;
};

} // namespace core
