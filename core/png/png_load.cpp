// The life of a CPngLoad: its reporter, its own record and the record's picture size.

#include "core/png/png_load.h"

#include "core/system_reason.h"

#include <cstdio>
#include <utility>

namespace core {

namespace {

constexpr std::string_view kOpenFailure = "PngOpen: ファイルアクセスエラー";

void reportToStderr(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
}

} // namespace

CPngLoad::CPngLoad(Reporter reporter) { setReporter(std::move(reporter)); }

CPngLoad::~CPngLoad() = default;

void CPngLoad::setReporter(Reporter reporter)
{
    m_reporter = reporter ? std::move(reporter) : Reporter(reportToStderr);
}

void CPngLoad::setMaxRecordBytes(uint64_t bytes)
{
    m_maxRecordBytes = bytes < PngRecord::kMaxImageBytes ? bytes : PngRecord::kMaxImageBytes;
}

void CPngLoad::PngAbort()
{
    m_record.reset();
    m_pictureSize = 0;
}

void CPngLoad::AttachRecord(PngRecord&& record)
{
    m_record = std::move(record);
    m_pictureSize = pictureSizeOf(m_record);
}

std::string CPngLoad::openFailureText(std::string_view path) const
{
    switch (m_openFailure) {
    case OpenFailure::CannotRead: return withReason(kOpenFailure, systemReason(m_openError));
    case OpenFailure::TooLarge:
        return std::string(path) + "\n" + std::to_string(m_refusedWidth) + "×" + std::to_string(m_refusedHeight)
               + " の PNG 画像は大きすぎて扱えません。";
    case OpenFailure::None:
    case OpenFailure::Told:
    case OpenFailure::OutOfMemory: break;
    }
    return {};
}

} // namespace core
