// Loading a picture file by the type its first bytes carry.
#include "core/dib_ctrl.h"

#include "core/dib.h"
#include "core/loading/bmp_file.h"
#include "core/loading/type_detection.h"

#include <cstdio>
#include <memory>
#include <string>

namespace core {
namespace {

// printf-style text from one of our own literal formats.
template <typename... Args>
std::string formatMessage(const char* format, Args... args)
{
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

Picture CDibCtrl::LoadPictureFile(const char* path, int rotation)
{
    std::string type;
    if (!DetectType(path, type, m_openRetry) && !DetectType(path, type, m_openRetry)) {
        ReportError(formatMessage("%s ﾌｧｲﾙが見つかりません｡", path));
        return {};
    }
    if (type.empty()) {
        ReportError("扱えないファイルです");
        return {};
    }

    // Open by type and learn the size.
    File bmp;
    size_t bufferSize = 0;
    int width = 0, height = 0;
    if (type == "bmp") {
        bmp.reset(std::fopen(path, "rb"));
        if (!bmp) {
            ReportError("ファイルが開けません");
            return {};
        }
        BmpHeaderInfo info;
        if (!ReadBmpHeaders(bmp.get(), info))
            return {};
        width = info.width;
        height = info.height;
        bufferSize = size_t(info.fileLength);
    } else if (type == "jpg") {
        if (m_jpgLoad.JpgOpen(path, &bufferSize) != 0) {
            ReportError("jpg_open: ファイルアクセスエラー");
            return {};
        }
        width = m_jpgLoad.width();
        height = m_jpgLoad.height();
    } else if (type == "tif") {
        if (m_tiffLoad.TifOpen(path, &bufferSize) != 0) {
            ReportError("tif_open: ファイルアクセスエラー");
            return {};
        }
        width = m_tiffLoad.width();
        height = m_tiffLoad.height();
    } else if (type == "gif") {
        const int64_t size = m_gifLoad.GifOpen(path);
        if (size < 0) {
            ReportError("GifOpen: ファイルアクセスエラー");
            return {};
        }
        bufferSize = size_t(size);
        width = m_gifLoad.width();
        height = m_gifLoad.height();
    } else if (type == "png") {
        const int64_t size = m_pngLoad.PngOpen(path);
        if (size < 0) {
            ReportError("PngOpen: ファイルアクセスエラー");
            return {};
        }
        bufferSize = size_t(size);
        width = m_pngLoad.GetRecord()->width();
        height = m_pngLoad.GetRecord()->height();
    } else { // psd
        if (m_psdLoad.PsdOpen(path, &bufferSize) != 0) {
            ReportError(m_psdLoad.openFailureText());
            return {};
        }
        width = m_psdLoad.width();
        height = m_psdLoad.height();
    }
    m_lastWidth = width;
    m_lastHeight = height;

    auto release = [&] {
        bmp.reset();
        m_jpgLoad.JpgAbort();
        m_tiffLoad.TifAbort();
        m_gifLoad.GifAbort();
        m_pngLoad.PngAbort();
        m_psdLoad.PsdAbort();
    };
    if (bufferSize == 0) {
        release();
        return {};
    }
    const int limitWidth = m_browserLoader ? kBrowserLimit : m_limitWidth;
    const int limitHeight = m_browserLoader ? kBrowserLimit : m_limitHeight;
    if (limitWidth != 0 && limitHeight != 0 && (width > limitWidth || height > limitHeight)) {
        release();
        ReportError(formatMessage("%s\n%ddot×%ddot 以上の画像は扱えません。", path, limitWidth, limitHeight));
        return {};
    }

    Picture pic;
    if (type == "bmp") {
        switch (ReadBmpRecord(bmp.get(), (long long)bufferSize, pic)) {
        case BmpRead::Ok:
            break;
        case BmpRead::Short:
            release();
            ReportError("ファイルの読み込みに失敗しました");
            return {};
        case BmpRead::Damaged:
            release();
            ReportError("BMP ﾌｧｲﾙが不良です");
            return {};
        }
        bmp.reset();
        if (inspectDib(pic)->bitCount == 4) {
            pic = Conv4to8(pic);
            if (!pic) {
                ReportError("BMP ﾌｧｲﾙが不良です");
                return {};
            }
        }
    } else {
        pic = Picture::allocate(bufferSize);
        if (!pic) {
            release();
            if (!m_browserLoader)
                ReportError("メモリーが足りません。");
            return {};
        }
        int result = -1;
        const char* failure = "";
        if (type == "jpg") {
            result = m_jpgLoad.JpgLoad(pic.mutableBytes());
            failure = "JPG 解凍エラー";
        } else if (type == "tif") {
            result = m_tiffLoad.TifLoad(pic.mutableBytes());
            failure = "TIFF 読み込み不良";
        } else if (type == "gif") {
            result = m_gifLoad.GifLoad(pic.mutableBytes());
            failure = "GIF 読み込み不良";
        } else if (type == "png") {
            result = m_pngLoad.PngLoad(pic.mutableBytes(), m_pngBackground);
            m_pngLoad.PngAbort();
            failure = "PNG 読み込み不良";
        } else {
            result = m_psdLoad.PsdLoad(pic.mutableBytes());
            failure = "Psd 読み込み不良";
        }
        release();
        if (result != 0) {
            ReportError(failure);
            return {};
        }
    }

    if (rotation >= 1 && rotation <= 3)
        return orvik::CRotation().RotateDIB(rotation, pic);
    return pic;
}

} // namespace core
