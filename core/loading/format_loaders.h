#pragma once
// The table LoadPictureFile loops over: for each type its first bytes can carry, how the
// reader opens a file (learning the sides and the byte size of the record), fills the
// record, and is let go again, and the texts its failures show: a file that cannot be
// read (the system's reason follows the text) and one that is damaged are told apart. A
// new format is one reader in PictureReaders and one row in the table.

#include "core/colorref.h"
#include "core/loading/psd_load.h"
#include "core/orvik32.h"
#include "core/picture.h"
#include "core/png/png_load.h"
#include "core/unique_file.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// The readers of one CDibCtrl, and what a load keeps between its steps.
struct PictureReaders {
    UniqueFile bmp;
    orvik::CJpgLoad jpg;
    orvik::CTiffLoad tiff;
    orvik::CGifLoad gif;
    CPngLoad png;
    CPsdLoad psd;
    COLORREF pngBackground = 0;
    // Why an open that gave LoadStep::Refused refused the file.
    std::string refusal;
};

// What opening learnt: the picture's sides and the byte size of its record.
struct OpenedPicture {
    int width = 0;
    int height = 0;
    size_t bytes = 0;
};

enum class LoadStep {
    Done,
    Failed,        // shows the step's failure text; for an open, the loader looks whether
                   // the file can be read and tells which it is
    FailedQuietly, // shows nothing: the reader has told what it found
    Damaged,       // the file was read but is no sound picture: shows damagedFailure
    Refused,       // the file is sound but not taken: shows readers.refusal
    OutOfMemory,   // no record of the opened size could be had
};

struct FormatLoader {
    std::string_view type; // as DetectType names it
    LoadStep (*open)(PictureReaders& readers, const char* path, OpenedPicture& opened);
    // A new record of the opened size, filled.
    LoadStep (*load)(PictureReaders& readers, size_t bytes, Picture& record);
    // Lets the reader go; harmless when nothing is open.
    void (*abort)(PictureReaders& readers);
    // The text of an open that failed because the file cannot be read.
    std::string_view openFailure;
    // The text of an open that failed although the file can be read: it is damaged or
    // holds no picture of the type. A function, as a reader may name what it found.
    std::string_view (*damagedOpen)(const PictureReaders& readers);
    std::string_view loadFailure;
    std::string_view damagedFailure;
};

// The loader of a type DetectType names, or null.
const FormatLoader* formatLoaderFor(std::string_view type);

} // namespace core
