// Loading a picture file by the type its first bytes carry: one pass over the steps of
// the type's loader (core/loading/format_loaders.h).
#include "core/dib_ctrl.h"

#include "core/dib.h"
#include "core/loading/format_loaders.h"
#include "core/loading/type_detection.h"

#include <cstdio>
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

} // namespace

Picture CDibCtrl::LoadPictureFile(const char* path, int rotation)
{
    // Each DetectType call tries for about ten seconds. A file that another program is
    // still writing (a scanner's, a download) is given a second round before it counts
    // as missing, so a missing file is given up after about twenty seconds.
    std::string type;
    if (!DetectType(path, type, m_openRetry) && !DetectType(path, type, m_openRetry)) {
        ReportError(formatMessage("%s ﾌｧｲﾙが見つかりません｡", path));
        return {};
    }
    const FormatLoader* loader = formatLoaderFor(type);
    if (!loader) {
        ReportError("扱えないファイルです");
        return {};
    }

    OpenedPicture opened;
    const LoadStep open = loader->open(m_readers, path, opened);
    if (open != LoadStep::Done) {
        const std::string failure(loader->openFailure(m_readers));
        loader->abort(m_readers);
        if (open == LoadStep::Failed)
            ReportError(failure);
        return {};
    }
    m_lastWidth = opened.width;
    m_lastHeight = opened.height;

    if (opened.bytes == 0) {
        loader->abort(m_readers);
        return {};
    }
    const int limitWidth = m_browserLoader ? kBrowserLimit : m_limitWidth;
    const int limitHeight = m_browserLoader ? kBrowserLimit : m_limitHeight;
    if (limitWidth != 0 && limitHeight != 0 && (opened.width > limitWidth || opened.height > limitHeight)) {
        loader->abort(m_readers);
        ReportError(formatMessage("%s\n%ddot×%ddot 以上の画像は扱えません。", path, limitWidth, limitHeight));
        return {};
    }

    m_readers.pngBackground = m_pngBackground;
    Picture pic;
    const LoadStep load = loader->load(m_readers, opened.bytes, pic);
    loader->abort(m_readers);
    switch (load) {
    case LoadStep::Done:
        break;
    case LoadStep::Failed:
        ReportError(loader->loadFailure);
        return {};
    case LoadStep::Damaged:
        ReportError(loader->damagedFailure);
        return {};
    case LoadStep::OutOfMemory:
        if (!m_browserLoader)
            ReportError("メモリーが足りません。");
        return {};
    case LoadStep::FailedQuietly:
        return {};
    }

    // Only BMP files hold 4-bit pictures; they are kept as 8-bit ones with the same palette.
    const auto layout = inspectDib(pic);
    if (layout && layout->bitCount == 4) {
        pic = Conv4to8(pic);
        if (!pic) {
            ReportError(loader->damagedFailure);
            return {};
        }
    }

    if (rotation >= 1 && rotation <= 3)
        return orvik::CRotation().RotateDIB(rotation, pic);
    return pic;
}

} // namespace core
