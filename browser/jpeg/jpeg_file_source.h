#pragma once
// libjpeg glue shared by the browser's JPEG readers: an error manager that jumps back to
// the caller's setjmp instead of ending the program, a data source that reads a FILE 4096
// bytes at a time, and a bound on the number of scans a hostile progressive file may hold.
//
// Every function that calls into libjpeg sets its own jump point first and keeps no C++
// object with a destructor alive across it.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace browser {

struct JpegErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Set when the data ended before the picture did (the source then supplied an
    // end-of-image marker, as libjpeg's own file source does).
    bool endedEarly;
};

struct JpegFileSource {
    jpeg_source_mgr pub;
    std::FILE* file;
    bool startOfFile;
    JOCTET buffer[4096];
};

// One decompressor with its error manager, scan bound and file source. Plain data only:
// libjpeg errors jump back over it.
struct JpegDecoder {
    jpeg_decompress_struct cinfo;
    JpegErrorJump error;
    jpeg_progress_mgr progress;
    JpegFileSource source;
};

// Creates the decompressor on the file and reads the header; false on any error. Either
// way the caller ends with jpeg_destroy_decompress.
bool openJpegDecoder(JpegDecoder& j, std::FILE* file);

} // namespace browser
