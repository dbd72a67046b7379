/*
 * Writes a data folder holding a single course straight into the organizer's tables, with no
 * exchange files or import. The option subjects are first split into blocks; each student then
 * draws one from every block while the demand per subject is counted, and the subject rows come
 * last because their divisions and type depend on that demand. One seeded generator makes all the
 * draws.
 */
#include "tests/organizer/apoyo/curso_organizador.h"

#include <map>
#include <random>
#include <vector>

#include "organizer/tablas.h"
#include "platform/dbf/table.h"

namespace vardes::grupos::prueba {

namespace {

const char* const kComunes[] = {"LEN", "MAT", "ING", "EFI"};

// Takes a zero-based index: 0 gives O01 and 9 gives O10.
std::string Codigo(int i) {
  return std::string("O") + (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
}

// Blocks of five option subjects; a last block of one joins the one before.
std::vector<std::vector<int>> Bloques(int optativas) {
  std::vector<std::vector<int>> b;
  for (int i = 0; i < optativas; ++i) {
    if (i % 5 == 0) b.emplace_back();
    b.back().push_back(i);
  }
  // A block of one would leave students no choice, so 11 subjects make blocks of 5 and 6 instead
  // of 5, 5 and 1. A single subject in all has no block to join and stays alone.
  if (b.size() > 1 && b.back().size() == 1) {
    b[b.size() - 2].push_back(b.back().front());
    b.pop_back();
  }
  return b;
}

void Fila(dbf::Table& t, std::initializer_list<std::pair<const char*, std::string>> valores) {
  t.append();
  for (const auto& [campo, valor] : valores) t.field(campo).setString(valor);
  t.post();
}

}  // namespace

CursoEscrito EscribirCursoOrganizador(const fs::path& carpetaDatos, const OpcionesCurso& o) {
  fs::create_directories(carpetaDatos);
  CrearTablas(carpetaDatos);
  std::mt19937 azar(o.Semilla);
  // Without a group count, one group per 30 students, rounded up: 60 give 2 and 61 give 3.
  CursoEscrito c{ConstruirTNC("D", "BAC", "1"), o.Alumnos, o.Grupos > 0 ? o.Grupos : (o.Alumnos + 29) / 30};
  const std::vector<std::vector<int>> bloques = Bloques(o.Optativas);

  dbf::Table alum, asigcur, cursos, nomasg;
  AbrirTabla(alum, carpetaDatos, ALUM);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  AbrirTabla(nomasg, carpetaDatos, NOMASG);
  std::vector<int> demanda(static_cast<std::size_t>(o.Optativas), 0);
  {
    dbf::Table::Batch lote(alum);
    for (int n = 1; n <= o.Alumnos; ++n) {
      alum.append();
      alum.field("N").setInt(n);
      alum.field("EXPED").setString(std::to_string(70000 + n));
      alum.field("NOMBRE").setString("Alumno " + std::to_string(n));
      alum.field("TNC").setString(c.TNC);
      alum.field("OPCION").setString(azar() % 2 ? "A" : "B");
      alum.field("REPITE").setBool(azar() % 15 == 0);
      // The slot counter runs on from the common subjects, so the blocks start at ASIG5; four plus
      // the number of blocks must fit in NUM_ASIG.
      int k = 0;
      for (const char* a : kComunes) alum.field(Campo("ASIG", ++k)).setString(a);
      for (const std::vector<int>& b : bloques) {
        // The first subjects of a block are the popular ones.
        std::vector<double> pesos;
        // Weights 1, 1/2, 1/3 and so on: in a block of five, the first subject draws about 44% of
        // the students and the last about 9%.
        for (std::size_t r = 0; r < b.size(); ++r) pesos.push_back(1.0 / static_cast<double>(r + 1));
        std::discrete_distribution<std::size_t> elegir(pesos.begin(), pesos.end());
        const int s = b[elegir(azar)];
        ++demanda[static_cast<std::size_t>(s)];
        alum.field(Campo("ASIG", ++k)).setString(Codigo(s));
      }
      alum.post();
    }
  }
  Fila(cursos, {{"N", "1"},
                {"ABREV", "B1"},
                {"TURNO", "D"},
                {"NIVEL", "BAC"},
                {"CURSO", "1"},
                {"TNC", c.TNC},
                {"NGRUP", std::to_string(c.Grupos)},
                {"MAXALUM", "30"}});
  int n = 0;
  const std::string grupos = std::to_string(c.Grupos);
  for (const char* a : kComunes) {
    // NOMASG takes n + 1 and ASIGCUR then raises n, so both rows of a subject share the same N.
    // The options carry on from 5.
    Fila(nomasg, {{"N", std::to_string(n + 1)}, {"ABREV", a}, {"NOMBRE", std::string("Común ") + a}});
    Fila(asigcur, {{"N", std::to_string(++n)},
                   {"TNC", c.TNC},
                   {"ASIG", a},
                   {"HORAS", "3"},
                   {"CUENTA", "T"},
                   {"MOSTRAR", "T"},
                   {"NDIV", grupos},
                   {"MAXALUM", "0"},
                   {"NPROF", grupos},
                   {"TIPO", "2"}});
  }
  for (std::size_t b = 0; b < bloques.size(); ++b)
    for (int s : bloques[b]) {
      const int alumnos = demanda[static_cast<std::size_t>(s)];
      // Divisions of 24, rounded up, below the MAXALUM of 30 so that there is room to move
      // students: 24 give 1 and 25 give 2. A subject nobody chose still gets one division, but
      // TIPO 3 instead of 1.
      const std::string divisiones = std::to_string(std::max(1, (alumnos + 23) / 24));
      Fila(nomasg, {{"N", std::to_string(n + 1)}, {"ABREV", Codigo(s)}, {"NOMBRE", "Optativa " + Codigo(s)}});
      Fila(asigcur, {{"N", std::to_string(++n)},
                     {"TNC", c.TNC},
                     {"ASIG", Codigo(s)},
                     {"HORAS", "4"},
                     {"CUENTA", "T"},
                     {"MOSTRAR", "T"},
                     {"NDIV", divisiones},
                     {"MAXALUM", "30"},
                     {"NPROF", divisiones},
                     {"BLOPT", std::to_string(b + 1)},
                     {"NASALUM", "1"},
                     {"TIPO", alumnos > 0 ? "1" : "3"}});
    }
  return c;
}

}  // namespace vardes::grupos::prueba
