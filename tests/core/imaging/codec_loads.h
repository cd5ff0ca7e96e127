#pragma once
// A picture file read through one of the library's codecs, open then load, as its
// callers do it. The result code of the step that failed (-100 when the record could
// not be had), or 0.

#include "core/orvik32.h"
#include "core/picture.h"

#include <cstdint>
#include <string>

namespace codectest {

using core::Picture;

// open gives the record's byte size or a negative code; load fills the record.
template <typename Loader, typename Open, typename Load>
Picture openAndLoad(const std::string& path, int* result, Open open, Load load)
{
    Loader loader;
    const int64_t size = open(loader, path.c_str());
    int r = size < 0 ? int(size) : 0;
    Picture pic;
    if (r >= 0) {
        pic = Picture::allocate(size_t(size));
        r = pic ? load(loader, pic) : -100;
    }
    if (result)
        *result = r;
    return r >= 0 ? pic : Picture();
}

inline Picture loadJpeg(const std::string& path, int* result = nullptr)
{
    return openAndLoad<orvik::CJpgLoad>(
        path, result,
        [](orvik::CJpgLoad& l, const char* p) {
            size_t size = 0;
            const int r = l.JpgOpen(p, &size);
            return r < 0 ? int64_t(r) : int64_t(size);
        },
        [](orvik::CJpgLoad& l, Picture& pic) { return l.JpgLoad(pic.mutableBytes()); });
}

inline Picture loadTiff(const std::string& path, int* result = nullptr)
{
    return openAndLoad<orvik::CTiffLoad>(
        path, result,
        [](orvik::CTiffLoad& l, const char* p) {
            size_t size = 0;
            const int r = l.TifOpen(p, &size);
            return r < 0 ? int64_t(r) : int64_t(size);
        },
        [](orvik::CTiffLoad& l, Picture& pic) { return l.TifLoad(pic.mutableBytes()); });
}

inline Picture loadGif(const std::string& path, int* result = nullptr)
{
    return openAndLoad<orvik::CGifLoad>(
        path, result, [](orvik::CGifLoad& l, const char* p) { return l.GifOpen(p); },
        [](orvik::CGifLoad& l, Picture& pic) { return l.GifLoad(pic.mutableBytes()); });
}

} // namespace codectest
