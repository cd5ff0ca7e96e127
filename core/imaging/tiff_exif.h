#pragma once
// The EXIF data of a TIFF file we write. A TIFF file is itself TIFF-structured, so the
// block cannot be stored whole: the camera's descriptive text tags go into the picture's
// own directory, and the block's EXIF and GPS directories are rebuilt after the picture
// with every offset moved into the file (tags 34665 and 34853 point at them). The EXIF
// directory's Interoperability pointer is left out: libtiff does not know that tag, so
// every libtiff-based reader would warn about our files, and the directory it points at
// only names the rule set the data follows.

#include "core/metadata/exif_tree.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace orvik {

// The entries of a directory, each value in the block's byte order.
using ExifDirectory = core::metadata::ExifFields;

struct TiffExif {
    bool bigEndian = false; // the byte order of the values
    // ImageDescription, Make, Model, Software, DateTime, Artist, Copyright of IFD0.
    std::vector<std::pair<uint32_t, std::string>> texts;
    ExifDirectory exif; // what tag 34665 points at
    ExifDirectory gps;  // what tag 34853 points at

    bool empty() const { return texts.empty() && exif.empty() && gps.empty(); }
};

// The parts of a TIFF-structured EXIF block ("II*\0" or "MM\0*" and IFD0) a TIFF file can
// carry, read as an EXIF tree (what it leaves out of a damaged block stays out here) without
// the entries that hold no value; a block that cannot be read gives an empty result.
TiffExif tiffExifFromBlock(std::span<const uint8_t> block);

// The bytes of the directory when it starts at file offset `at` (even) in a file of the
// given byte order: the entries sorted by tag, then the values that do not fit an entry.
// Empty when the offsets would pass 4 GiB.
std::vector<uint8_t> layOutExifDirectory(const ExifDirectory& directory, uint32_t at,
                                         bool bigEndian, bool valuesBigEndian);

// Appends the EXIF and GPS directories to the complete classic TIFF file at path and
// points the entries 34665 and 34853 of its first directory (written beforehand with
// any value) at them. False when the file cannot be read or written as expected.
bool appendExifDirectories(const char* path, const TiffExif& exif);

} // namespace orvik
