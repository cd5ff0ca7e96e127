// The three entry points: open walks every section in file order and keeps what the
// rows need; rows then come from memory.
#include "psd/psd_reader.h"

#include "psd/psd_colour_mode_data.h"
#include "psd/psd_composite.h"
#include "psd/psd_composite_transparency.h"
#include "psd/psd_composition.h"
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
    // Only these two exceptions become memoryCode; any other exception passes on to the caller.
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return memoryCode;
    } catch (const std::length_error&) {
        return memoryCode;
    }
}

// The layers' composition where the composite is missing; without memory for it the
// stored composite stays.
void composeWithoutComposite(PsdReaderState& s, const char* fileName, uint64_t layerSectionStart,
                             bool noRealComposite, int32_t& layout)
{
    // The lambda always reports PSD_OK, so a memory failure while composing is dropped, and layout
    // and the image stay as the image data left them.
    guarded(PSD_ERR_MEMORY, [&] {
        psd::composeLayersWithoutComposite(s, fileName, layerSectionStart, noRealComposite, layout);
        return PSD_OK;
    });
}

// Reads the sections in file order. Each failing section maps to its public code, except the image
// resources, whose own code is returned unchanged.
int readSections(PsdContext& context, const char* fileName)
{
    PsdReaderState& s = *context.m_state;
    psd::PsdInput& in = s.input;

    if (psd::readHeader(in, s.header) != PSD_OK)
        return PSD_ERR_HEADER;
    if (guarded(PSD_ERR_MEMORY, [&] { return psd::readColourModeData(in, s.palette); }) != PSD_OK)
        return PSD_ERR_COLOUR_MODE_DATA;
    if (const int status = guarded(PSD_ERR_MEMORY, [&] { return psd::readImageResources(in, s.header.channels, s.resources); });
        status != PSD_OK)
        return status;
    context.hres = s.resources.hres;
    context.vres = s.resources.vres;
    // Noted before the layer section is consumed, so the composition can find the layers again
    // later.
    const uint64_t layerSectionStart = in.consumed();
    if (guarded(PSD_ERR_MEMORY, [&] { return psd::readLayerAndMaskInfo(in, s.header, s.layers); }) != PSD_OK)
        return PSD_ERR_LAYERS;
    int32_t layout = 0;
    psd::TransparencyClues clues;
    clues.mode = s.header.mode;
    clues.channels = s.header.channels;
    // A document with no layer records counts as None whatever negativeCount holds.
    clues.layers = s.layers.records.empty() ? psd::LayerCount::None
                   : s.layers.negativeCount ? psd::LayerCount::Negative
                                            : psd::LayerCount::Positive;
    clues.alphaIds = s.resources.hasAlphaIds ? &s.resources.alphaIds : nullptr;
    // The channel chosen here is passed to readImageData along with the resources.
    const int transparency = psd::transparencyChannel(clues);
    if (guarded(PSD_ERR_MEMORY, [&] { return psd::readImageData(in, s.header, s.resources, transparency, s.image, layout); })
        != PSD_OK)
        return PSD_ERR_IMAGE_DATA;
    // Composition runs when the version information denies a real composite, and also whenever
    // layer records exist.
    const bool noRealComposite = s.resources.hasVersionInfo && !s.resources.hasRealMergedData;
    if (noRealComposite || !s.layers.records.empty())
        composeWithoutComposite(s, fileName, layerSectionStart, noRealComposite, layout);
    // The size and layout are set only when every section has succeeded.
    context.width = s.header.width;
    context.height = s.header.height;
    context.layout = layout;
    return PSD_OK;
}

// Creates a context, opens the file and runs read over it; the file is closed again
// whatever happens, and a failed read leaves nothing behind.
template <typename Read>
int openWith(PsdContext** context, const char* fileName, Read read)
{
    // These checks run before anything is allocated, so *context is left untouched.
    if (!context)
        return PSD_ERR_ARGUMENT;
    if (!fileName)
        return PSD_ERR_FILE;
    // calloc zeroes the public members and m_state, so psd_close can free a context that is only
    // partly built.
    auto* created = static_cast<PsdContext*>(std::calloc(1, sizeof(PsdContext)));
    if (!created)
        return PSD_ERR_MEMORY;
    created->m_state = new (std::nothrow) PsdReaderState;
    if (!created->m_state) {
        std::free(created);
        return PSD_ERR_MEMORY;
    }
    // psd_close frees the state and the context together.
    if (const int status = created->m_state->input.open(fileName); status != PSD_OK) {
        psd_close(created);
        return status;
    }
    const int status = read(*created, fileName);
    // The reader's own input is released and closed after read, whether read succeeded or not.
    created->m_state->input.releaseBuffer();
    created->m_state->input.close();
    if (status != PSD_OK) {
        psd_close(created);
        *context = nullptr;
        return status;
    }
    *context = created;
    return PSD_OK;
}

// Reads only the composite. hres and vres are copied before the status is checked.
int readCompositeOnly(PsdContext& context, const char* fileName)
{
    PsdReaderState& s = *context.m_state;
    int32_t layout = 0;
    psd::CompositeFacts facts;
    const int status = guarded(PSD_ERR_MEMORY, [&] { return psd::readComposite(s, facts, layout); });
    context.hres = facts.hres;
    context.vres = facts.vres;
    if (status != PSD_OK)
        return status;
    composeWithoutComposite(s, fileName, facts.layerSectionStart, facts.noRealComposite, layout);
    context.width = s.header.width;
    context.height = s.header.height;
    context.layout = layout;
    return PSD_OK;
}

} // namespace

extern "C" int psd_open(PsdContext** context, const char* fileName)
{
    return openWith(context, fileName, readSections);
}

extern "C" int psd_open_composite(PsdContext** context, const char* fileName)
{
    return openWith(context, fileName, readCompositeOnly);
}

extern "C" int psd_colour_mode(const PsdContext* context)
{
    return context ? int(context->m_state->header.mode) : -1;
}

extern "C" int psd_depth(const PsdContext* context)
{
    return context ? int(context->m_state->header.depth) : -1;
}

extern "C" int psd_palette(const PsdContext* context, const uint32_t** entries)
{
    if (!context || !entries)
        return 0;
    const std::vector<uint32_t>& palette = context->m_state->palette;
    *entries = palette.data();
    return int(palette.size());
}

// Rows are accepted strictly in order. Only the composer path advances nextRow here.
extern "C" int psd_read_row(PsdContext* context, uint8_t* row, int32_t rowIndex)
{
    if (!context || !row)
        return PSD_ERR_ROW;
    PsdReaderState& s = *context->m_state;
    psd::PsdImageData& image = s.image;
    if (rowIndex != image.nextRow || rowIndex >= context->height)
        return PSD_ERR_ROW;
    if (s.composer) {
        try {
            // On bad_alloc nextRow is not advanced, so the same row index stays the expected one.
            s.composer->nextRow(row);
        } catch (const std::bad_alloc&) {
            return PSD_ERR_MEMORY;
        }
        ++image.nextRow;
        return PSD_OK;
    }
    psd::deliverRow(image, context->width, row);
    return PSD_OK;
}

extern "C" int psd_close(PsdContext* context)
{
    if (!context)
        return PSD_OK;
    if (PsdReaderState* s = context->m_state) {
        // The composer is reset and the input closed before the state is deleted. A context whose
        // m_state is null is still freed.
        s->palette = {};
        s->resources = {};
        s->layers = {};
        s->image = {};
        s->composer.reset();
        s->input.releaseBuffer();
        s->input.close();
        delete s;
    }
    std::free(context);
    return PSD_OK;
}
