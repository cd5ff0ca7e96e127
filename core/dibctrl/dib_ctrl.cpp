#include "core/dib_ctrl.h"

#include <cstdio>

namespace core {

namespace {

void writeToStderr(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

} // namespace

CDibCtrl::CDibCtrl(Flavour flavour)
    : m_reportError(writeToStderr), m_browserLoader(flavour == Flavour::Browser)
{
    m_readers.png.setReporter([this](std::string_view text) { ReportError(text); });
}

CDibCtrl::~CDibCtrl() = default;

void CDibCtrl::setReporter(Reporter reporter)
{
    m_reportError = reporter ? std::move(reporter) : Reporter(writeToStderr);
}

void CDibCtrl::ReportError(std::string_view text) const { m_reportError(text); }

void CDibCtrl::SetSizeLimit(int width, int height)
{
    if (m_browserLoader)
        return;
    m_limitWidth = width;
    m_limitHeight = height;
}

} // namespace core
