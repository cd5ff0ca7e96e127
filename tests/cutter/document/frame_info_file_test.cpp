#include "cutter/document/frame_info_commands.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/frame_info_layout.h"
#include "cutter/document/frame_info_messages.h"
#include "cutter/document/trimora_doc.h"

#include "support/in_memory_profile.h"
#include "support/picture_builders.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace cutter {
namespace {

using testpic::Texts;
namespace text = frame_info_text;

constexpr std::string_view kSaveFramesQuestion = "枠が作成されています。セーブしますか？";

// The document needs a writer to exist; nothing here saves a picture.
class UnusedPictureWriter : public PictureWriter {
public:
    bool writePicture(const std::string&, const core::Picture&, const core::PictureMetadata&) override
    {
        ADD_FAILURE() << "picture written";
        return false;
    }
    bool writeAlphaRecord(const std::string&, const core::PngRecord&, const core::PictureMetadata&) override
    {
        ADD_FAILURE() << "alpha record written";
        return false;
    }
};

class ScriptedDialogs : public FrameInfoFileDialogs {
public:
    std::string storePath;
    std::string readPath;
    int storeDialogs = 0;
    int readDialogs = 0;

    std::string chooseStorePath() override
    {
        ++storeDialogs;
        return storePath;
    }
    std::string chooseReadPath() override
    {
        ++readDialogs;
        return readPath;
    }
};

// A document with a width x height picture opened from "<name>.bmp" and its own
// prompter; the default name pattern numbers from 10 in steps of 5.
struct OpenDocument {
    testpic::InMemoryProfile profile;
    testpic::ScriptedPrompter prompter;
    UnusedPictureWriter writer;
    std::unique_ptr<CTrimoraDoc> doc;

    OpenDocument(const testpic::TempDir& dir, const std::string& name, int width, int height)
    {
        profile.writeString("MASTER", "OUTPUTNAME", "%D_$(10,5,3)");
        doc = std::make_unique<CTrimoraDoc>(prompter, profile, writer);
        const std::string path = dir.file(name + ".bmp");
        const core::Picture picture = testpic::make(width, height, 24);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size()));
        EXPECT_TRUE(doc->OnOpenDocument(path));
    }

    // A frame in the lowest free slot with the given rectangle.
    int addFrame(const Rect& rect)
    {
        const int slot = doc->NewFrame();
        EXPECT_GE(slot, 0);
        doc->GetFrame(slot).rect = rect;
        return slot;
    }
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<FrameInfoRecord> numberedRecords(int count)
{
    std::vector<FrameInfoRecord> records(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        records[std::size_t(k)].rect = {k, 2 * k, k + 10, 2 * k + 10};
    return records;
}

TEST(FrameInfoLayout, RecordsAreFifteenLittleEndianWordsAfterMagicAndCount)
{
    FrameInfoRecord record;
    record.state = 2;
    record.rect = {1, 2, 0x0300, -1};
    record.outputMode = 1;
    record.magnification = 150;
    record.outputRect = {0, 0, 640, 480};
    record.baseRect = 1;
    record.backgroundColour = 0x00112233;
    record.outputType = 9;
    record.sharpening = 1;
    const std::vector<uint8_t> expected = {
        0x31, 0x42, 0x21, 0x02, 1, 0, 0, 0,                      // magic, n = 1
        2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0x00, 0x03, 0, 0,     // state, left, top, right
        0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 150, 0, 0, 0,         // bottom, mode, magnification
        0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, // output rectangle
        1, 0, 0, 0, 0x33, 0x22, 0x11, 0x00, 9, 0, 0, 0, 1, 0, 0, 0, // base, colour, type, sharpening
    };
    const std::vector<uint8_t> bytes = encodeFrameInfo(std::vector<FrameInfoRecord>{record});
    EXPECT_EQ(bytes, expected);

    const FrameInfoContents back = decodeFrameInfo(bytes, bytes.size());
    ASSERT_TRUE(back.isFrameInfo);
    EXPECT_EQ(back.count, 1);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0], record);
}

TEST(FrameInfoFile, LayoutStoredByOneDocumentReadsIntoAnotherInTheSameSlots)
{
    testpic::TempDir dir;
    const std::string layout = dir.file("WakuInfo.wif");
    OpenDocument source(dir, "first", 200, 100);
    for (int k = 0; k < 4; ++k)
        source.addFrame({10 * k, 5 * k, 10 * k + 40, 5 * k + 30});
    WkFrame& styled = source.doc->GetFrame(2);
    styled.outputMode = 1;
    styled.magnification = 250;
    styled.outputRect = {0, 0, 64, 48};
    styled.baseRect = 1;
    styled.backgroundColour = 0x00336699;
    styled.outputType = 6;
    styled.sharpening = 1;
    source.doc->SelectFrame(1);
    source.doc->SelectFrame(2);

    ScriptedDialogs dialogs;
    dialogs.storePath = layout;
    ASSERT_TRUE(source.doc->framesUnsaved());
    EXPECT_TRUE(storeFrameInfoCommand(*source.doc, dialogs));
    EXPECT_FALSE(source.doc->framesUnsaved());
    EXPECT_TRUE(source.prompter.shown().empty());

    OpenDocument target(dir, "second", 200, 100);
    dialogs.readPath = layout;
    EXPECT_TRUE(readFrameInfoCommand(*target.doc, dialogs));
    EXPECT_TRUE(target.prompter.shown().empty()) << ::testing::PrintToString(target.prompter.shown());
    EXPECT_EQ(target.doc->FrameCount(), 4);
    EXPECT_EQ(target.doc->SelectedCount(), 2);
    EXPECT_FALSE(target.doc->framesUnsaved());
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        const WkFrame& from = source.doc->GetFrame(slot);
        const WkFrame& to = target.doc->GetFrame(slot);
        EXPECT_EQ(to.state, from.state);
        EXPECT_EQ(recordOf(to), recordOf(from));
        const char* names[] = {"second_010", "second_015", "second_020", "second_025"};
        EXPECT_EQ(to.outputName, names[slot]);
    }
    EXPECT_FALSE(target.doc->IsFrame(4));
}

TEST(FrameInfoFile, LayoutFromALargerPictureLosesTheFramesThatStickOut)
{
    testpic::TempDir dir;
    const std::string layout = dir.file("big.wif");
    OpenDocument source(dir, "big", 300, 300);
    source.addFrame({0, 0, 100, 100});       // inside
    source.addFrame({150, 0, 201, 100});     // one past the right edge
    source.addFrame({0, 150, 100, 250});     // past the bottom
    source.addFrame({100, 100, 200, 200});   // touches both edges exactly
    ASSERT_TRUE(StoreFrameInfo(*source.doc, layout));

    OpenDocument target(dir, "small", 200, 200);
    ScriptedDialogs dialogs;
    dialogs.readPath = layout;
    EXPECT_TRUE(readFrameInfoCommand(*target.doc, dialogs));
    EXPECT_EQ(target.prompter.shown(), Texts{std::string(text::kFramesBeyondPicture)});
    EXPECT_EQ(target.doc->FrameCount(), 2);
    EXPECT_TRUE(target.doc->IsFrame(0));
    EXPECT_FALSE(target.doc->IsFrame(1));
    EXPECT_FALSE(target.doc->IsFrame(2));
    EXPECT_EQ(target.doc->GetFrame(3).rect, (Rect{100, 100, 200, 200}));
    EXPECT_FALSE(target.doc->framesUnsaved());
}

struct LimitCase {
    const char* name;
    int framesKept;        // frames in the document before reading
    std::optional<bool> limitAnswer;   // answer to the limit question when it is asked
    Texts shown;           // after the unsaved and clear questions
    bool read;
    int framesAfter;
};

TEST(FrameInfoFile, ReadingPastTheFrameLimitAsksOrRefuses)
{
    const std::string limitQuestion = text::tooManyFramesQuestion(1000);
    ASSERT_EQ(limitQuestion, "枠の数が 1000 を超えます。1000 以内で枠を読み込みますか？");
    const std::vector<LimitCase> cases = {
        {"980 kept, the file fills the table exactly", 980, std::nullopt, {}, true, 1000},
        {"990 kept, read up to the limit", 990, true, {limitQuestion}, true, 1000},
        {"990 kept, limit declined", 990, false, {limitQuestion, std::string(text::kReadFailed)}, false, 990},
        {"table full", 1000, std::nullopt,
         {std::string(text::kTableFull), std::string(text::kReadFailed)}, false, 1000},
    };
    testpic::TempDir dir;
    const std::string layout = dir.file("twenty.wif");
    writeBytes(layout, encodeFrameInfo(numberedRecords(20)));
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenDocument target(dir, "limit", 500, 500);
        for (int k = 0; k < c.framesKept; ++k)
            target.addFrame({0, 0, 5, 5});
        target.prompter.answerYesNo(false);   // do not store the unsaved frames first
        target.prompter.answerYesNo(false);   // keep them
        if (c.limitAnswer)
            target.prompter.answerYesNo(*c.limitAnswer);
        ScriptedDialogs dialogs;
        dialogs.readPath = layout;
        EXPECT_EQ(readFrameInfoCommand(*target.doc, dialogs), c.read);

        Texts expected = {std::string(kSaveFramesQuestion), std::string(text::kClearFramesQuestion)};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(target.prompter.shown(), expected);
        EXPECT_EQ(dialogs.storeDialogs, 0);
        EXPECT_EQ(target.doc->FrameCount(), c.framesAfter);
        if (c.read) {
            // The first records of the file, in the last slots.
            const std::vector<FrameInfoRecord> records = numberedRecords(20);
            for (int slot = c.framesKept; slot < 1000; ++slot)
                EXPECT_EQ(target.doc->GetFrame(slot).rect, records[std::size_t(slot - c.framesKept)].rect);
        }
    }
}

TEST(FrameInfoFile, ClearingAskedFramesIsUndoable)
{
    testpic::TempDir dir;
    const std::string layout = dir.file("two.wif");
    writeBytes(layout, encodeFrameInfo(numberedRecords(2)));
    OpenDocument target(dir, "undo", 100, 100);
    for (int k = 0; k < 3; ++k)
        target.addFrame({50, 50, 60, 60});
    target.prompter.answerYesNo(true);
    EXPECT_TRUE(ReadFrameInfo(*target.doc, layout));
    EXPECT_EQ(target.prompter.shown(), Texts{std::string(text::kClearFramesQuestion)});
    EXPECT_EQ(target.doc->FrameCount(), 2);
    EXPECT_EQ(target.doc->GetFrame(1).rect, (Rect{1, 2, 11, 12}));
    EXPECT_TRUE(target.doc->framesUnsaved());   // batch runs rely on it; the command clears it

    target.doc->SwapUndo();
    EXPECT_EQ(target.doc->FrameCount(), 3);
    EXPECT_EQ(target.doc->GetFrame(2).rect, (Rect{50, 50, 60, 60}));
}

TEST(FrameInfoFile, UnsavedFramesAreStoredFirstWhenTheUserAgrees)
{
    testpic::TempDir dir;
    const std::string layout = dir.file("one.wif");
    writeBytes(layout, encodeFrameInfo(numberedRecords(1)));
    OpenDocument target(dir, "store", 100, 100);
    target.addFrame({20, 20, 30, 30});
    target.prompter.answerYesNo(true);    // store first
    target.prompter.answerYesNo(false);   // keep the frame
    ScriptedDialogs dialogs;
    dialogs.storePath = dir.file("saved.wif");
    dialogs.readPath = layout;
    EXPECT_TRUE(readFrameInfoCommand(*target.doc, dialogs));
    EXPECT_EQ(target.prompter.shown(),
              (Texts{std::string(kSaveFramesQuestion), std::string(text::kClearFramesQuestion)}));
    testpic::ScriptedPrompter quiet;
    const RawFrameInfo saved = readRawFrameInfo(dialogs.storePath, quiet);
    ASSERT_EQ(saved.result, 1);
    EXPECT_EQ(saved.records[0].rect, (Rect{20, 20, 30, 30}));
    EXPECT_EQ(target.doc->FrameCount(), 2);
}

TEST(FrameInfoFile, StoreFailureIsToldAndClearsTheFlag)
{
    testpic::TempDir dir;
    OpenDocument source(dir, "fail", 100, 100);
    source.addFrame({0, 0, 10, 10});
    ScriptedDialogs dialogs;
    dialogs.storePath = dir.file("missing-folder/x.wif");
    EXPECT_FALSE(storeFrameInfoCommand(*source.doc, dialogs));
    EXPECT_EQ(source.prompter.shown(), Texts{std::string(text::kStoreFailed) + "\nNo such file or directory"});
    EXPECT_FALSE(source.doc->framesUnsaved());

    dialogs.storePath.clear();   // cancelled dialog: nothing happens
    source.doc->setFramesUnsaved(true);
    EXPECT_FALSE(storeFrameInfoCommand(*source.doc, dialogs));
    EXPECT_TRUE(source.doc->framesUnsaved());
}

std::vector<uint8_t> header(uint32_t magic, int32_t count)
{
    std::vector<uint8_t> bytes = encodeFrameInfo({});
    for (int b = 0; b < 4; ++b) {
        bytes[std::size_t(b)] = uint8_t(magic >> (8 * b));
        bytes[std::size_t(4 + b)] = uint8_t(uint32_t(count) >> (8 * b));
    }
    return bytes;
}

std::vector<uint8_t> withCount(int32_t count, int records, std::size_t cutBytes = 0)
{
    std::vector<uint8_t> bytes = encodeFrameInfo(numberedRecords(records));
    const std::vector<uint8_t> head = header(kFrameInfoMagic, count);
    std::copy(head.begin(), head.end(), bytes.begin());
    bytes.resize(bytes.size() - cutBytes);
    return bytes;
}

struct RawCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t result;
    std::size_t records;
};

TEST(FrameInfoFile, DamagedFilesReadOnlyWhatIsReallyThere)
{
    const std::string textFile = "left=1 top=2\n";
    const std::vector<RawCase> cases = {
        {"magic and n = 0", header(kFrameInfoMagic, 0), 0, 0},
        {"text file", std::vector<uint8_t>(textFile.begin(), textFile.end()), -1, 0},
        {"empty file", {}, -1, 0},
        {"magic cut short", {0x31, 0x42, 0x21}, -1, 0},
        {"magic without count", {0x31, 0x42, 0x21, 0x02}, 0, 0},
        {"catalog-like wrong magic", header(0x02214232, 3), -1, 0},
        {"negative count", withCount(-5, 3), 0, 0},
        {"count above the records", withCount(3, 2, 30), 1, 1},
        {"count below the records", withCount(5, 10), 5, 5},
        {"huge count, 1200 records", withCount(INT32_MAX, 1200), 1200, 1000},
    };
    testpic::TempDir dir;
    for (const RawCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("damaged.wif");
        writeBytes(path, c.bytes);
        testpic::ScriptedPrompter prompter;
        const RawFrameInfo raw = readRawFrameInfo(path, prompter);
        EXPECT_EQ(raw.result, c.result);
        EXPECT_EQ(raw.records.size(), c.records);
        EXPECT_EQ(prompter.shown(), c.result == -1 ? Texts{std::string(text::kNotFrameInfo)} : Texts{});
        for (std::size_t k = 0; k < raw.records.size(); ++k)
            ASSERT_EQ(raw.records[k].rect, numberedRecords(int(k) + 1)[k].rect);
    }
}

TEST(FrameInfoFile, ThingsThatAreNotRegularFilesReadNothing)
{
    testpic::TempDir dir;
    const std::string fifo = dir.file("pipe.wif");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir.file("absent.wif"), dir.path().string(), fifo}) {
        SCOPED_TRACE(path);
        testpic::ScriptedPrompter prompter;
        EXPECT_EQ(readRawFrameInfo(path, prompter).result, 0);
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST(FrameInfoFile, FailedReadsAreReportedByTheCommand)
{
    testpic::TempDir dir;
    const std::string empty = dir.file("empty.wif");
    const std::string notes = dir.file("notes.wif");
    writeBytes(empty, header(kFrameInfoMagic, 0));
    writeBytes(notes, {'h', 'e', 'l', 'l', 'o'});
    const std::vector<std::pair<std::string, Texts>> cases = {
        {empty, {std::string(text::kReadFailed)}},
        {notes, {std::string(text::kNotFrameInfo), std::string(text::kReadFailed)}},
        {dir.file("absent.wif"), {std::string(text::kReadFailed) + "\nNo such file or directory"}},
    };
    for (const auto& [path, shown] : cases) {
        SCOPED_TRACE(path);
        OpenDocument target(dir, "failed", 100, 100);
        ScriptedDialogs dialogs;
        dialogs.readPath = path;
        EXPECT_FALSE(readFrameInfoCommand(*target.doc, dialogs));
        EXPECT_EQ(target.prompter.shown(), shown);
        EXPECT_EQ(target.doc->FrameCount(), 0);
    }
}

TEST(FrameInfoFile, OddStateAndSwitchWordsStillGiveConsistentFrames)
{
    testpic::TempDir dir;
    std::vector<FrameInfoRecord> records = numberedRecords(4);
    records[0].state = 0;
    records[1].state = 7;
    records[2].state = 2;
    records[3].state = -1;
    records[0].baseRect = 5;
    records[1].baseRect = 1;
    const std::string path = dir.file("odd.wif");
    writeBytes(path, encodeFrameInfo(records));
    OpenDocument target(dir, "odd", 100, 100);
    EXPECT_TRUE(ReadFrameInfo(*target.doc, path));
    EXPECT_EQ(target.doc->FrameCount(), 4);
    EXPECT_EQ(target.doc->SelectedCount(), 1);
    const int32_t states[] = {kFrameUsed, kFrameUsed, kFrameSelected, kFrameUsed};
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(target.doc->GetFrame(slot).state, states[slot]) << "slot " << slot;
    EXPECT_EQ(target.doc->GetFrame(0).baseRect, 0);
    EXPECT_EQ(target.doc->GetFrame(1).baseRect, 1);
}

} // namespace
} // namespace cutter
