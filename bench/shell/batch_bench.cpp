// A batch run of the cutter's window over a list of pictures, as the user starts it: the
// menu command opens the batch dialog, its start button is pressed, and every picture is
// opened in the window, cut out with the progress dialog and closed. Prints the seconds
// from the press of the start button to the end of the run and the peak resident memory
// of the process in MB.
// Usage: trimora_batch_bench <frame info file> <output folder> <picture>...

#include "bench/headless_document.h"
#include "cutter/commands/command_ids.h"
#include "cutter/cutout/document_picture_writer.h"
#include "cutter/document/trimora_doc.h"
#include "cutter/shell/main_frame.h"
#include "cutter/tools/batch/batch_settings.h"
#include "shell_common/qt_profile.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <frame info file> <output folder> <picture>...\n", argv[0]);
        return 2;
    }
    QApplication qapp(argc, argv);
    shell::QtProfile profile("QM-KESTREL", "Trimora");
    cutter::BatchSettings settings;
    settings.frameInfoFile = argv[1];
    settings.outFolder = argv[2];
    settings.overwriteMode = cutter::kOverwriteAlways;
    cutter::writeBatchSettings(profile, settings);
    std::vector<cutter::BatchEntry> list;
    for (int i = 3; i < argc; ++i)
        list.push_back({argv[i], cutter::kMarkPending});
    cutter::writeBatchList(profile, list);

    // Nothing should be asked (the output folder exists and files are overwritten); a
    // question that comes all the same is answered yes, so the run goes on.
    bench::StderrPrompter prompter(true);
    cutter::DocumentPictureWriter writer;
    cutter::CTrimoraDoc doc(prompter, profile, writer);
    cutter::CMainFrame frame(doc, profile, prompter, nullptr);
    frame.show();

    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> started;
    QTimer pressStart;
    QObject::connect(&pressStart, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* start = modal ? modal->findChild<QPushButton*>("startButton") : nullptr;
        if (!start || started)
            return;
        started = Clock::now();
        start->click();
    });
    pressStart.start(10);
    int result = 1;
    QTimer::singleShot(0, [&] {
        frame.router().execute(cutter::cmd::kBatch);
        pressStart.stop();
        if (started) {
            const double seconds = std::chrono::duration<double>(Clock::now() - *started).count();
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.3f %ld\n", seconds, usage.ru_maxrss / 1024);
            result = 0;
        }
        QApplication::quit();
    });
    QApplication::exec();
    return result;
}
