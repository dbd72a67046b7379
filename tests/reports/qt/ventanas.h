#pragma once
// Scripted answers in place of the user for the report windows.
#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/dialogos.h"

namespace vardes::ui::prueba {

class DialogosGuion : public Dialogos {
 public:
  std::deque<QString> archivosGuardar;      // empty: the save dialog is cancelled
  std::vector<QString> mensajes;            // every message box shown
  std::function<int(QDialog*)> alEjecutar;  // null: every dialog rejected
  std::vector<std::string> ejecutados;      // object names of the dialogs shown
  QString carpetaGuardar, nombreGuardar;    // what the last save dialog offered

  Respuesta mensaje(QWidget*, const QString& texto, const QString&, Botones, Icono) override {
    mensajes.push_back(texto);
    return Respuesta::Aceptar;
  }
  QString abrirArchivo(QWidget*, const QString&, const QString&) override { return {}; }
  QString guardarArchivo(QWidget*, const QString& carpeta, const QString&, const QString& nombre, const QString&,
                         bool) override {
    carpetaGuardar = carpeta;
    nombreGuardar = nombre;
    if (archivosGuardar.empty()) return {};
    QString a = archivosGuardar.front();
    archivosGuardar.pop_front();
    return a;
  }
  std::function<QFont(const QFont&)> alElegirFuente;  // null: the font as it was
  QFont elegirFuente(QWidget*, const QFont& f) override { return alElegirFuente ? alElegirFuente(f) : f; }
  int ejecutar(QDialog* d) override {
    ejecutados.push_back(d->objectName().toStdString());
    return alEjecutar ? alEjecutar(d) : QDialog::Rejected;
  }
};

}  // namespace vardes::ui::prueba
