#pragma once
// The jobs every tool is timed on. Each tool registers one benchmark per job under the
// name "<job>/<tool>", so the ratio table can pair them.

namespace bench {

inline constexpr const char* kReduce25 = "reduce 8000x6000 to 25%";
inline constexpr const char* kReduce10 = "reduce 8000x6000 to 10%";
inline constexpr const char* kEnlarge400 = "enlarge 1000x1000 to 400%";
inline constexpr const char* kSharpen = "sharpen 3000x2000 (3x3 convolution)";
inline constexpr const char* kTo8Bit = "24->8 bit 3000x2000, 236 colours, dithered";
inline constexpr const char* kJpegDecode = "JPEG decode 3000x2000";
inline constexpr const char* kJpegEncode = "JPEG encode 3000x2000 q92";
inline constexpr const char* kTurn90 = "turn 8000x6000 by 90 degrees";
// The cutter's conversion of its own picture, as a user sets it up for a sideways scan.
inline constexpr const char* kConvertSource = "turn 90, 50%, sharpen 8000x6000";

inline constexpr const char* kOurs = "ours";

// Our sharpening (the cut-out's strength 40, p + 0.4 x (p - mean of the 3x3 block)) is a
// 3x3 convolution: (61 x centre - 2 x each of the eight neighbours) / 45. The peers run
// this mask through their own convolution, the operation of the same kind (their
// sharpening operations blur with a Gaussian first, and libvips's works in Lab).
inline constexpr int kSharpenStrength = 40;
inline constexpr int kSharpenMaskScale = 45;
inline constexpr int kSharpenNeighbour = -kSharpenStrength * kSharpenMaskScale / 900;
static_assert(kSharpenStrength * kSharpenMaskScale % 900 == 0, "the mask must be exact");
inline constexpr int kSharpenMask[9] = {
    kSharpenNeighbour, kSharpenNeighbour, kSharpenNeighbour,
    kSharpenNeighbour, kSharpenMaskScale - 8 * kSharpenNeighbour, kSharpenNeighbour,
    kSharpenNeighbour, kSharpenNeighbour, kSharpenNeighbour};

void registerOurJobs();
void registerImageMagickJobs();
void registerVipsJobs();
// Loading files into pictures, for all three tools (after the tools are set up).
void registerLoadJobs();

} // namespace bench
