// trimora-thumbnailer: thumbnails of Photoshop documents (and the other picture types the
// programs read) for file managers that follow the freedesktop thumbnail rules.
//   trimora-thumbnailer -s SIZE INPUT OUTPUT
// writes OUTPUT as a PNG that fits in SIZE x SIZE, with the thumbnail keys of the input
// (thumbnail_keys.h) in its text chunks. Exit status 0 when written; 1 when the
// input gives no thumbnail or the output cannot be written (no output file is left); 2
// for a wrong command line.

#include "core/png/png_load.h"
#include "core/pending_file.h"
#include "thumbnailer/thumbnail_keys.h"
#include "thumbnailer/thumbnail_maker.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: trimora-thumbnailer -s SIZE INPUT OUTPUT\n"
    "Writes OUTPUT, a PNG thumbnail of the picture INPUT (PSD, BMP, JPEG, TIFF, GIF or\n"
    "PNG) that fits in SIZE x SIZE pixels, reduced by area averaging; a picture that\n"
    "already fits keeps its size. A Photoshop document shows its stored composite image.\n"
    "Exit status: 0 written, 1 no thumbnail (nothing is written), 2 wrong command line.\n";

constexpr int kLargestThumbnail = 4096;

void report(std::string_view text)
{
    std::fprintf(stderr, "trimora-thumbnailer: %.*s\n", int(text.size()), text.data());
}

bool parseSize(std::string_view text, int& size)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    return error == std::errc() && end == text.data() + text.size() && size >= 1 && size <= kLargestThumbnail;
}

} // namespace

int main(int argc, char** argv)
{
    int size = 0;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "-s" || arg == "--size") {
            if (i + 1 == argc || !parseSize(argv[++i], size)) {
                std::fprintf(stderr, "trimora-thumbnailer: -s needs a size from 1 to %d\n%s", kLargestThumbnail, kUsage);
                return 2;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "trimora-thumbnailer: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        } else {
            files.push_back(argv[i]);
        }
    }
    if (size == 0 || files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const char* input = files[0];
    const std::string output = files[1];

    const thumbnailer::Thumbnail thumbnail = thumbnailer::makeThumbnail({input, size, report});
    if (!thumbnail.picture)
        return 1;

    // Written under a name of its own and renamed when complete: a file that could not be
    // written whole never appears under the output's name.
    core::PendingFile partial(output);
    core::CPngLoad png(report);
    const core::PngExtraChunks keys{{}, thumbnailer::thumbnailKeys(input, thumbnail.sourceWidth, thumbnail.sourceHeight)};
    if (!partial.valid() || png.PngSave(partial.temporaryPath().c_str(), thumbnail.picture, keys) != 0
        || !partial.commit(true)) {
        report("cannot write " + output);
        return 1;
    }
    return 0;
}
