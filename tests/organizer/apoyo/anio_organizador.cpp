/*
 * Prepares data folders for tests by running the organizer's own functions on synthetic tables.
 * EscribirAnio writes a school with EscribirCentro, imports it, and hands each course to
 * RellenarOptativas; the courses' TNC values tie these steps together, and the rest of the state
 * passes through the DBF files on disk. ComoLaVentana changes a course already in such a folder,
 * while CrearTablasAntiguas stands apart and needs none of this.
 */
#include "tests/organizer/apoyo/anio_organizador.h"

#include <algorithm>
#include <map>
#include <set>

#include "organizer/asignaturas_curso.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/importar.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/tipos.h"
#include "tests/organizer/apoyo/centro_grupos.h"

namespace vardes::grupos::prueba {

AnioEscrito EscribirAnio(const fs::path& carpeta, const OpcionesAnio& o) {
  AnioEscrito a{carpeta / "VTEMP", carpeta / "2024-25", {}};
  std::error_code ec;
  fs::remove_all(a.Intercambio, ec);
  fs::remove_all(a.Datos, ec);
  OpcionesCentro c;
  c.Cursos = o.Cursos;
  c.AlumnosPorCurso = o.AlumnosPorCurso;
  c.Semilla = o.Semilla;
  a.TNC = EscribirCentro(a.Intercambio, c).TNC;
  ImportarDatos(a.Intercambio, a.Datos);
  // The group count is replaced after the import, which writes CURSOS, and before
  // RellenarOptativas, which asks NumeroGruposCurso for the course's groups when it completes the
  // common subjects.
  if (o.Grupos > 0) {
    dbf::Table cursos;
    AbrirTabla(cursos, a.Datos, CURSOS);
    for (cursos.first(); !cursos.eof(); cursos.next()) {
      cursos.edit();
      cursos.field("NGRUP").setInt(o.Grupos);
      cursos.post();
    }
  }
  for (const std::string& tnc : a.TNC) RellenarOptativas(a.Datos, tnc);
  return a;
}

void RellenarOptativas(const fs::path& carpetaDatos, const std::string& tnc) {
  PrepararAsignaturasCurso(carpetaDatos, tnc);
  // The subjects each student takes together.
  std::set<std::pair<std::string, std::string>> juntas;
  {
    dbf::Table alum;
    AbrirTabla(alum, carpetaDatos, ALUM);
    FiltrarCurso(alum, tnc);
    for (alum.first(); !alum.eof(); alum.next()) {
      const std::vector<std::string> a = AsignaturasDeFila(alum.row());
      // Both orders of each pair go in, and each subject with itself, so the lookup below needn't
      // care which subject comes first.
      for (const std::string& x : a)
        for (const std::string& y : a) juntas.emplace(x, y);
    }
  }
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  FiltrarTipo(asigcur, tnc, TipoOptativa);
  asigcur.setTag("N");
  // Each subject joins the first block none of whose subjects a student takes with it.
  std::vector<std::vector<std::string>> bloques;
  dbf::Table::Batch lote(asigcur);
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const std::string asig = asigcur.row().asString("ASIG");
    std::size_t b = 0;
    // First fit, in N order. If REL and VAL share no student but FRA is taken with REL, REL opens
    // block 1, VAL joins it and FRA opens block 2. A subject no student takes clashes with nothing
    // and lands in block 1.
    while (b < bloques.size() && std::any_of(bloques[b].begin(), bloques[b].end(), [&](const std::string& x) {
             return juntas.count({x, asig}) > 0;
           }))
      ++b;
    if (b == bloques.size()) bloques.emplace_back();
    bloques[b].push_back(asig);
    asigcur.edit();
    asigcur.field("BLOPT").setInt(static_cast<long long>(b + 1));
    asigcur.field("NASALUM").setInt(1);
    asigcur.post();
  }
  CompletarComunes(carpetaDatos, tnc, NumeroGruposCurso(carpetaDatos, tnc, 1));
}

ListasTipos ComoLaVentana(const fs::path& carpetaDatos, const std::string& tnc,
                          const std::function<void(const fs::path&, ContadoresTipos&, const ListasTipos&)>& cambio) {
  return CambiarTiposJuntos(
      carpetaDatos, tnc, {},
      [&](const fs::path& copia) {
        // The counters are loaded from the working copy and adjusted to the students before the
        // lists are built, so `cambio` gets counters and lists that agree with the tables it is
        // about to edit.
        ContadoresTipos c = CargarTiposYGrupos(copia, tnc);
        AjustarTiposAAlumnos(copia, tnc, c);
        cambio(copia, c, ActualizarTextosTipos(copia, tnc, {}));
      },
      true);
}

void CrearTablasAntiguas(const fs::path& carpeta) {
  using dbf::charField;
  using dbf::smallIntField;
  dbf::Table::create(carpeta / "CURSOS.DBF", {smallIntField("N"), charField("ABREV", 3), charField("TURNO", 1),
                                              charField("NIVEL", 5), charField("CURSO", 3), charField("TNC", 9)});
  dbf::Table::create(carpeta / "ASIGCUR.DBF",
                     {smallIntField("N"), charField("TNC", 9), charField("ASIG", 4), dbf::floatField("HORAS"),
                      dbf::logicalField("CUENTA"), dbf::logicalField("MOSTRAR"), smallIntField("CONTADOR")});
  // Built as a vector because the column count depends on NUM_ASIG: all the ASIG columns come
  // first, then all the DIV ones. The folder isn't created here.
  std::vector<dbf::FieldDef> alum = {smallIntField("N"),         charField("EXPED", 20), charField("NOMBRE", 50),
                                     charField("GRUPO", 2),      charField("TNC", 9),    charField("OPCION", 1),
                                     dbf::logicalField("REPITE")};
  for (int k = 1; k <= NUM_ASIG; ++k) alum.push_back(charField(Campo("ASIG", k), 4));
  for (int k = 1; k <= NUM_ASIG; ++k) alum.push_back(charField(Campo("DIV", k), 1));
  dbf::Table::create(carpeta / "ALUM.DBF", alum);
}

}  // namespace vardes::grupos::prueba
