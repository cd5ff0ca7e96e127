#pragma once
// The outcomes of one PNG read and of one PNG write. The two lists are separate on
// purpose: their numbers overlap (103 is "not a PNG" to the reader and "stopped" to the
// writer), so a code means something only together with the list it comes from.

namespace core::png_detail {

enum class PngReadCode {
    Done = 0,
    CannotOpen = 100,
    NoLibpng = 101,
    NotPng = 103,
    StoppedBeforeHeader = 104,
};

enum class PngWriteCode {
    Written = 0,
    CannotOpen = 100,
    NoLibpng = 101,
    NotWritable = 102,
    Stopped = 103,
    CannotClose = 104,
};

} // namespace core::png_detail
