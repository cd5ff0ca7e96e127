#pragma once
// One frame of the cutter and the fixed slots the document keeps its frames in.
// Records are never created or destroyed while the document lives: a frame is a record
// whose state is not free, so slot indexes stay stable and name numbers follow the slot.

#include "core/colorref.h"

#include <array>
#include <cstdint>
#include <string>

namespace cutter {

// A rectangle in picture pixels, top-down: width = right - left, height = bottom - top.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const Point&) const = default;
};

// The engine's side of the on-screen editing object of a frame. The view sets its
// rectangle (client coordinates) when it lays the frames out; the document only copies it.
struct FrameTracker {
    static constexpr int32_t kDottedLine = 2;

    Rect rect{};                   // empty until the view places it
    int32_t style = kDottedLine;
    int32_t handleSize = 6;

    bool operator==(const FrameTracker&) const = default;
};

enum FrameState : int32_t {
    kFrameFree = 0,
    kFrameUsed = 1,
    kFrameSelected = 2,
};

enum OutputMode : int32_t {
    kOutputByMagnification = 0,
    kOutputFixedSize = 1,
};

struct WkFrame {
    int32_t state = kFrameFree;
    Rect rect{0, 0, 10, 10};
    FrameTracker tracker{};
    int32_t outputMode = kOutputByMagnification;
    int32_t magnification = 100;         // percent, used in output mode 0
    Rect outputRect{0, 0, 10, 10};       // only width and height count, in output mode 1
    int32_t baseRect = 0;                // 1: centre on a canvas of the output size
    core::COLORREF backgroundColour = 0xFFFFFF;
    int32_t outputType = 0;              // index into kOutputTypes
    std::string outputName;              // file name without folder and extension
    int32_t sharpening = 0;

    bool operator==(const WkFrame&) const = default;
};

inline constexpr int kFrameLimit = 1000;

// The frame slots with their three counters (FrameTable keeps two: the frames and their
// undo copy).
struct FrameSlots {
    std::array<WkFrame, kFrameLimit> frames{};
    int32_t frameCount = 0;      // records in state 1 or 2
    int32_t selectedCount = 0;   // records in state 2
    int32_t keyIndex = -1;       // reference frame of alignment, -1 when none
};

} // namespace cutter
