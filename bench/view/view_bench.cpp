// Times what a user waits for when the view changes zoom on a large picture: each zoom
// change with the paint that follows it, and a scroll repaint at the highest zoom; prints
// milliseconds and the peak resident memory beside the picture's own size.
// Usage: view_bench [width height]   (default 8000 x 6000, 24-bit)
#include "bench/headless_document.h"
#include "core/dib.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/view/trimora_view.h"
#include "cutter/view/zoom_table.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A photo-like 24-bit picture written row by row (so that making it costs the program no
// memory): gradients with a fine texture, so that no reduction has an easy time of it.
bool writePicture(const std::string& path, int width, int height)
{
    const uint32_t stride = uint32_t(core::dibStride(width, 24));
    uint8_t header[54] = {};
    core::writeLe16(header, core::kBitmapMark);
    core::writeLe32(header + core::dib_field::bfSize, uint32_t(54 + uint64_t(stride) * uint32_t(height)));
    core::writeLe32(header + core::dib_field::bfOffBits, 54);
    core::writeLe32(header + core::dib_field::biSize, 40);
    core::writeLe32(header + core::dib_field::biWidth, uint32_t(width));
    core::writeLe32(header + core::dib_field::biHeight, uint32_t(height));
    core::writeLe16(header + core::dib_field::biPlanes, 1);
    core::writeLe16(header + core::dib_field::biBitCount, 24);
    core::writeLe32(header + core::dib_field::biSizeImage, stride * uint32_t(height));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    std::vector<uint8_t> row(stride);
    for (int y = height - 1; y >= 0; --y) { // stored bottom-up
        for (int x = 0; x < width; ++x) {
            row[3 * size_t(x)] = uint8_t((x * 255) / width ^ (y & 7));
            row[3 * size_t(x) + 1] = uint8_t((y * 255) / height + ((x * 7 + y * 3) & 15));
            row[3 * size_t(x) + 2] = uint8_t(((x + y) * 255) / (width + height) ^ ((x >> 3) & 3));
        }
        out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(stride));
    }
    return bool(out);
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Wall-clock milliseconds, and the processor time all threads spent (on a busy machine
// the second tells what the work costs).
struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

Timing timeMs(const std::function<void()>& job)
{
    const double cpuStart = cpuMs();
    const auto start = std::chrono::steady_clock::now();
    job();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            cpuMs() - cpuStart};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 8000;
    const int height = argc > 2 ? std::atoi(argv[2]) : 6000;

    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath(QStringLiteral("big.bmp")).toStdString();
    if (!writePicture(path, width, height)) {
        std::fprintf(stderr, "cannot write the %d x %d picture\n", width, height);
        return 1;
    }
    const double pictureMb = (54.0 + double(core::dibStride(width, 24)) * height) / (1024 * 1024);

    bench::HeadlessDocument headless;
    cutter::CTrimoraDoc& doc = headless.doc;
    cutter::CTrimoraView view(doc, headless.prompter, headless.profile);
    view.resize(1280, 900);
    view.show();
    app.processEvents();
    const double baseMb = peakMb();

    // Each step: the zoom change and the paint that shows it.
    auto shown = [&](const std::function<void()>& change) {
        return timeMs([&] {
            change();
            view.viewport()->repaint();
        });
    };
    std::printf("picture %d x %d, 24-bit, %.0f MB; window 1280 x 900\n", width, height, pictureMb);
    std::printf("%-42s %9s %9s %12s\n", "step", "wall ms", "CPU ms", "peak RSS MB");
    auto report = [&](const char* step, Timing t) {
        std::printf("%-42s %9.1f %9.1f %12.0f\n", step, t.wallMs, t.cpuMs, peakMb());
    };

    report("open the file (document load)", timeMs([&] { doc.OnOpenDocument(path); }));
    report("first display (fit, makes the fit copy)", shown([&] { view.OnInitialUpdate(); }));
    report("zoom in: fit -> 25 %", shown([&] { view.OnZoomIn(); }));
    report("50 % (reduced copy, visible parts)", shown([&] { view.OnZoom50(); }));
    report("100 % (document's picture, visible parts)", shown([&] { view.OnZoom100(); }));
    report("1600 %", shown([&] { view.OnZoom1600(); }));
    report("1600 %: scroll to the middle", shown([&] {
        view.setScrollPosition({width * 8, height * 8});
    }));
    report("1600 % -> fit (cached fit copy)", shown([&] { view.OnZoomFit(); }));
    report("F5: back to 1600 %", shown([&] { view.OnPreviousZoom(); }));
    view.resize(1000, 700);
    app.processEvents();
    report("fit after a resize (new fit copy)", shown([&] { view.OnZoomFit(); }));
    report("fit width", shown([&] { view.OnZoomFitWidth(); }));
    report("zoom out: fit width -> stays", shown([&] { view.OnZoomOut(); }));

    const double peak = peakMb();
    std::printf("\nwindow before the picture %.0f MB; peak %.0f MB; peak above the window %.0f MB = %.2f x the picture\n",
                baseMb, peak, peak - baseMb, (peak - baseMb) / pictureMb);
    return 0;
}
