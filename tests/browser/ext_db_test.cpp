// The extension table: its hash, probing, registering and limits.

#include "browser/catalog/ext_db.h"
#include "core/dib.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using browser::CExtDB;

int homeOf(const std::string& upper)
{
    uint32_t h = 0;
    for (size_t i = 0; i < upper.size(); ++i)
        h += uint32_t(i) * uint32_t(int32_t(int8_t(upper[i])));
    return int(h % 400);
}

TEST(ExtDB, LookupAndRegisterFollowTheHashAndProbing)
{
    CExtDB db;
    int slot = -5;
    EXPECT_EQ(db.LookupExt("txt", &slot), CExtDB::kNoBlock);
    EXPECT_EQ(db.RegisterExt("txt", 2, CExtDB::kLookUpSlot), 0);
    db.AllocateOrClear();
    ASSERT_EQ(db.block().size(), 13604u);
    EXPECT_EQ(db.LookupExt("txt", &slot), CExtDB::kNotPresent);
    EXPECT_EQ(slot, homeOf("TXT"));
    EXPECT_EQ(db.RegisterExt("txt", 2, slot), 1);
    EXPECT_EQ(db.count(), 1);
    // Stored upper-case at 4 + 34 x slot, index after the 32 key bytes.
    const uint8_t* stored = db.block().data() + 4 + 34 * size_t(slot);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored)), "TXT");
    EXPECT_EQ(core::readLe16(stored + 32), 2);
    EXPECT_EQ(db.LookupExt("TxT", &slot), 2);
    EXPECT_EQ(db.RegisterExt("TXT", 5, CExtDB::kLookUpSlot), 0); // present: refused

    // Keys that share a home slot probe onwards: "AB" and "A" + char('B' ... ) collide.
    // "BA" has h = 1 x 'A' = 65; "AA" too.
    ASSERT_EQ(homeOf("BA"), homeOf("AA"));
    EXPECT_EQ(db.RegisterExt("ba", 3, CExtDB::kLookUpSlot), 1);
    EXPECT_EQ(db.RegisterExt("aa", 4, CExtDB::kLookUpSlot), 1);
    EXPECT_EQ(db.LookupExt("aa", &slot), 4);
    EXPECT_EQ(slot, (homeOf("AA") + 1) % 400);
    EXPECT_EQ(db.LookupExt("ba", &slot), 3);

    // Keys are cut to 31 bytes.
    const std::string longKey(40, 'q');
    EXPECT_EQ(db.RegisterExt(longKey, 6, CExtDB::kLookUpSlot), 1);
    EXPECT_EQ(db.LookupExt(longKey.substr(0, 31), &slot), 6);
}

TEST(ExtDB, NamesAndAFullTable)
{
    CExtDB db;
    db.AllocateOrClear();
    int slot = 0;
    EXPECT_EQ(db.LookupName("file.", &slot), 1);      // an empty extension: the document icon
    EXPECT_EQ(db.RegisterName("file.", 9, 0), 0);
    EXPECT_EQ(db.RegisterName("README", 9, 0), 0);     // no "." registers nothing
    EXPECT_EQ(db.LookupName("README", &slot), CExtDB::kNotPresent); // but looks up the name
    ASSERT_EQ(db.LookupName("a.txt", &slot), CExtDB::kNotPresent);
    EXPECT_EQ(db.RegisterName("a.txt", 7, slot), 1);
    EXPECT_EQ(db.LookupName("b.TXT", &slot), 7);

    for (int i = 0; db.count() < 400; ++i)
        db.RegisterExt("k" + std::to_string(i), 2, CExtDB::kLookUpSlot);
    EXPECT_EQ(db.LookupExt("zzz", &slot), CExtDB::kTableFull);
    EXPECT_EQ(db.RegisterExt("zzz", 2, 0), 0);
    EXPECT_EQ(db.LookupName("b.txt", &slot), 7);
    db.Clear();
    EXPECT_EQ(db.count(), 0);
    EXPECT_EQ(db.LookupName("b.txt", &slot), CExtDB::kNotPresent);
}

} // namespace
