/*
 * Turns trimora-convert's arguments into the conversion tool's settings plus run options.
 * parseConvertOptions walks the arguments once: plain words become pictures, a few flags are set
 * directly, and every other option is split into name and value and handed to apply, which checks
 * the value and writes the matching field. The first bad option ends the parse with its error;
 * after the walk, rules that join several options are checked, and only the first broken one is
 * reported. The options parsed so far are returned alongside any error.
 */
#include "cutter/tools/trimora_convert/convert_options.h"

#include "cutter/tools/command_line/option_values.h"

#include <algorithm>
#include <optional>

namespace trimora_convert {
namespace {

namespace command_line = cutter::command_line;

using command_line::colourOf;
using command_line::numberIn;

// Options that, written without "=", take the next argument as their value, even one that starts
// with "-".
constexpr const char* kValueOptions[] = {"--type", "--scale", "--size", "--base", "--rotate", "--trim",
                                         "--margin", "--alpha", "--pattern", "--out", "--overwrite",
                                         "--jobs", "--folder", "--filter"};

bool takesValue(const std::string& name)
{
    return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
}

// Applies one option with its value; an error text when the value is wrong.
std::string apply(ConvertOptions& o, const std::string& name, const std::string& value, int hardwareThreads)
{
    cutter::ConversionToolSettings& s = o.settings;
    // Builds messages such as: --type takes an output type 0 to 9, not "12".
    auto wrong = [&](const std::string& what) { return name + " takes " + what + ", not \"" + value + "\""; };
    if (name == "--type") {
        const auto n = numberIn(value, 0, cutter::kOutputTypeCount - 1);
        if (!n)
            return wrong("an output type 0 to 9");
        s.outputType = *n;
    } else if (name == "--scale") {
        const auto n = numberIn(value, cutter::gconv::kMagnificationMin, cutter::gconv::kMagnificationMax);
        if (!n)
            return wrong("a percentage 20 to 500");
        // --scale and --size each also choose the scaling mode; using both is rejected after the
        // walk.
        s.scaling.outputMode = cutter::GConvSettings::kByMagnification;
        s.scaling.magnification = *n;
    } else if (name == "--size") {
        // The value is split at its first "x": "800x600" gives 800 by 600, and a value with no "x"
        // fails.
        const size_t x = value.find('x');
        const auto w = x == std::string::npos ? std::nullopt
                                              : numberIn(value.substr(0, x), cutter::gconv::kSideMin,
                                                         cutter::gconv::kSideMax);
        const auto h = x == std::string::npos ? std::nullopt
                                              : numberIn(value.substr(x + 1), cutter::gconv::kSideMin,
                                                         cutter::gconv::kSideMax);
        if (!w || !h)
            return wrong("WIDTHxHEIGHT, each 10 to 10000");
        s.scaling.outputMode = cutter::GConvSettings::kBySize;
        s.scaling.outputWidth = *w;
        s.scaling.outputHeight = *h;
    } else if (name == "--base") {
        const auto c = colourOf(value);
        if (!c)
            return wrong("a colour RRGGBB");
        // A base colour also turns the base rectangle on; it is accepted here but rejected later
        // unless --size was given.
        s.baseRect = 1;
        s.baseColour = *c;
    } else if (name == "--rotate") {
        const auto n = numberIn(value, 0, 270);
        // The range lets 45 through, so the multiple-of-90 test is what rejects it; degrees then
        // become the rotation index: 90 gives 1, 270 gives 3.
        if (!n || *n % 90 != 0)
            return wrong("0, 90, 180 or 270");
        s.scaling.rotation = *n / 90;
    } else if (name == "--trim") {
        static constexpr const char* kModes[] = {"all", "sides", "square"};
        const auto it = std::find(std::begin(kModes), std::end(kModes), value);
        if (it == std::end(kModes))
            return wrong("all, sides or square");
        s.removeMargins = 1;
        // The position in kModes is the MarginMode value: all 0, sides 1, square 2. Any --trim
        // also turns margin removal on.
        s.marginMode = int(it - std::begin(kModes));
    } else if (name == "--margin") {
        const auto n = numberIn(value, cutter::gconv_tool::kMarginMin, cutter::gconv_tool::kMarginMax);
        if (!n)
            return wrong("a number of dots 0 to 1000");
        s.marginAmount = *n;
    } else if (name == "--alpha") {
        if (value == "keep") {
            s.alphaHandling = cutter::kAlphaKeep;
        } else if (value == "drop") {
            s.alphaHandling = cutter::kAlphaDrop;
        } else if (const auto c = colourOf(value)) {
            s.alphaHandling = cutter::kAlphaBlend;
            s.alphaColour = *c;
        } else {
            return wrong("keep, drop or a colour RRGGBB");
        }
    } else if (name == "--pattern") {
        // The pattern is taken as given; it is not checked here.
        s.outName = value;
    } else if (name == "--out") {
        o.outFolder = value;
    } else if (name == "--overwrite") {
        // Only these two words are accepted; overwrite is true only for always.
        if (value != "always" && value != "never")
            return wrong("always or never");
        o.overwrite = value == "always";
    } else if (name == "--jobs") {
        const auto n = numberIn(value, 1, 1 << 20);
        if (!n)
            return wrong("a number of 1 or more");
        // The accepted count is capped at four threads per hardware thread, counting at least one:
        // with 8 hardware threads --jobs 100 gives 32, and with 0 reported the cap is 4.
        o.jobs = std::min(*n, std::max(hardwareThreads, 1) * 4);
    } else if (name == "--folder") {
        o.folder = value;
    } else if (name == "--filter") {
        o.filter = value;
    } else {
        // Reached by any other name, including single-dash options other than -h and the flags
        // --sharpen, --strip-metadata and --help when written with "=".
        return "unknown option " + name;
    }
    // An empty text means the option was applied.
    return {};
}

} // namespace

const char* const kHelpText =
    "Usage: trimora-convert [OPTION]... PICTURE...\n"
    "  or:  trimora-convert [OPTION]... --folder DIR [--filter TYPES]\n"
    "Converts pictures (BMP, JPEG, TIFF, GIF, PNG, PSD) exactly as Trimora's conversion\n"
    "tool does: each is turned, scaled, optionally sharpened and trimmed of its margins,\n"
    "converted to one output type and written under a name made from a pattern. The\n"
    "files are the same, byte for byte, as the tool's for the same settings and the same\n"
    "selection, whatever --jobs says. No display is needed.\n"
    "\n"
    "What is converted:\n"
    "  PICTURE...           the files, numbered in the order given\n"
    "  --folder DIR         every picture file of DIR, numbered in the tool's list order\n"
    "                       (names byte by byte)\n"
    "  --filter TYPES       with --folder: extension patterns separated by blanks or \"|\",\n"
    "                       \"?\" standing for one letter and \"*\" for any extension\n"
    "                       (\"JPG | PNG\", \"JP?\"); default: every picture type\n"
    "\n"
    "Settings (default: the tool's first settings):\n"
    "  --type N             output type: 0 BMP full colour, 1 BMP palette, 2 BMP two-level,\n"
    "                       3 JPEG full colour, 4 JPEG grey, 5 TIFF full colour, 6 TIFF grey,\n"
    "                       7 TIFF two-level, 8 GIF palette, 9 PNG full colour (default 0)\n"
    "  --scale P            magnification in percent, 20 to 500 (default 100)\n"
    "  --size WxH           fit each picture into W x H dots (10 to 10000), aspect kept\n"
    "  --base RRGGBB        with --size: place the result on a W x H rectangle of the colour\n"
    "  --sharpen            sharpen after scaling\n"
    "  --rotate 0|90|180|270\n"
    "                       turn clockwise before scaling (default 0)\n"
    "  --trim all|sides|square\n"
    "                       remove the uniform margins (the colour of the bottom-left\n"
    "                       pixel) on all sides, only left and right, or on all sides\n"
    "                       making the result square; then add --margin dots back\n"
    "  --margin N           the margin added back after --trim, 0 to 1000 (default 20)\n"
    "  --alpha keep|drop|RRGGBB\n"
    "                       a PNG with an alpha channel: keep it and write an RGBA PNG\n"
    "                       whatever --type says, drop it, or blend over the colour RRGGBB\n"
    "                       and convert as usual (default: keep)\n"
    "  --pattern PATTERN    the output name: %D is the file's name without extension,\n"
    "                       $ a running number, $(start,step) or $(start,step,width) a\n"
    "                       number with its own start, step and zero-filled width\n"
    "                       (default %D). The number advances for every file, also for\n"
    "                       one that is skipped or fails.\n"
    "\n"
    "Output:\n"
    "  --out DIR            the folder the files go to, created with its parents when\n"
    "                       missing (default: the current folder)\n"
    "  --overwrite always|never\n"
    "                       replace files that were there before the run, or keep them\n"
    "                       and skip those pictures (default: never). A file the run\n"
    "                       wrote itself is never replaced: a later picture that gives\n"
    "                       the same name fails as a name clash. Every file is written\n"
    "                       under a temporary name and renamed when complete, so a\n"
    "                       failed or interrupted conversion never leaves a partial file.\n"
    "  --strip-metadata     write no colour profile or EXIF data; without it JPEG, PNG\n"
    "                       and TIFF files carry the source's ICC profile and EXIF data\n"
    "                       (orientation reset, the output's dimensions)\n"
    "  --jobs N             convert on N threads (default: 1)\n"
    "  --help               show this text\n"
    "\n"
    "Messages go to standard error, one line each, naming the file and saying why (a\n"
    "damaged picture, or the system's reason: \"Permission denied\", \"No space left on\n"
    "device\"). The exit status is 0 when every picture was\n"
    "converted or skipped as --overwrite says, 1 when any picture failed (the run goes on\n"
    "with the rest), 2 for a wrong command line, 130 when stopped by Ctrl+C or TERM: the\n"
    "pictures under way are finished, no other is started, and every file written stays.\n"
    "\n"
    "Example:\n"
    "  trimora-convert --folder scans --filter JPG --type 3 --scale 50 --sharpen \\\n"
    "      --pattern 'page-$(1,1,4)' --out web --jobs 4\n";

ParseResult parseConvertOptions(const std::vector<std::string>& args, int hardwareThreads)
{
    ParseResult result;
    ConvertOptions& o = result.options;
    // Which options were seen, for the rules checked after the walk.
    bool optionsEnded = false, scaled = false, sized = false, based = false, margin = false, filtered = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // After "--", and for an empty argument, one not starting with "-" or a lone "-", the
        // argument is taken as a picture.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            o.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help does not stop the walk: a later bad option still returns its error, but the rules
        // after the walk are skipped.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--sharpen") {
            o.settings.scaling.sharpness = 1;
            continue;
        }
        if (arg == "--strip-metadata") {
            o.stripMetadata = true;
            continue;
        }
        std::string name = arg, value;
        // The argument is split at its first "=", so --pattern=a=b gives the pattern "a=b"; this
        // works for any name, listed in kValueOptions or not.
        const size_t eq = arg.find('=');
        if (eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        } else if (takesValue(name)) {
            // A value-taking option as the last argument has nothing to take.
            if (i + 1 >= args.size()) {
                result.error = name + " needs a value";
                return result;
            }
            value = args[++i];
        }
        // Set from the name alone, before apply checks the value; a failing apply returns at once,
        // so these flags are then never consulted.
        scaled |= name == "--scale";
        sized |= name == "--size";
        based |= name == "--base";
        margin |= name == "--margin";
        filtered |= name == "--filter";
        result.error = apply(o, name, value, hardwareThreads);
        if (!result.error.empty())
            return result;
    }
    if (o.help)
        return result;
    // --margin is judged by removeMargins, which only --trim sets here, so "--margin 5 --trim all"
    // passes in either order.
    if (scaled && sized)
        result.error = "--scale and --size exclude each other";
    else if (based && !sized)
        result.error = "--base needs --size";
    else if (margin && o.settings.removeMargins == 0)
        result.error = "--margin needs --trim";
    else if (filtered && o.folder.empty())
        result.error = "--filter needs --folder";
    else if (!o.folder.empty() && !o.files.empty())
        result.error = "give either --folder or pictures, not both";
    else if (o.folder.empty() && o.files.empty())
        result.error = "no picture given";
    return result;
}

} // namespace trimora_convert
