#include "psd/psd_composition.h"

#include "psd/composition/layer_composer.h"
#include "psd/psd_reader.h"

#include <algorithm>
#include <vector>

namespace psd {

namespace {

// Whether the held composite is blank. The rows are decoded to look, and the image is
// left ready to deliver its first row again.
bool compositeIsBlank(PsdImageData& image, int32_t width, int32_t height)
{
    PsdImageData::Cursor start = image.cursor();
    std::vector<uint8_t> row(4 * size_t(width) + 8);
    const size_t n = image.rowSize * size_t(image.planes); // the bytes of a delivered row
    int first = -1;
    bool blank = true;
    for (int32_t y = 0; y < height && blank; ++y) {
        deliverRow(image, width, row.data());
        if (first < 0)
            first = row[0];
        blank = (first == 0 || first == 255)
                && std::all_of(row.begin(), row.begin() + ptrdiff_t(n), [&](uint8_t v) { return v == first; });
    }
    image.restore(start);
    return blank;
}

} // namespace

void composeLayersWithoutComposite(PsdReaderState& s, const char* path, uint64_t layerSectionStart,
                                   bool noRealComposite, int32_t& layout)
{
    if (!noRealComposite && !compositeIsBlank(s.image, s.header.width, s.header.height))
        return;
    std::unique_ptr<composition::LayerComposer> composer =
        composition::LayerComposer::open(path, s.header, layerSectionStart);
    if (!composer)
        return;
    layout = composer->channels() == 3 ? PSD_ROWS_3CH : PSD_ROWS_1CH;
    s.image = {};
    s.composer = std::move(composer);
}

} // namespace psd
