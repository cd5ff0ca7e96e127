// The PSD benchmark program.
//   psd_bench generate <folder>  writes rgb_packbits.psd and rgb_raw.psd, 6000 x 4000 RGB,
//                                rgb_layered.psd: the PackBits composite with 20 layers, and
//                                rgb_layered_no_composite.psd: the same layers saved without
//                                a composite (a white page in its place), as the editor does
//                                with "maximize compatibility" off
//   psd_bench open <file>        opens the file as the cutter's document does: the picture
//                                loader reads it into the whole picture the cutter cuts from
#include "bench/headless_document.h"
#include "core/dib.h"
#include "psd/psd_layer_stack.h"
#include "psd/psd_layer_writer.h"
#include "psd/psd_test_writer.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

using namespace psdtest;

// An effects block: a drop shadow and a colour overlay.
Bytes effectsBlock()
{
    Bytes out;
    put32(out, 0);
    put32(out, 16);
    putBytes(out, descriptorHead("null", 4));
    putUnitFloat(out, "Scl ", "#Prc", 100);
    putBool(out, "masterFXSwitch", true);
    putKey(out, "DrSh");
    putText(out, "Objc");
    putBytes(out, descriptorHead("DrSh", 4));
    putBool(out, "enab", true);
    putEnum(out, "Md  ", "BlnM", "Mltp");
    putUnitFloat(out, "Opct", "#Prc", 75);
    putUnitFloat(out, "Dstn", "#Pxl", 5);
    putKey(out, "SoFi");
    putText(out, "Objc");
    putBytes(out, descriptorHead("SoFi", 2));
    putBool(out, "enab", true);
    putKey(out, "Clr ");
    putText(out, "Objc");
    putBytes(out, rgbColour(200, 40, 40));
    return out;
}

// Levels of version 2 with its 29 neutral records.
Bytes levelsBlock()
{
    Bytes out;
    put16(out, 2);
    for (int i = 0; i < 29; ++i)
        for (int v : {0, 255, 0, 255, 100})
            put16(out, uint32_t(v));
    return out;
}

// Twenty layers of 1500 x 1000 spread over the picture, zip and PackBits channels in
// turn, one of them with effects, and a levels adjustment layer on top.
Bytes layerSectionOf20()
{
    std::vector<TestLayer> layers;
    for (int i = 0; i < 19; ++i) {
        TestLayer layer;
        layer.left = (i % 4) * 1500;
        layer.top = (i / 4) * 750;
        layer.right = layer.left + 1500;
        layer.bottom = layer.top + 1000;
        const Compression c = i % 2 ? Compression::ZipPredicted : Compression::PackBits;
        for (int16_t id : {-1, 0, 1, 2})
            layer.channels.push_back(layerChannel(id, layer, c));
        if (i == 3)
            layer.extra = taggedBlock("lfx2", effectsBlock());
        layers.push_back(std::move(layer));
    }
    TestLayer adjustment; // no pixels, every channel empty, as the editor writes one
    adjustment.bottom = adjustment.right = 0;
    for (int16_t id : {-1, 0, 1, 2})
        adjustment.channels.push_back({id, {0, 0}, std::nullopt});
    adjustment.extra = taggedBlock("levl", levelsBlock());
    layers.push_back(adjustment);
    return layerSection(layerInfo(layers));
}

int generate(const std::string& folder)
{
    std::vector<Plane> planes;
    for (int k = 0; k < 3; ++k)
        planes.push_back(testPlane(k, kWidth, kHeight));
    const std::vector<Plane> white(3, Plane(size_t(kWidth) * kHeight, 255));
    struct Made {
        const char* name;
        Compression compression;
        bool layered;
        bool composite;
    };
    for (const Made& m : {Made{"rgb_packbits.psd", Compression::PackBits, false, true},
                          Made{"rgb_raw.psd", Compression::Raw, false, true},
                          Made{"rgb_layered.psd", Compression::PackBits, true, true},
                          Made{"rgb_layered_no_composite.psd", Compression::PackBits, true, false}}) {
        const char* name = m.name;
        Document doc;
        doc.channels = 3;
        doc.width = kWidth;
        doc.height = kHeight;
        doc.resources = resolutionResource(300, 300);
        doc.image = imageData(m.compression, m.composite ? planes : white, kWidth, kHeight, 8);
        if (!m.composite)
            doc.resources = join({doc.resources, versionInfoResource(false)});
        if (m.layered)
            doc.layerSection = layerSectionOf20();
        const std::string path = folder + "/" + name;
        if (!writeFile(path, doc.bytes())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

int open(const char* path)
{
    bench::HeadlessDocument headless;
    if (!headless.doc.OnOpenDocument(path))
        return 1;
    const auto layout = core::inspectDib(headless.doc.picture());
    if (!layout || layout->width != kWidth || layout->height != kHeight) {
        std::fprintf(stderr, "%s: not a %d x %d picture\n", path, kWidth, kHeight);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "generate") == 0)
        return generate(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "open") == 0)
        return open(argv[2]);
    std::fprintf(stderr, "usage: psd_bench generate <folder> | open <file>\n");
    return 64;
}
