#include "cutter/document/frame_mesh.h"

#include "cutter/document/coordinate_math.h"

namespace cutter {

MeshParams readMeshSettings(const core::Profile& profile)
{
    const MeshParams defaults;
    MeshParams params;
    for (const MeshField& field : kMeshFields)
        params.*field.value = profile.readInt(kMeshSection, field.key, defaults.*field.value);
    return params;
}

void writeMeshSettings(core::Profile& profile, const MeshParams& params)
{
    for (const MeshField& field : kMeshFields)
        profile.writeInt(kMeshSection, field.key, params.*field.value);
}

MeshSums meshSums(const MeshParams& p)
{
    MeshSums sums;
    sums.x = int64_t(p.nx) * p.w + (int64_t(p.nx) - 1) * p.dx + p.x;
    sums.y = int64_t(p.ny) * p.h + (int64_t(p.ny) - 1) * p.dy + p.y;
    return sums;
}

bool meshFits(const MeshSums& sums, int pictureWidth, int pictureHeight)
{
    return sums.x <= pictureWidth && sums.y <= pictureHeight;
}

std::string meshTooLargeMessage(const MeshSums& sums)
{
    return "枠が元画像のサイズを超えます。\nX-SUM=" + std::to_string(sums.x) + ", Y-SUM=" + std::to_string(sums.y);
}

int MakeFrameMesh(CTrimoraDoc& doc, const MeshParams& p, core::Prompter& prompter)
{
    const int64_t wanted = int64_t(p.nx < 0 ? 0 : p.nx) * (p.ny < 0 ? 0 : p.ny);
    if (wanted + doc.FrameCount() > doc.frameLimit()) {
        prompter.tell(mesh_text::kTooManyFrames);
        return -1;
    }
    doc.DeselectAll();
    int made = 0;
    for (int r = 0; r < p.ny; ++r) {
        for (int k = 0; k < p.nx; ++k) {
            const int index = doc.NewFrame();
            if (index < 0) {
                prompter.tell(mesh_text::kCreationFailed);
                return made;
            }
            const int64_t left = p.x + int64_t(k) * (int64_t(p.w) + p.dx);
            const int64_t top = p.y + int64_t(r) * (int64_t(p.h) + p.dy);
            doc.GetFrame(index).rect = Rect{wrap32(left), wrap32(top), wrap32(left + p.w), wrap32(top + p.h)};
            doc.SelectFrame(index);
            ++made;
        }
    }
    return made;
}

} // namespace cutter
