// The browser's program entry.
#include "browser/shell/mirune_app.h"
#include "shell_common/qt_translations.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args;
    bool makeOnly = false;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
        makeOnly = makeOnly || args.back() == "/mt" || args.back() == "/MT";
    }
    // "/mt" makes a catalog from a script: it needs no screen.
    if (makeOnly && std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication qapp(argc, argv);
    shell::installQtTranslations(qapp);
    int result = 0;
    {
        browser::CMiruneApp app(std::move(args));
        if (!app.InitInstance())
            return 0;
        result = QApplication::exec();
        app.ExitInstance();
    }
    return result;
}
