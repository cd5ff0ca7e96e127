#include "core/listing/picture_extension.h"

#include <array>

namespace core {

namespace {

struct ExtensionType {
    std::string_view extension;
    int type;
};

constexpr std::array<ExtensionType, 7> kExtensionTypes{{
    {"BMP", picture_type::kBmp},
    {"JPG", picture_type::kJpg},
    {"JPEG", picture_type::kJpg},
    {"TIF", picture_type::kTif},
    {"GIF", picture_type::kGif},
    {"PNG", picture_type::kPng},
    {"PSD", picture_type::kPsd},
}};

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upperAscii(a[i]) != upperAscii(b[i]))
            return false;
    return true;
}

std::string_view ExtensionOf(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

int PictureTypeOf(std::string_view name)
{
    const std::string_view extension = ExtensionOf(name);
    for (const ExtensionType& e : kExtensionTypes)
        if (equalsIgnoringCase(extension, e.extension))
            return e.type;
    return picture_type::kOther;
}

bool HasPictureExtension(std::string_view name)
{
    return name.find('.') != std::string_view::npos && PictureTypeOf(name) != picture_type::kOther;
}

} // namespace core
