/*
 * Holds the values the image resource readers take from the file, in one struct that the block
 * readers fill one block at a time. Each reader writes its own group's fields and, for many
 * groups, sets a has-flag. Some readers set that flag before checking a value, so a set flag means
 * the block was seen, not that it was accepted. Alpha records, paths, guides, samplers, slices and
 * byte copies own their storage in vectors, sized from counts the readers first check against the
 * bytes left in the file.
 */
#pragma once
// Values of the image resources the reader knows, kept from the open until the close.
// Each group carries a flag that its resource was present.

#include <cstdint>
#include <string>
#include <vector>

namespace psd {

using Utf16 = std::vector<uint16_t>;

// One record per alpha channel. The records are made only by whichever of 1006, 1045 or 1053 comes
// first; later ones fill the existing records in order. name has 256 bytes, one more than a Pascal
// length byte can ask for, so the zero initialization always leaves it terminated.
struct AlphaChannelInfo {
    char name[256] = {};         // the Pascal string's bytes from 1006
    // The length the file declares, which can exceed the units kept in unicodeName when the block
    // ends early.
    uint32_t unicodeLength = 0;  // from 1045
    Utf16 unicodeName;
    uint32_t channelId = 0;      // from 1053
};

struct PathKnot {
    bool linked = false;
    float points[6] = {}; // preceding control y, x; anchor y, x; leaving control y, x
};

// knotsFilled counts the slots written so far, in order. Slots past it keep default knots when the
// file gives fewer knot records than knotCount announced.
struct PathSubpath {
    bool closed = false;
    uint16_t knotCount = 0;       // as announced
    std::vector<PathKnot> knots;  // knotCount entries
    size_t knotsFilled = 0;
};

struct PathRecord {
    uint16_t resourceId = 0;
    std::vector<PathSubpath> subpaths;
    float clipboard[5] = {};      // top, left, bottom, right, resolution
    uint16_t initialFillRule = 0;
};

struct Guide {
    int32_t location = 0;
    uint8_t direction = 0;
};

struct ColourSampler {
    int32_t vertical = 0;
    int32_t horizontal = 0;
    int16_t colourSpace = 0;
};

// layerId is read only when origin is 1; otherwise it stays 0.
struct Slice {
    int32_t id = 0, groupId = 0, origin = 0, layerId = 0;
    int32_t type = 0, left = 0, top = 0, right = 0, bottom = 0;
    bool cellTextIsHtml = false;
    int32_t horizontalAlignment = 0, verticalAlignment = 0;
    uint8_t alpha = 0, red = 0, green = 0, blue = 0;
};

struct UrlEntry {
    uint32_t value = 0;
    uint32_t id = 0;
    Utf16 url;
};

struct PsdResources {
    bool hasResolution = false;
    float hres = 0.0f, vres = 0.0f;
    uint16_t hresUnit = 0, widthUnit = 0, vresUnit = 0, heightUnit = 0;

    // -1 until 1006, 1045 or 1053 names the alpha channels
    int32_t alphaCount = -1;
    // Set together with alphaCount as channels minus alphaCount. It is negative when a resource
    // names more alpha channels than the file has channels.
    int32_t colourCount = 0;
    bool hasAlphaInfo = false;
    std::vector<AlphaChannelInfo> alpha;
    bool hasAlphaIds = false;        // resource 1053, whatever count the records took
    // Every 4-byte identifier of 1053, including those beyond the number of alpha records.
    std::vector<uint32_t> alphaIds;

    bool hasDisplayInfo = false;
    uint16_t displayColourSpace = 0;
    uint16_t displayColour[4] = {};
    uint16_t displayOpacity = 0;
    uint8_t displayKind = 0;

    std::string caption;

    bool hasBorder = false;
    float borderWidth = 0.0f;
    uint16_t borderUnit = 0;

    bool hasPrintFlags = false;
    // The nine flag bytes of 1011, in file order; any nonzero byte is true.
    bool printFlags[9] = {};

    int16_t targetLayer = 0;

    bool hasGroupIds = false;
    std::vector<uint16_t> groupIds;

    bool hasGrid = false;
    uint32_t gridVersion = 0, gridHorizontal = 0, gridVertical = 0;
    std::vector<Guide> guides;

    bool hasThumbnail = false;
    uint32_t thumbnailFormat = 0, thumbnailWidth = 0, thumbnailHeight = 0;
    uint32_t thumbnailRowBytes = 0, thumbnailTotalSize = 0, thumbnailCompressedSize = 0;
    uint16_t thumbnailBitsPerPixel = 0, thumbnailPlanes = 0;
    std::vector<uint8_t> thumbnail;

    // The raw 16-bit word. It is accepted only when its low byte is 0 or 1.
    uint16_t copyrighted = 0;
    int32_t globalAngle = 0;
    int32_t globalAltitude = 0;

    bool hasSamplers = false;
    uint32_t samplerVersion = 0;
    std::vector<ColourSampler> samplers;

    uint16_t effectsVisible = 0;
    uint16_t indexedColourCount = 0;
    uint16_t transparencyIndex = 0;

    bool hasSlices = false;
    uint32_t sliceVersion = 0;
    int32_t sliceBounds[4] = {}; // top, left, bottom, right
    std::vector<Slice> slices;

    bool hasUrlList = false;
    std::vector<UrlEntry> urls;

    bool hasVersionInfo = false;
    uint32_t version = 0;
    bool hasRealMergedData = false;
    Utf16 writerName, readerName;
    uint32_t fileVersion = 0;

    // Bytes of the first 1058 or 1059 block; a second such block is refused.
    std::vector<uint8_t> exif;
    bool hasExif = false;
    std::vector<uint8_t> xmp;
    bool hasXmp = false;

    bool hasPrintScale = false;
    int16_t printScaleStyle = 0;
    float printScaleX = 0.0f, printScaleY = 0.0f, printScale = 0.0f;

    uint32_t pixelAspectVersion = 0;
    double pixelAspectRatio = 0.0;

    // One record per path block (2000 to 2998), in file order, including a path whose reading
    // stopped partway.
    std::vector<PathRecord> paths;

    bool hasPrintFlagsInfo = false;
    uint16_t printFlagsVersion = 0;
    bool centreCropMarks = false;
    uint32_t bleedWidth = 0;
    uint16_t bleedWidthScale = 0;
};

} // namespace psd
