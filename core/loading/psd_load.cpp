/*
 * CPsdLoad opens a document through OpenPsdDocument, then decides from the reader's row layout and
 * the document's colour mode how rows become record pixels, and reports the record's byte size.
 * PsdLoad writes the headers, the palette and the rows (bottom-up) into the caller's buffer, then
 * closes the reader. m_colours, m_pixelBytes and m_stride carry PsdOpen's decisions to PsdLoad, so
 * a load needs a successful open first. A failed load closes the context, and so does the end of a
 * load, so each open serves one load.
 */
#include "core/loading/psd_load.h"

#include "core/dib.h"
#include "core/loading/lab_colour.h"
#include "psd/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {
namespace {

constexpr size_t kPaletteRoom = 1024; // always counted, also for 24-bit records
constexpr const char* kCannotRead = "PsdOpen: ファイルアクセスエラー";
constexpr const char* kNoPicture = "PsdOpen: 読み取れる画像がないファイルです";

// Pixels per inch to pixels per metre, truncated.
int32_t perMetre(float perInch) { return int32_t(double(perInch) / 25.4 * 1000); }

} // namespace

int OpenPsdDocument(PsdContext** context, const char* path)
{
    const int status = psd_open(context, path);
    if (status == PSD_OK || status == PSD_ERR_FILE || status == PSD_ERR_ARGUMENT)
        return status;
    return psd_open_composite(context, path);
}

CPsdLoad::~CPsdLoad() { PsdAbort(); }

int CPsdLoad::width() const { return m_context ? m_context->width : 0; }
int CPsdLoad::height() const { return m_context ? m_context->height : 0; }

int CPsdLoad::PsdOpen(const char* path, size_t* size)
{
    // Closing first lets one CPsdLoad be opened again without keeping the earlier context.
    PsdAbort();
    if (const int status = OpenPsdDocument(&m_context, path); status != PSD_OK) {
        m_context = nullptr;
        // Only PSD_ERR_FILE counts as an unreadable file; every other status is reported as
        // holding no readable picture.
        m_failureText = status == PSD_ERR_FILE ? kCannotRead : kNoPicture;
        return -1;
    }
    const int mode = psd_colour_mode(m_context);
    const size_t w = size_t(m_context->width);
    size_t rowBytes = 0;
    switch (m_context->layout) {
    case PSD_ROWS_1BIT:
        m_colours = Colours::Bilevel;
        // One bit per pixel, rounded up to whole bytes: a width of 10 gives 2 bytes.
        rowBytes = (w + 7) / 8;
        break;
    case PSD_ROWS_1CH:
    case PSD_ROWS_1CH_ALPHA:
        // Indexed documents keep their index bytes and get their palette in PsdLoad; other
        // one-channel documents get a grey ramp.
        m_colours = mode == PSD_MODE_INDEXED ? Colours::Palette : Colours::Grey;
        rowBytes = w;
        break;
    case PSD_ROWS_3CH:
    case PSD_ROWS_3CH_ALPHA:
    case PSD_ROWS_4CH:
    case PSD_ROWS_4CH_ALPHA: {
        // This depends on the layout values ordering the four-channel layouts after the
        // three-channel ones.
        const bool four = m_context->layout >= PSD_ROWS_4CH;
        m_pixelBytes = four ? 4 : 3;
        // Four channels are inks only in a CMYK document; an RGB one carries an
        // unnamed alpha channel as its fourth.
        m_colours = mode == PSD_MODE_LAB ? Colours::Lab : (four && mode == PSD_MODE_CMYK) ? Colours::Ink : Colours::Rgb;
        // Every colour kind is stored at three bytes a pixel, whatever count the reader delivers.
        rowBytes = 3 * w;
        break;
    }
    // Any other layout is reported as holding no picture, and the context is closed.
    default:
        PsdAbort();
        m_failureText = kNoPicture;
        return -1;
    }
    // Rows are padded to a multiple of four bytes: width 5 at 3 bytes a pixel gives 15, which pads
    // to 16.
    m_stride = (rowBytes + 3) / 4 * 4;
    *size = size_t(m_context->height) * m_stride + kFileHeaderSize + kInfoHeaderSize + kPaletteRoom;
    return 0;
}

int CPsdLoad::PsdLoad(std::span<uint8_t> buffer)
{
    // This also catches a second load, because the first load closed the reader.
    if (!m_context)
        return -1;
    const int w = m_context->width, h = m_context->height;
    const bool bilevel = m_colours == Colours::Bilevel;
    const bool oneChannel = m_colours == Colours::Grey || m_colours == Colours::Palette;
    NewDib spec;
    spec.width = w;
    spec.height = h;
    spec.bitCount = bilevel ? 1 : oneChannel ? 8 : 24;
    // kPaletteRoom / 4 gives 256 four-byte entries, the room PsdOpen counted.
    spec.paletteEntries = kPaletteRoom / 4;
    // Two entries for two levels; a palette or grey ramp for the others, also for 24-bit pictures.
    spec.clrUsed = spec.clrImportant = bilevel ? 2 : 256;
    spec.xPelsPerMeter = perMetre(m_context->hres);
    spec.yPelsPerMeter = perMetre(m_context->vres);
    const size_t offBits = kPaletteOffset + kPaletteRoom;
    const size_t total = size_t(h) * m_stride + offBits;
    // The buffer must hold every row, and the header written from spec must describe exactly the
    // bytes laid out here.
    if (buffer.size() < total || dibByteSize(spec) != total) {
        PsdAbort();
        return -1;
    }
    uint8_t* b = buffer.data();
    // Zeroing headers and palette first leaves every field the spec does not set, and every
    // reserved palette byte, at zero.
    std::memset(b, 0, offBits);
    writeDibHeader(b, spec);

    uint8_t* palette = b + kPaletteOffset;
    if (bilevel) {
        // Entries are blue, green, red, reserved, so entry 1 starts at byte 4.
        palette[4] = palette[5] = palette[6] = 255; // entry 0 black, entry 1 white
    } else {
        const uint32_t* entries = nullptr;
        const int count = m_colours == Colours::Palette ? psd_palette(m_context, &entries) : 0;
        for (int i = 0; i < 256; ++i) {
            // indexes beyond a short palette show black, as the document's own program does
            const uint32_t rgb = entries ? (i < count ? entries[i] : 0u) : uint32_t(i) * 0x010101u;
            palette[4 * i] = uint8_t(rgb);
            palette[4 * i + 1] = uint8_t(rgb >> 8);
            palette[4 * i + 2] = uint8_t(rgb >> 16);
        }
    }

    const double labMiddle = psd_depth(m_context) == 16 ? kLabMiddle16 : kLabMiddle8;
    // The reader writes up to four bytes a pixel for the four-channel layouts.
    std::vector<uint8_t> row(std::max(size_t(w) * 4, m_stride), 0);
    for (int i = 0; i < h; ++i) {
        if (psd_read_row(m_context, row.data(), i) != PSD_OK) {
            PsdAbort();
            return -1;
        }
        // Records are stored bottom-up, so file row 0 lands in the last stored row.
        uint8_t* dst = b + offBits + size_t(h - 1 - i) * m_stride;
        const uint8_t* px = row.data();
        const int step = m_pixelBytes;
        switch (m_colours) {
        case Colours::Bilevel: // the file's 1 is black; the record's 1 is white
            for (size_t k = 0; k < m_stride; ++k)
                dst[k] = uint8_t(~row[k]);
            break;
        case Colours::Grey:
        case Colours::Palette:
            std::memcpy(dst, row.data(), m_stride);
            break;
        case Colours::Rgb:
            for (int x = 0; x < w; ++x, px += step) {
                // The bytes are swapped because the record is blue, green, red; step skips a
                // fourth (alpha) byte when one is delivered.
                dst[3 * x] = px[2];
                dst[3 * x + 1] = px[1];
                dst[3 * x + 2] = px[0];
            }
            break;
        case Colours::Ink: // inks stored inverted (255 = none): a channel keeps what its ink and black let through
            for (int x = 0; x < w; ++x, px += 4) {
                // With c 200 and k 255 (no black) red is 200; with k 0 (full black) the result is
                // below zero, so red is 0.
                const int c = px[0], m = px[1], y = px[2], k = px[3];
                dst[3 * x + 2] = uint8_t(std::max(0, c + k - 255));
                dst[3 * x + 1] = uint8_t(std::max(0, m + k - 255));
                dst[3 * x] = uint8_t(std::max(0, y + k - 255));
            }
            break;
        case Colours::Lab:
            for (int x = 0; x < w; ++x, px += step)
                labToBgr(px[0], px[1], px[2], labMiddle, dst + 3 * x);
            break;
        }
        if (!bilevel && !oneChannel)
            std::fill(dst + 3 * size_t(w), dst + m_stride, uint8_t(255));
    }
    PsdAbort();
    return 0;
}

void CPsdLoad::PsdAbort()
{
    // The pointer is set to null, so a second abort, or the destructor, does nothing.
    if (m_context)
        psd_close(m_context);
    m_context = nullptr;
}

} // namespace core
