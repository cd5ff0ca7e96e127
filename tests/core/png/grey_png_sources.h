#pragma once
// Grey PNG files (colour type 0) of every bit depth, with and without a transparent grey
// (tRNS), written by libpng and by ImageMagick, and ImageMagick's own reading of any
// picture file as the oracle the tests compare with.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct GreySource {
    std::string name;      // "libpng-4-trns.png"
    std::string path;
    int depth = 8;         // 1, 2, 4, 8 or 16
    bool transparent = false;
};

// Sides of every source: odd, so rows end inside a byte and need padding.
inline constexpr int kGreyWidth = 37, kGreyHeight = 23;

bool haveImageMagick();

// Writes the sources into the folder: libpng's always, ImageMagick's when it is there.
std::vector<GreySource> writeGreySources(const std::string& folder);

// ImageMagick's reading of the file (a crop of it when width is given), 8 bits a sample,
// top row first: "gray" (one byte a pixel) or "rgba" (four); empty when it failed.
std::vector<uint8_t> imageMagickSamples(const std::string& path, const char* form, const std::string& scratch,
                                        int left = 0, int top = 0, int width = 0, int height = 0);

// How far an 8-bit sample of ours may lie from ImageMagick's for a source of the depth:
// 16-bit samples keep their high byte here, where ImageMagick rounds.
inline int greyTolerance(int depth) { return depth == 16 ? 1 : 0; }

// Whether ImageMagick reads the file made of the source as it reads the source (the part
// given, when a width is), sample for sample within greyTolerance: grey levels, or red,
// green, blue and alpha for a source with a transparent grey.
::testing::AssertionResult readsAsTheSource(const GreySource& source, const std::string& made,
                                            const std::string& scratch, int left = 0, int top = 0, int width = 0,
                                            int height = 0);

} // namespace pngtest
