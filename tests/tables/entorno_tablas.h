/*
 * The fixture builds a temporary program folder, a model, a data module with its tables and the
 * frame that joins them, in that order, because each later piece is constructed on the earlier
 * ones. Tests then act on the tables and read the effects in the model, the frame's counters and
 * the two recorders. The recorders answer from fields the test sets beforehand and log the calls
 * they receive.
 */
#pragma once
// A program folder with freshly created working tables, a reserved model, the data
// module connected to the frame's table side, and recorders of what the tables ask
// of the user and of the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "tables/crear_tablas.h"
#include "tables/marco_tablas.h"
#include "tables/modulo.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {

struct AvisosPrueba : AvisosTablas {
  std::vector<std::string> preguntas, advertencias;
  // False by default, so a deletion that asks is refused unless the test sets this first.
  bool respuesta = false;
  bool PreguntarSiNo(std::string_view texto) override {
    preguntas.emplace_back(texto);
    return respuesta;
  }
  void Advertencia(std::string_view texto) override { advertencias.emplace_back(texto); }
};

struct EnlacePrueba : EnlaceMarco {
  PaginaMarco pagina = PaginaMarco::Otra;
  std::map<FiltroRapido, std::string> filtros;
  std::optional<std::string> comentario;
  int actualizacionesPref = 0;
  std::vector<std::string> comprobaciones;
  // A balance, not a total: it is back at 0 when every deactivation has been matched by an
  // activation.
  int controlesDesactivados = 0;
  PaginaMarco PaginaActiva() override { return pagina; }
  std::string TextoFiltro(FiltroRapido c) override {
    auto it = filtros.find(c);
    return it == filtros.end() ? std::string() : it->second;
  }
  std::optional<std::string> TextoComentario() override { return comentario; }
  void ActualizarPref() override { ++actualizacionesPref; }
  void ComprobarRecursos(std::string_view tipo, int) override { comprobaciones.emplace_back(tipo); }
  void ComprobarNomAsg() override { comprobaciones.emplace_back("NomAsg"); }
  void ComprobarAsigProf() override { comprobaciones.emplace_back("AsigProf"); }
  void DesactivarControles(TablaDatos&) override { ++controlesDesactivados; }
  void ActivarControles(TablaDatos&) override { --controlesDesactivados; }
};

// Points the exchange folder's root at `raiz` for the test.
inline void RaizIntercambio(const std::filesystem::path& raiz) {
  ::setenv("VARDES_ROOT", raiz.c_str(), 1);
}

class EntornoTablas : public ::testing::Test {
 protected:
  // The exchange root is set before the data module and the frame are built.
  void SetUp() override {
    programa = dir / "programa";
    raiz = dir / "raiz";
    std::filesystem::create_directories(programa);
    std::filesystem::create_directories(raiz);
    RaizIntercambio(raiz);
    m = NuevoModelo();
    ASSERT_TRUE(m);
    dm = std::make_unique<TDataMod>(programa);
    dm->Avisos = &avisos;
    ASSERT_TRUE(CrearTablas(*dm));
    marco = std::make_unique<MarcoDatosTablas>(*dm, *m, &enlace);
  }

  // Members die in reverse order: the frame goes before the data module, model and recorders it
  // was given, and the folder goes last.
  test::TempDir dir;
  std::filesystem::path programa, raiz;
  AvisosPrueba avisos;
  EnlacePrueba enlace;
  std::unique_ptr<Modelo> m;
  std::unique_ptr<TDataMod> dm;
  std::unique_ptr<MarcoDatosTablas> marco;
};

}  // namespace vardes::prueba
