#pragma once
// PictureFileReader: a picture file read as the document opens it, up to the first
// question. A name ending in ".png" is read into a PNG object's record (the document
// then asks about its alpha channel), every other file by the type its first bytes carry
// into a picture of 1 bit, 8-bit grey or 24 bits (colour palettes and 16-bit pixels are
// widened); pictures past kPictureSizeLimit on a side are refused; the file's colour
// profile and EXIF block are read with it. The document's own open and the batch run's
// read-ahead both read through it, so a picture read ahead is the picture the open reads.

#include "core/dib_ctrl.h"
#include "core/metadata/picture_metadata.h"
#include "core/picture.h"
#include "core/png/png_load.h"

#include <functional>
#include <string>
#include <string_view>

namespace cutter {

inline constexpr int kPictureSizeLimit = 9000;

// The text after the last "." of the file name (not of a folder), or empty.
std::string pictureExtension(const std::string& path);
// Whether the file is read as a PNG: by its name, whatever its bytes hold.
bool readsAsPng(const std::string& path);

// What a read leaves besides a PNG record.
struct PictureFileContents {
    // The record is in the PNG object the reader was given; picture is then null.
    bool png = false;
    core::Picture picture;
    core::PictureMetadata metadata;
};

class PictureFileReader {
public:
    using Tell = std::function<void(std::string_view)>;

    // The loaders report through their own reporters; tell takes the reader's own texts
    // (size limit, PNG open failure, memory).
    PictureFileReader(core::CDibCtrl& worker, core::CPngLoad& png, Tell tell);

    // Sets a loader up as every reader of the document's pictures needs it.
    static void prepareWorker(core::CDibCtrl& worker);

    // False after the loaders or tell have said why; the PNG object then holds no record.
    bool read(const std::string& path, PictureFileContents& contents);

private:
    bool readPng(const std::string& path);
    core::Picture readOther(const std::string& path);

    core::CDibCtrl& m_worker;
    core::CPngLoad& m_png;
    Tell m_tell;
};

} // namespace cutter
