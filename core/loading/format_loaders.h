#pragma once
// The table LoadPictureFile loops over: for each type its first bytes can carry, how the
// reader opens a file (learning the sides and the byte size of the record), fills the
// record, and is let go again, and the texts its failures show. A new format is one
// reader in PictureReaders and one row in the table.

#include "core/colorref.h"
#include "core/loading/psd_load.h"
#include "core/orvik32.h"
#include "core/picture.h"
#include "core/png/png_load.h"
#include "core/unique_file.h"

#include <cstddef>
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
};

// What opening learnt: the picture's sides and the byte size of its record.
struct OpenedPicture {
    int width = 0;
    int height = 0;
    size_t bytes = 0;
};

enum class LoadStep {
    Done,
    Failed,        // shows the step's failure text
    FailedQuietly, // shows nothing
    Damaged,       // the file was read but is no sound picture: shows damagedFailure
    OutOfMemory,   // no record of the opened size could be had
};

struct FormatLoader {
    std::string_view type; // as DetectType names it
    LoadStep (*open)(PictureReaders& readers, const char* path, OpenedPicture& opened);
    // A new record of the opened size, filled.
    LoadStep (*load)(PictureReaders& readers, size_t bytes, Picture& record);
    // Lets the reader go; harmless when nothing is open.
    void (*abort)(PictureReaders& readers);
    // The text of a failed open; a function, as a reader may name what went wrong.
    std::string_view (*openFailure)(const PictureReaders& readers);
    std::string_view loadFailure;
    std::string_view damagedFailure;
};

// The loader of a type DetectType names, or null.
const FormatLoader* formatLoaderFor(std::string_view type);

} // namespace core
