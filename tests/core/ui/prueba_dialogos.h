#pragma once
// Test support for the windows: scripted answers in place of the user, a
// program folder with the delivered language files, and a stand-in for the
// main window that the core's dialogs sit on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QTableWidget>
#include <QUrl>
#include <QWidget>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/configuracion.h"
#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "core/ui/form_cambio_idioma2.h"
#include "core/ui/ventana_principal.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui::prueba {

// Answers given in order; every message box is recorded.
class DialogosPrueba : public Dialogos {
 public:
  struct Caja {
    QString texto, titulo;
    Botones botones;
    Icono icono;
    QWidget* padre = nullptr;  // the window it comes up over
  };
  std::deque<Respuesta> respuestas;  // empty: Cancel for questions, OK otherwise
  std::vector<Caja> cajas;
  std::deque<QString> archivosAbrir;  // empty: the dialog is cancelled
  std::deque<QString> archivosGuardar;
  QString ultimaCarpeta, ultimoFiltro;
  QWidget* padreAbrir = nullptr;               // the window the last file dialog came up over
  std::function<QFont(const QFont&)> fuente;   // null: cancelled
  std::function<int(QDialog*)> alEjecutar;     // null: rejected
  std::function<void(const Caja&)> alMostrar;  // runs while a message box is up

  Respuesta mensaje(QWidget* padre, const QString& texto, const QString& titulo, Botones b, Icono i) override {
    cajas.push_back({texto, titulo, b, i, padre});
    if (alMostrar) alMostrar(cajas.back());
    if (respuestas.empty()) return b == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
    Respuesta r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  QString abrirArchivo(QWidget* padre, const QString& carpeta, const QString& filtro) override {
    padreAbrir = padre;
    ultimaCarpeta = carpeta;
    ultimoFiltro = filtro;
    if (archivosAbrir.empty()) return {};
    QString a = archivosAbrir.front();
    archivosAbrir.pop_front();
    return a;
  }
  QString guardarArchivo(QWidget*, const QString& carpeta, const QString& filtro, const QString&, const QString&,
                         bool) override {
    ultimaCarpeta = carpeta;
    ultimoFiltro = filtro;
    if (archivosGuardar.empty()) return {};
    QString a = archivosGuardar.front();
    archivosGuardar.pop_front();
    return a;
  }
  QFont elegirFuente(QWidget*, const QFont& f) override { return fuente ? fuente(f) : f; }
  int ejecutar(QDialog* d) override { return alEjecutar ? alEjecutar(d) : QDialog::Rejected; }
  // Pages asked to open in the browser (none opens).
  std::vector<QUrl> paginas;
  bool hayNavegador = true;  // false: no browser opens a page
  bool abrirPagina(QWidget*, const QUrl& pagina) override {
    paginas.push_back(pagina);
    return hayNavegador;
  }
};

// A program folder with the delivered language files; the exchange root and
// the user's folder point at temporary folders.
class CarpetaPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Castellano.IDI", programa / "Castellano.IDI");
    std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / "Castellano.INI", programa / "Castellano.INI");
    setenv("VARDES_ROOT", raiz.path().c_str(), 1);
    setenv("VARDES_HOME", programa.path().c_str(), 1);
  }

  test::TempDir programa;
  test::TempDir raiz;
  std::shared_ptr<DialogosPrueba> dialogos = std::make_shared<DialogosPrueba>();
};

// What the core's dialogs ask of the main window, over the program folder; it
// counts the saves and translations they ask for.
class PrincipalPrueba : public VentanaPrincipal {
 public:
  PrincipalPrueba(std::filesystem::path carpetaPrograma, DialogosPrueba& respuestas)
      : carpeta(std::move(carpetaPrograma)), dialogos(respuestas) {
    ventana.setObjectName("MainForm");
    config.Idioma = "Castellano";
  }
  QWidget* Ventana() override { return &ventana; }
  const std::filesystem::path& CarpetaDelPrograma() const override { return carpeta; }
  Configuracion& ConfiguracionActual() override { return config; }
  Respuesta Atencion(const QString& texto, Botones botones, Icono icono) override {
    return AtencionSobre(&ventana, texto, botones, icono);
  }
  Respuesta AtencionSobre(QWidget* sobre, const QString& texto, Botones botones, Icono icono) override {
    return dialogos.mensaje(sobre ? sobre : &ventana, texto, QString::fromStdString(Mensaje("SAtencion", "Atención")),
                            botones, icono);
  }
  void GuardarConfiguraciones() override { ++guardados; }
  void Retraducir() override { ++retraducciones; }

  QWidget ventana;
  std::filesystem::path carpeta;
  Configuracion config;
  DialogosPrueba& dialogos;
  int guardados = 0, retraducciones = 0;
};

// A stand-in main window on the program folder.
class DialogoPrueba : public CarpetaPrueba {
 protected:
  // The window, made on first use; the language file opens then, as the
  // program opens it at start.
  PrincipalPrueba& Principal() {
    if (!principal) {
      principal = std::make_unique<PrincipalPrueba>(programa.path(), *dialogos);
      AbrirFicheroIdioma(RutaIdioma(programa.path(), principal->config.Idioma));
    }
    return *principal;
  }
  void TearDown() override {
    CerrarFicheroIdioma();
    principal.reset();
  }

  std::unique_ptr<PrincipalPrueba> principal;
};

// Drives the language change dialog through its named components.
class ManejoCambioIdioma {
 protected:
  QComboBox* Combo(const char* n) { return dialogo->findChild<QComboBox*>(n); }
  QTableWidget* Rejilla() { return dialogo->findChild<QTableWidget*>("ValueListEditor1"); }
  void Elegir(const char* combo, const QString& texto) {
    Combo(combo)->setCurrentText(texto);
    if (std::string(combo) == "ComboBoxSecciones")
      dialogo->ComboBoxSeccionesChange();
    else
      dialogo->ComboBoxIdiomasChange();
  }
  int Fila(const QString& clave) {
    for (int i = 0; i < Rejilla()->rowCount(); ++i)
      if (Rejilla()->item(i, 0)->text() == clave) return i;
    return -1;
  }

  std::unique_ptr<TFormCambioIdioma2> dialogo;
};

}  // namespace vardes::ui::prueba
