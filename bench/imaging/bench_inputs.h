#pragma once
// The pictures the imaging benchmarks work on, made once per run and shared by the
// three tools so that each does exactly the same job on the same pixels.

#include "core/picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// A deterministic photo-like 24-bit picture (smooth gradients, texture, hard edges).
const core::Picture& photo(int width, int height);

// The same pixels as top-down packed RGB, the form the peers import.
const std::vector<uint8_t>& photoRgb(int width, int height);

// A JPEG of photo(width, height) written once (quality 92) in the run's scratch folder.
const std::string& photoJpeg(int width, int height);

// The same picture as a PNG, an LZW-compressed TIFF and a GIF (236 colours, dithered).
const std::string& photoPng(int width, int height);
const std::string& photoTiff(int width, int height);
const std::string& photoGif(int width, int height);

// A scratch folder for the run's files, removed at exit.
const std::string& scratchDir();

} // namespace bench
