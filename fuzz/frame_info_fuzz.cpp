// Frame info files from outside: the byte decoder on its own, then the whole read into a
// document (with the limit questions answered both ways and frames already present),
// the removal of frames beyond the picture, and storing the result again.
#include "core/defaults_profile.h"
#include "cutter/document/frame_info_commands.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/document/frame_info_layout.h"
#include "cutter/document/trimora_doc.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace cutter;

class AnsweringPrompter : public core::Prompter {
public:
    bool answer = true;
    void tell(std::string_view) override {}
    bool askYesNo(std::string_view) override { return answer; }
    core::Answer askYesNoCancel(std::string_view) override { return core::Answer::No; }
    std::optional<core::COLORREF> chooseColour(core::COLORREF) override { return std::nullopt; }
    std::string chooseFolder(std::string_view, std::string_view) override { return {}; }
};


class NoPictureWriter : public PictureWriter {
public:
    bool writePicture(const std::string&, const core::Picture&, const core::PictureMetadata&) override { return false; }
    bool writeAlphaRecord(const std::string&, const core::PngRecord&, const core::PictureMetadata&) override { return false; }
};

struct Bench {
    AnsweringPrompter prompter;
    core::DefaultsProfile profile;
    NoPictureWriter writer;
    CTrimoraDoc doc{prompter, profile, writer};
    std::filesystem::path folder;

    Bench()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frame-info-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
    }
    ~Bench()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkCounters(const CTrimoraDoc& doc)
{
    int frames = 0;
    int selected = 0;
    for (int i = 0; i < kFrameLimit; ++i) {
        frames += doc.IsFrame(i);
        selected += doc.IsSelected(i);
    }
    check(frames == doc.FrameCount() && selected == doc.SelectedCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const FrameInfoContents contents = decodeFrameInfo(bytes, size);
    check(contents.count >= 0 && contents.records.size() <= std::size_t(kFrameInfoRecordLimit));
    check(contents.records.size() <= std::size_t(contents.count));
    if (contents.isFrameInfo) {
        const std::vector<uint8_t> again = encodeFrameInfo(contents.records);
        check(decodeFrameInfo(again, again.size()).records == contents.records);
    }

    static Bench bench;
    CTrimoraDoc& doc = bench.doc;
    doc.ClearFrames();
    // Mostly an empty or nearly empty table; now and then one at or near the limit.
    static const int kPresent[] = {0, 0, 5, 5, 0, 5, 995, 1000};
    for (int k = 0; k < kPresent[size % 8]; ++k)
        doc.NewFrame();
    bench.prompter.answer = (size / 8) % 2 == 0;

    const std::string path = (bench.folder / "input.wif").string();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    ReadFrameInfo(doc, path);
    checkCounters(doc);
    deleteFramesBeyondPicture(doc, Rect{0, 0, 200, 200});
    checkCounters(doc);

    const std::string stored = (bench.folder / "stored.wif").string();
    if (StoreFrameInfo(doc, stored)) {
        const RawFrameInfo back = readRawFrameInfo(stored, bench.prompter);
        check(back.result == doc.FrameCount());
    }
    return 0;
}
