#include "core/loading/format_loaders.h"

#include "core/loading/bmp_file.h"

#include <array>
#include <span>

namespace core {
namespace {

// The readers that fill a record LoadPictureFile allocates once the size is known.
template <int (*fill)(PictureReaders&, std::span<uint8_t>)>
LoadStep loadIntoNewRecord(PictureReaders& readers, size_t bytes, Picture& record)
{
    Picture pic = Picture::allocate(bytes);
    if (!pic)
        return LoadStep::OutOfMemory;
    if (fill(readers, pic.mutableBytes()) != 0)
        return LoadStep::Failed;
    record = std::move(pic);
    return LoadStep::Done;
}

// The sides and size are read from the reader only after its open has run.
LoadStep openedIf(bool ok, int width, int height, size_t bytes, OpenedPicture& opened)
{
    if (!ok)
        return LoadStep::Failed;
    opened = {width, height, bytes};
    return LoadStep::Done;
}

// BMP: the file is the record as it stands, headers included, so it is read here whole
// rather than into a record of the loop's making.
LoadStep openBmp(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    r.bmp.reset(std::fopen(path, "rb"));
    if (!r.bmp)
        return LoadStep::Failed;
    BmpHeaderInfo info;
    if (!ReadBmpHeaders(r.bmp.get(), info))
        return LoadStep::Damaged;
    opened = {info.width, info.height, size_t(info.fileLength)};
    return LoadStep::Done;
}

LoadStep loadBmp(PictureReaders& r, size_t bytes, Picture& record)
{
    Picture pic;
    const BmpRead read = ReadBmpRecord(r.bmp.get(), (long long)bytes, pic);
    r.bmp.reset();
    switch (read) {
    case BmpRead::Ok:
        record = std::move(pic);
        return LoadStep::Done;
    case BmpRead::Short:
        return LoadStep::Failed;
    case BmpRead::Damaged:
        return LoadStep::Damaged;
    case BmpRead::OutOfMemory:
        return LoadStep::OutOfMemory;
    }
    return LoadStep::Failed;
}

LoadStep openJpg(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    size_t bytes = 0;
    const bool ok = r.jpg.JpgOpen(path, &bytes) == 0;
    return openedIf(ok, r.jpg.width(), r.jpg.height(), bytes, opened);
}

LoadStep openTif(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    size_t bytes = 0;
    const bool ok = r.tiff.TifOpen(path, &bytes) == 0;
    return openedIf(ok, r.tiff.width(), r.tiff.height(), bytes, opened);
}

LoadStep openGif(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    const int64_t bytes = r.gif.GifOpen(path);
    return openedIf(bytes >= 0, r.gif.width(), r.gif.height(), size_t(bytes), opened);
}

LoadStep openPng(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    const int64_t bytes = r.png.PngOpen(path);
    if (bytes < 0) {
        switch (r.png.openFailure()) {
        case CPngLoad::OpenFailure::CannotRead: return LoadStep::Failed;
        case CPngLoad::OpenFailure::OutOfMemory: return LoadStep::OutOfMemory;
        case CPngLoad::OpenFailure::TooLarge:
            r.refusal = r.png.openFailureText(path);
            return LoadStep::Refused;
        case CPngLoad::OpenFailure::None:
        case CPngLoad::OpenFailure::Told: break;
        }
        return LoadStep::FailedQuietly;
    }
    const PngRecord& record = *r.png.GetRecord();
    return openedIf(bytes >= 0, record.width(), record.height(), size_t(bytes), opened);
}

LoadStep openPsd(PictureReaders& r, const char* path, OpenedPicture& opened)
{
    size_t bytes = 0;
    const bool ok = r.psd.PsdOpen(path, &bytes) == 0;
    return openedIf(ok, r.psd.width(), r.psd.height(), bytes, opened);
}

int fillJpg(PictureReaders& r, std::span<uint8_t> b) { return r.jpg.JpgLoad(b); }
int fillTif(PictureReaders& r, std::span<uint8_t> b) { return r.tiff.TifLoad(b); }
int fillGif(PictureReaders& r, std::span<uint8_t> b) { return r.gif.GifLoad(b); }
int fillPsd(PictureReaders& r, std::span<uint8_t> b) { return r.psd.PsdLoad(b); }

// PNG: rows without alpha were read into the picture itself, which is taken over; rows
// with alpha are blended into a new one. The record is let go either way.
LoadStep loadPng(PictureReaders& r, size_t, Picture& record)
{
    Picture pic = r.png.TakePicture(CPngLoad::AlphaMode::Blend, r.pngBackground);
    if (!pic)
        return LoadStep::OutOfMemory;
    record = std::move(pic);
    return LoadStep::Done;
}

// The texts of a damaged file that do not depend on what the reader found: those of a
// failed load of the type.
template <const char* text>
std::string_view fixedText(const PictureReaders&) { return text; }
constexpr char kBmpDamaged[] = "BMP ﾌｧｲﾙが不良です";
constexpr char kJpgDamaged[] = "JPG 解凍エラー";
constexpr char kTifDamaged[] = "TIFF 読み込み不良";
constexpr char kGifDamaged[] = "GIF 読み込み不良";
constexpr char kPngDamaged[] = "PNG 読み込み不良";
constexpr char kPsdDamaged[] = "Psd 読み込み不良";
constexpr char kPsdOpenFailure[] = "PsdOpen: ファイルアクセスエラー";
// A document that holds no picture of ours is told so; any other that fails is damaged.
std::string_view psdDamaged(const PictureReaders& r)
{
    const std::string_view found = r.psd.openFailureText();
    return found.empty() || found == kPsdOpenFailure ? std::string_view(kPsdDamaged) : found;
}

const std::array<FormatLoader, 6> kLoaders{{
    {"bmp", openBmp, loadBmp, [](PictureReaders& r) { r.bmp.reset(); },
     "ファイルが開けません", fixedText<kBmpDamaged>, "ファイルの読み込みに失敗しました", kBmpDamaged},
    {"jpg", openJpg, loadIntoNewRecord<fillJpg>, [](PictureReaders& r) { r.jpg.JpgAbort(); },
     "jpg_open: ファイルアクセスエラー", fixedText<kJpgDamaged>, kJpgDamaged, {}},
    {"tif", openTif, loadIntoNewRecord<fillTif>, [](PictureReaders& r) { r.tiff.TifAbort(); },
     "tif_open: ファイルアクセスエラー", fixedText<kTifDamaged>, kTifDamaged, {}},
    {"gif", openGif, loadIntoNewRecord<fillGif>, [](PictureReaders& r) { r.gif.GifAbort(); },
     "GifOpen: ファイルアクセスエラー", fixedText<kGifDamaged>, kGifDamaged, {}},
    {"png", openPng, loadPng, [](PictureReaders& r) { r.png.PngAbort(); },
     "PngOpen: ファイルアクセスエラー", fixedText<kPngDamaged>, kPngDamaged, {}},
    {"psd", openPsd, loadIntoNewRecord<fillPsd>, [](PictureReaders& r) { r.psd.PsdAbort(); },
     kPsdOpenFailure, psdDamaged, kPsdDamaged, {}},
}};

} // namespace

const FormatLoader* formatLoaderFor(std::string_view type)
{
    for (const FormatLoader& loader : kLoaders)
        if (loader.type == type)
            return &loader;
    return nullptr;
}

} // namespace core
