// A folder that changes under the browser for a minute: another process adds, deletes,
// renames and rewrites pictures in bursts while the window follows with its watch and its
// refresh timer, and the catalog is saved now and then. Once the folder is quiet the
// window's entries and the saved catalog must name exactly the folder's files.
#include "browser/catalog/catalog_store.h"
#include "browser/catalog/list_folder.h"
#include "mirune_fixture.h"
#include "support/qt_test_suites.h"

#include <QDeadlineTimer>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace browsertest;
namespace fs = std::filesystem;

namespace {

constexpr int kChurnSeconds = 60;
// Every name the other process uses is one of these slots, so the folder never holds more.
constexpr int kSlots = 2000;
constexpr int kStartPictures = 300;
constexpr int kBlobs = 6;
constexpr uint32_t kSeed = 20261215;
constexpr int kMaxBurst = 60;
constexpr int kMaxPauseMs = 400;
// The periodic save runs often, so catalogs are written while the folder changes.
constexpr std::chrono::milliseconds kSaveInterval{1000};
// Before its last burst the other process waits long enough for the refresh and a save to
// run; the last burst only deletes, so the refresh it causes makes no thumbnail.
constexpr int kQuietBeforeLastBurstMs = browser::kRefreshDelayMs + 3000;
constexpr int kLastBurst = 40;

std::string slotName(int slot)
{
    char name[16];
    std::snprintf(name, sizeof name, "s%04d.jpg", slot);
    return name;
}

std::vector<char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The changing side. It runs in a forked child of a threaded program, so it keeps to
// system calls: every name and picture is made before the fork.
class Churner {
public:
    Churner(const testpic::TempDir& dir, std::vector<std::vector<char>> blobs)
        : m_blobs(std::move(blobs)), m_present(kSlots, false)
    {
        for (int slot = 0; slot < kSlots; ++slot)
            m_paths.push_back(dir.file(slotName(slot)));
    }

    void writeStart()
    {
        for (int slot = 0; slot < kStartPictures; ++slot)
            QVERIFY(put(slot));
    }

    // The child's whole life; never returns.
    [[noreturn]] void runAndExit()
    {
        const int64_t end = nowMs() + int64_t(kChurnSeconds) * 1000;
        while (nowMs() < end) {
            const int ops = 1 + int(next() % kMaxBurst);
            for (int i = 0; i < ops; ++i)
                if (!step())
                    _exit(1);
            sleepMs(int(next() % kMaxPauseMs));
        }
        sleepMs(kQuietBeforeLastBurstMs);
        for (int i = 0; i < kLastBurst; ++i)
            if (!remove(pickSlot(true)))
                _exit(1);
        _exit(0);
    }

private:
    static int64_t nowMs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    static void sleepMs(int ms)
    {
        timespec wait{ms / 1000, long(ms % 1000) * 1000000L};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    uint32_t next()
    {
        // xorshift32: the same run for the same seed.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // A random slot that is (or is not) a file; -1 when there is none.
    int pickSlot(bool present)
    {
        const int from = int(next() % kSlots);
        for (int i = 0; i < kSlots; ++i) {
            const int slot = (from + i) % kSlots;
            if (m_present[slot] == present)
                return slot;
        }
        return -1;
    }
    // Writes one of the pictures at the slot, new or over the old file.
    bool put(int slot)
    {
        const std::vector<char>& blob = m_blobs[next() % m_blobs.size()];
        const int fd = ::open(m_paths[slot].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, blob.data(), blob.size()) == ssize_t(blob.size());
        const bool closed = ::close(fd) == 0;
        m_present[slot] = true;
        return written && closed;
    }
    bool remove(int slot)
    {
        if (slot < 0)
            return true;
        m_present[slot] = false;
        return ::unlink(m_paths[slot].c_str()) == 0;
    }
    bool rename(int from, int to)
    {
        if (from < 0 || to < 0)
            return true;
        m_present[from] = false;
        m_present[to] = true;
        return ::rename(m_paths[from].c_str(), m_paths[to].c_str()) == 0;
    }
    // One change: more adds than deletes, so the folder fills up over the minute.
    bool step()
    {
        switch (next() % 10) {
        case 0: case 1: case 2: case 3: {
            const int slot = pickSlot(false);
            return slot < 0 || put(slot);
        }
        case 4: case 5:
            return remove(pickSlot(true));
        case 6: case 7:
            return rename(pickSlot(true), pickSlot(false));
        default: {
            const int slot = pickSlot(true);
            return slot < 0 || put(slot);
        }
        }
    }

    std::vector<std::vector<char>> m_blobs;
    std::vector<std::string> m_paths;
    std::vector<bool> m_present;
    uint32_t m_state = kSeed;
};

// The forked child; killed and reaped if the test ends before it does.
class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    ~ChildProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // The exit status once the child has ended; -1 while it runs.
    int poll()
    {
        int status = 0;
        if (m_pid <= 0 || ::waitpid(m_pid, &status, WNOHANG) != m_pid)
            return -1;
        m_pid = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t m_pid;
};

QStringList folderFiles(const testpic::TempDir& dir)
{
    QStringList names;
    for (const auto& item : fs::directory_iterator(dir.path())) {
        const std::string name = item.path().filename().string();
        if (!browser::IsCatalogFileName(name))
            names << QString::fromStdString(name);
    }
    names.sort();
    return names;
}

QStringList sortedWithoutParent(QStringList labels)
{
    labels.removeAll("Parent");
    labels.sort();
    return labels;
}

QStringList catalogNames(const browser::FolderEntryList& list)
{
    QStringList names;
    for (const browser::FolderEntry& entry : list.entries)
        names << QString::fromStdString(entry.name);
    names.sort();
    return names;
}

} // namespace

class MiruneSoakTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void theWindowAndTheCatalogFollowAFolderChangingForAMinute()
    {
        testpic::TempDir dir;
        testpic::TempDir scratch;
        std::vector<std::vector<char>> blobs;
        for (int i = 0; i < kBlobs; ++i) {
            const std::string path = scratch.file("b" + std::to_string(i) + ".jpg");
            writePhoto(path, 40 + 12 * i, 30 + 9 * i, uint32_t(i + 1));
            blobs.push_back(readBytes(path));
            QVERIFY(!blobs.back().empty());
        }
        Churner churner(dir, std::move(blobs));
        churner.writeStart();

        testpic::InMemoryProfile profile;
        profile.writeInt(browser::kEditMode, "SAVE_MIRUNE", 1);
        MiruneRun run({"/ipd", dir.path().string()}, &profile, false);
        run.services.catalogSaveInterval = kSaveInterval;
        run.start();
        QVERIFY(run.started);
        QCOMPARE(sortedWithoutParent(run.labels()), folderFiles(dir));

        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0)
            churner.runAndExit();
        ChildProcess child(pid);
        int status = -1;
        const QDeadlineTimer childDeadline(std::chrono::seconds(kChurnSeconds * 4));
        while ((status = child.poll()) < 0) {
            QVERIFY2(!childDeadline.hasExpired(), "the changing process never ended");
            QTest::qWait(100);
        }
        QCOMPARE(status, 0);

        // Quiet once a whole refresh delay and more went by without a refresh or a build.
        const QDeadlineTimer settleDeadline(std::chrono::seconds(120));
        for (;;) {
            const int before = run.frame().refreshes();
            QTest::qWait(browser::kRefreshDelayMs + 1000);
            if (run.frame().refreshes() == before && !run.app->document()->building())
                break;
            QVERIFY2(!settleDeadline.hasExpired(), "the window kept refreshing a quiet folder");
        }
        QVERIFY(run.frame().refreshes() > 0);

        const QStringList files = folderFiles(dir);
        QVERIFY(files.size() > kStartPictures / 2);
        QCOMPARE(sortedWithoutParent(run.labels()), files);

        // Closing saves the catalog, as the program does.
        run.frame().close();
        orvik::CGzpack packer;
        const auto catalog = browser::ReadCatalogFile(packer, run.app->document()->catalogPath());
        QVERIFY(catalog != nullptr);
        QCOMPARE(catalogNames(catalog->entries), files);
        QVERIFY(std::all_of(catalog->entries.entries.begin(), catalog->entries.entries.end(),
                            [](const browser::FolderEntry& e) { return e.built(); }));
    }
};

TRIMORA_QTEST_SUITE(MiruneSoakTest)
#include "mirune_soak_test.moc"
