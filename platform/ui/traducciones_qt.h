#pragma once
// Qt's own texts in Spanish: the buttons of message boxes and the file, font
// and print dialogs come from Qt's translations (Debian qt6-translations-l10n).
// Every program of the suite installs them right after creating its
// application. Header-only, so that each program links it with the Qt it
// already uses.
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStyledItemDelegate>
#include <QTranslator>

namespace vardes::ui {

// The dates and sizes of the file dialogs' lists in the default locale: Qt
// writes them in the system's, which follows the desktop's language.
class DelegadoFechaArchivo : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The text of a date or size cell of a file list; null for any other.
  static QString Texto(const QModelIndex& indice) {
    QModelIndex fuente = indice;
    while (auto* proxy = qobject_cast<const QAbstractProxyModel*>(fuente.model())) fuente = proxy->mapToSource(fuente);
    const auto* archivos = qobject_cast<const QFileSystemModel*>(fuente.model());
    if (!archivos) return {};
    if (fuente.column() == 3) return QLocale().toString(archivos->lastModified(fuente), QLocale::ShortFormat);
    if (fuente.column() == 1 && !archivos->isDir(fuente)) return QLocale().formattedDataSize(archivos->size(fuente));
    return {};
  }

 protected:
  void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override {
    QStyledItemDelegate::initStyleOption(opcion, indice);
    if (const QString t = Texto(indice); !t.isNull()) opcion->text = t;
  }
};

// Gives every file dialog shown the delegate above.
class FechasDeDialogos : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* objeto, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* dialogo = qobject_cast<QFileDialog*>(objeto))
        for (QAbstractItemView* vista : dialogo->findChildren<QAbstractItemView*>())
          if (!vista->property("vardesFechas").toBool()) {
            vista->setProperty("vardesFechas", true);
            for (int columna : {1, 3}) vista->setItemDelegateForColumn(columna, new DelegadoFechaArchivo(vista));
          }
    return false;
  }
};

// Qt's dates, month and day names and file types in Spanish whatever the
// desktop's language: the default locale, and the file dialogs' lists.
inline void FijarLocaleEspanol(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  app.installEventFilter(new FechasDeDialogos(&app));
}

// The kinds of entry the file dialogs name, which Debian's Spanish catalogue
// of this Qt does not hold ("Folder").
class TiposDeArchivoEspanol : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* contexto, const char* texto, const char* = nullptr, int = -1) const override {
    if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    static const char* const tipos[][2] = {{"Folder", "Carpeta"},
                                           {"Drive", "Unidad"},
                                           {"File", "Archivo"},
                                           {"Shortcut", "Acceso directo"},
                                           {"Unknown", "Desconocido"}};
    for (const auto& t : tipos)
      if (qstrcmp(texto, t[0]) == 0) return QString::fromUtf8(t[1]);
    return {};
  }
};

// Puts Qt in Spanish (FijarLocaleEspanol) and installs Qt's Spanish catalogue
// ("qt_es", which brings every Qt module's texts; "qtbase_es" when only that
// one is there) into `app`, which owns it. Returns the translator, or null
// when no catalogue was found: Qt's texts then stay in English.
inline QTranslator* InstalarTraduccionesQt(QCoreApplication& app) {
  FijarLocaleEspanol(app);
  QCoreApplication::installTranslator(new TiposDeArchivoEspanol(&app));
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
