#include "cutter/tools/trimora_cut/cut_options.h"

#include "cutter/tools/command_line/option_values.h"

#include <algorithm>
#include <limits>

namespace trimora_cut {
namespace {

std::optional<int> positiveNumber(const std::string& text)
{
    return cutter::command_line::numberIn(text, 1, std::numeric_limits<int>::max());
}

using cutter::command_line::colourOf;

} // namespace

const char* const kHelpText =
    "Usage: trimora-cut [OPTION]... PICTURE...\n"
    "Cuts the frames of a frame layout (.wif, as stored by Trimora) out of each PICTURE\n"
    "and writes every frame as a picture file, exactly as Trimora's cut-out would: each\n"
    "frame's magnification or fixed output size, base rectangle, sharpening and output\n"
    "type (BMP, JPEG, TIFF, GIF, PNG) come from the layout. No display is needed.\n"
    "\n"
    "Options:\n"
    "  --layout FILE.wif    the frame layout for every picture; without it each picture\n"
    "                       uses the layout beside it with the same name (photo.png ->\n"
    "                       photo.wif)\n"
    "  --out DIR            the folder the files go to, created with its parents when\n"
    "                       missing (default: the current folder)\n"
    "  --overwrite always|never\n"
    "                       replace files that were there before the run, or keep them\n"
    "                       and skip those frames (default: never). A file the run\n"
    "                       wrote itself is never replaced: a later frame (of the same\n"
    "                       picture or another) that gives the same name fails as a\n"
    "                       name clash. Files are written under a temporary name and\n"
    "                       renamed when complete.\n"
    "  --pattern PATTERN    the frame name pattern: %D is the picture's name without\n"
    "                       extension, $ or $(start,step[,width]) the frame number\n"
    "                       (default: the \"MASTER\" pattern of your Trimora settings in\n"
    "                       ~/.config/QM-KESTREL/Trimora.conf, else %D-$)\n"
    "  --alpha keep|drop|RRGGBB\n"
    "                       a PNG with an alpha channel: keep it (every frame is then\n"
    "                       written as PNG with alpha, whatever its output type), drop it,\n"
    "                       or blend the picture over the colour RRGGBB (default: keep)\n"
    "  --strip-metadata     write no colour profile or EXIF data; without it JPEG, PNG\n"
    "                       and TIFF files carry the picture's ICC profile and EXIF data\n"
    "                       (orientation reset, the frame's dimensions)\n"
    "  --jobs N             cut on N threads (the next picture is opened while frames\n"
    "                       are cut); the files are the same for any N (default: the\n"
    "                       number of cores)\n"
    "  --help               show this text\n"
    "\n"
    "Messages go to standard error, one line each, naming the file and saying why (a\n"
    "damaged picture, or the system's reason: \"Permission denied\", \"No space left on\n"
    "device\"). The exit status is 0 when every picture was opened\n"
    "and every frame written or skipped as --overwrite says, 1 when any picture or frame\n"
    "failed (the run goes on with the rest), 2 for a wrong command line.\n"
    "\n"
    "Example:\n"
    "  trimora-cut --layout page.wif --out cuts --jobs 4 scan-*.png\n";

ParseResult parseCutOptions(const std::vector<std::string>& args, int hardwareThreads)
{
    ParseResult result;
    CutOptions& o = result.options;
    o.jobs = std::max(hardwareThreads, 1);
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            o.pictures.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--strip-metadata") {
            o.stripMetadata = true;
            continue;
        }
        std::string name = arg, value;
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (name == "--layout" || name == "--out" || name == "--overwrite" || name == "--pattern"
                   || name == "--jobs" || name == "--alpha") {
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            value = args[++i];
        }
        if (name == "--layout") {
            o.layout = value;
        } else if (name == "--out") {
            o.outFolder = value;
        } else if (name == "--pattern") {
            o.pattern = value;
        } else if (name == "--overwrite") {
            if (value != "always" && value != "never") {
                result.error = "--overwrite takes always or never, not \"" + value + "\"";
                return result;
            }
            o.overwrite = value == "always";
        } else if (name == "--jobs") {
            const std::optional<int> n = positiveNumber(value);
            if (!n) {
                result.error = "--jobs takes a number of 1 or more, not \"" + value + "\"";
                return result;
            }
            o.jobs = std::min(*n, std::max(hardwareThreads, 1) * 4);
        } else if (name == "--alpha") {
            if (value == "keep") {
                o.alpha = AlphaHandling::Keep;
            } else if (value == "drop") {
                o.alpha = AlphaHandling::Drop;
            } else if (const auto colour = colourOf(value)) {
                o.alpha = AlphaHandling::Blend;
                o.alphaBackground = *colour;
            } else {
                result.error = "--alpha takes keep, drop or a colour RRGGBB, not \"" + value + "\"";
                return result;
            }
        } else {
            result.error = "unknown option " + name;
            return result;
        }
    }
    if (!o.help && o.pictures.empty())
        result.error = "no picture given";
    return result;
}

} // namespace trimora_cut
