// The two adjustment keys with a legacy part and an optional extended part: levels and curves.
#include "psd/psd_layer_keys.h"

#include "psd/psd_descriptor.h"
#include "psd/psd_status.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace psd {

namespace {

// The legacy part always holds 29 records, but only the first 27 go through isValidLevel.
constexpr int kLegacyLevels = 29;
constexpr int kCheckedLevels = 27;

bool hasSignature(PsdInput& in, const char* expected)
{
    char signature[4] = {};
    in.read(signature, 4);
    return std::memcmp(signature, expected, 4) == 0;
}

struct LevelRecord {
    uint16_t inFloor, inCeiling, outFloor, outCeiling, gamma;
};

LevelRecord readLevelRecord(PsdInput& in)
{
    LevelRecord r;
    r.inFloor = in.u16();
    r.inCeiling = in.u16();
    r.outFloor = in.u16();
    r.outCeiling = in.u16();
    r.gamma = in.u16();
    return r;
}

// E.g. gamma 1000, an input ceiling of 1, or any floor of 256 fails; the input floor is not
// compared with the ceiling.
bool isValidLevel(const LevelRecord& r)
{
    return r.inFloor < 256 && r.outFloor < 256 && r.outCeiling < 256 && r.inCeiling >= 2 && r.inCeiling <= 255
           && r.gamma >= 10 && r.gamma <= 999;
}

struct Curve {
    uint16_t channel = 0;
    std::vector<std::array<uint16_t, 2>> points;
};

constexpr int kMinPoints = 2;
constexpr int kMaxPoints = 19;

} // namespace

int readLevels(PsdInput& in, const TaggedBlock& block, LayerRecord&)
{
    if (in.u16() != 2)
        return kLevelsVersion;
    for (int i = 0; i < kLegacyLevels; ++i)
        if (const LevelRecord r = readLevelRecord(in); i < kCheckedLevels && !isValidLevel(r))
            return kBadValue;
    // Four or more bytes left means an extended part follows; fewer are left unread and only the
    // final length check judges them.
    if (block.left(in) >= 4) {
        if (!hasSignature(in, "Lvls"))
            return kLevelsNoSignature;
        if (in.u16() != 3)
            return kLevelsSecondVersion;
        const uint16_t total = in.u16();
        // The total counts the legacy records too, so reading starts at 29: a total of 31 reads
        // two more, a total of 29 or less reads none.
        for (int i = kLegacyLevels; i < total; ++i)
            readLevelRecord(in);
    }
    // Leftover bytes, or bytes read past the block's end (a negative result), both give
    // kLevelsLength.
    return block.left(in) == 0 ? kOk : kLevelsLength;
}

int readCurves(PsdInput& in, const TaggedBlock& block, LayerRecord&)
{
    in.u8();
    const uint16_t version = in.u16();
    if (version != 1 && version != 4)
        return kCurvesVersion;
    const uint32_t channels = in.u32();
    std::vector<Curve> curves;
    // One curve per set bit of the mask, in bit order; e.g. mask 0x5 gives curves for channels 0
    // and 2.
    for (uint16_t bit = 0; bit < 32; ++bit) {
        if (!(channels >> bit & 1))
            continue;
        Curve curve;
        curve.channel = bit;
        const uint16_t count = in.u16();
        if (count < kMinPoints || count > kMaxPoints)
            return kBadValue;
        for (uint16_t p = 0; p < count; ++p) {
            const uint16_t output = in.u16(), input = in.u16();
            if (output > 255 || input > 255)
                return kBadValue;
            curve.points.push_back({output, input});
        }
        curves.push_back(std::move(curve));
    }
    // Without room for an extended part, the legacy curves stand as read.
    if (block.left(in) < 4)
        return kOk;
    if (!hasSignature(in, "Crv "))
        return kCurvesNoSignature;
    if (in.u16() != 4)
        return kCurvesSecondVersion;
    // The extended part must repeat the same number of curves with the same points in the same
    // order; only the channel ids it gives replace the bit positions.
    if (in.u32() != curves.size())
        return kBadValue;
    for (Curve& curve : curves) {
        curve.channel = in.u16();
        if (in.u16() != curve.points.size())
            return kBadValue;
        for (const auto& point : curve.points) {
            const uint16_t output = in.u16(), input = in.u16();
            if (output != point[0] || input != point[1])
                return kBadValue;
        }
    }
    return kOk;
}

} // namespace psd
