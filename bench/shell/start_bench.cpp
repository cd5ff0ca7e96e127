// From the command line to the first painted frame of the cutter's window: the program
// starts as a user starts it (picture on the command line, no splash) and reports, at its
// first paint of the picture, the time since the caller's start stamp and its peak
// resident memory; then it quits.
// Usage: trimora_start_bench <start stamp, ns since the epoch> <picture>

#include "cutter/shell/main_frame.h"
#include "cutter/shell/trimora_app.h"
#include "cutter/view/trimora_view.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Waits for the view's first paint after the picture is in the document.
class FirstPaint : public QObject {
public:
    FirstPaint(long long start, const QObject* viewport) : m_start(start), m_viewport(viewport) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched == m_viewport)
            report();
        return false;
    }

private:
    void report()
    {
        m_done = true;
        // The stamp is taken once the paint event has been handled.
        QTimer::singleShot(0, [this] {
            const long long elapsed = nowNs() - m_start;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%.3f %ld\n", double(elapsed) / 1e9, usage.ru_maxrss / 1024);
            std::fflush(stdout);
            QApplication::quit();
        });
    }

    long long m_start;
    const QObject* m_viewport;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <start ns> <picture>\n", argv[0]);
        return 2;
    }
    const long long start = std::atoll(argv[1]);
    QApplication qapp(argc, argv);
    cutter::CTrimoraApp app({argv[2], "/NOSPLASH"});
    if (!app.InitInstance())
        return 1;
    FirstPaint watcher(start, app.mainFrame()->view().viewport());
    qapp.installEventFilter(&watcher);
    if (!app.document()->hasPicture())
        return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
