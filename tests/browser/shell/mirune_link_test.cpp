// The browser in link mode, driven as the cutter drives it through real pipes: the token
// and descriptors at start-up, the window commands and their status, folders in and out,
// codes outside the table, and the end.
#include "link/command_exchange.h"
#include "link/link_codes.h"
#include "link/pipe_io.h"
#include "mirune_fixture.h"
#include "support/qt_test_suites.h"

#include <QTest>

#include <array>
#include <fcntl.h>
#include <future>
#include <unistd.h>

using namespace browsertest;
using namespace pipelink;
using namespace std::chrono_literals;

namespace {

// The cutter's ends of the two pipes, and the browser's ends for its command line.
class CutterEnds {
public:
    // m_commands carries codes from the cutter's write end [1] to the browser's read end [0];
    // m_answers carries replies from the browser's write end [1] to the cutter's read end [0].
    CutterEnds()
    {
        QVERIFY(::pipe2(m_commands, O_CLOEXEC) == 0);
        QVERIFY(::pipe2(m_answers, O_CLOEXEC) == 0);
    }
    // Closes only the ends still open; sendAndGiveUp sets the ends it closes to -1 so they are not
    // closed twice.
    ~CutterEnds()
    {
        for (int fd : {m_commands[0], m_commands[1], m_answers[0], m_answers[1]})
            if (fd >= 0)
                ::close(fd);
    }
    // Sends a code and gives the link up at once, as a cutter whose wait ran out does.
    void sendAndGiveUp(int32_t code)
    {
        // putWord writes the code into these four bytes, which are then written as one word.
        uint8_t word[4];
        putWord(word, code);
        QCOMPARE(writeFully(m_commands[1], word, 1s), PipeIo::Done);
        // With both of the cutter's ends closed, the browser's answer has no reader and its next
        // read finds the command pipe at its end.
        for (int* fd : {&m_commands[1], &m_answers[0]}) {
            ::close(*fd);
            *fd = -1;
        }
    }
    // The folder follows /ipd, then /pt with the browser's two pipe ends and the token; other
    // tests rely on these positions when they change args[3] and args[4] or erase args[1].
    std::vector<std::string> args(const std::string& folder, std::string_view token = kLinkToken) const
    {
        return {"/ipd", folder, "/pt", std::to_string(m_commands[0]), std::to_string(m_answers[1]),
                std::string(token)};
    }
    // Sends as the cutter does, from another thread, while this one runs the window.
    std::optional<int32_t> send(int32_t code, std::span<uint8_t> buffer = {})
    {
        // The lambda captures code and buffer by reference; this is sound because get() is reached
        // before send returns.
        auto reply = std::async(std::launch::async, [&] {
            return exchangeCommand(m_commands[1], m_answers[0], code, buffer, LinkTimeouts{}, 10s, nullptr);
        });
        // Processes events in 10 ms slices while waiting, so the window and its queued events keep
        // running until the exchange ends.
        while (reply.wait_for(0s) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The result of exchangeCommand; callers compare it with 0, a status value or kLinkFailed.
        return reply.get();
    }
    std::string folder()
    {
        // Filled with 0xCC so any byte the browser leaves unwritten stays non-zero and the check
        // below catches it.
        std::array<uint8_t, kLinkPathBytes> block;
        block.fill(0xCC);
        // Any reply other than 0, or none, gives a marker text that cannot equal a path, so
        // QCOMPARE shows it plainly.
        if (send(LINK_GETFOLDER, block) != 0)
            return "<no answer>";
        // The text runs to the first zero byte; for a 6-byte path, bytes 6 up to the block's end
        // must all be zero.
        const std::string text(reinterpret_cast<const char*>(block.data()));
        for (size_t i = text.size(); i < block.size(); ++i)
            if (block[i] != 0)
                return "<not zero-filled>";
        return text;
    }
    std::optional<int32_t> showFolder(const std::string& folder)
    {
        // Zero-initialised, so a shorter path ends in zeros; copy_n cuts a longer one to the
        // block's size.
        std::array<uint8_t, kLinkPathBytes> block{};
        std::copy_n(folder.begin(), std::min(folder.size(), block.size()), block.begin());
        return send(LINK_SETFOLDER, block);
    }

private:
    int m_commands[2] = {-1, -1};
    int m_answers[2] = {-1, -1};
};

} // namespace

class MiruneLinkTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void windowCommandsAndTheirStatus()
    {
        testpic::TempDir dir;
        CutterEnds cutter;
        MiruneRun run(cutter.args(dir.path().string()));
        QVERIFY(run.started);
        QVERIFY(run.app->pipeReader() != nullptr);
        struct Step {
            int32_t code;
            int32_t status;
            bool visible;
        };
        // Each step sends a command, then reads the status; bit 0 of the status must match
        // isMinimized. The order matters: LINK_HIDE gives 3 after LINK_MINIMIZE and 2 after
        // LINK_RESTORE.
        const Step steps[] = {
            {LINK_MINIMIZE, 1, true}, {LINK_HIDE, 3, false}, {LINK_SHOW, 1, true},
            {LINK_RESTORE, 0, true},  {LINK_HIDE, 2, false}, {LINK_SHOW, 0, true},
        };
        for (const Step& step : steps) {
            QCOMPARE(cutter.send(step.code), std::optional<int32_t>(0));
            QCOMPARE(cutter.send(LINK_STATUS), std::optional<int32_t>(step.status));
            QCOMPARE(run.frame().isVisible(), step.visible);
            QCOMPARE(run.frame().isMinimized(), (step.status & 1) != 0);
        }

        // Four 32-bit words: left, top, right and bottom, where right and bottom are one past
        // QRect's inclusive edges; a frame at x 10 and 100 wide has right() 109 and the word 110.
        std::array<uint8_t, kLinkRectBytes> rect{};
        QCOMPARE(cutter.send(LINK_GETRECT, rect), std::optional<int32_t>(0));
        const QRect frame = run.frame().frameGeometry();
        QCOMPARE(takeWord(rect.data()), frame.left());
        QCOMPARE(takeWord(rect.data() + 4), frame.top());
        QCOMPARE(takeWord(rect.data() + 8), frame.right() + 1);
        QCOMPARE(takeWord(rect.data() + 12), frame.bottom() + 1);

        // Codes outside the table: -1, and the window stays as it is.
        for (const int32_t code : {0, 10}) {
            QCOMPARE(cutter.send(code), std::optional<int32_t>(kLinkFailed));
            // Status 0 is what the last step, LINK_SHOW, left, so a rejected code changes neither
            // visibility nor minimising.
            QCOMPARE(cutter.send(LINK_STATUS), std::optional<int32_t>(0));
        }
        QVERIFY(run.frame().isVisible());
    }

    void foldersInAndOut()
    {
        testpic::TempDir dir;
        // cuts holds its own start.jpg of another size and value, so the cell there needs a
        // thumbnail made for the new folder.
        std::filesystem::create_directory(dir.file("cuts"));
        writePhoto(dir.file("start.jpg"));
        writePhoto(dir.file("cuts/start.jpg"), 120, 90, 7);
        writePhoto(dir.file("cuts/frame_001.jpg"), 80, 60, 3);
        CutterEnds cutter;
        MiruneRun run(cutter.args(dir.path().string()));
        QVERIFY(run.started);
        // At start the reported folder is the one given after /ipd.
        QCOMPARE(cutter.folder(), dir.path().string());

        // The new folder is shown with its own thumbnails; a trailing separator is the same folder.
        QCOMPARE(cutter.showFolder(dir.file("cuts") + "/"), std::optional<int32_t>(0));
        QCOMPARE(run.labels(), (QStringList{"Parent", "frame_001.jpg", "start.jpg"}));
        QCOMPARE(run.frame().windowTitle(), QString::fromStdString("MIRUNE - " + dir.file("cuts")));
        QCOMPARE(cutter.folder(), dir.file("cuts"));
        // The centre pixel of the 96 by 96 icon is not white, so a picture was drawn into the
        // cell.
        const QImage cell = run.item("start.jpg")->icon().pixmap(96, 96).toImage();
        QVERIFY(cell.pixelColor(48, 48) != QColor(Qt::white));

        // What is not a folder changes nothing; a path filling the whole block is cut
        // to 259 bytes, which names no folder either.
        QCOMPARE(cutter.showFolder(dir.file("cuts/start.jpg")), std::optional<int32_t>(0));
        QCOMPARE(cutter.showFolder(std::string(kLinkPathBytes, 'q')), std::optional<int32_t>(0));
        // Both calls above are answered 0, yet the folder reported stays cuts.
        QCOMPARE(cutter.folder(), dir.file("cuts"));
    }

    void quitAnswersThenClosesTheWindow()
    {
        testpic::TempDir dir;
        CutterEnds cutter;
        MiruneRun run(cutter.args(dir.path().string()));
        QVERIFY(run.started);
        // The reply comes before the window closes, so both checks after it poll.
        QCOMPARE(cutter.send(LINK_QUIT), std::optional<int32_t>(0));
        QTRY_VERIFY(!run.frame().isVisible());
        QTRY_VERIFY(!run.app->pipeReader()->running());
    }

    void aCutterThatGivesUpLeavesTheBrowserRunning()
    {
        testpic::TempDir dir;
        CutterEnds cutter;
        MiruneRun run(cutter.args(dir.path().string()));
        QVERIFY(run.started);
        // The answer finds no reader: the pipe reader ends, the program goes on.
        cutter.sendAndGiveUp(LINK_STATUS);
        // The pipe reader stops once the answer cannot be delivered, while the window and its
        // title stay as they were.
        QTRY_VERIFY(!run.app->pipeReader()->running());
        QVERIFY(run.frame().isVisible());
        QCOMPARE(run.frame().windowTitle(), QString::fromStdString("MIRUNE - " + dir.path().string()));
    }

    void startUpChecksTokenAndDescriptors_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("goodDescriptors");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<bool>("linked");
        // kLinkToken's first 9 characters; the third row takes only 8, and the second lower-cases
        // them.
        QTest::newRow("right token, open pipes: linked") << QString::fromLatin1(kLinkToken.data(), 9) << true << true
                                                        << true;
        QTest::newRow("token in other case: ends unseen") << QString::fromLatin1(kLinkToken.data(), 9).toLower()
                                                          << true << false << false;
        QTest::newRow("token one byte short: ends unseen") << QString::fromLatin1(kLinkToken.data(), 8) << true
                                                           << false << false;
        QTest::newRow("made-up descriptors: runs without the link")
            << QString::fromLatin1(kLinkToken.data(), 9) << false << true << false;
    }
    void startUpChecksTokenAndDescriptors()
    {
        QFETCH(QString, token);
        QFETCH(bool, goodDescriptors);
        QFETCH(bool, starts);
        QFETCH(bool, linked);
        testpic::TempDir dir;
        CutterEnds cutter;
        std::vector<std::string> args = cutter.args(dir.path().string(), token.toStdString());
        if (!goodDescriptors) {
            // args[3] and args[4] are the two descriptor numbers; they are replaced by 9999 and a
            // text that is no number.
            args[3] = "9999";
            args[4] = "abc";
        }
        MiruneRun run(args);
        QCOMPARE(run.started, starts);
        // mainFrame is tested first so frame() is not called when no window was made.
        QCOMPARE(run.app->mainFrame() != nullptr && run.frame().isVisible(), starts);
        QCOMPARE(run.app->pipeReader() != nullptr, linked);
    }

    void folderDefaultsToTheWorkingFolderInLinkMode()
    {
        testpic::TempDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.path().string()));
        CutterEnds cutter;
        // An empty folder is built in and then erased at index 1, so /ipd is followed directly by
        // /pt.
        std::vector<std::string> args = cutter.args("");
        args.erase(args.begin() + 1);
        MiruneRun run(args);
        // The working folder is restored right after construction, so later tests see the old one.
        QDir::setCurrent(previous);
        QVERIFY(run.started);
        QCOMPARE(cutter.folder(), dir.path().string());
        // Starting without a folder argument shows no prompt.
        QVERIFY(run.prompter.shown().empty());
    }
};

TRIMORA_QTEST_SUITE(MiruneLinkTest)
#include "mirune_link_test.moc"
