#pragma once
// Qt's own texts in Spanish: the buttons of message boxes and the file, font
// and print dialogs come from Qt's translations (Debian qt6-translations-l10n).
// Every program of the suite installs them right after creating its
// application. Header-only, so that each program links it with the Qt it
// already uses.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace vardes::ui {

// Installs Qt's Spanish catalogue ("qt_es", which brings every Qt module's
// texts; "qtbase_es" when only that one is there) into `app`, which owns it.
// Returns the translator, or null when no catalogue was found: Qt's texts
// then stay in English and nothing else changes.
inline QTranslator* InstalarTraduccionesQt(QCoreApplication& app) {
  const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale espanol(QLocale::Spanish, QLocale::Spain);
  auto* traductor = new QTranslator(&app);
  for (const char* catalogo : {"qt", "qtbase"}) {
    if (traductor->load(espanol, QString::fromLatin1(catalogo), QStringLiteral("_"), carpeta)) {
      QCoreApplication::installTranslator(traductor);
      return traductor;
    }
  }
  delete traductor;
  return nullptr;
}

}  // namespace vardes::ui
