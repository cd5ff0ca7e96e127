// The folder watch with real file changes: one notice for a burst, counting while
// suspended, the catalog's own files ignored, and moving to another folder.

#include "browser/catalog/folder_watch.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;
using browser::FolderWatch;

// Polls until the condition holds or a generous bound passes.
template <typename Condition>
bool eventually(const Condition& condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return condition();
}

TEST(FolderWatch, ABurstOfChangesGivesOneNotice)
{
    testpic::TempDir dir;
    std::atomic<int> notices{0};
    FolderWatch watch([&] { ++notices; }, 300ms);
    ASSERT_TRUE(watch.watch(dir.path().string()));
    for (int i = 0; i < 10; ++i)
        testpic::writeFileBytes(dir.file("f" + std::to_string(i) + ".jpg"), {1});
    std::rename(dir.file("f0.jpg").c_str(), dir.file("g0.jpg").c_str());
    std::remove(dir.file("f1.jpg").c_str());
    ASSERT_TRUE(eventually([&] { return notices.load() == 1; }));
    std::this_thread::sleep_for(600ms); // long past the quiet time: still one
    EXPECT_EQ(notices.load(), 1);
    testpic::writeFileBytes(dir.file("later.txt"), {1});
    EXPECT_TRUE(eventually([&] { return notices.load() == 2; }));
}

TEST(FolderWatch, SuspendedChangesAreCountedNotAnnounced)
{
    testpic::TempDir dir;
    std::atomic<int> notices{0};
    FolderWatch watch([&] { ++notices; }, 50ms);
    ASSERT_TRUE(watch.watch(dir.path().string()));
    watch.suspend();
    testpic::writeFileBytes(dir.file("a.jpg"), {1});
    EXPECT_GE(watch.resume(), 1); // counted at once, not left for the thread
    watch.suspend();
    EXPECT_EQ(watch.resume(), 0);
    // The catalog's own files are not changes.
    testpic::writeFileBytes(dir.file(".FolderInf.tmpXYZ"), {1});
    std::rename(dir.file(".FolderInf.tmpXYZ").c_str(), dir.file(".FolderInf").c_str());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(notices.load(), 0);
}

TEST(FolderWatch, WatchingAnotherFolderStopsTheFirst)
{
    testpic::TempDir first, second;
    std::atomic<int> notices{0};
    FolderWatch watch([&] { ++notices; }, 50ms);
    ASSERT_TRUE(watch.watch(first.path().string()));
    ASSERT_TRUE(watch.watch(second.path().string()));
    EXPECT_EQ(watch.folder(), second.path().string());
    testpic::writeFileBytes(first.file("a.jpg"), {1});
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(notices.load(), 0);
    testpic::writeFileBytes(second.file("a.jpg"), {1});
    EXPECT_TRUE(eventually([&] { return notices.load() == 1; }));
    EXPECT_FALSE(watch.watch(first.file("missing")));
    EXPECT_FALSE(watch.watching());
}

} // namespace
