#include "organizer/ui/dialogos_grupos.h"

#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "organizer/error.h"
#include "platform/dbf/error.h"
#include "platform/text.h"

namespace vardes::grupos::ui {

bool DialogosGruposQt::Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos botones,
                               IconoGrupos icono) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  if (icono == IconoGrupos::Exclamacion) caja.setIcon(QMessageBox::Warning);
  if (icono == IconoGrupos::Informacion) caja.setIcon(QMessageBox::Information);
  caja.addButton(QMessageBox::Ok)->setText("Aceptar");
  if (botones == BotonesGrupos::AceptarCancelar) caja.addButton(QMessageBox::Cancel)->setText("Cancelar");
  return caja.exec() == QMessageBox::Ok;
}

RespuestaGrupos DialogosGruposQt::PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  caja.setIcon(QMessageBox::Question);
  QPushButton* si = caja.addButton("&Sí", QMessageBox::YesRole);
  QPushButton* no = caja.addButton("&No", QMessageBox::NoRole);
  caja.addButton("Cancelar", QMessageBox::RejectRole);
  caja.exec();
  if (caja.clickedButton() == si) return RespuestaGrupos::Si;
  if (caja.clickedButton() == no) return RespuestaGrupos::No;
  return RespuestaGrupos::Cancelar;
}

std::optional<QString> DialogosGruposQt::PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                                    const QString& porDefecto) {
  QInputDialog caja(padre);
  caja.setWindowTitle(titulo);
  caja.setLabelText(etiqueta);
  caja.setTextValue(porDefecto);
  caja.setOkButtonText("Aceptar");
  caja.setCancelButtonText("Cancelar");
  if (caja.exec() != QDialog::Accepted) return std::nullopt;
  return caja.textValue();
}

int DialogosGruposQt::Ejecutar(QDialog* dialogo) {
  return dialogo->exec();
}

void Atencion(DialogosGrupos& d, QWidget* padre, const QString& texto) {
  d.Mensaje(padre, texto, "Atención", BotonesGrupos::Aceptar, IconoGrupos::Exclamacion);
}

bool Proteger(DialogosGrupos& d, QWidget* padre, const std::function<void()>& trabajo) {
  QString fallo;
  try {
    trabajo();
    return true;
  } catch (const ErrorGrupos& e) {
    fallo = QString::fromUtf8(e.what());
  } catch (const dbf::Error&) {
    fallo = "Una tabla de la carpeta de datos está dañada o no se puede usar.";
  } catch (const std::exception&) {
    fallo = "No se ha podido terminar la operación.";
  }
  Atencion(d, padre, fallo);
  return false;
}

QString DesdeTabla(const std::string& texto) {
  return QString::fromStdString(text::cp1252ToUtf8(texto));
}

std::string ParaTabla(const QString& texto) {
  return text::utf8ToCp1252(texto.toStdString());
}

}  // namespace vardes::grupos::ui
