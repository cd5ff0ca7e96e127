#pragma once
// How much of a picture file's metadata is taken at most. A profile or EXIF block beyond
// these is left out rather than read: no real one comes near them, and a damaged or
// hostile file must not make the reader allocate what it claims.

#include <cstddef>

namespace core::metadata {

// The largest ICC profile kept (CMYK output profiles with big tables run to a few MiB).
inline constexpr size_t kMaxIccProfileBytes = size_t(16) << 20;

// The largest EXIF block kept or written. A JPEG holds at most 64 KiB in its one APP1
// segment; PNG, TIFF and PSD files have no such limit, and camera maker notes run to
// some hundreds of KiB.
inline constexpr size_t kMaxExifBytes = size_t(4) << 20;

} // namespace core::metadata
