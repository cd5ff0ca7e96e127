// The three entry points: open walks every section in file order and keeps what the
// rows need; rows then come from memory.
#include "psd/psd_reader.h"

#include "psd/psd_colour_mode_data.h"
#include "psd/psd_image_resources.h"
#include "psd/psd_layer_section.h"
#include "psd/psd_reader_state.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

// A section's readers make their lists with the standard containers; running out of
// memory there is that section's memory failure, never an exception out of the reader.
template <typename Read>
int guarded(int memoryCode, Read read)
{
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return memoryCode;
    } catch (const std::length_error&) {
        return memoryCode;
    }
}

int readSections(PsdContext& context)
{
    PsdReaderState& s = *context.m_state;
    psd::PsdInput& in = s.input;

    if (psd::readHeader(in, s.header) != 0)
        return -10;
    if (guarded(-4, [&] { return psd::readColourModeData(in, s.palette); }) != 0)
        return -11;
    if (const int status = guarded(-4, [&] { return psd::readImageResources(in, s.header.channels, s.resources); });
        status != 0)
        return status;
    context.hres = s.resources.hres;
    context.vres = s.resources.vres;
    if (guarded(-4, [&] { return psd::readLayerAndMaskInfo(in); }) != 0)
        return -13;
    int32_t layout = 0;
    if (guarded(-4, [&] { return psd::readImageData(in, s.header, s.resources, s.image, layout); }) != 0)
        return -14;
    context.width = s.header.width;
    context.height = s.header.height;
    context.layout = layout;
    return 0;
}

} // namespace

extern "C" int psd_open(PsdContext** context, const char* fileName)
{
    if (!context)
        return -1;
    if (!fileName)
        return -2;
    auto* created = static_cast<PsdContext*>(std::calloc(1, sizeof(PsdContext)));
    if (!created)
        return -4;
    created->m_state = new (std::nothrow) PsdReaderState;
    if (!created->m_state) {
        std::free(created);
        return -4;
    }
    if (const int status = created->m_state->input.open(fileName); status != 0) {
        psd_close(created);
        return status;
    }
    const int status = readSections(*created);
    created->m_state->input.releaseBuffer();
    created->m_state->input.close();
    if (status != 0) {
        psd_close(created);
        *context = nullptr;
        return status;
    }
    *context = created;
    return 0;
}

extern "C" int psd_read_row(PsdContext* context, uint8_t* row, int32_t rowIndex)
{
    if (!context || !row)
        return -57;
    psd::PsdImageData& image = context->m_state->image;
    if (rowIndex != image.nextRow || rowIndex >= context->height)
        return -57;
    psd::deliverRow(image, context->width, row);
    return 0;
}

extern "C" int psd_close(PsdContext* context)
{
    if (!context)
        return 0;
    if (PsdReaderState* s = context->m_state) {
        s->palette = {};
        s->resources = {};
        s->image = {};
        s->input.releaseBuffer();
        s->input.close();
        delete s;
    }
    std::free(context);
    return 0;
}
