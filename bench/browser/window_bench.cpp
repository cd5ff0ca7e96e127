// The browser's window on one folder, started as a user starts it (the folder on the command
// line): from the caller's start stamp to the first paint that shows thumbnails, with peak
// memory; then, with "scroll", the time to page through the whole list, each page painted.
// The program then ends as at a normal exit, so the catalog it built is saved for the next
// visit.
//
//   mirune_window_bench START_NS FOLDER [scroll]
// Prints "<seconds to first thumbnails> <peak MB>[ <seconds to scroll the list> <pages>]".

#include "browser/shell/main_frame.h"
#include "browser/shell/mirune_app.h"
#include "browser/view/mirune_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Scrolls one page at a time and paints each page at once; returns seconds and pages.
std::pair<double, int> pageThrough(browser::CMiruneView& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    int pages = 1;
    bar->setValue(bar->minimum());
    view.viewport()->repaint();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        QApplication::processEvents();
        view.viewport()->repaint();
        ++pages;
    }
    return {double(clock.nsecsElapsed()) / 1e9, pages};
}

// Waits for the first paint of the list once it holds more than the "Parent" item.
class FirstThumbnails : public QObject {
public:
    FirstThumbnails(long long start, browser::CMiruneView& view, bool scroll)
        : m_start(start), m_view(view), m_scroll(scroll)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched == m_view.viewport() && m_view.count() > 1) {
            m_done = true;
            // Stamped once this paint has been handled.
            QTimer::singleShot(0, [this] { report(); });
        }
        return false;
    }

private:
    void report()
    {
        const double seconds = double(nowNs() - m_start) / 1e9;
        const long mb = peakMb();
        if (m_scroll) {
            const auto [scrollSeconds, pages] = pageThrough(m_view);
            std::printf("%.3f %ld %.3f %d\n", seconds, mb, scrollSeconds, pages);
        } else {
            std::printf("%.3f %ld\n", seconds, mb);
        }
        std::fflush(stdout);
        QApplication::quit();
    }

    long long m_start;
    browser::CMiruneView& m_view;
    bool m_scroll;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "scroll") != 0)) {
        std::fprintf(stderr, "usage: %s START_NS FOLDER [scroll]\n", argv[0]);
        return 2;
    }
    const long long start = std::atoll(argv[1]);
    QApplication qapp(argc, argv);
    browser::CMiruneApp app({argv[2]});
    if (!app.InitInstance())
        return 1;
    FirstThumbnails watcher(start, app.mainFrame()->view(), argc == 4);
    qapp.installEventFilter(&watcher);
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
