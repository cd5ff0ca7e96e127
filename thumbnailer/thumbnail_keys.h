#pragma once
// The keys the freedesktop thumbnail rules store in a thumbnail's PNG text chunks, so that
// a file manager can tell whether the thumbnail still shows the file: its URI and
// modification time, and the picture's size and type.

#include "core/png/png_extra_chunks.h"

#include <string>
#include <vector>

namespace thumbnailer {

// "file://" and the absolute path, every byte outside the characters a URI path may hold
// as they are written as %XX (the form GLib gives a local file's URI, which file managers
// look thumbnails up by).
std::string fileUri(const std::string& path);

// "Thumb::URI", "Thumb::MTime", and when known "Thumb::Image::Width",
// "Thumb::Image::Height" (sides above 0) and "Thumb::Mimetype" (from the file's content).
// Empty when the file cannot be examined.
std::vector<core::PngText> thumbnailKeys(const std::string& path, int sourceWidth, int sourceHeight);

} // namespace thumbnailer
