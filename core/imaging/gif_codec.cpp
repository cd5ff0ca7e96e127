#include "core/dib.h"
#include "core/imaging/dib_buffer.h"
#include "core/orvik32.h"
#include "core/unique_file.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include <gif_lib.h>

namespace orvik {

namespace {

constexpr uint32_t kPaletteEntries = 256;

bool readNextImageDescriptor(GifFileType* gif)
{
    // Extensions (comments, animation control, application blocks) are skipped block by
    // block; nothing past the first image is read.
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE:
            return DGifGetImageDesc(gif) == GIF_OK;
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return false;
            while (block)
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return false;
            break;
        }
        default: // the trailer, or an unknown record: no image
            return false;
        }
    }
}

// Image row y of a 1-, 4- or 8-bit record as one index a byte.
void unpackRow(const core::DibLayout& l, int y, GifPixelType* out)
{
    const uint8_t* row = l.imageRow(y);
    for (int x = 0; x < l.width; ++x) {
        switch (l.bitCount) {
        case 1: out[x] = GifPixelType((row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: out[x] = GifPixelType(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4); break;
        default: out[x] = row[x]; break;
        }
    }
}

void closeDecoder(GifFileType* gif)
{
    int error = 0;
    DGifCloseFile(gif, &error);
}

} // namespace

struct CGifLoad::Reader {
    GifFileType* gif = nullptr;
    core::NewDib dib;
    int64_t byteSize = 0;
};

CGifLoad::CGifLoad() = default;

CGifLoad::~CGifLoad() { GifAbort(); }

int64_t CGifLoad::GifOpen(const char* path)
{
    GifAbort();
    m_width = m_height = 0;
    if (!path)
        return -1;
    m_reader = new (std::nothrow) Reader();
    if (!m_reader)
        return -1;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    if (!gif) {
        GifAbort();
        return -1;
    }
    m_reader->gif = gif;
    if (!readNextImageDescriptor(gif)) {
        GifAbort();
        return -2;
    }
    const GifImageDesc& frame = gif->Image;
    if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0) {
        GifAbort();
        return -2;
    }
    // A frame that reaches past the logical screen (or a screen of 0 x 0) widens the
    // picture so that nothing of the image is lost. All values are 16-bit.
    core::NewDib& dib = m_reader->dib;
    dib.width = std::max(gif->SWidth, frame.Left + frame.Width);
    dib.height = std::max(gif->SHeight, frame.Top + frame.Height);
    dib.bitCount = 8;
    dib.paletteEntries = dib.clrUsed = kPaletteEntries;
    m_reader->byteSize = int64_t(core::dibByteSize(dib));
    if (m_reader->byteSize == 0) {
        GifAbort();
        return -3;
    }
    m_width = dib.width;
    m_height = dib.height;
    return m_reader->byteSize;
}

int CGifLoad::GifLoad(std::span<uint8_t> buffer)
{
    Reader* r = m_reader;
    if (!r)
        return -1;
    if (buffer.size() < uint64_t(r->byteSize)) {
        GifAbort();
        return -3;
    }
    GifFileType* gif = r->gif;
    const GifImageDesc& frame = gif->Image;
    const DibBuffer out = startDib(buffer.data(), r->dib);

    // The frame's own colour map wins over the screen's; entries past the map stay black.
    // A file with neither is shown in greys.
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    for (uint32_t i = 0; i < kPaletteEntries; ++i) {
        uint8_t* entry = out.palette() + 4 * i;
        if (!map) {
            entry[0] = entry[1] = entry[2] = uint8_t(i);
        } else if (map->Colors && int(i) < map->ColorCount) {
            entry[0] = map->Colors[i].Blue;
            entry[1] = map->Colors[i].Green;
            entry[2] = map->Colors[i].Red;
        }
    }

    // Outside the frame the picture shows the screen's background colour.
    const uint8_t background = uint8_t(gif->SBackGroundColor);
    if (frame.Left > 0 || frame.Top > 0 || frame.Width < r->dib.width || frame.Height < r->dib.height)
        for (int y = 0; y < r->dib.height; ++y)
            std::fill_n(out.imageRow(y), r->dib.width, background);

    std::vector<GifPixelType> line;
    try {
        line.resize(size_t(frame.Width));
    } catch (const std::bad_alloc&) {
        GifAbort();
        return -1;
    }
    // Interlaced frames arrive in four passes: every 8th row from 0, every 8th from 4,
    // every 4th from 2, every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = frame.Interlace ? kStart[pass] : 0, step = frame.Interlace ? kStep[pass] : 1;
        for (int y = start; y < frame.Height; y += step) {
            if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
                GifAbort();
                return -2;
            }
            std::copy(line.begin(), line.end(), out.imageRow(frame.Top + y) + frame.Left);
        }
    }
    GifAbort();
    return 0;
}

void CGifLoad::GifAbort()
{
    Reader* r = m_reader;
    if (!r)
        return;
    m_reader = nullptr;
    if (r->gif)
        closeDecoder(r->gif);
    delete r;
}

int CGifLoad::GifSave(const char* path, const Picture& pic)
{
    const auto l = core::inspectDib(pic);
    if (!path || !l || (l->bitCount != 1 && l->bitCount != 4 && l->bitCount != 8))
        return -1;
    if (l->width > 65535 || l->height > 65535)
        return -1;

    // The highest index decides how large the colour map must be.
    std::vector<GifPixelType> line(size_t(l->width));
    unsigned highest = 0;
    for (int y = 0; y < l->height; ++y) {
        unpackRow(*l, y, line.data());
        highest = std::max(highest, unsigned(*std::max_element(line.begin(), line.end())));
    }
    const uint32_t needed = std::max({highest + 1, std::min(l->paletteEntries, 256u), 2u});
    int colours = 2;
    while (uint32_t(colours) < needed)
        colours *= 2;
    std::vector<GifColorType> entries(size_t(colours), GifColorType{0, 0, 0});
    for (int i = 0; i < colours; ++i) {
        uint8_t b, g, r;
        l->paletteEntry(uint32_t(i), b, g, r); // black past the record's palette
        entries[size_t(i)] = GifColorType{r, g, b};
    }
    ColorMapObject* map = GifMakeMapObject(colours, entries.data());
    if (!map)
        return -1;

    int error = 0;
    GifFileType* gif = EGifOpenFileName(path, false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return -1;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, l->width, l->height, map->BitsPerPixel, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, l->width, l->height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < l->height; ++y) {
        unpackRow(*l, y, line.data());
        ok = EGifPutLine(gif, line.data(), l->width) == GIF_OK;
    }
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) {
        core::removeFailedFile(path);
        return -2;
    }
    return 0;
}

} // namespace orvik
