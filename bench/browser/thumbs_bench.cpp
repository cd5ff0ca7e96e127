// The browser's engine on one folder, with no window: a first visit (the catalog built with
// both cell sizes and written) or a second visit (the catalog read, nothing changed), with
// a chosen number of decoding workers. Prints what it did, the time and the peak memory.
//
//   mirune_thumbs FOLDER first|second WORKERS

#include "browser/catalog/build_feedback.h"
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/cell_workers.h"
#include "browser/catalog/icon_source.h"
#include "browser/catalog/mirune_doc.h"
#include "core/dib.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class CountingFeedback : public browser::BuildFeedback {
public:
    void tell(std::string_view text) override
    {
        ++messages;
        std::fprintf(stderr, "message: %.*s\n", int(text.size()), text.data());
    }
    void openProgress(int) override {}
    bool progressCancelled() override { return false; }
    void stepProgress(std::string_view) override {}
    void showCell(const core::Picture&) override {}
    void closeProgress() override {}
    int messages = 0;
};

// A grey square for every icon: the desktop's icons are the windowed program's business.
class PlainIcons : public browser::IconSource {
public:
    core::Picture fileIcon(const std::string&) override { return square(0x808080); }
    core::Picture resourceIcon(int id) override { return square(id == browser::kFolderIconId ? 0xE0C000 : 0xA0A0A0); }

private:
    static core::Picture square(uint32_t colour)
    {
        core::NewDib spec;
        spec.width = 32;
        spec.height = 32;
        core::Picture pic = core::createDib(spec);
        if (auto dib = core::mutableDib(pic)) {
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    uint8_t* p = dib->row(y) + 3 * x;
                    p[0] = uint8_t(colour), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour >> 16);
                }
        }
        return pic;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[2], "first") != 0 && std::strcmp(argv[2], "second") != 0)) {
        std::fprintf(stderr, "usage: %s FOLDER first|second WORKERS\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool first = std::strcmp(argv[2], "first") == 0;
    browser::MiruneDocOptions options;
    options.suppressProgress = true;
    options.decodeWorkers = std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : browser::AllCoresWorkers();

    const auto start = std::chrono::steady_clock::now();
    if (first)
        browser::DeleteCatalogFile(browser::CatalogPathFor(folder));
    CountingFeedback feedback;
    PlainIcons icons;
    browser::CMiruneDoc doc(feedback, icons, [] {}, options);
    doc.setSaveCatalog(true);
    if (!doc.BuildCatalog(folder))
        return 1;
    const bool madeCells = doc.dirty();
    doc.SaveModified();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const int entries = doc.entries() ? doc.entries()->count() : 0;
    std::fprintf(stderr, "%s visit, %d workers: %d entries, %d images, %.1f ms (%.3f ms an entry), peak %ld MiB\n",
                 first ? "first" : "second", options.decodeWorkers, entries, doc.largeList().count(), ms,
                 entries ? ms / entries : 0.0, usage.ru_maxrss / 1024);
    // A second visit that had to make cells did not measure what it says.
    if (!first && madeCells)
        return 3;
    return feedback.messages == 0 ? 0 : 4;
}
