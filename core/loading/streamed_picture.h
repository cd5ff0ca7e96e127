#pragma once
// A picture read while others already use its top rows: the record is made first, with
// its headers and palette, and the rows are decoded straight into it from the top, the
// count of complete rows published as they come. Only files whose decoded rows are the
// picture as it stands are read this way: PNG files in colour without alpha, and JPEG
// files in colour or grey. Every other file is loaded whole.

#include "core/picture.h"
#include "core/png/png_row_reader.h"
#include "core/orvik32.h"
#include "core/row_progress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class StreamedPicture {
public:
    using Reporter = std::function<void(std::string_view)>;

    // What goes wrong while the rows are decoded (libpng's messages, a damaged JPEG) is
    // told through the reporter.
    explicit StreamedPicture(Reporter reporter);
    ~StreamedPicture();
    StreamedPicture(const StreamedPicture&) = delete;
    StreamedPicture& operator=(const StreamedPicture&) = delete;

    // Opens the file as the type ("png" or "jpg") and makes its picture, the rows zero,
    // exactly as loading it whole makes it. Null when the file is not read this way (any
    // other type, a PNG with alpha or in grey), cannot be opened, is damaged before its
    // first row, passes the sides, or memory fails; nothing is told then, so that
    // loading it whole tells what is wrong.
    Picture open(const std::string& path, std::string_view type, int maxWidth, int maxHeight);

    // Decodes the rows into the picture open made (its block, wherever its handle went),
    // publishing them to progress, and finishes progress: whole, unless a JPEG turned
    // out damaged half-way (its load failure is told then). Once, after an open.
    void decode(RowProgress& progress);

    // Whether the decode of what open made can still end without a whole picture: a JPEG
    // can; a damaged PNG ends like its end, its missing rows zero, as a whole load makes it.
    bool mayFailHalfWay() const { return m_jpgOpen; }

private:
    Picture openPng(const std::string& path, int maxWidth, int maxHeight);
    Picture openJpg(const std::string& path, int maxWidth, int maxHeight);

    Reporter m_reporter;
    // libpng's messages while the header is read are left to the whole load.
    bool m_quiet = false;
    Reporter m_pngMessages;
    std::unique_ptr<PngRowReader> m_png;
    std::vector<uint8_t*> m_pngRows;
    orvik::CJpgLoad m_jpg;
    std::span<uint8_t> m_block;
    bool m_jpgOpen = false;
};

} // namespace core
