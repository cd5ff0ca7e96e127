#pragma once
// Qt's own texts in Japanese: the buttons of message boxes and button boxes, the file,
// colour, print and page set-up dialogs, the context menus of text boxes. Both programs
// speak Japanese whatever the user's locale, so Qt's dialogs inside them do too.

class QCoreApplication;
class QTranslator;

namespace shell {

// Loads Qt's Japanese translations (qtbase_ja from Qt's translations folder, Debian's
// qt6-translations-l10n) into the application and returns them, owned by the application.
// Null when they are not installed: Qt's dialogs then stay in English.
QTranslator* installQtTranslations(QCoreApplication& app);

} // namespace shell
