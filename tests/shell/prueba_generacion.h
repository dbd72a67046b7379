#pragma once
// Test support for runs from the main window: the run window's delivered
// files in the program folder (the current folder, where the backup goes), a
// feasible school written as the user's data file, and a run driven to its end.
#include <QPushButton>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "generation/ui/form_generar.h"
#include "testing/escuela_factible.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {

// While it lives, the program folder is the current folder (where the
// backups go) and holds the run window's delivered files.
class CarpetaDeGeneracion {
 public:
  explicit CarpetaDeGeneracion(const std::filesystem::path& programa) : anterior_(std::filesystem::current_path()) {
    std::filesystem::current_path(programa);
    for (const char* f : {"nodos1.tvw", "nodos2.tvw", "confgen.DBF", "eureka.wav", "nopuedo.wav"})
      std::filesystem::copy_file(std::filesystem::path(VARDES_DATA) / f, programa / f);
  }
  ~CarpetaDeGeneracion() { std::filesystem::current_path(anterior_); }
  CarpetaDeGeneracion(const CarpetaDeGeneracion&) = delete;
  CarpetaDeGeneracion& operator=(const CarpetaDeGeneracion&) = delete;

 private:
  std::filesystem::path anterior_;
};

// "Generar" with no pause at the end, then "Salir".
inline void GenerarYSalir(TFormGenerar& f) {
  f.Gen().Ajustes.Parametros.TiempoParada = 0;
  f.Gen().Ajustes.Ventana.TiempoParada = 0;
  f.BGenerar->click();
  EXPECT_TRUE(f.Gen().Estado.Terminada);
  f.BSalir->click();
}

class VentanaGeneracion : public VentanaPrueba {
 protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    carpeta_ = std::make_unique<CarpetaDeGeneracion>(programa.path());
  }
  void TearDown() override {
    VentanaPrueba::TearDown();
    carpeta_.reset();
  }

  // A feasible school of `sesiones` sessions, nothing placed, written as
  // ESCUELA.DAT in a folder of its own.
  std::filesystem::path EscribirEscuela(int sesiones, const std::function<void(Modelo&)>& cambio = {}) {
    auto m = sintetica::EscuelaFactible(sesiones, 1, 25);
    if (cambio) cambio(*m);
    const std::filesystem::path p = datos.path() / "ESCUELA.DAT";
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(*m, p, &error)) << error;
    return p;
  }
  // The school, opened in the window.
  void AbrirEscuela(int sesiones, const std::function<void(Modelo&)>& cambio = {}) {
    const std::filesystem::path p = EscribirEscuela(sesiones, cambio);
    Abrir();
    ASSERT_TRUE(ventana->AbrirArchivoDatos(p));
  }
  int NoColocadas() const {
    const Modelo& m = ventana->Datos;
    int n = 0;
    for (int i = 0; i <= m.UltimaSesion; ++i)
      if (SesionReal(m.ListaSesiones[i]) && m.ListaSesiones[i].Inicio < 0) ++n;
    return n;
  }

  test::TempDir datos;

 private:
  std::unique_ptr<CarpetaDeGeneracion> carpeta_;
};

}  // namespace vardes::ui::prueba
