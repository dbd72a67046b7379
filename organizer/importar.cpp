#include "organizer/importar.h"

#include <map>

#include "organizer/carpetas.h"
#include "organizer/error.h"
#include "organizer/intercambio.h"
#include "organizer/tablas.h"

namespace vardes::grupos {

namespace {

// The exchange tables, each opened and checked before anything is written.
struct Fuentes {
  dbf::Table asigNom, cursos, asigCur, grupos, prof, aulas, alumnos;
  bool hayGrupos = false, hayAulas = false;
};

void AbrirFuentes(const fs::path& intercambio, Fuentes& f) {
  AbrirIntercambio(f.asigNom, intercambio, AsigNomT(), AsigNomT().Lectura);
  AbrirIntercambio(f.cursos, intercambio, CursosT(), CursosT().Lectura);
  AbrirIntercambio(f.asigCur, intercambio, AsigCurT(), AsigCurT().Lectura);
  f.hayGrupos = ExisteIntercambio(intercambio, GrupT());
  if (f.hayGrupos) AbrirIntercambio(f.grupos, intercambio, GrupT(), GrupT().Lectura);
  AbrirIntercambio(f.prof, intercambio, ProfT(), ProfT().Lectura);
  f.hayAulas = ExisteIntercambio(intercambio, AulaT());
  if (f.hayAulas) AbrirIntercambio(f.aulas, intercambio, AulaT(), AulaT().Lectura);
  AbrirIntercambio(f.alumnos, intercambio, AlumnosT(), AlumnosT().Lectura);
}

// Appends one row per source row: N 1, 2, ... and the fields `copiar` sets.
void Volcar(dbf::Table& fuente, const fs::path& carpeta, const char* destino,
            const std::function<void(const dbf::RowView&, dbf::Table&)>& copiar) {
  dbf::Table t;
  AbrirTabla(t, carpeta, destino);
  ConTabla(fuente.path(), [&] {
    dbf::Table::Batch lote(t);
    int n = 0;
    for (fuente.first(); !fuente.eof(); fuente.next()) {
      t.append();
      t.field("N").setInt(++n);
      copiar(fuente.row(), t);
      t.post();
    }
  });
}

// Copies the named fields of the same name.
void Copiar(const dbf::RowView& f, dbf::Table& t, std::initializer_list<const char*> campos) {
  for (const char* c : campos) t.field(c).setString(f.asString(c));
}

std::string TNCDe(const dbf::RowView& f) {
  return ConstruirTNC(f.asString("TURNO"), f.asString("NIVEL"), f.asString("CURSO"));
}

// Each course, followed in asigcur.dbf by the ASIGCURT rows of its level and
// course (whatever the shift), numbered on across the courses.
void ImportarCursos(Fuentes& f, const fs::path& carpeta) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  dbf::Table::Batch lote(asigcur);
  int n = 0;
  Volcar(f.cursos, carpeta, CURSOS, [&](const dbf::RowView& c, dbf::Table& t) {
    Copiar(c, t, {"ABREV", "TURNO", "NIVEL", "CURSO"});
    t.field("TNC").setString(TNCDe(c));
    const std::string nivel = c.asString("NIVEL"), curso = c.asString("CURSO");
    ConTabla(f.asigCur.path(), [&] {
      for (f.asigCur.first(); !f.asigCur.eof(); f.asigCur.next()) {
        const dbf::RowView a = f.asigCur.row();
        if (a.asString("NIVEL") != nivel || a.asString("CURSO") != curso) continue;
        asigcur.append();
        asigcur.field("N").setInt(++n);
        asigcur.field("TNC").setString(ConstruirTNC(c.asString("TURNO"), nivel, curso));
        asigcur.field("ASIG").setString(a.asString("ASIG"));
        asigcur.field("HORAS").setDouble(a.asDouble("HORAS"));
        asigcur.field("CUENTA").setBool(true);
        asigcur.field("MOSTRAR").setBool(true);
        asigcur.field("TIPO").setInt(1);
        asigcur.post();
      }
    });
  });
}

void Importar(Fuentes& f, const fs::path& carpeta) {
  Volcar(f.asigNom, carpeta, NOMASG, [](const dbf::RowView& r, dbf::Table& t) {
    t.field("NOMBRE").setString(r.asString("NOMBRE"));
    t.field("ABREV").setString(r.asString("COD"));
    t.field("ABREV8").setString(r.asString("CODLARGO"));
  });
  ImportarCursos(f, carpeta);
  if (f.hayGrupos)
    Volcar(f.grupos, carpeta, GRUPOS, [](const dbf::RowView& r, dbf::Table& t) {
      Copiar(r, t, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
      t.field("TNC").setString(TNCDe(r));
      t.field("TNCG").setString(TNCDe(r) + r.asString("GRUPO"));
    });
  Volcar(f.prof, carpeta, PROF, [](const dbf::RowView& r, dbf::Table& t) {
    Copiar(r, t, {"ABREV", "NOMBRE", "DEPART"});
  });
  if (f.hayAulas)
    Volcar(f.aulas, carpeta, AULAS, [](const dbf::RowView& r, dbf::Table& t) {
      Copiar(r, t, {"ABREV", "NOMBRE", "EDIFICIO"});
    });
  Volcar(f.alumnos, carpeta, ALUM, [](const dbf::RowView& r, dbf::Table& t) {
    Copiar(r, t, {"EXPED", "NOMBRE", "OPCION"});
    t.field("REPITE").setBool(r.asBool("REPITE"));
    t.field("TNC").setString(TNCDe(r));
    for (int k = 1; k <= NUM_ASIG; ++k) t.field(Campo("ASIG", k)).setString(r.asString(Campo("ASIG", k)));
  });
}

// Moves the finished tables into the data folder, replacing its twelve tables.
void Trasladar(const fs::path& desde, const fs::path& carpetaDatos) {
  std::error_code ec;
  fs::create_directories(carpetaDatos, ec);
  if (!fs::is_directory(carpetaDatos, ec))
    throw ErrorGrupos("No se puede crear la carpeta " + NombreCitado(carpetaDatos) + ".");
  for (const DefinicionTabla& d : TablasOrganizador()) BorrarArchivosTabla(carpetaDatos, d.Nombre);
  for (const fs::directory_entry& e : fs::directory_iterator(desde)) {
    fs::rename(e.path(), carpetaDatos / e.path().filename(), ec);
    if (ec) throw ErrorGrupos("No se puede escribir en la carpeta " + NombreCitado(carpetaDatos) + ".");
  }
}

// Capacities 30 for the first `grupos` groups, 0 for the others.
void PonerCapacidades(dbf::Table& t, long long grupos) {
  for (int k = 1; k <= NUM_GRUPOS_MAX; ++k) t.field(Campo("NMAXAL", k)).setInt(k <= grupos ? ALUMNOS_POR_GRUPO : 0);
}

}  // namespace

void ImportarDatos(const fs::path& carpetaIntercambio, const fs::path& carpetaDatos) {
  Fuentes fuentes;
  AbrirFuentes(carpetaIntercambio, fuentes);
  // The new tables are built beside the data folder.
  CarpetaProvisional provisional(carpetaDatos.parent_path(), ".grupos-importacion");
  CrearTablas(provisional.Ruta());
  Importar(fuentes, provisional.Ruta());
  DimensionarGrupos(provisional.Ruta());
  Trasladar(provisional.Ruta(), carpetaDatos);
}

void DimensionarGrupos(const fs::path& carpetaDatos) {
  std::map<std::string, long long> alumnosCurso;
  std::map<std::pair<std::string, std::string>, long long> plazasAsignatura;
  {
    dbf::Table alum;
    AbrirTabla(alum, carpetaDatos, ALUM);
    for (alum.first(); !alum.eof(); alum.next()) {
      const std::string tnc = alum.row().asString("TNC");
      ++alumnosCurso[tnc];
      for (int k = 1; k <= NUM_ASIG; ++k) ++plazasAsignatura[{tnc, alum.row().asString(Campo("ASIG", k))}];
    }
  }
  auto grupos = [&](const std::string& tnc) { return alumnosCurso[tnc] / ALUMNOS_POR_GRUPO + 1; };

  dbf::Table cursos, asigcur;
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  AbrirTabla(asigcur, carpetaDatos, ASIGCUR);
  dbf::Table::Batch loteCursos(cursos), loteAsig(asigcur);
  for (cursos.first(); !cursos.eof(); cursos.next()) {
    const long long g = grupos(cursos.row().asString("TNC"));
    cursos.edit();
    cursos.field("NGRUP").setInt(g);
    cursos.field("MAXALUM").setInt(ALUMNOS_POR_GRUPO);
    PonerCapacidades(cursos, g);
    cursos.post();
  }
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const std::string tnc = asigcur.row().asString("TNC");
    const long long d = plazasAsignatura[{tnc, asigcur.row().asString("ASIG")}] / ALUMNOS_POR_GRUPO + 1;
    asigcur.edit();
    asigcur.field("NDIV").setInt(d);
    asigcur.field("MAXALUM").setInt(ALUMNOS_POR_GRUPO);
    asigcur.field("NPROF").setInt(d);
    PonerCapacidades(asigcur, grupos(tnc));
    asigcur.post();
  }
}

}  // namespace vardes::grupos
