/*
 * Composes the visible layers of an RGB or grey, 8- or 16-bit document into 8-bit rows, from the
 * top down, a band of rows at a time. open reads the layer map and returns null when composing is
 * not possible or not needed. nextRow composes a new band once the last one has been handed out.
 * The band starts as opaque white, and the layer tree is then walked: folders and clipping groups
 * are built on per-depth scratch surfaces and blended into the level above, and plain layers are
 * painted from their decoded channels. Each layer's decoders are made the first time a band
 * reaches the layer and are dropped once the bands have passed the last row any of its channels
 * covers.
 */
#include "psd/composition/layer_composer.h"

#include "psd/psd_reader.h"

#include <algorithm>

namespace psd::composition {

namespace {

// Channel ids below the colour channels, which are 0 to 2; source() opens each of them, and
// paints() and withinZipBudget() test ids against them.
constexpr int16_t kTransparency = -1;
constexpr int16_t kUserMask = -2;
constexpr int16_t kRealUserMask = -3;
// Bands of about this many bytes of floats, and never more rows than this.
constexpr size_t kBandBytes = size_t(2) << 20;
// The band height is kBandBytes / (width × (channels + 1) × 4), held between 1 and 64. For
// example, RGB at width 4000 gives 2097152 / 64000, which is 32 rows; width 1000 gives 131, capped
// at 64.
constexpr int kMaxBandRows = 64;
// A zip channel keeps its inflater (some 40 KB) from band to band while the bands cross
// its layer; documents that would need more of them at once keep their stored composite.
constexpr int kMaxZipChannelsAtOnce = 1024;

// The part of [from, to) that lies in [limitFrom, limitTo).
struct Span {
    int64_t from = 0, to = 0;
    // Half-open, so clip() can return from > to when nothing overlaps, and that counts as empty.
    bool empty() const { return from >= to; }
};
Span clip(int64_t from, int64_t to, int64_t limitFrom, int64_t limitTo)
{
    return {std::max(from, limitFrom), std::min(to, limitTo)};
}

// Only a visible, non-folder, non-adjustment layer that overlaps the canvas and has a transparency
// or colour channel counts. open needs at least one such layer, or it declines.
bool paints(const MappedLayer& layer, int64_t width, int64_t height)
{
    if (layer.divider != Divider::None || !layer.visible || layer.adjustment)
        return false;
    // kTransparency is the lowest id this accepts, so a layer with only a transparency channel
    // still counts; mask ids fall below it.
    const bool hasColour = std::any_of(layer.channels.begin(), layer.channels.end(),
                                       [](const ChannelSpan& c) { return c.id >= kTransparency; });
    return hasColour && !clip(layer.bounds.left, layer.bounds.right, 0, width).empty()
           && !clip(layer.bounds.top, layer.bounds.bottom, 0, height).empty();
}

BlendMode modeOf(const MappedLayer& layer) { return blendModeOfKey(layer.blendKey); }

} // namespace

// The decoders of one layer's channels, made when the band first reaches the layer and
// dropped when it has passed it.
struct LayerComposer::LayerSource {
    Span columns; // of the canvas this record paints or masks
    std::unique_ptr<ChannelRows> colour[3];
    std::unique_ptr<ChannelRows> alpha;
    std::unique_ptr<ChannelRows> userMask;
    std::unique_ptr<ChannelRows> realMask;
    // These are clipped to columns, so a mask is decoded only where the record itself paints. For
    // a folder, columns covers the whole width.
    Span userColumns, realColumns; // each mask's columns within those
    int64_t lastRow = 0;           // below this row nothing of the layer remains to read
};

// Grey documents use one colour channel; every canvas pixel holds the colours followed by an
// alpha.
LayerComposer::LayerComposer(const PsdHeader& header)
    : m_channels(header.mode == PSD_MODE_RGB ? 3 : 1), m_sampleBytes(header.depth == 16 ? 2 : 1),
      m_large(header.version == 2), m_width(header.width), m_height(header.height),
      m_bandRows(int(std::clamp<size_t>(kBandBytes / (size_t(header.width) * size_t(m_channels + 1) * sizeof(float)),
                                        1, kMaxBandRows))),
      m_canvas(m_channels, header.width, m_bandRows)
{
    // With this table, 8-bit samples and mask bytes become floats by lookup rather than by
    // division.
    for (int v = 0; v < 256; ++v)
        m_fromByte[v] = float(v) / 255.0f;
}

LayerComposer::~LayerComposer() = default;

std::unique_ptr<LayerComposer> LayerComposer::open(const char* path, const PsdHeader& header,
                                                   uint64_t layerSectionStart)
{
    // Other colour modes and depths get null, as do a file that fails to open, a layer map that
    // fails to read, a document with no painting layer and one over the zip budget.
    if ((header.mode != PSD_MODE_RGB && header.mode != PSD_MODE_GREY) || (header.depth != 8 && header.depth != 16))
        return nullptr;
    std::unique_ptr<LayerComposer> composer(new LayerComposer(header));
    if (composer->m_file.open(path) != 0)
        return nullptr;
    if (!readLayerMap(composer->m_file, header, layerSectionStart, composer->m_map))
        return nullptr;
    composer->m_file.releaseBuffer(); // from here on the file is read by position only
    const auto& layers = composer->m_map.layers;
    if (std::none_of(layers.begin(), layers.end(),
                     [&](const MappedLayer& l) { return paints(l, header.width, header.height); }))
        return nullptr;
    // This runs after the buffer is released, since it only reads single fields by position.
    if (!composer->withinZipBudget())
        return nullptr;
    composer->m_tree = buildLayerTree(composer->m_map);
    // There is one slot per layer, indexed by the layer's place in m_map.layers (see source()), so
    // that vector must not change from here on.
    composer->m_sources.resize(layers.size());
    return composer;
}

// Each call writes width × channels bytes. Calls after the last row leave row untouched.
void LayerComposer::nextRow(uint8_t* row)
{
    if (m_nextRow >= m_height)
        return;
    // A new band is composed only when the row lies past the rows already filled. For height 100
    // and 32-row bands, the bands start at rows 0, 32, 64 and 96, and the last holds 4 rows.
    if (m_nextRow >= m_bandTop + m_bandFilled) {
        m_bandTop = m_nextRow;
        m_bandFilled = int(std::min<int64_t>(m_bandRows, m_height - m_bandTop));
        composeBand();
    }
    const float* p = m_canvas.at(int(m_nextRow - m_bandTop), 0);
    // Clamps, then rounds half up: 0.5 gives 127.5 + 0.5, which is 128.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    if (m_channels == 3) {
        // The canvas has channels + 1 floats per pixel; the alpha at the end is dropped here.
        for (int64_t x = 0; x < m_width; ++x, p += 4, row += 3) {
            row[0] = byte(p[0]);
            row[1] = byte(p[1]);
            row[2] = byte(p[2]);
        }
    } else {
        for (int64_t x = 0; x < m_width; ++x, p += 2)
            *row++ = byte(p[0]);
    }
    ++m_nextRow;
}

void LayerComposer::composeBand()
{
    m_canvas.fill(1, 1); // white
    composeLevel(m_tree, m_canvas, 0);
    // Bands only move down, so a source whose lastRow is at or above the band's bottom will never
    // be read again.
    releaseSourcesAbove(m_bandTop + m_bandFilled);
}

void LayerComposer::composeLevel(const std::vector<LayerNode>& nodes, BandSurface& target, int depth)
{
    for (const LayerNode& node : nodes)
        composeNode(node, target, depth, false);
}

void LayerComposer::composeNode(const LayerNode& node, BandSurface& target, int depth, bool clippedTo)
{
    const MappedLayer& layer = *node.layer;
    // Returning here also skips node.clipped, which is what hides the layers clipped to it.
    if (!layer.visible || (!node.folder && layer.adjustment))
        return; // what is clipped to a hidden layer is hidden with it
    if (!node.clipped.empty())
        composeClippingGroup(node, target, depth, clippedTo);
    else if (node.folder)
        composeFolder(node, target, depth, clippedTo);
    else
        paintLayer(layer, target, {modeOf(layer), layer.opacity / 255.0f * (layer.fillOpacity / 255.0f), nullptr, clippedTo});
}

void LayerComposer::composeFolder(const LayerNode& node, BandSurface& target, int depth, bool clippedTo)
{
    const MappedLayer& folder = *node.layer;
    const BlendMode mode = modeOf(folder);
    const float opacity = folder.opacity / 255.0f;
    // A clipped pass-through folder falls through to the isolated path below, where it blends as
    // Normal.
    if (mode == BlendMode::PassThrough && !clippedTo) {
        // The content blends straight into the layers below; the folder's opacity and
        // mask then weigh the result against what was there before.
        const bool masked = hasMask(folder);
        if (opacity >= 1 && !masked) {
            composeLevel(node.children, target, depth + 1);
            return;
        }
        // Scratch surfaces are keyed by depth, and children compose at depth + 1, so this one is
        // not overwritten while the children use theirs.
        BandSurface& saved = scratch(depth);
        saved.copyFrom(target);
        composeLevel(node.children, target, depth + 1);
        if (masked)
            maskBand(folder, m_bandTop, m_bandFilled, 0, m_width);
        for (int r = 0; r < m_bandFilled; ++r)
            fadeTowards(target.at(r, 0), saved.at(r, 0), m_width, m_channels, opacity,
                        masked ? m_mask.data() + size_t(r) * size_t(m_width) : nullptr);
        return;
    }
    // The isolated path composes the content on a transparent surface and blends it once, with the
    // folder's mode, opacity and masks; fill opacity plays no part for a folder.
    BandSurface& content = scratch(depth);
    content.fill(0, 0);
    composeLevel(node.children, content, depth + 1);
    blendSurface(content, folder, target,
                 {mode == BlendMode::PassThrough ? BlendMode::Normal : mode, opacity, nullptr, clippedTo});
}

void LayerComposer::composeClippingGroup(const LayerNode& node, BandSurface& target, int depth, bool clippedTo)
{
    const MappedLayer& base = *node.layer;
    BandSurface& group = scratch(depth);
    group.fill(0, 0);
    // The base alone first: its pixels (or a folder's content) make the shape the clipped
    // layers show through.
    if (node.folder)
        composeLevel(node.children, group, depth + 1);
    else
        paintLayer(base, group, {BlendMode::Normal, base.fillOpacity / 255.0f, nullptr, false});
    for (const LayerNode& clippedNode : node.clipped)
        composeNode(clippedNode, group, depth + 1, true);
    const BlendMode mode = modeOf(base);
    Blending blending{mode == BlendMode::PassThrough ? BlendMode::Normal : mode, base.opacity / 255.0f, nullptr, clippedTo};
    if (node.folder) {
        blendSurface(group, base, target, blending);
        return;
    }
    // A layer's mask is already in its pixels.
    for (int r = 0; r < m_bandFilled; ++r)
        blendPixels(target.at(r, 0), group.at(r, 0), m_width, m_channels, blending);
}

// The owner's masks are built for the whole band width, because the content may lie anywhere on
// it.
void LayerComposer::blendSurface(const BandSurface& source, const MappedLayer& owner, BandSurface& target,
                                 Blending blending)
{
    const bool masked = hasMask(owner);
    if (masked)
        maskBand(owner, m_bandTop, m_bandFilled, 0, m_width);
    for (int r = 0; r < m_bandFilled; ++r) {
        blending.mask = masked ? m_mask.data() + size_t(r) * size_t(m_width) : nullptr;
        blendPixels(target.at(r, 0), source.at(r, 0), m_width, m_channels, blending);
    }
}

void LayerComposer::paintLayer(const MappedLayer& layer, BandSurface& target, const Blending& blending)
{
    const Span rows = clip(layer.bounds.top, layer.bounds.bottom, m_bandTop, m_bandTop + m_bandFilled);
    const Span columns = clip(layer.bounds.left, layer.bounds.right, 0, m_width);
    // A factor that is zero, negative or NaN skips the layer before any decoder is made. The
    // decoders later pass over the skipped rows, since ChannelRows skips rows it is not asked for.
    if (rows.empty() || columns.empty() || !(blending.factor > 0))
        return;
    LayerSource& src = source(layer);
    const int n = int(rows.to - rows.from);
    const size_t count = size_t(columns.to - columns.from);
    const size_t rowBytes = count * size_t(m_sampleBytes);
    // A band of each channel: the colours, then the transparency at index m_channels.
    ChannelRows* decoders[4] = {src.colour[0].get(), src.colour[1].get(), src.colour[2].get(), nullptr};
    // For grey, slot 1 becomes the transparency; the unused colour slots are null.
    decoders[m_channels] = src.alpha.get();
    for (int slot = 0; slot <= m_channels; ++slot)
        if (decoders[slot]) {
            m_channelBytes[slot].resize(rowBytes * size_t(n));
            // The row is given relative to the layer's top. Successive bands ask for later rows,
            // which keeps the increasing order ChannelRows requires.
            decoders[slot]->read(rows.from - layer.bounds.top, n, m_channelBytes[slot].data(), m_scratch);
        }
    const bool masked = hasMask(layer);
    if (masked)
        maskBand(layer, rows.from, n, columns.from, columns.to);
    const int stride = m_channels + 1;
    m_row.resize(count * size_t(stride));
    for (int r = 0; r < n; ++r) {
        for (int slot = 0; slot <= m_channels; ++slot) {
            float* out = m_row.data() + slot;
            if (!decoders[slot]) { // no colour is black; no transparency channel is opaque
                const float absent = slot == m_channels ? 1.0f : 0.0f;
                for (size_t x = 0; x < count; ++x, out += stride)
                    *out = absent;
                continue;
            }
            const uint8_t* b = m_channelBytes[slot].data() + size_t(r) * rowBytes;
            if (m_sampleBytes == 1) {
                for (size_t x = 0; x < count; ++x, out += stride)
                    *out = m_fromByte[b[x]];
            } else {
                // Big-endian samples: 0x80 0x00 gives 32768 / 65535, about 0.50001.
                for (size_t x = 0; x < count; ++x, out += stride, b += 2)
                    *out = float(b[0] << 8 | b[1]) / 65535.0f;
            }
        }
        // The masks scale only the alpha, so they fade the pixel's share in the blend and leave
        // its colour as it is.
        if (masked) {
            const float* m = m_mask.data() + size_t(r) * count;
            float* alpha = m_row.data() + m_channels;
            for (size_t x = 0; x < count; ++x, alpha += stride)
                *alpha *= m[x];
        }
        // The pixels are interleaved like the canvas, with colours and then alpha. They land at
        // the band's row and at the layer's first visible column.
        blendPixels(target.at(int(rows.from + r - m_bandTop), columns.from), m_row.data(), int64_t(count), m_channels,
                    blending);
    }
}

bool LayerComposer::hasMask(const MappedLayer& layer)
{
    // An enabled user mask counts even without channel data; maskBand then uses its background
    // value everywhere. Calling source() here makes the layer's decoders if they do not yet exist.
    return !layer.userMask.disabled || (!layer.realMask.disabled && source(layer).realMask);
}

// The layer's masks over rows top to top + rows - 1 and columns [from, to), multiplied
// together, into m_mask row after row.
void LayerComposer::maskBand(const MappedLayer& layer, int64_t top, int rows, int64_t from, int64_t to)
{
    LayerSource& src = source(layer);
    const size_t count = size_t(to - from);
    // Each enabled mask multiplies in, so two masks at 0.5 leave 0.25.
    m_mask.assign(count * size_t(rows), 1.0f);
    auto apply = [&](const MaskPlane& plane, ChannelRows* decoder, Span columns) {
        // Outside the mask's rectangle, or with no decoder, the mask's background value applies: 0
        // hides and 255 shows.
        const float outside = plane.background / 255.0f;
        const Span inRows = decoder ? clip(plane.rect.top, plane.rect.bottom, top, top + rows) : Span{};
        const Span inColumns = clip(columns.from, columns.to, from, to);
        // The decoder writes only the columns it was opened for, so this is the byte length of one
        // decoded row.
        const size_t stored = size_t(std::max<int64_t>(columns.to - columns.from, 0)) * size_t(m_sampleBytes);
        if (!inRows.empty() && !inColumns.empty()) {
            m_maskBytes.resize(stored * size_t(inRows.to - inRows.from));
            decoder->read(inRows.from - plane.rect.top, int(inRows.to - inRows.from), m_maskBytes.data(), m_scratch);
        }
        for (int r = 0; r < rows; ++r) {
            const int64_t y = top + r;
            float* m = m_mask.data() + size_t(r) * count;
            const bool rowInside = y >= inRows.from && y < inRows.to && !inColumns.empty();
            for (int64_t x = from; x < to; ++x) {
                float v = outside;
                if (rowInside && x >= inColumns.from && x < inColumns.to) {
                    // The row counts from the first decoded row and the column from the decoder's
                    // first column, not from the wanted window's start.
                    const size_t i = size_t(y - inRows.from) * stored + size_t(x - columns.from) * size_t(m_sampleBytes);
                    v = m_sampleBytes == 1 ? m_fromByte[m_maskBytes[i]]
                                           : float(m_maskBytes[i] << 8 | m_maskBytes[i + 1]) / 65535.0f;
                }
                m[x - from] *= v;
            }
        }
    };
    if (!layer.userMask.disabled)
        apply(layer.userMask, src.userMask.get(), src.userColumns);
    if (!layer.realMask.disabled && src.realMask)
        apply(layer.realMask, src.realMask.get(), src.realColumns);
}

LayerComposer::LayerSource& LayerComposer::source(const MappedLayer& layer)
{
    // The slot index is the layer's position in m_map.layers, found by pointer difference, so
    // layer must be an element of that vector.
    std::unique_ptr<LayerSource>& slot = m_sources[size_t(&layer - m_map.layers.data())];
    if (slot)
        return *slot;
    slot = std::make_unique<LayerSource>();
    LayerSource& src = *slot;
    const bool folder = layer.divider != Divider::None;
    // A folder paints nothing itself; its masks act on its content across the whole width. Its
    // lastRow stays 0 unless a mask channel is opened, in which case the source is dropped after
    // each band and made again when needed.
    src.columns = folder ? Span{0, m_width} : clip(layer.bounds.left, layer.bounds.right, 0, m_width);
    src.lastRow = folder ? 0 : layer.bounds.bottom;
    auto open = [&](int16_t id, const LayerRect& rect, Span columns) -> std::unique_ptr<ChannelRows> {
        const ChannelSpan* span = layer.channel(id);
        if (!span || columns.empty())
            return nullptr;
        PlaneGeometry plane;
        plane.width = rect.width();
        plane.height = rect.height();
        plane.sampleBytes = m_sampleBytes;
        plane.large = m_large;
        // The window is given relative to the channel's own rectangle, which for a mask may differ
        // from the layer's bounds.
        plane.from = columns.from - rect.left;
        plane.to = columns.to - rect.left;
        // A mask's rectangle can reach below the layer's bounds, so lastRow follows every channel
        // opened.
        src.lastRow = std::max<int64_t>(src.lastRow, rect.bottom);
        return std::make_unique<ChannelRows>(m_file, *span, plane);
    };
    if (!folder) {
        for (int k = 0; k < m_channels; ++k)
            src.colour[k] = open(int16_t(k), layer.bounds, src.columns);
        src.alpha = open(kTransparency, layer.bounds, src.columns);
    }
    src.userColumns = clip(layer.userMask.rect.left, layer.userMask.rect.right, src.columns.from, src.columns.to);
    src.realColumns = clip(layer.realMask.rect.left, layer.realMask.rect.right, src.columns.from, src.columns.to);
    if (!layer.userMask.disabled)
        src.userMask = open(kUserMask, layer.userMask.rect, src.userColumns);
    if (!layer.realMask.disabled)
        src.realMask = open(kRealUserMask, layer.realMask.rect, src.realColumns);
    return src;
}

bool LayerComposer::withinZipBudget() const
{
    // A sweep over rows: each layer adds its zip channels at its top and removes them at its
    // bottom, and the running total must stay within kMaxZipChannelsAtOnce.
    std::vector<std::pair<int64_t, int>> changes; // at a row, zip channels that start or end
    for (const MappedLayer& layer : m_map.layers) {
        int zips = 0;
        for (const ChannelSpan& channel : layer.channels) {
            uint8_t field[2] = {};
            // The compression field is two big-endian bytes, and 2 or 3 means zip. Colour,
            // transparency and both mask ids are counted.
            if (channel.id >= kRealUserMask && channel.id < m_channels && channel.length > 2
                && m_file.readAt(channel.offset, field, 2) == 2 && field[0] == 0 && (field[1] == 2 || field[1] == 3))
                ++zips;
        }
        if (zips == 0 || !layer.visible)
            continue;
        // The span covers the bounds and both mask rectangles, since source() may open decoders
        // across any of them.
        const int64_t top = std::min({layer.bounds.top, layer.userMask.rect.top, layer.realMask.rect.top});
        const int64_t bottom = std::max({layer.bounds.bottom, layer.userMask.rect.bottom, layer.realMask.rect.bottom});
        changes.push_back({top, zips});
        changes.push_back({bottom, -zips});
    }
    // The pairs sort by row and then by change, and negative changes come first. So with layer A
    // covering rows 0–100 with 2 zips and B covering 100–200 with 3, row 100 adds -2 before +3,
    // peaking at 3 rather than 5.
    std::sort(changes.begin(), changes.end()); // ends before starts on the same row
    int open = 0;
    for (const auto& change : changes)
        if ((open += change.second) > kMaxZipChannelsAtOnce)
            return false;
    return true;
}

BandSurface& LayerComposer::scratch(int depth)
{
    // Surfaces are made on first use and kept from band to band, so each depth costs one band of
    // floats.
    if (m_surfaces.size() <= size_t(depth))
        m_surfaces.resize(size_t(depth) + 1);
    if (!m_surfaces[size_t(depth)])
        m_surfaces[size_t(depth)] = std::make_unique<BandSurface>(m_channels, m_width, m_bandRows);
    return *m_surfaces[size_t(depth)];
}

void LayerComposer::releaseSourcesAbove(int64_t y)
{
    for (std::unique_ptr<LayerSource>& src : m_sources)
        if (src && src->lastRow <= y)
            src.reset();
}

} // namespace psd::composition
