// The browser's program entry.
#include "browser/shell/command_line.h"
#include "browser/shell/mirune_app.h"
#include "shell_common/qt_translations.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The program's own name is left out of args, so the command line parser sees only the arguments.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const browser::MiruneCommandLine line = browser::parseMiruneCommandLine(args);
    if (line.help) {
        std::fputs(browser::kMiruneHelpText, stdout);
        return 0;
    }
    // "/mt" makes a catalog from a script: it needs no screen.
    if (line.makeOnly && std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // Qt chooses its platform plugin from QT_QPA_PLATFORM when QApplication is built, so the
    // offscreen choice above must come first.
    QApplication qapp(argc, argv);
    shell::installQtTranslations(qapp);
    int result = 0;
    {
        // The app lives in its own scope so that its destructor (pipe reader, window, document)
        // runs while QApplication still exists.
        browser::CMiruneApp app(std::move(args));
        // False means the program ended at once. exitCode is 0, or the "/mt" status.
        if (!app.InitInstance())
            return app.exitCode();
        result = QApplication::exec();
        // Runs once the event loop has returned: it stops the pipe reader, saves the changed
        // catalog and writes the settings.
        app.ExitInstance();
    }
    return result;
}
