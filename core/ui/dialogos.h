#pragma once
// Everything the main window asks the user goes through one object: message
// boxes, the file dialogs, the font dialog and the modal showing of a dialog.
// The program uses the Qt implementation; tests put a scripted one in its place.
#include <QFont>
#include <QString>

class QDialog;
class QUrl;
class QWidget;

namespace vardes::ui {

enum class Botones { Aceptar, SiNo, SiNoCancelar };
enum class Icono { Pregunta, Exclamacion, Error, Informacion };
enum class Respuesta { Aceptar, Si, No, Cancelar };

class Dialogos {
 public:
  virtual ~Dialogos() = default;
  // A message box with a text and a title; the button the user chose.
  virtual Respuesta mensaje(QWidget* padre, const QString& texto, const QString& titulo, Botones botones,
                            Icono icono) = 0;
  // A message box whose text is kept short and whose whole list, `detalle`,
  // is one click away; without a detail pane the list follows the text.
  virtual Respuesta mensajeConDetalle(QWidget* padre, const QString& texto, const QString& detalle,
                                      const QString& titulo, Botones botones, Icono icono);
  // The file chosen to open, or an empty string when cancelled.
  virtual QString abrirArchivo(QWidget* padre, const QString& carpeta, const QString& filtro) = 0;
  // The file chosen to save into, or an empty string when cancelled. A name
  // typed without an extension gets `extension`. With `confirmarReemplazo`
  // false the dialog does not ask about an existing file: the caller asks,
  // for the file it will really write.
  virtual QString guardarArchivo(QWidget* padre, const QString& carpeta, const QString& filtro, const QString& nombre,
                                 const QString& extension, bool confirmarReemplazo) = 0;
  // The font dialog started from `fuente`: the font chosen, or `fuente` when
  // the dialog was cancelled.
  virtual QFont elegirFuente(QWidget* padre, const QFont& fuente) = 0;
  // Shows a dialog modally; its result code.
  virtual int ejecutar(QDialog* dialogo) = 0;
  // Opens a page (the help) in the desktop's browser; false when none opened.
  virtual bool abrirPagina(QWidget* padre, const QUrl& pagina);
};

// The font dialog for letters that are printed: the font chosen, or `fuente`
// when the dialog was cancelled or its letters are larger than a sheet holds
// (core/hoja.h), which a message says.
QFont ElegirFuenteImpresa(Dialogos& dialogos, QWidget* padre, const QFont& fuente);

// Qt's message boxes and dialogs.
class DialogosQt : public Dialogos {
 public:
  Respuesta mensaje(QWidget* padre, const QString& texto, const QString& titulo, Botones botones, Icono icono) override;
  Respuesta mensajeConDetalle(QWidget* padre, const QString& texto, const QString& detalle, const QString& titulo,
                              Botones botones, Icono icono) override;
  QString abrirArchivo(QWidget* padre, const QString& carpeta, const QString& filtro) override;
  QString guardarArchivo(QWidget* padre, const QString& carpeta, const QString& filtro, const QString& nombre,
                         const QString& extension, bool confirmarReemplazo) override;
  QFont elegirFuente(QWidget* padre, const QFont& fuente) override;
  int ejecutar(QDialog* dialogo) override;
};

}  // namespace vardes::ui
