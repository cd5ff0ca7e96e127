// Loading a picture file by the type its first bytes carry: one pass over the steps of
// the type's loader (core/loading/format_loaders.h).
#include "core/dib_ctrl.h"

#include "core/dib.h"
#include "core/loading/format_loaders.h"
#include "core/loading/type_detection.h"
#include "core/system_reason.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace core {
namespace {

constexpr std::string_view kOutOfMemory = "メモリーが足りません。";

// printf-style text from one of our own literal formats.
template <typename... Args>
std::string formatMessage(const char* format, Args... args)
{
    const int n = std::snprintf(nullptr, 0, format, args...);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// The system's error when the file cannot be opened for reading now; 0 when it can.
int readError(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace

Picture CDibCtrl::LoadPictureFile(const char* path, int rotation)
{
    // A busy file is tried again for a while; a missing or forbidden one is told at once.
    std::string type;
    int error = 0;
    if (!DetectType(path, type, m_openRetry, &error)) {
        const bool missing = error == ENOENT || error == ENOTDIR;
        ReportError(withReason(missing ? formatMessage("%s ﾌｧｲﾙが見つかりません｡", path)
                                       : formatMessage("%s\nファイルが開けません", path),
                               systemReason(error)));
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
        const std::string damaged(loader->damagedOpen(m_readers));
        loader->abort(m_readers);
        reportOpenFailure(open, *loader, path, damaged);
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
            ReportError(kOutOfMemory);
        return {};
    case LoadStep::Refused:
        ReportError(m_readers.refusal);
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

void CDibCtrl::reportOpenFailure(LoadStep step, const FormatLoader& loader, const char* path,
                                 std::string_view damaged)
{
    switch (step) {
    case LoadStep::Failed:
        // The file was there a moment ago: either it cannot be read now, or what it
        // holds is no sound picture of its type.
        if (const int error = readError(path))
            ReportError(withReason(loader.openFailure, systemReason(error)));
        else
            ReportError(damaged);
        break;
    case LoadStep::Damaged:
        ReportError(loader.damagedFailure);
        break;
    case LoadStep::Refused:
        ReportError(m_readers.refusal);
        break;
    case LoadStep::OutOfMemory:
        if (!m_browserLoader)
            ReportError(kOutOfMemory);
        break;
    case LoadStep::Done:
    case LoadStep::FailedQuietly:
        break;
    }
}

} // namespace core
