#pragma once
// A document with a picture opened from a file (or the clipboard), the "GCONV2" settings
// in its in-memory profile, and an observer that also records the conversion and
// trimming notices.

#include "../document/doc_fixture.h"
#include "../document/picture_files.h"

#include "core/dib.h"
#include "cutter/convert/gconv_settings.h"
#include "support/picture_builders.h"

#include <string>

namespace converttest {

using cutter::GConvSettings;
using cutter::Rect;
using testpic::Texts;

inline constexpr std::string_view kConvertQuestion =
    "元画像を変換すると元に戻せません。\n画像変換を実行しますか？";
inline constexpr std::string_view kTrimQuestion =
    "元画像をトリミングすると元に戻せません。また全ての枠が削除されます。\nトリミングを実行しますか？";
inline constexpr std::string_view kLimitMessage = "元画像が9000dot×9000dotの制限を越えます。";
inline constexpr std::string_view kFramesOutside =
    "画像より大きい位置に枠があります。画像より大きい位置にある枠は全て削除されます。";

class ConvertObserver : public doctest::RecordingObserver {
public:
    void pictureConverted() override { events.push_back("converted"); }
    void pictureTrimmed() override { events.push_back("trimmed"); }
};

class ConvertTest : public doctest::DocTest {
protected:
    ConvertTest() { doc->setObserver(&events); }
    ~ConvertTest() override { doc->setObserver(nullptr); }

    // Opens the picture without the save questions of the one before.
    void open(const core::Picture& pic)
    {
        forgetChanges();
        ASSERT_TRUE(doc->OnOpenDocument(files.bmp("src.bmp", pic)));
        events.events.clear();
    }
    // A PNG with alpha opened with its alpha channel kept.
    void openKeepingAlpha(const core::PngRecord& record)
    {
        forgetChanges();
        prompter.answerYesNo(true);
        ASSERT_TRUE(doc->OnOpenDocument(files.png("src.png", record)));
        ASSERT_TRUE(doc->alphaKept());
        prompter.clearShown();
        events.events.clear();
    }
    void forgetChanges()
    {
        doc->ClearFrames();
        doc->setFramesUnsaved(false);
        doc->SetModifiedFlag(false);
    }
    void store(const GConvSettings& s) { cutter::writeGConvSettings(profile, s); }

    int width() const { return core::inspectDib(doc->picture())->width; }
    int height() const { return core::inspectDib(doc->picture())->height; }
    int bitCount() const { return core::inspectDib(doc->picture())->bitCount; }

    doctest::PictureFiles files;
    ConvertObserver events;
};

} // namespace converttest
