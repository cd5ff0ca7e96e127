#pragma once
// Storing the frame layout of a document in a frame info file and laying a stored layout
// over the document's picture again (the user's commands and batch processing).
// Output names are not stored: read frames are named from the document's name pattern.

#include "core/prompter.h"
#include "cutter/document/frame_info_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cutter {

class CTrimoraDoc;

// Writes every frame (state 1 or 2) in ascending slot order; an existing file is
// replaced only by a complete new one. False when the file cannot be created or written
// (the system's error in *error when given); whatever was at path then stays as it was.
bool StoreFrameInfo(const CTrimoraDoc& doc, const std::string& path, int* error = nullptr);

struct RawFrameInfo {
    // The number of records, 0 when the file cannot be opened, -1 when it is no frame
    // info file. Counts only records the file really holds, and may exceed the records
    // kept when it holds more than the frame limit.
    int32_t result = 0;
    std::vector<FrameInfoRecord> records;   // at most kFrameInfoRecordLimit
    int error = 0;  // the system's error when the file could not be opened or read
};

// Reads the file's records; a wrong magic shows kNotFrameInfo. Only regular files are
// opened, so a named pipe or a device cannot make the read wait or run on forever.
RawFrameInfo readRawFrameInfo(const std::string& path, core::Prompter& prompter);

// Adds the file's frames to the document after a snapshot for undo, asking first whether
// the existing frames are to be cleared and, when the frames would pass the limit,
// whether to read only as many as fit. True when at least one frame was read. The
// frames-unsaved flag is left set, as for any new frame; the read command clears it.
// The system's error in *error when given and the file could not be read.
bool ReadFrameInfo(CTrimoraDoc& doc, const std::string& path, int* error = nullptr);

} // namespace cutter
