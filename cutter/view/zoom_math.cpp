#include "cutter/view/zoom_math.h"

#include "cutter/view/zoom_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace cutter::zoom {

namespace {

// The factors zoom in and out step through, with their indices.
constexpr std::array<Step, 19> kStepList{{
    {3, 0.25}, {4, 0.5}, {5, 0.75}, {6, 1.0}, {7, 2.0}, {8, 3.0}, {9, 4.0}, {10, 5.0},
    {11, 6.0}, {12, 7.0}, {13, 8.0}, {14, 9.0}, {15, 10.0}, {16, 11.0}, {17, 12.0},
    {18, 13.0}, {19, 14.0}, {20, 15.0}, {21, 16.0},
}};

int truncated(double value)
{
    // Conversions of values far outside int would be undefined; clamp them first.
    if (!(value > -2147483648.0))
        return -2147483647 - 1;
    if (value >= 2147483647.0)
        return 2147483647;
    return int(value);
}

} // namespace

int scaledLength(int length, double factor)
{
    return truncated(double(length) * factor + 0.5);
}

int pictureToView(int coordinate, double factor)
{
    return truncated(double(coordinate) * factor + 0.5);
}

int viewToPicture(int coordinate, double factor)
{
    if (factor <= 0.0)
        return 0;
    return truncated(double(coordinate) / factor + 0.5);
}

double factorFor(int index, Size client, Size picture)
{
    if (picture.width <= 0 || picture.height <= 0)
        return 0.0;
    const double w = picture.width;
    const double h = picture.height;
    switch (index) {
    case kFitWindow:
        return std::min((client.height - kFitMargin) / h, (client.width - kFitMargin) / w);
    case kFitWidth: {
        const double f = (client.width - kFitMargin) / w;
        if (scaledLength(picture.height, f) > client.height)
            return (client.width - kFitScrollBarMargin) / w;
        return f;
    }
    case kFitHeight: {
        const double f = (client.height - kFitMargin) / h;
        if (scaledLength(picture.width, f) > client.width)
            return (client.height - kFitScrollBarMargin) / h;
        return f;
    }
    default:
        return isTableIndex(index) ? kTable[size_t(index)].factor : 0.0;
    }
}

int initialIndex(Size client, Size picture)
{
    if (picture.width < client.width - kFitMargin && picture.height < client.height - kFitMargin)
        return kIndex100;
    return kFitWindow;
}

bool isLarge(Size picture, double factor, int limit)
{
    return scaledLength(picture.width, factor) > limit || scaledLength(picture.height, factor) > limit;
}

Step zoomInStep(int index, double factor)
{
    if (isFitIndex(index))
        return kStepList.front();
    for (const Step& s : kStepList)
        if (s.factor > factor)
            return s;
    return kStepList.back();
}

Step zoomOutStep(int index, double factor)
{
    if (isFitIndex(index))
        return {index, factor};
    if (factor < kMinListFactor)
        return {kFreeZoom, factor};
    for (auto it = kStepList.rbegin(); it != kStepList.rend(); ++it)
        if (it->factor < factor)
            return *it;
    return kStepList.front();
}

double rectangleFactor(Size rectangle, Size client)
{
    if (rectangle.width <= 0 || rectangle.height <= 0)
        return kMaxFactor;
    double f = std::min(double(client.height) / rectangle.height, double(client.width) / rectangle.width);
    f = truncated(f * 100.0 + 0.5) / 100.0;
    if (f >= 2.0)
        f = std::min(double(truncated(f + 0.5)), kMaxFactor);
    return f;
}

int snapScroll(int position, double factor)
{
    if (factor < 2.0)
        return position;
    const int r = truncated(factor + 0.5);
    return r * ((position + r / 2) / r);
}

std::string zoomText(int index, double factor)
{
    if (isFitIndex(index))
        return std::string(kTable[size_t(index)].text);
    const int percent = index == kFreeZoom ? truncated(factor * 100.0) : truncated(factor * 100.0 + 0.5);
    char text[24];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

} // namespace cutter::zoom
