#pragma once
// A mesh of equal frames: NX frames of W x H per row, NY rows, the first at (X, Y), with
// gaps DX and DY between them. The dialog's fields with their ranges and settings keys,
// the check that the mesh fits the picture, and its creation in the document.

#include "core/profile.h"
#include "core/prompter.h"
#include "cutter/document/integer_field.h"
#include "cutter/document/trimora_doc.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace cutter {

struct MeshParams {
    int x = 0;
    int y = 0;
    int w = 100;
    int h = 100;
    int dx = 10;
    int dy = 10;
    int nx = 1;
    int ny = 1;

    bool operator==(const MeshParams&) const = default;
};

// One field of the mesh dialog: label, control id, range, settings key and default.
struct MeshField {
    std::string_view label;
    int control;
    IntRange range;
    std::string_view key;
    int MeshParams::*value;
};

inline constexpr std::string_view kMeshSection = "Settings";

inline constexpr std::array<MeshField, 8> kMeshFields{{
    {"X", 1055, {0, 4096}, "WK_MESH_X", &MeshParams::x},
    {"Y", 1056, {0, 4096}, "WK_MESH_Y", &MeshParams::y},
    {"W", 1062, {0, 4096}, "WK_MESH_W", &MeshParams::w},
    {"H", 1063, {0, 4096}, "WK_MESH_H", &MeshParams::h},
    {"DX", 1057, {0, 4096}, "WK_MESH_DX", &MeshParams::dx},
    {"DY", 1059, {0, 4096}, "WK_MESH_DY", &MeshParams::dy},
    {"NX", 1060, {1, 100}, "WK_MESH_NX", &MeshParams::nx},
    {"NY", 1061, {1, 100}, "WK_MESH_NY", &MeshParams::ny},
}};

namespace mesh_text {
inline constexpr std::string_view kCaption = "枠メッシュの作成";
inline constexpr std::string_view kNote = "All parameters in pixel";
inline constexpr std::string_view kTooManyFrames =
    "枠の数が制限値を超えます。メッシュの指定をやり直してください。";
inline constexpr std::string_view kCreationFailed = "枠作成の際に異常なエラーが発生しました。";
} // namespace mesh_text

// The last mesh from the profile (defaults where a key is missing), and storing one.
MeshParams readMeshSettings(const core::Profile& profile);
void writeMeshSettings(core::Profile& profile, const MeshParams& params);

// X-SUM = NX x W + (NX - 1) x DX + X and Y-SUM likewise: where the mesh ends.
struct MeshSums {
    int64_t x = 0;
    int64_t y = 0;
};
MeshSums meshSums(const MeshParams& params);
bool meshFits(const MeshSums& sums, int pictureWidth, int pictureHeight);
// "枠が元画像のサイズを超えます。\nX-SUM=%d, Y-SUM=%d"
std::string meshTooLargeMessage(const MeshSums& sums);

// Deselects every frame and creates the mesh row by row, each new frame selected. Returns
// the number of frames made, or -1 when the mesh would pass the frame limit (the user is
// told and nothing is made). No undo snapshot is taken.
int MakeFrameMesh(CTrimoraDoc& doc, const MeshParams& params, core::Prompter& prompter);

} // namespace cutter
