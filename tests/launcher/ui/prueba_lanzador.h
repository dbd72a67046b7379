#pragma once
// Test support for the launcher window: recorded message boxes, a working
// folder, a folder for fake programs, and waiting while the window lives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

#include "launcher/ui/form_vinter.h"
#include "tests/launcher/apoyo/servidores.h"
#include "tests/support/temp_dir.h"

namespace vardes::lanzador::prueba {

class AvisosPrueba : public Avisos {
 public:
  struct Caja {
    QString texto, titulo;
  };
  std::vector<Caja> cajas;
  void Mensaje(QWidget*, const QString& texto, const QString& titulo) override { cajas.push_back({texto, titulo}); }
};

// Pumps the window's events until `hecho` holds or `ms` pass; whether it held.
inline bool EsperarHasta(const std::function<bool()>& hecho, int ms) {
  QElapsedTimer t;
  t.start();
  while (!hecho()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

// A shell script with these lines, executable.
inline void EscribirGuion(const std::filesystem::path& ruta, const std::string& lineas) {
  test::writeFileBytes(ruta, "#!/bin/sh\n" + lineas + "\n");
  std::filesystem::permissions(ruta, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

class LanzadorPrueba : public ::testing::Test {
 protected:
  void SetUp() override { pathAnterior = qEnvironmentVariable("PATH").toStdString(); }
  void TearDown() override {
    ventana.reset();
    qputenv("PATH", QByteArray::fromStdString(pathAnterior));
  }

  // The window once its online check has its outcome.
  TFormVInter& Abrir() {
    AbrirSinEsperar();
    EXPECT_TRUE(EsperarHasta([&] { return !ventana->Comprobando(); }, 20000));
    return *ventana;
  }
  TFormVInter& AbrirSinEsperar() {
    ventana = std::make_unique<TFormVInter>(OpcionesLanzador{carpeta.path(), &avisos, [] { return 123; }});
    return *ventana;
  }
  template <class T>
  T* Hijo(const char* nombre) {
    T* hijo = ventana->findChild<T*>(nombre);
    EXPECT_NE(hijo, nullptr) << nombre;
    return hijo;
  }
  QPushButton* Boton(const char* nombre) { return Hijo<QPushButton>(nombre); }
  bool Visible(const char* nombre) { return Hijo<QWidget>(nombre)->isVisibleTo(ventana.get()); }
  // Programs are looked up in `bin` alone.
  void SoloProgramasDePrueba() { qputenv("PATH", QByteArray::fromStdString(bin.path().string())); }

  test::TempDir carpeta, cuenta, bin;
  AvisosPrueba avisos;
  std::unique_ptr<TFormVInter> ventana;
  std::string pathAnterior;
};

}  // namespace vardes::lanzador::prueba
