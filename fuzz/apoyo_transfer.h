// What the transfer tools' fuzz targets share: an exchange folder of their own
// (VARDES_ROOT) with the delivered level table in the program folder, and
// answers that take the first choice offered.
#pragma once
#include <cstdlib>

#include "fuzz/apoyo.h"
#include "platform/dbf/table.h"
#include "platform/paths.h"
#include "transfer/xade/xade.h"
#include "transfer/yedra/yedra.h"

namespace fuzz {

// Makes `raiz` the root of VTEMP and its program folder the program's.
inline void UsarRaiz(const fs::path& raiz) {
  ::setenv("VARDES_ROOT", raiz.c_str(), 1);
  vardes::paths::setProgramFolder(raiz / "prog");
}

// The same, made first with the level table in its program folder.
inline void PrepararRaiz(const fs::path& raiz) {
  fs::create_directories(raiz / "VTEMP");
  fs::create_directories(raiz / "prog");
  fs::copy_file(fs::path(VARDES_DATA) / "NIVELCAN.DBF", raiz / "prog" / "NIVELCAN.DBF",
                fs::copy_options::overwrite_existing);
  UsarRaiz(raiz);
}

class Yedra : public vardes::transfer::yedra::InterlocutorYedra {
 public:
  void Informar(const std::string&) override {}
  void Advertir(const std::string&) override {}
  std::string ElegirPlan(const std::vector<vardes::transfer::yedra::PlanYedra>& p) override {
    return p.empty() ? std::string() : p.front().clave;
  }
  bool CompletarProfesores(const fs::path&) override { return false; }
};

class Xade : public vardes::transfer::xade::InterlocutorXade {
 public:
  void Informar(const std::string&) override {}
  void Advertir(const std::string&) override {}
  void ComprobarPlantilla(const fs::path&) override {}
};

// The XADE files, in the order the fuzz input holds them.
inline const char* const kArchivosXade[] = {"convocatoriasCentro.csv",
                                            "gruposCentro.csv",
                                            "subgruposCentro.csv",
                                            "materiasHorarioOfertaCentro.csv",
                                            "materiasHorarioOfertaXeral.csv",
                                            "actividadesProfesor.csv",
                                            "aulasCentro.csv",
                                            "profesoresGrupoCentro.csv"};

// "exportar" through its three steps, with the first convocatoria and every
// course given a level.
inline vardes::transfer::Resultado ExportarXade(const fs::path& carpeta) {
  using vardes::transfer::Resultado;
  Xade io;
  vardes::transfer::xade::ExportacionXade x(io);
  Resultado r = x.Empezar(carpeta);
  if (r != Resultado::EnCurso) return r;
  std::string convocatoria;
  {
    vardes::dbf::Table t(x.TablaConvocatorias());
    t.first();
    if (t.eof()) return Resultado::EntradaErronea;
    convocatoria = t.field("CONVOCATORIA").asString();
  }
  // A convocatoria without groups is refused, with nothing left to go on with.
  if (Resultado c = x.Continuar(convocatoria); c != Resultado::EnCurso) return c;
  {
    vardes::dbf::Table t(x.TablaCursos());
    for (t.first(); !t.eof(); t.next()) {
      t.edit();
      t.field("TURNO").setString("M");
      t.field("NIVEL").setString("ESO");
      t.field("CURSO").setString("1");
      t.post();
    }
  }
  return x.Aceptar();
}

}  // namespace fuzz
