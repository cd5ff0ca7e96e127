// Legacy type ("tySh"): the text tool structure of older documents, read through.
#include "psd/psd_layer_keys.h"

#include "psd/psd_status.h"

namespace psd {

namespace {

constexpr uint16_t kTypeVersion = 1;
constexpr uint16_t kFontInformationVersion = 6;

void skipPascal(PsdInput& in) { in.skip(in.u8()); }

} // namespace

int readLegacyType(PsdInput& in, const TaggedBlock&, LayerRecord&)
{
    if (in.u16() != kTypeVersion)
        return kBadValue;
    in.skip(6 * 8); // the transform
    if (in.u16() != kFontInformationVersion)
        return kBadValue;
    const uint16_t faces = in.u16();
    for (uint16_t i = 0; i < faces; ++i) {
        in.u16(); // mark
        in.u32(); // font type
        skipPascal(in); // font name
        skipPascal(in); // family name
        skipPascal(in); // style name
        in.u16(); // script
        in.skip(int64_t(in.u32()) * 4); // design axes
    }
    const uint16_t styles = in.u16();
    // mark, face mark, size, tracking, kerning, leading, base shift, auto kern, rotate
    in.skip(int64_t(styles) * (2 + 2 + 4 * 5 + 1 + 1));
    // type, scaling factor, character count, placement, selection start and end
    in.skip(2 + 4 * 6);
    const uint16_t lines = in.u16();
    in.skip(int64_t(lines) * (4 + 2 + 2 + 2 + 2)); // characters, orientation, alignment, character, style
    in.skip(2 + 4 * 2 + 1); // colour, anti-alias
    return kOk;
}

} // namespace psd
