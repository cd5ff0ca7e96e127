#include "png_test_files.h"

#include <csetjmp>
#include <cstring>

namespace pngtest {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// Only plain data lives in this frame, as libpng may jump back into it.
bool encodeInto(const PngImage* image, png_bytepp rows, std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image->width), png_uint_32(image->height), image->bitDepth,
                 image->colourType, image->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image->palette.empty())
        png_set_PLTE(png, info, image->palette.data(), int(image->palette.size()));
    if (!image->paletteAlpha.empty())
        png_set_tRNS(png, info, image->paletteAlpha.data(), int(image->paletteAlpha.size()), nullptr);
    if (image->hasTransparentColour)
        png_set_tRNS(png, info, nullptr, 0, &image->transparentColour);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

size_t rowBytes(const PngImage& image)
{
    int channels = 1;
    switch (image.colourType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    default: break;
    }
    return (size_t(image.width) * size_t(channels) * size_t(image.bitDepth) + 7) / 8;
}

std::vector<uint8_t> encode(const PngImage& image)
{
    std::vector<uint8_t> out;
    std::vector<uint8_t> pixels = image.rows;
    pixels.resize(rowBytes(image) * size_t(image.height));
    std::vector<png_bytep> rows(size_t(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[size_t(y)] = pixels.data() + size_t(y) * rowBytes(image);
    if (!encodeInto(&image, rows.data(), &out))
        out.clear();
    return out;
}

std::vector<uint8_t> decodeRgba(const std::string& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        pixels.clear();
        return pixels;
    }
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

int storedColourType(const std::vector<uint8_t>& file)
{
    // Signature (8), IHDR length and type (8), width, height, depth, then colour type.
    return file.size() > 25 && std::memcmp(file.data() + 12, "IHDR", 4) == 0 ? file[25] : -1;
}

bool hasChunk(const std::vector<uint8_t>& file, const char* type)
{
    size_t pos = 8;
    while (pos + 8 <= file.size()) {
        const uint32_t length = (uint32_t(file[pos]) << 24) | (uint32_t(file[pos + 1]) << 16)
                                | (uint32_t(file[pos + 2]) << 8) | file[pos + 3];
        if (std::memcmp(file.data() + pos + 4, type, 4) == 0)
            return true;
        pos += size_t(length) + 12;
    }
    return false;
}

} // namespace pngtest
