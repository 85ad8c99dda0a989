#pragma once
// Qt's own texts (file dialog, the text fields' context menu, standard buttons) in German, since
// the program speaks German whatever the system's locale.

#include <QString>

class QTranslator;

namespace velorin::app {

// The folder of Qt's translation catalogues.
QString QtTranslationsFolder();

// Loads Qt's German catalogue "qtbase_de" from `folder` into `translator` and installs it in the
// application. False, with nothing installed, when the catalogue is missing or unreadable: Qt's
// texts then stay English. The translator must outlive its use; destroying it uninstalls it.
bool InstallGermanQtTexts(QTranslator& translator, const QString& folder = QtTranslationsFolder());

}  // namespace velorin::app
