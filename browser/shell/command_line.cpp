// Scanning the browser's command line.
#include "browser/shell/command_line.h"

namespace browser {

// Printed as it stands; its three exit statuses are kExitAllRead, kExitPictureNotRead and
// kExitNoCatalog.
const char* const kMiruneHelpText =
    "Usage: mirune [/ipd] [/mt] [FOLDER]\n"
    "\n"
    "Shows the pictures and sub-folders of FOLDER as thumbnails (without FOLDER it asks\n"
    "for one). The thumbnails of a folder are kept in a hidden catalog .FolderInf there\n"
    "while \"カタログ保存\" (Ctrl+C) is on (SAVE_MIRUNE=1 in the [EDIT_MODE] section of\n"
    "~/.config/QM-KESTREL/Mirune.conf).\n"
    "\n"
    "  /ipd      show no progress dialog while thumbnails are made\n"
    "  /mt       make the folder's catalog and end, without a window; no display is\n"
    "            needed. Messages go to standard error, one line each, naming the file\n"
    "            they are about; a picture that cannot be read gets an icon and the\n"
    "            rest of the folder is made all the same.\n"
    "  --help    show this text\n"
    "\n"
    "On a platform without a screen (QT_QPA_PLATFORM=offscreen) messages go to\n"
    "standard error as with /mt, and questions are answered No.\n"
    "\n"
    "The exit status of /mt is 0 when every picture it had to read was read, 1 when a\n"
    "picture could not be read, 2 when no catalog could be made (no folder given, not a\n"
    "folder, or the folder cannot be listed).\n";

MiruneCommandLine parseMiruneCommandLine(const std::vector<std::string>& args)
{
    MiruneCommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Each of the next three arguments is taken if there is one, whatever it says: "/pt 3 4
        // /mt" makes "/mt" the token rather than a switch, and "/pt 3" leaves write descriptor and
        // token empty.
        if (arg == "/PT" || arg == "/pt") {
            line.linkMode = true;
            if (i + 1 < args.size())
                line.readHandle = args[++i];
            if (i + 1 < args.size())
                line.writeHandle = args[++i];
            if (i + 1 < args.size())
                line.token = args[++i];
        } else if (arg == "/IPD" || arg == "/ipd") {
            line.noProgress = true;
        } else if (arg == "/MT" || arg == "/mt") {
            line.makeOnly = true;
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (line.folder.empty()) {
            line.folder = arg;
        }
    }
    return line;
}

} // namespace browser
