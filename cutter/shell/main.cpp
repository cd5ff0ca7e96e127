// The cutter's program entry.
#include "cutter/shell/trimora_app.h"
#include "shell_common/qt_translations.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    shell::installQtTranslations(qapp);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);

    int result = 0;
    {
        cutter::CTrimoraApp app(std::move(args));
        if (!app.InitInstance())
            return 0;
        result = QApplication::exec();
        app.ExitInstance();
    }
    return result;
}
