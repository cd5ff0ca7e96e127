// The conversion tool's run: names and numbering, overwrite answers, alpha handling,
// failures and questions.
#include "conversion_fixture.h"

#include "core/png/png_load.h"
#include "core/png/record_builders.h"
#include "cutter/cutout/scripted_overwrite.h"
#include "cutter/tools/conversion/conversion_texts.h"
#include "cutter/cutout/cut_out_texts.h"
#include "support/child_run.h"

#include <utility>

namespace cuttest {
namespace {

using cutter::ConversionOutcome;
using testpic::Texts;

// This makes an 8 by 6, 24-bit picture of one colour; different colours let a test tell which
// source a written file came from.
core::Picture small(uint32_t colour = 0x336699)
{
    return testpic::make(8, 6, 24, {}, [colour](int, int) { return colour; });
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Each case empties the output folder first, while the source folder keeps earlier cases'
// pictures; only the names passed to run are converted.
TEST_F(ConversionTest, OutputNamesFollowThePattern)
{
    struct Case {
        const char* pattern;
        int type;
        std::vector<std::string> sources;
        std::set<std::string> expected;
    };
    // By these expectations, %D is the source name without its extension and $(10,5,3) counts from
    // 10 in steps of 5, padded to 3 digits. A lone $ counts 1, 2, and types 0, 3, 8 and 9 give
    // bmp, jpg, gif and png.
    const Case cases[] = {
        {"%D", 3, {"a.bmp"}, {"a.jpg"}},
        {"%D-$(10,5,3)", 0, {"a.bmp", "b.bmp", "c.bmp"}, {"a-010.bmp", "b-015.bmp", "c-020.bmp"}},
        // A "%" in the file name is kept as it stands.
        {"x_%D", 9, {"50%off.bmp"}, {"x_50%off.png"}},
        {"$", 8, {"p.q.bmp", "r.bmp"}, {"1.gif", "2.gif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        fs::remove_all(output());
        fs::create_directories(output());
        for (const std::string& name : c.sources)
            addPicture(name, small());
        settings.outName = c.pattern;
        settings.outputType = c.type;
        EXPECT_EQ(run(c.sources), ConversionOutcome::Completed);
        EXPECT_EQ(namesIn(output()), c.expected);
    }
    // Every pattern here has a placeholder, so no case shows a question.
    EXPECT_EQ(prompter.shown(), Texts{});
}

TEST_F(ConversionTest, TheCounterAdvancesForASkippedFile)
{
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp"})
        addPicture(name, small());
    settings.outName = "%D-$(10,5,3)";
    // An existing b-015.bmp makes the second file ask about overwriting; answering No keeps its
    // bytes.
    std::ofstream(out("b-015.bmp")) << "kept";
    ScriptedOverwrite question;
    question.answers = {cutter::OverwriteAnswer::No};
    // The ui pair carries the overwrite question first and a progress sink second; nullptr leaves
    // the progress out.
    EXPECT_EQ(run({"a.bmp", "b.bmp", "c.bmp"}, false, {&question, nullptr}), ConversionOutcome::Completed);
    EXPECT_EQ(question.asked, Texts{out("b-015.bmp")});
    // c still gets 020: the counter moves for each file handed to the run, whether or not that
    // file was written.
    EXPECT_EQ(namesIn(output()), (std::set<std::string>{"a-010.bmp", "b-015.bmp", "c-020.bmp"}));
    EXPECT_EQ(fileBytes(out("b-015.bmp")), "kept");
}

TEST_F(ConversionTest, OverwriteAnswers)
{
    struct Case {
        const char* name;
        bool always;
        std::vector<cutter::OverwriteAnswer> answers;
        ConversionOutcome outcome;
        int replaced;  // of the two existing files
    };
    using A = cutter::OverwriteAnswer;
    const Case cases[] = {
        {"always overwrite asks nothing", true, {}, ConversionOutcome::Completed, 2},
        {"yes then no", false, {A::Yes, A::No}, ConversionOutcome::Completed, 1},
        {"all makes later ones silent", false, {A::OverwriteAll}, ConversionOutcome::Completed, 2},
        {"cancel ends the run", false, {A::Cancel}, ConversionOutcome::Stopped, 0},
    };
    addPicture("a.bmp", small());
    addPicture("b.bmp", small());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both targets are reset to old before every case, so each case counts only its own
        // replacements.
        std::ofstream(out("a.bmp")) << "old";
        std::ofstream(out("b.bmp")) << "old";
        ScriptedOverwrite question;
        question.answers.assign(c.answers.begin(), c.answers.end());
        // With always set, no question is asked and the empty answer list is never read.
        EXPECT_EQ(run({"a.bmp", "b.bmp"}, c.always, {&question, nullptr}), c.outcome);
        // This counts how many of the two files no longer hold old: yes then no replaces only
        // a.bmp, and cancel replaces neither.
        EXPECT_EQ(int(fileBytes(out("a.bmp")) != "old") + int(fileBytes(out("b.bmp")) != "old"), c.replaced);
        // Exactly two names remain whatever the answer, so overwriting leaves no extra file
        // behind.
        EXPECT_EQ(namesIn(output()).size(), 2u) << "no temporary file is left";
    }
}

TEST_F(ConversionTest, AlphaHandlingOfAnRgbaPng)
{
    // Left half opaque green, right half fully transparent.
    const core::PngRecord record = pngtest::makeRecord(10, 4, 32, true, [](int x, int) {
        return x < 5 ? 0xFF00FF00u : 0x00000000u;
    });
    core::CPngLoad png;
    // PngSaveRecord returns 0 on success, as asserted.
    ASSERT_EQ(png.PngSaveRecord((source() / "s.png").c_str(), record), 0);

    settings.outputType = 0;
    // With kAlphaKeep, a picture with alpha is written as PNG even though output type 0 gives BMP.
    settings.alphaHandling = cutter::kAlphaKeep;
    EXPECT_EQ(run({"s.png"}), ConversionOutcome::Completed);
    // PngOpen returns at least 1 when it opens the file. The record read back must match the
    // source record exactly, and PngAbort then closes the file.
    ASSERT_GE(png.PngOpen(out("s.png").c_str()), 1);
    EXPECT_TRUE(pngtest::sameRecords(record, *png.GetRecord()));
    png.PngAbort();
    EXPECT_FALSE(fs::exists(out("s.bmp")));
    // Only a file whose header gives alpha is kept as PNG: an RGB one takes the output type.
    ASSERT_EQ(png.PngSave((source() / "rgb.png").c_str(), testpic::photoLike(6, 4)), 0);
    EXPECT_EQ(run({"rgb.png"}), ConversionOutcome::Completed);
    EXPECT_TRUE(fs::exists(out("rgb.bmp")));
    EXPECT_FALSE(fs::exists(out("rgb.png")));

    // When blended over red, x = 1 lies in the opaque half and stays green, while x = 8 lies in
    // the transparent half and shows red.
    settings.alphaHandling = cutter::kAlphaBlend;
    settings.alphaColour = core::rgb(255, 0, 0);
    EXPECT_EQ(run({"s.png"}), ConversionOutcome::Completed);
    const core::Picture flat = readBack("s.bmp");
    ASSERT_TRUE(flat);
    EXPECT_EQ(testpic::colourAt(flat, 1, 1), 0x00FF00u);
    EXPECT_EQ(testpic::colourAt(flat, 8, 1), 0xFF0000u);
}

TEST_F(ConversionTest, ScalingSharpeningTypeAndBaseRectangle)
{
    addPicture("p.bmp", testpic::photoLike(60, 40));
    // Fitting 60 by 40 into 30 by 30 keeps the ratio and gives 30 by 20. With the base rectangle
    // on, the file is 30 by 30 with (30 - 20) / 2 = 5 rows of blue above the picture, where row 2
    // is sampled.
    settings.scaling.outputMode = cutter::GConvSettings::kBySize;
    settings.scaling.outputWidth = 30;
    settings.scaling.outputHeight = 30;
    settings.scaling.sharpness = 1;
    settings.baseRect = 1;
    settings.baseColour = core::rgb(0, 0, 255);
    // Output type 1 still gives a .bmp name, and the check below expects an 8-bit file.
    settings.outputType = 1;
    EXPECT_EQ(run({"p.bmp"}), ConversionOutcome::Completed);
    const core::Picture pic = readBack("p.bmp");
    const auto layout = core::inspectDib(pic);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->bitCount, 8);
    EXPECT_EQ(layout->width, 30);
    EXPECT_EQ(layout->height, 30);
    // The 30 x 20 picture sits centred; the base colour fills above and below.
    EXPECT_EQ(testpic::colourAt(pic, 15, 2), 0x0000FFu);
}

TEST_F(ConversionTest, QuestionsAndFailures)
{
    addPicture("a.bmp", small());
    std::ofstream(source() / "broken.jpg") << "not a picture";
    addPicture("c.bmp", small());

    // A failed file is asked about; Yes goes on, and nothing is left for it.
    prompter.answerYesNo(true);
    // The one queued Yes answers the question about broken.jpg, so c.bmp is still converted.
    EXPECT_EQ(run({"a.bmp", "broken.jpg", "c.bmp"}), ConversionOutcome::Completed);
    EXPECT_EQ(prompter.shown().back(),
              cutter::conversion_text::failedQuestion((source() / "broken.jpg").string()));
    EXPECT_EQ(namesIn(output()), (std::set<std::string>{"a.bmp", "c.bmp"}));

    // No ends the run there.
    fs::remove_all(output());
    fs::create_directories(output());
    prompter.clearShown();
    prompter.answerYesNo(false);
    // broken.jpg comes first, so No stops the run before a.bmp and the folder stays empty.
    EXPECT_EQ(run({"broken.jpg", "a.bmp"}), ConversionOutcome::Stopped);
    EXPECT_TRUE(namesIn(output()).empty());

    // A pattern without placeholders is asked about; a malformed one is refused.
    prompter.clearShown();
    // Every file would get the same name, so the run asks first; No keeps it from starting.
    settings.outName = "same";
    prompter.answerYesNo(false);
    EXPECT_EQ(run({"a.bmp"}), ConversionOutcome::NotStarted);
    EXPECT_EQ(prompter.shown(), Texts{std::string(cutter::conversion_text::kNoPlaceholderQuestion)});
    prompter.clearShown();
    // A negative counter start makes the pattern malformed; it is refused with its own message and
    // no question.
    settings.outName = "%D-$(-1,1)";
    EXPECT_EQ(run({"a.bmp"}), ConversionOutcome::NotStarted);
    EXPECT_EQ(prompter.shown(), Texts{std::string(cutter::conversion_text::kMalformedPattern)});
    EXPECT_TRUE(namesIn(output()).empty());
}

TEST_F(ConversionTest, ARunNeverReplacesAFileItWrote)
{
    addPicture("a.bmp", small(0x111111));
    addPicture("b.bmp", small(0x222222));
    addPicture("c.bmp", small(0x333333));
    // Every file maps to same.bmp. The three Yes answers go to the placeholder question and the
    // two clashes.
    settings.outName = "same";
    std::ofstream(out("same.bmp")) << "from before the run";
    prompter.answerYesNo(true).answerYesNo(true).answerYesNo(true);
    // Always overwrite lets a.bmp replace the file from before the run; b.bmp and c.bmp then fail
    // on the clash instead of replacing a.bmp's output.
    EXPECT_EQ(run({"a.bmp", "b.bmp", "c.bmp"}, true), ConversionOutcome::Completed);
    auto clash = [&](const char* name) {
        return (source() / name).string() + " の変換に失敗しました。処理を続けますか？\n" + out("same.bmp") + ": "
               + name + " gives the same name as a.bmp";
    };
    EXPECT_EQ(prompter.shown(),
              (Texts{std::string(cutter::conversion_text::kNoPlaceholderQuestion), clash("b.bmp"), clash("c.bmp")}));
    // The file from before the run was replaced, as asked; the run's own was not.
    EXPECT_EQ(testpic::colourAt(readBack("same.bmp"), 0, 0), 0x111111u);
}

TEST_F(ConversionTest, AFailedFileSaysWhy)
{
    // The read-only folder cases depend on permissions taking effect, so the test is skipped where
    // they cannot.
    if (!testpic::permissionsCanHold(dir.path().string()))
        GTEST_SKIP() << "permissions cannot be made to hold here";
    addPicture("a.bmp", testpic::photoLike(100, 80));
    for (const testpic::WriteFailure& c : testpic::writeFailures(40)) {
        SCOPED_TRACE(c.what);
        // When the case asks for it, ReadOnlyWhile keeps the output folder read-only for this
        // case's scope. The child process runs under the case's conditions.
        const testpic::ReadOnlyWhile closed(output().string(), c.folderReadOnly);
        // The run happens in a child process: what the lambda appends to shown comes back as
        // r.output, and a true result comes back as exit status 1.
        const testpic::ChildResult r = testpic::runInChild(c.conditions, [&](std::string& shown) {
            prompter.answerYesNo(true);  // go on after the failed file
            const bool completed = run({"a.bmp"}) == ConversionOutcome::Completed;
            for (const std::string& text : prompter.shown())
                shown += text + "\n";
            return completed;
        });
        ASSERT_TRUE(r.exited);
        // One Yes is queued, so the failed file is answered with go on and the run completes,
        // giving status 1.
        EXPECT_EQ(r.status, 1);
        // The failure question is followed by the case's own reason text.
        EXPECT_EQ(r.output,
                  (source() / "a.bmp").string() + " の変換に失敗しました。処理を続けますか？\n" + c.reason + "\n");
        EXPECT_TRUE(namesIn(output()).empty());
    }
}

// Once armed, presses cancel at the second look at the window: the first is the run's own
// before the file, the second comes while the file is waited for (the descriptors are
// given back then, for what follows).
class CancelWhileWaiting : public cutter::ProgressSink {
public:
    // Until arm is called, pumpEvents counts nothing, so the first, unarmed conversion never
    // cancels.
    void arm(testpic::UsedUpDescriptors& usedUp) { m_usedUp = &usedUp; }
    void begin(int) override {}
    void setText(std::string_view) override {}
    void setPosition(int, std::string_view) override {}
    void setThumbnail(const core::Picture&) override {}
    void pumpEvents() override
    {
        // On the second armed pump, the cancel is pressed and the descriptors are given back at
        // the same moment.
        if (m_usedUp && ++pumps == 2) {
            m_pressed = true;
            m_usedUp->release();
        }
    }
    // Taking the request clears it, while cancelRequested only reads it.
    bool takeCancelRequest() override { return std::exchange(m_pressed, false); }
    bool cancelRequested() const override { return m_pressed; }
    void end() override {}
    int pumps = 0;

private:
    testpic::UsedUpDescriptors* m_usedUp = nullptr;
    bool m_pressed = false;
};

TEST_F(ConversionTest, ACancelEndsTheWaitForABusyFile)
{
    addPicture("a.bmp", small());
    const testpic::ChildResult r = testpic::runInChild({}, [&](std::string& shown) {
        cutter::ConversionEngine engine(settings, prompter);
        CancelWhileWaiting progress;
        auto convert = [&] {
            return cutter::ConvertFiles(engine, prompter, source().string(), {"a.bmp"}, output().string(), true,
                                        {nullptr, &progress});
        };
        // Once as usual first, so that the sanitizers know what the run calls before the
        // descriptors run out (some of their checks take one).
        if (convert() != ConversionOutcome::Completed)
            return false;
        // This Yes answers the cancel question that the pressed button brings up.
        prompter.answerYesNo(true);  // yes, stop
        // The process has used up its descriptors, as while many files are open at once:
        // opening the source may succeed again later, so it is waited for.
        testpic::UsedUpDescriptors usedUp;
        progress.arm(usedUp);
        const bool stopped = convert() == ConversionOutcome::Stopped;
        for (const std::string& text : prompter.shown())
            shown += text + "|";
        // The pump count is added to the output so the test sees that the cancel came at exactly
        // the second pump.
        shown += std::to_string(progress.pumps);
        return stopped;
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1) << "stopped";
    // The open failure's message carries the system text for running out of descriptors; then
    // comes the cancel question, then the count 2.
    EXPECT_EQ(r.output, (source() / "a.bmp").string() + "\nファイルが開けません\nToo many open files|"
                            + std::string(cutter::cut_out_text::kCancelQuestion) + "|2");
}

TEST_F(ConversionTest, PicturesBeyondTheLimitAreRefused)
{
    // 100 x 100 at 500 % stays inside; 2000 x 1 at 500 % is 10000 wide.
    addPicture("wide.bmp", testpic::make(2000, 1, 24, {}, [](int, int) { return 0x112233u; }));
    // 2000 times 500 % makes 10000, wider than the 9000 by 9000 limit the message names.
    settings.scaling.magnification = 500;
    // The Yes answers the failed question that follows the too-large message, so the run still
    // completes.
    prompter.answerYesNo(true);
    EXPECT_EQ(run({"wide.bmp"}), ConversionOutcome::Completed);
    const std::string path = (source() / "wide.bmp").string();
    EXPECT_EQ(prompter.shown(), (Texts{cutter::conversion_text::tooLarge(path, 9000, 9000),
                                       cutter::conversion_text::failedQuestion(path)}));
    EXPECT_TRUE(namesIn(output()).empty());
}

} // namespace
} // namespace cuttest
