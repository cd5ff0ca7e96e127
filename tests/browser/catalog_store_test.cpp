// Catalog files: where they live, atomic replacement, and hostile packing.

#include "browser/catalog/catalog_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace browser;

std::vector<uint8_t> sampleStream(int images)
{
    FolderEntryList entries;
    entries.entries = {{ENTRY_BUILT | 1, 5, "a.txt"}};
    ImageList large(96), small(48);
    for (int i = 0; i < images; ++i) {
        large.add(whiteCell(96));
        small.add(whiteCell(48));
    }
    CExtDB ext;
    ext.AllocateOrClear();
    return EncodeCatalog(entries, large, small, ext);
}

std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CatalogStore, WritesAtomicallyAndReadsBack)
{
    testpic::TempDir dir;
    orvik::CGzpack packer;
    const std::string path = CatalogPathFor(dir.path().string());
    EXPECT_EQ(path, dir.file(".FolderInf"));
    ASSERT_TRUE(WriteCatalogFile(packer, path, sampleStream(2)));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{".FolderInf"});
    const auto back = ReadCatalogFile(packer, path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->large.count(), 2);
    EXPECT_TRUE(DeleteCatalogFile(path));
    EXPECT_TRUE(DeleteCatalogFile(path));
    EXPECT_FALSE(ReadCatalogFile(packer, path));
}

TEST(CatalogStore, AFailingDiskOrAKilledWriterLeavesTheOldCatalogWhole)
{
    testpic::TempDir dir;
    orvik::CGzpack packer;
    const std::string path = dir.file(".FolderInf");
    ASSERT_TRUE(WriteCatalogFile(packer, path, sampleStream(2)));
    const std::vector<uint8_t> before = testpic::readFileBytes(path);

    // A disk that fills up after a few kilobytes: every write past the limit fails.
    std::vector<uint8_t> larger = sampleStream(300);
    uint32_t noise = 2463534242u; // xorshift: packs to about its own size, past the limit
    for (size_t i = 8; i < larger.size(); ++i) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        larger[i] = uint8_t(noise);
    }
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = WriteCatalogFile(packer, path, larger);
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(testpic::readFileBytes(path), before);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{".FolderInf"}); // no temporary left
    EXPECT_TRUE(ReadCatalogFile(packer, path));

    // The limit ends the writing process itself half-way (the signal's default), as a
    // full disk under "ulimit -f" or a kill does.
    const pid_t child = fork();
    if (child == 0) {
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            _exit(3);
        WriteCatalogFile(packer, path, larger);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    EXPECT_EQ(testpic::readFileBytes(path), before);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{".FolderInf"}); // no temporary left
}

TEST(CatalogStore, GzipBombAndDamagedPackingAreRefusedQuickly)
{
    testpic::TempDir dir;
    orvik::CGzpack packer;
    // A valid catalog start followed by far more zeros than any catalog holds.
    const std::string bomb = dir.file("bomb");
    gzFile gz = gzopen(bomb.c_str(), "wb9");
    ASSERT_NE(gz, nullptr);
    std::vector<uint8_t> head = sampleStream(2);
    gzwrite(gz, head.data(), unsigned(head.size()));
    std::vector<uint8_t> zeros(1 << 20, 0);
    for (int i = 0; i < 400; ++i)
        gzwrite(gz, zeros.data(), unsigned(zeros.size()));
    gzclose(gz);
    EXPECT_LT(std::filesystem::file_size(bomb), 1u << 20);
    EXPECT_FALSE(ReadCatalogFile(packer, bomb));

    const std::string cut = dir.file("cut");
    ASSERT_TRUE(WriteCatalogFile(packer, cut, sampleStream(2)));
    std::vector<uint8_t> bytes = testpic::readFileBytes(cut);
    bytes.resize(bytes.size() - 9);
    testpic::writeFileBytes(cut, bytes);
    EXPECT_FALSE(ReadCatalogFile(packer, cut));
    testpic::writeFileBytes(cut, {0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3});
    EXPECT_FALSE(ReadCatalogFile(packer, cut));
}

// Runs the body as an ordinary user: root may write into any folder.
template <typename Body>
void asUser(const Body& body)
{
    if (geteuid() != 0) {
        body();
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            _exit(3);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(CatalogStore, AFolderTheUserCannotWriteKeepsItsCatalogInTheCache)
{
    // Under /tmp itself: the ordinary user must reach it, and the suite's private temporary
    // folder is closed to other users.
    std::string pattern = "/tmp/mirune-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path top = pattern;
    struct Remove {
        std::filesystem::path path;
        ~Remove()
        {
            std::error_code ignored;
            std::filesystem::permissions(path / "card", std::filesystem::perms::owner_all, ignored);
            std::filesystem::remove_all(path, ignored);
        }
    } removeAtEnd{top};
    const std::filesystem::path shared = top / "card";
    const std::filesystem::path cache = top / "cache";
    std::filesystem::create_directory(shared);
    std::filesystem::create_directory(cache);
    chmod(top.c_str(), 0755);
    chmod(shared.c_str(), 0555);
    chmod(cache.c_str(), 0777);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    asUser([&] {
        const std::string path = CatalogPathFor(shared.string());
        EXPECT_EQ(path.rfind((cache / "mirune").string() + "/", 0), 0u) << path;
        EXPECT_EQ(path, CatalogPathFor(shared.string() + "/"));
        EXPECT_NE(path, CatalogPathFor((top / "other").string()));
        orvik::CGzpack packer;
        EXPECT_TRUE(WriteCatalogFile(packer, path, sampleStream(2)));
        EXPECT_TRUE(ReadCatalogFile(packer, path));
        EXPECT_TRUE(std::filesystem::is_empty(shared));
    });
    unsetenv("XDG_CACHE_HOME");
}

} // namespace
