/*
 * Puts the program's messages, questions, file and font choices and modal dialogs on screen
 * through Qt widgets. Callers work with Dialogos and its own enums; DialogosQt turns these into Qt
 * icons and buttons and turns the button pressed back into a Respuesta. Both message methods end
 * in one message box, whose button captions come from the language file. A cancelled file choice
 * comes back as an empty string, a cancelled font choice as the font passed in.
 */
#include "core/ui/dialogos.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "core/hoja.h"
#include "core/traduccion.h"

namespace vardes::ui {

// True means the desktop accepted the request, not that the page loaded.
bool Dialogos::abrirPagina(QWidget*, const QUrl& pagina) {
  return QDesktopServices::openUrl(pagina);
}

// Fallback that appends the detail to the text and calls mensaje. DialogosQt::mensaje calls
// mensajeConDetalle in turn, so DialogosQt needs its own override: with this one the two would
// call each other without end.
Respuesta Dialogos::mensajeConDetalle(QWidget* padre, const QString& texto, const QString& detalle,
                                      const QString& titulo, Botones botones, Icono icono) {
  return mensaje(padre, texto + QStringLiteral("\n") + detalle, titulo, botones, icono);
}

Respuesta DialogosQt::mensaje(QWidget* padre, const QString& texto, const QString& titulo, Botones botones,
                              Icono icono) {
  return mensajeConDetalle(padre, texto, QString(), titulo, botones, icono);
}

Respuesta DialogosQt::mensajeConDetalle(QWidget* padre, const QString& texto, const QString& detalle,
                                        const QString& titulo, Botones botones, Icono icono) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  if (!detalle.isEmpty()) caja.setDetailedText(detalle);
  switch (icono) {
    case Icono::Pregunta:
      caja.setIcon(QMessageBox::Question);
      break;
    case Icono::Exclamacion:
      caja.setIcon(QMessageBox::Warning);
      break;
    case Icono::Error:
      caja.setIcon(QMessageBox::Critical);
      break;
    case Icono::Informacion:
      caja.setIcon(QMessageBox::Information);
      break;
  }
  // Button captions in the language of the program, not of the desktop.
  auto boton = [&](QMessageBox::StandardButton b, const char* clave, const char* porDefecto) {
    // Only the caption changes: the button stays a standard one, so exec() still returns the code
    // that the switch below tests.
    caja.addButton(b)->setText(QString::fromStdString(Mensaje(clave, porDefecto)));
  };
  switch (botones) {
    case Botones::Aceptar:
      boton(QMessageBox::Ok, "SBotonAceptar", "Aceptar");
      break;
    case Botones::SiNo:
      boton(QMessageBox::Yes, "SBotonSi", "&Sí");
      boton(QMessageBox::No, "SBotonNo", "&No");
      break;
    case Botones::SiNoCancelar:
      boton(QMessageBox::Yes, "SBotonSi", "&Sí");
      boton(QMessageBox::No, "SBotonNo", "&No");
      boton(QMessageBox::Cancel, "SBotonCancelar", "Cancelar");
      break;
  }
  switch (caja.exec()) {
    case QMessageBox::Yes:
      return Respuesta::Si;
    case QMessageBox::No:
      return Respuesta::No;
    case QMessageBox::Cancel:
      return Respuesta::Cancelar;
    default:
      // Ok has no case of its own and lands here, as Aceptar. Closing a SiNo box with Escape gives
      // No, because Qt takes the only button with the No role as the escape button.
      return botones == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
  }
}

QString DialogosQt::abrirArchivo(QWidget* padre, const QString& carpeta, const QString& filtro) {
  return QFileDialog::getOpenFileName(padre, QString(), carpeta, filtro);
}

QString DialogosQt::guardarArchivo(QWidget* padre, const QString& carpeta, const QString& filtro, const QString& nombre,
                                   const QString& extension, bool confirmarReemplazo) {
  QFileDialog d(padre, QString(), carpeta, filtro);
  d.setAcceptMode(QFileDialog::AcceptSave);
  // Added only when the name typed has no extension.
  d.setDefaultSuffix(extension);
  d.setOption(QFileDialog::DontConfirmOverwrite, !confirmarReemplazo);
  if (!nombre.isEmpty()) d.selectFile(nombre);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().constFirst();
}

QFont DialogosQt::elegirFuente(QWidget* padre, const QFont& fuente) {
  QFontDialog d(fuente, padre);
  // A font that is not installed shows as another: OK with nothing touched
  // keeps the font given, not the one shown for it.
  const QFont mostrada = d.currentFont();
  if (d.exec() != QDialog::Accepted) return fuente;
  return d.selectedFont() == mostrada ? fuente : d.selectedFont();
}

// The size is checked after the choice, and a refused one leaves the caller with its previous
// font. A font sized in pixels reports -1 points to ProblemaLetra.
QFont ElegirFuenteImpresa(Dialogos& dialogos, QWidget* padre, const QFont& fuente) {
  const QFont f = dialogos.elegirFuente(padre, fuente);
  if (const std::string problema = ProblemaLetra(f.pointSize()); !problema.empty()) {
    dialogos.mensaje(padre, QString::fromStdString(problema), QString::fromStdString(Mensaje("SAtencion", "Atención")),
                     Botones::Aceptar, Icono::Error);
    return fuente;
  }
  return f;
}

int DialogosQt::ejecutar(QDialog* dialogo) {
  return dialogo->exec();
}

}  // namespace vardes::ui
