#include "core/loading/psd_load.h"

#include "core/dib.h"
#include "psd/psd_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace core {
namespace {

constexpr size_t kPaletteRoom = 1024; // always counted, also for 24-bit records

// Pixels per inch to pixels per metre, truncated.
int32_t perMetre(float perInch) { return int32_t(double(perInch) / 25.4 * 1000); }

} // namespace

CPsdLoad::~CPsdLoad() { PsdAbort(); }

int CPsdLoad::width() const { return m_context ? m_context->width : 0; }
int CPsdLoad::height() const { return m_context ? m_context->height : 0; }

int CPsdLoad::PsdOpen(const char* path, size_t* size)
{
    PsdAbort();
    if (psd_open(&m_context, path) != PSD_OK) {
        m_context = nullptr;
        return -1;
    }
    const size_t w = size_t(m_context->width);
    size_t rowBytes = 0;
    switch (m_context->layout) {
    case PSD_ROWS_1BIT: m_kind = 1; rowBytes = (w + 7) / 8; break;
    case PSD_ROWS_1CH: case PSD_ROWS_1CH_ALPHA: m_kind = 2; rowBytes = w; break;
    case PSD_ROWS_3CH: case PSD_ROWS_3CH_ALPHA: m_kind = 4; rowBytes = 3 * w; break;
    case PSD_ROWS_4CH: case PSD_ROWS_4CH_ALPHA: m_kind = 6; rowBytes = 3 * w; break;
    default:
        PsdAbort();
        return -1;
    }
    m_stride = (rowBytes + 3) / 4 * 4;
    *size = size_t(m_context->height) * m_stride + kFileHeaderSize + kInfoHeaderSize + kPaletteRoom;
    return 0;
}

int CPsdLoad::PsdLoad(std::span<uint8_t> buffer)
{
    if (!m_context)
        return -1;
    const int w = m_context->width, h = m_context->height;
    const size_t offBits = kPaletteOffset + kPaletteRoom;
    const size_t total = size_t(h) * m_stride + offBits;
    if (buffer.size() < total) {
        PsdAbort();
        return -1;
    }
    uint8_t* b = buffer.data();
    std::memset(b, 0, offBits);
    writeLe16(b + dib_field::bfType, kBitmapMark);
    writeLe32(b + dib_field::bfSize, uint32_t(total));
    writeLe32(b + dib_field::bfOffBits, uint32_t(offBits));
    writeLe32(b + dib_field::biSize, kInfoHeaderSize);
    writeLe32(b + dib_field::biWidth, uint32_t(w));
    writeLe32(b + dib_field::biHeight, uint32_t(h));
    writeLe16(b + dib_field::biPlanes, 1);
    writeLe16(b + dib_field::biBitCount, uint16_t(m_kind == 1 ? 1 : m_kind == 2 ? 8 : 24));
    writeLe32(b + dib_field::biSizeImage, uint32_t(total - offBits));
    writeLe32(b + dib_field::biXPelsPerMeter, uint32_t(perMetre(m_context->hres)));
    writeLe32(b + dib_field::biYPelsPerMeter, uint32_t(perMetre(m_context->vres)));

    uint8_t* palette = b + kPaletteOffset;
    if (m_kind == 1) {
        palette[4] = palette[5] = palette[6] = 255; // entry 0 black, entry 1 white
        writeLe32(b + dib_field::biClrUsed, 2);
        writeLe32(b + dib_field::biClrImportant, 2);
    } else {
        for (int i = 0; i < 256; ++i)
            palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = uint8_t(i);
        writeLe32(b + dib_field::biClrUsed, 256);
        writeLe32(b + dib_field::biClrImportant, 256);
    }

    // The reader writes up to four bytes a pixel for the CMYK kind, a stride otherwise.
    std::vector<uint8_t> row(m_kind == 6 ? size_t(w) * 4 : m_stride, 0);
    for (int i = 0; i < h; ++i) {
        if (psd_read_row(m_context, row.data(), i) != PSD_OK) {
            PsdAbort();
            return -1;
        }
        uint8_t* dst = b + offBits + size_t(h - 1 - i) * m_stride;
        switch (m_kind) {
        case 1: // the file's 1 is black; the record's 1 is white
            for (size_t k = 0; k < m_stride; ++k)
                dst[k] = uint8_t(~row[k]);
            break;
        case 2:
            std::memcpy(dst, row.data(), m_stride);
            break;
        case 4:
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = row[3 * x + 2];
                dst[3 * x + 1] = row[3 * x + 1];
                dst[3 * x + 2] = row[3 * x];
            }
            break;
        case 6: // inks stored inverted (255 = none): a channel keeps what its ink and black let through
            for (int x = 0; x < w; ++x) {
                const int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
                dst[3 * x + 2] = uint8_t(std::max(0, c + k - 255));
                dst[3 * x + 1] = uint8_t(std::max(0, m + k - 255));
                dst[3 * x] = uint8_t(std::max(0, y + k - 255));
            }
            break;
        }
        if (m_kind == 4 || m_kind == 6)
            std::fill(dst + 3 * size_t(w), dst + m_stride, uint8_t(255));
    }
    PsdAbort();
    return 0;
}

void CPsdLoad::PsdAbort()
{
    if (m_context)
        psd_close(m_context);
    m_context = nullptr;
}

} // namespace core
