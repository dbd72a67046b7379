#pragma once
// What the transfer tests share: a scratch exchange folder and program folder,
// the generator's solution table, tables read back as text, snapshots of a
// folder, and scripted answers for the conversions' questions.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "transfer/xade/xade.h"
#include "transfer/yedra/yedra.h"

namespace vardes::transfer::prueba {

namespace fs = std::filesystem;

inline const fs::path kFixtures = fs::path(VARDES_FIXTURES) / "transfer";
inline const fs::path kDatos = fs::path(VARDES_DATA);

// A temporary root holding VTEMP (the exchange folder, through VARDES_ROOT)
// and a program folder with the delivered level table; both are restored on
// destruction.
class Entorno {
 public:
  Entorno();
  ~Entorno();
  fs::path Vtemp() const { return dir_.path() / "VTEMP"; }
  fs::path Programa() const { return dir_.path() / "prog"; }
  fs::path Raiz() const { return dir_.path(); }

 private:
  test::TempDir dir_;
  std::string rootPrevio_;
  bool habiaRoot_ = false;
  fs::path programaPrevio_;
};

// One session of the generator's solution table.
struct Sesion {
  std::string asig, prof, grupo, aula, tarea;  // UTF-8
  int dia = 0;
  double hora = 0, sesiones = 1;
};
void EscribirSoluc(const fs::path& carpeta, const std::vector<Sesion>& sesiones);

// The rows of a table, the named fields as UTF-8 text.
std::vector<std::vector<std::string>> Filas(const fs::path& tabla, const std::vector<std::string>& campos);
// Every file below a folder with its bytes.
std::map<std::string, std::string> Instantanea(const fs::path& carpeta);

// A few exchange tables of an earlier run, to see that a refused run leaves them.
void SembrarIntercambio(const fs::path& vtemp);

// Answers given by the test; messages kept.
class RespuestasYedra : public yedra::InterlocutorYedra {
 public:
  void Informar(const std::string& t) override { informados.push_back(t); }
  void Advertir(const std::string& t) override { avisos.push_back(t); }
  std::string ElegirPlan(const std::vector<yedra::PlanYedra>& p) override {
    planesVistos = p;
    return plan.empty() ? p.front().clave : plan;
  }
  bool CompletarProfesores(const fs::path& proft) override {
    ++dialogosProfesores;
    return completar ? completar(proft) : false;
  }
  std::string plan;
  std::function<bool(const fs::path&)> completar;
  std::vector<yedra::PlanYedra> planesVistos;
  std::vector<std::string> informados, avisos;
  int dialogosProfesores = 0;
};

class RespuestasXade : public xade::InterlocutorXade {
 public:
  void Informar(const std::string& t) override { informados.push_back(t); }
  void Advertir(const std::string& t) override { avisos.push_back(t); }
  void ComprobarPlantilla(const fs::path& p) override {
    ++plantillasVistas;
    if (editar) editar(p);
  }
  std::function<void(const fs::path&)> editar;
  std::vector<std::string> informados, avisos;
  int plantillasVistas = 0;
};

// Sets TURNO, NIVEL and CURSO of the courses of the level step, by CODCURSO.
void PonerNiveles(const fs::path& cursost, const std::map<std::string, std::vector<std::string>>& niveles);

// The XADE "exportar" run through its three steps with the fixture's levels.
Resultado ExportarXadeFixture(RespuestasXade& io, const fs::path& carpeta, const std::string& convocatoria = "2024");

}  // namespace vardes::transfer::prueba
