/*
 * Finds Qt's translation folder and installs Qt's German catalogue into the running application,
 * reporting whether loading and installing both worked.
 */
#include "app/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velorin::app {

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallGermanQtTexts(QTranslator& translator, const QString& folder) {
  if (!translator.load(QStringLiteral("qtbase_de"), folder)) return false;
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace velorin::app
