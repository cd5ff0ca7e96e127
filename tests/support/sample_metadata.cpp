#include "support/sample_metadata.h"

#include "support/file_bytes.h"
#include "support/shell_quote.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

namespace testpic {

namespace {

constexpr const char* kColourFolder = "/usr/share/color/icc/ghostscript/";

std::vector<uint8_t> systemProfile(const char* name)
{
    const std::string path = std::string(kColourFolder) + name;
    if (!std::filesystem::is_regular_file(path))
        return {};
    return readFileBytes(path);
}

// One directory of the block being built: entries with their values already in the
// block's byte order; pointer entries are filled in once their directory is placed.
struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    std::vector<uint8_t> value;
};

class BlockBuilder {
public:
    explicit BlockBuilder(bool bigEndian) : m_big(bigEndian)
    {
        m_out = {uint8_t(bigEndian ? 'M' : 'I'), uint8_t(bigEndian ? 'M' : 'I')};
        put(16, 42);
        put(32, 8);
    }
    std::vector<uint8_t> number(int bits, uint32_t n) const
    {
        std::vector<uint8_t> b;
        for (int i = 0; i < bits / 8; ++i)
            b.push_back(uint8_t(n >> (m_big ? bits - 8 - 8 * i : 8 * i)));
        return b;
    }
    Entry text(uint16_t tag, const std::string& s) const
    {
        std::vector<uint8_t> v(s.begin(), s.end());
        v.push_back(0);
        return {tag, 2, uint32_t(v.size()), v};
    }
    Entry shortValue(uint16_t tag, uint16_t n) const { return {tag, 3, 1, number(16, n)}; }
    Entry longValue(uint16_t tag, uint32_t n) const { return {tag, 4, 1, number(32, n)}; }
    Entry rationals(uint16_t tag, const std::vector<std::array<uint32_t, 2>>& values) const
    {
        std::vector<uint8_t> v;
        for (const auto& r : values)
            for (uint32_t n : r) {
                const auto b = number(32, n);
                v.insert(v.end(), b.begin(), b.end());
            }
        return {tag, 5, uint32_t(values.size()), v};
    }
    // Appends the directory; returns the offsets of each entry's value field.
    uint32_t append(const std::vector<Entry>& entries, std::vector<size_t>* fields = nullptr)
    {
        if (m_out.size() % 2)
            m_out.push_back(0);
        const uint32_t at = uint32_t(m_out.size());
        put(16, uint32_t(entries.size()));
        std::vector<size_t> valueFields;
        for (const Entry& e : entries) {
            put(16, e.tag);
            put(16, e.type);
            put(32, e.count);
            valueFields.push_back(m_out.size());
            put(32, 0);
        }
        put(32, 0);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (e.value.size() <= 4) {
                std::copy(e.value.begin(), e.value.end(), m_out.begin() + ptrdiff_t(valueFields[i]));
                continue;
            }
            if (m_out.size() % 2)
                m_out.push_back(0);
            patch(valueFields[i], uint32_t(m_out.size()));
            m_out.insert(m_out.end(), e.value.begin(), e.value.end());
        }
        if (fields)
            *fields = valueFields;
        return at;
    }
    void patch(size_t field, uint32_t n)
    {
        const auto b = number(32, n);
        std::copy(b.begin(), b.end(), m_out.begin() + ptrdiff_t(field));
    }
    std::vector<uint8_t> bytes() const { return m_out; }

private:
    void put(int bits, uint32_t n)
    {
        const auto b = number(bits, n);
        m_out.insert(m_out.end(), b.begin(), b.end());
    }
    bool m_big;
    std::vector<uint8_t> m_out;
};

struct JpegReader {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    jmp_buf jump{};
};

[[noreturn]] void jumpBack(j_common_ptr cinfo)
{
    longjmp(static_cast<JpegReader*>(cinfo->client_data)->jump, 1);
}

bool readJpegMarkers(JpegReader& r, FILE* file, core::PictureMetadata& out)
{
    r.cinfo.err = jpeg_std_error(&r.error);
    r.error.error_exit = jumpBack;
    r.cinfo.client_data = &r;
    if (setjmp(r.jump))
        return false;
    jpeg_create_decompress(&r.cinfo);
    jpeg_stdio_src(&r.cinfo, file);
    jpeg_save_markers(&r.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&r.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&r.cinfo, TRUE);
    for (jpeg_saved_marker_ptr m = r.cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0)
            out.exif.assign(m->data + 6, m->data + m->data_length);
    JOCTET* icc = nullptr;
    unsigned iccLength = 0;
    if (jpeg_read_icc_profile(&r.cinfo, &icc, &iccLength)) {
        out.iccProfile.assign(icc, icc + iccLength);
        std::free(icc);
    }
    return true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool readPngInfo(PngReader& r, FILE* file)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_init_io(r.png, file);
    png_read_info(r.png, r.info);
    return true;
}

template <typename Fn>
void withPngInfo(const std::string& path, Fn fn)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    PngReader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    r.info = png_create_info_struct(r.png);
    if (readPngInfo(r, file))
        fn(r.png, r.info);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    std::fclose(file);
}

} // namespace

int64_t exifNumber(const std::vector<uint8_t>& block, uint16_t tag)
{
    if (block.size() < 8 || (block[0] != 'I' && block[0] != 'M'))
        return -1;
    const bool big = block[0] == 'M';
    auto number = [&](size_t at, int bytes) -> int64_t {
        if (at + size_t(bytes) > block.size())
            return -1;
        uint32_t n = 0;
        for (int i = 0; i < bytes; ++i)
            n |= uint32_t(block[at + size_t(i)]) << (8 * (big ? bytes - 1 - i : i));
        return n;
    };
    int64_t ifd = number(4, 4);
    for (int level = 0; level < 2 && ifd >= 0; ++level) {
        const int64_t count = number(size_t(ifd), 2);
        int64_t exifIfd = -1;
        for (int64_t i = 0; i < count; ++i) {
            const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
            const int64_t entryTag = number(entry, 2), type = number(entry + 2, 2);
            const int64_t value = type == 3 ? number(entry + 8, 2) : number(entry + 8, 4);
            if (entryTag == tag && (type == 3 || type == 4))
                return value;
            if (entryTag == 34665)
                exifIfd = value;
        }
        ifd = exifIfd;
    }
    return -1;
}

std::vector<uint8_t> adobeRgbProfile() { return systemProfile("a98.icc"); }
std::vector<uint8_t> greyProfile() { return systemProfile("sgray.icc"); }

std::vector<uint8_t> sampleExifBlock(bool bigEndian, uint16_t orientation, uint32_t width, uint32_t height)
{
    using namespace sample_exif;
    BlockBuilder b(bigEndian);
    std::vector<size_t> ifd0Fields;
    b.append({b.text(271, kMake), b.text(272, kModel), b.shortValue(274, orientation),
              b.longValue(34665, 0), b.longValue(34853, 0)},
             &ifd0Fields);
    const std::string comment("ASCII\0\0\0Hello", 13);
    std::vector<size_t> exifFields;
    const uint32_t exif = b.append({b.rationals(33434, {{kExposureNumerator, kExposureDenominator}}),
                                    b.text(36867, kDateTimeOriginal),
                                    Entry{37510, 7, uint32_t(comment.size()), {comment.begin(), comment.end()}},
                                    b.longValue(40962, width), b.longValue(40963, height),
                                    b.longValue(40965, 0)},
                                   &exifFields);
    b.patch(ifd0Fields[3], exif);
    b.patch(exifFields[5], b.append({b.text(1, kInteroperabilityIndex)}));
    b.patch(ifd0Fields[4], b.append({Entry{0, 1, 4, {2, 3, 0, 0}}, b.text(1, kLatitudeRef),
                                     b.rationals(2, {{35, 1}, {40, 1}, {1234, 100}})}));
    return b.bytes();
}

core::PictureMetadata jpegMetadata(const std::string& path)
{
    core::PictureMetadata out;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return out;
    auto* r = new JpegReader();
    if (!readJpegMarkers(*r, file, out))
        out = {};
    jpeg_destroy_decompress(&r->cinfo);
    delete r;
    std::fclose(file);
    return out;
}

core::PictureMetadata pngMetadata(const std::string& path)
{
    core::PictureMetadata out;
    withPngInfo(path, [&](png_structp png, png_infop info) {
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 length = 0;
        if (png_get_iCCP(png, info, &name, &compression, &profile, &length))
            out.iccProfile.assign(profile, profile + length);
        png_bytep exif = nullptr;
        png_uint_32 exifLength = 0;
        if (png_get_eXIf_1(png, info, &exifLength, &exif))
            out.exif.assign(exif, exif + exifLength);
    });
    return out;
}

std::vector<std::pair<std::string, std::string>> pngTexts(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> out;
    withPngInfo(path, [&](png_structp png, png_infop info) {
        png_textp texts = nullptr;
        int count = 0;
        png_get_text(png, info, &texts, &count);
        for (int i = 0; i < count; ++i)
            out.emplace_back(texts[i].key, std::string(texts[i].text, texts[i].text_length));
    });
    return out;
}

std::vector<uint8_t> tiffProfile(const std::string& path)
{
    std::vector<uint8_t> out;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return out;
    uint32_t length = 0;
    void* data = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &data) && data)
        out.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
    TIFFClose(tif);
    return out;
}

std::string tiffExifValues(const std::string& path)
{
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return {};
    std::ostringstream out;
    const char* text = nullptr;
    if (TIFFGetField(tif, TIFFTAG_MAKE, &text))
        out << "Make=" << text << "\n";
    if (TIFFGetField(tif, TIFFTAG_MODEL, &text))
        out << "Model=" << text << "\n";
    uint64_t exifAt = 0, gpsAt = 0;
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gpsAt);
    if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifAt) && TIFFReadEXIFDirectory(tif, exifAt)) {
        float exposure = 0;
        if (TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &exposure))
            out << "ExposureTime=1/" << int(1 / exposure + 0.5) << "\n";
        if (TIFFGetField(tif, EXIFTAG_DATETIMEORIGINAL, &text))
            out << "DateTimeOriginal=" << text << "\n";
        uint32_t n = 0;
        if (TIFFGetField(tif, EXIFTAG_PIXELXDIMENSION, &n))
            out << "PixelXDimension=" << n << "\n";
        if (TIFFGetField(tif, EXIFTAG_PIXELYDIMENSION, &n))
            out << "PixelYDimension=" << n << "\n";
        uint16_t length = 0;
        const uint8_t* comment = nullptr;
        if (TIFFGetField(tif, EXIFTAG_USERCOMMENT, &length, &comment))
            out << "UserComment=" << std::string(reinterpret_cast<const char*>(comment) + 8, length - 8) << "\n";
    }
    if (hasGps && TIFFReadGPSDirectory(tif, gpsAt) && TIFFGetField(tif, GPSTAG_LATITUDEREF, &text))
        out << "GPSLatitudeRef=" << text << "\n";
    TIFFClose(tif);
    return out.str();
}

bool imageMagickInstalled() { return std::system("command -v identify >/dev/null 2>&1") == 0; }

std::string identifyVerbose(const std::string& path)
{
    if (!imageMagickInstalled())
        return {};
    const std::string command = "identify -verbose " + quoted(path) + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace testpic
