#include "record_builders.h"

#include <sstream>

namespace pngtest {

core::PngRecord makeRecord(int width, int height, int bitsPerPixel, bool alpha,
                           const std::function<uint32_t(int, int)>& fill)
{
    core::PngRecord r = core::PngRecord::allocate(width, height, bitsPerPixel, alpha);
    if (!r) {
        ADD_FAILURE() << "cannot make a " << width << "x" << height << " record";
        return r;
    }
    const int bytes = bitsPerPixel / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t v = fill(x, y);
            uint8_t* p = r.row(y) + x * bytes;
            for (int k = 0; k < bytes; ++k)
                p[k] = uint8_t(v >> (8 * k));
        }
    return r;
}

uint32_t pixelOf(const core::PngRecord& record, int x, int y)
{
    if (!record || x < 0 || y < 0 || x >= record.width() || y >= record.height()) {
        ADD_FAILURE() << "pixelOf(" << x << ", " << y << ") outside the record";
        return 0;
    }
    const int bytes = record.bitsPerPixel() / 8;
    const uint8_t* p = record.row(y) + x * bytes;
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
        v |= uint32_t(p[k]) << (8 * k);
    return v;
}

::testing::AssertionResult sameRecords(const core::PngRecord& expected, const core::PngRecord& actual)
{
    if (!expected || !actual)
        return ::testing::AssertionFailure() << "an empty record";
    if (expected.width() != actual.width() || expected.height() != actual.height()
        || expected.bitsPerPixel() != actual.bitsPerPixel() || expected.alpha() != actual.alpha())
        return ::testing::AssertionFailure()
               << "record " << actual.width() << "x" << actual.height() << "x" << actual.bitsPerPixel()
               << " alpha " << actual.alpha() << ", expected " << expected.width() << "x"
               << expected.height() << "x" << expected.bitsPerPixel() << " alpha " << expected.alpha();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const uint32_t e = pixelOf(expected, x, y), a = pixelOf(actual, x, y);
            if (e != a) {
                std::ostringstream s;
                s << "first difference at (" << x << ", " << y << "): expected 0x" << std::hex << e
                  << ", got 0x" << a;
                return ::testing::AssertionFailure() << s.str();
            }
        }
    return ::testing::AssertionSuccess();
}

} // namespace pngtest
