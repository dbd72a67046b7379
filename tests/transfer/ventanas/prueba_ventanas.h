#pragma once
// Test support for the tools' windows: scripted answers in place of the user.
#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>
#include <vector>

#include "transfer/common/ui/dialogos.h"

namespace vardes::transfer::prueba {

class DialogosPrueba : public transfer::ui::Dialogos {
 public:
  void Informacion(QWidget*, const QString& t) override { informaciones.push_back(t); }
  void Advertencia(QWidget*, const QString& t) override { advertencias.push_back(t); }
  QString AbrirArchivo(QWidget*, const QString& titulo, const QString& filtro, const QString&) override {
    ultimoTitulo = titulo;
    ultimoFiltro = filtro;
    if (archivos.empty()) return {};
    QString a = archivos.front();
    archivos.pop_front();
    return a;
  }
  // The dialog as the user would leave it: `alEjecutar` acts on it, then its result.
  int Ejecutar(QDialog* d) override {
    ++ejecutados;
    return alEjecutar ? alEjecutar(d) : QDialog::Rejected;
  }

  std::vector<QString> informaciones, advertencias;
  std::deque<QString> archivos;
  QString ultimoTitulo, ultimoFiltro;
  std::function<int(QDialog*)> alEjecutar;
  int ejecutados = 0;
};

// Lets queued events (the direction a started tool runs at once) happen.
inline void Procesar() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace vardes::transfer::prueba
