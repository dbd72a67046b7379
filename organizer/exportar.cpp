#include "organizer/exportar.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "organizer/carpetas.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/error.h"
#include "organizer/intercambio.h"
#include "organizer/tablas.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The organizer tables the merges read, opened (and so checked) before anything is written.
struct Origen {
  dbf::Table nomasg, cursos, asigcur, prof, aulas, alum;
  explicit Origen(const fs::path& carpeta) {
    AbrirTabla(nomasg, carpeta, NOMASG);
    AbrirTabla(cursos, carpeta, CURSOS);
    AbrirTabla(asigcur, carpeta, ASIGCUR);
    AbrirTabla(prof, carpeta, PROF);
    AbrirTabla(aulas, carpeta, AULAS);
    AbrirTabla(alum, carpeta, ALUM);
  }
};

// The rows of an exchange table by key: the first row of each key in record
// order, as a search from the first row finds it. Rows appended by the merge join in.
class Mezcla {
 public:
  using Clave = std::function<std::string(const dbf::RowView&)>;
  Mezcla(dbf::Table& t, Clave clave) : t_(t), clave_(std::move(clave)) {
    t_.setTag("");
    for (t_.first(); !t_.eof(); t_.next()) filas_.try_emplace(clave_(t_.row()), t_.bookmark());
  }
  // Puts the row with this key in edit, or starts a new one; true when new.
  bool Editar(const std::string& clave) {
    auto it = filas_.find(clave);
    if (it != filas_.end() && t_.gotoBookmark(it->second)) {
      t_.edit();
      return false;
    }
    t_.append();
    return true;
  }
  // Goes to an existing row (true) without editing it.
  bool Ir(const std::string& clave) {
    auto it = filas_.find(clave);
    return it != filas_.end() && t_.gotoBookmark(it->second);
  }
  void Guardar() {
    t_.post();
    filas_.try_emplace(clave_(t_.row()), t_.bookmark());
  }
  dbf::Table& Tabla() { return t_; }

 private:
  dbf::Table& t_;
  Clave clave_;
  std::unordered_map<std::string, dbf::Bookmark> filas_;
};

std::string Unir(std::initializer_list<std::string_view> partes) {
  std::string s;
  for (std::string_view p : partes) (s += p) += '\x01';
  return s;
}

Mezcla::Clave ClaveCampo(const char* campo) {
  return [campo](const dbf::RowView& f) { return f.asString(campo); };
}

void Poner(dbf::Table& t, const char* campo, const dbf::RowView& origen, const char* campoOrigen) {
  t.field(campo).setString(origen.asString(campoOrigen));
}

// The codes of one exchange table as the export goes by them. A data folder
// that keeps no whole codes (imported before they were kept, converted from
// the old format, made by the older program) has them made again from the
// table as it is now, and the table may have been written anew since, in
// another order: only a code made again into itself (one the table holds as
// it stands, or that no code of it is cut to) surely names its own row.
struct CodigosTabla {
  CodigosIntercambio Codigos;
  bool SinGuardar = false;
  // Whether the row the code leads to is surely the one the organizer's row came from.
  bool Probado(const std::string& corto) const { return !SinGuardar || Codigos.Largo(corto) == corto; }
};

// What the export left as it was because it could not prove whose it is, each named once.
class Dejadas {
 public:
  explicit Dejadas(std::vector<std::string>& lista) : lista_(lista) {}
  void Anadir(const std::string& que) {
    if (vistas_.insert(que).second) lista_.push_back(que);
  }

 private:
  std::vector<std::string>& lista_;
  std::set<std::string> vistas_;
};

// Every field of a row as text.
std::vector<std::string> Valores(const dbf::RowView& f, int campos) {
  std::vector<std::string> v;
  for (int i = 0; i < campos; ++i) v.push_back(f.asString(i));
  return v;
}

// A merge by the organizer's code of a subject, teacher or room: an organizer
// row updates the exchange row of the whole code its short code stands for
// (CodigosIntercambio), never another whose code begins alike or that took its
// place in the table's order. A code the table does not give is appended with
// its whole code, and found again by later rows; those the import had given and
// the table has lost are listed in `recuperados`. A code the export cannot
// prove (CodigosTabla::Probado) writes nothing that would change its row, nor
// appends one: the row is left and named in `dejadas`.
class MezclaCodigos {
 public:
  // `que`: what a code names ("asignatura", "profesor", "aula"), for the lists.
  MezclaCodigos(dbf::Table& t, const char* campo, CodigosTabla codigos, const char* que,
                std::vector<std::string>& recuperados, Dejadas& dejadas)
      : t_(t), campo_(campo), que_(que), codigos_(std::move(codigos)), recuperados_(recuperados), dejadas_(dejadas) {}
  // Puts the row of this code in edit, or starts a new one with the whole code.
  void Editar(const std::string& corto) {
    corto_ = corto;
    const std::string largo = codigos_.Codigos.Largo(corto);
    std::optional<dbf::Bookmark> fila = codigos_.Codigos.Fila(corto);
    if (!fila)
      if (auto it = nuevas_.find(largo); it != nuevas_.end()) fila = it->second;
    dudosa_ = !codigos_.Probado(corto);
    nueva_ = !fila || !t_.gotoBookmark(*fila);
    if (nueva_) {
      if (!dudosa_ && codigos_.Codigos.Conoce(corto))
        recuperados_.push_back(text::cp1252ToUtf8(largo) + " (" + que_ + ")");
      t_.append();
      t_.field(campo_).setString(largo);
    } else {
      t_.edit();
      if (dudosa_) antes_ = Valores(t_.row(), t_.fieldCount());
    }
  }
  void Guardar() {
    if (dudosa_) {
      if (nueva_ || Valores(t_.row(), t_.fieldCount()) != antes_)
        dejadas_.Anadir(text::cp1252ToUtf8(corto_) + " «" + text::cp1252ToUtf8(t_.row().asString("NOMBRE")) + "» (" +
                        que_ + ")");
      t_.cancel();
      return;
    }
    t_.post();
    if (nueva_) nuevas_.try_emplace(t_.row().asString(campo_), t_.bookmark());
  }

 private:
  dbf::Table& t_;
  const char* campo_;
  const char* que_;
  CodigosTabla codigos_;
  std::vector<std::string>& recuperados_;
  Dejadas& dejadas_;
  std::unordered_map<std::string, dbf::Bookmark> nuevas_;
  std::vector<std::string> antes_;
  std::string corto_;
  bool nueva_ = false, dudosa_ = false;
};

// Copies an organizer field into the row in edit. A longer text the organizer
// keeps cut (the import cut it to the organizer's width) stays whole while the
// organizer's text is still its start.
void PonerTexto(dbf::Table& t, const char* campo, dbf::Table& origen, const char* campoOrigen) {
  const std::string valor = origen.row().asString(campoOrigen);
  const auto ancho = static_cast<std::size_t>(origen.field(campoOrigen).info().width);
  const std::string actual = t.row().asString(campo);
  if (actual.size() > ancho && text::trimRight(std::string_view(actual).substr(0, ancho)) == valor) return;
  t.field(campo).setString(valor);
}

void MezclarNombres(Origen& o, dbf::Table& asigNomT, const CodigosTabla& codigos, std::vector<std::string>& recuperados,
                    Dejadas& dejadas) {
  MezclaCodigos m(asigNomT, "COD", codigos, "asignatura", recuperados, dejadas);
  for (o.nomasg.first(); !o.nomasg.eof(); o.nomasg.next()) {
    m.Editar(o.nomasg.row().asString("ABREV"));
    PonerTexto(asigNomT, "NOMBRE", o.nomasg, "NOMBRE");
    PonerTexto(asigNomT, "CODLARGO", o.nomasg, "ABREV8");
    m.Guardar();
  }
}

// The hours of a subject go to the row of its full code, which the generator's
// import of the organizer's result reads. A code the export cannot prove
// writes no hours: the row of the code made again is left (named, unless it
// holds those hours already).
void MezclarAsignaturasCurso(Origen& o, Mezcla& m, const dbf::RowView& cursoT, const CodigosTabla& codigos,
                             Dejadas& dejadas) {
  const std::string nivel = cursoT.asString("NIVEL"), curso = cursoT.asString("CURSO");
  const std::string clave = cursoT.asString("TURNO") + nivel + curso;
  o.asigcur.setTag("");
  for (o.asigcur.first(); !o.asigcur.eof(); o.asigcur.next()) {
    const dbf::RowView a = o.asigcur.row();
    if (a.asString("TNC") != clave) continue;
    const std::string corto = a.asString("ASIG"), asig = codigos.Codigos.Largo(corto);
    const double horas = a.asDouble("HORAS");
    if (!codigos.Probado(corto)) {
      if (!m.Ir(Unir({nivel, curso, asig})) || m.Tabla().row().asDouble("HORAS") != horas)
        dejadas.Anadir("horas de " + text::cp1252ToUtf8(corto) + " en " + text::cp1252ToUtf8(nivel + " " + curso) +
                       " (asignatura del curso)");
      continue;
    }
    if (m.Editar(Unir({nivel, curso, asig}))) {
      m.Tabla().field("NIVEL").setString(nivel);
      m.Tabla().field("CURSO").setString(curso);
      m.Tabla().field("ASIG").setString(asig);
    }
    m.Tabla().field("HORAS").setDouble(horas);
    m.Guardar();
  }
}

void MezclarCursos(Origen& o, dbf::Table& cursosT, dbf::Table& asigCurT, const CodigosTabla& codigos,
                   Dejadas& dejadas) {
  Mezcla cursos(cursosT, ClaveCampo("ABREV"));
  Mezcla asignaturas(asigCurT, [](const dbf::RowView& f) {
    return Unir({f.asString("NIVEL"), f.asString("CURSO"), f.asString("ASIG")});
  });
  for (o.cursos.first(); !o.cursos.eof(); o.cursos.next()) {
    const dbf::RowView c = o.cursos.row();
    if (cursos.Editar(c.asString("ABREV"))) Poner(cursosT, "ABREV", c, "ABREV");
    for (const char* campo : {"TURNO", "NIVEL", "CURSO"}) Poner(cursosT, campo, c, campo);
    cursos.Guardar();
    MezclarAsignaturasCurso(o, asignaturas, cursosT.row(), codigos, dejadas);
  }
}

// The fields of a group's row in edit: ABREV, TURNO, NIVEL, CURSO, GRUPO.
void PonerGrupo(dbf::Table& t, const GrupoDeTipos& g) {
  t.field("ABREV").setString(g.Abrev);
  t.field("TURNO").setString(g.Turno);
  t.field("NIVEL").setString(g.Nivel);
  t.field("CURSO").setString(g.Curso);
  t.field("GRUPO").setString(g.Letras);
}

// Empties a table of groups and writes one row per group: PonerGrupo and the
// fields `mas` sets (N from 1 is its second argument).
void EscribirFilasGrupos(dbf::Table& t, const std::vector<GrupoDeTipos>& grupos,
                         const std::function<void(const GrupoDeTipos&, int)>& mas) {
  dbf::Table::Batch lote(t);
  t.empty();
  int n = 0;
  for (const GrupoDeTipos& g : grupos) {
    t.append();
    PonerGrupo(t, g);
    mas(g, ++n);
    t.post();
  }
}

// GRUPOST: the groups of the courses the organizer rebuilt (those with types in
// groups) take the place of those courses' rows. A group the table already has
// (the same TURNO + NIVEL + CURSO + GRUPO) keeps its row whole, with the codes
// and keys of the administration's side; a new group is appended with the whole
// letters and abbreviation, so that its TURNO + NIVEL + CURSO + GRUPO is the TNCG
// of the types placed in it; a group the organizer no longer has goes. The rows
// of every other course stay as they are.
void MezclarGruposT(const std::vector<GrupoDeTipos>& grupos, dbf::Table& gruposT) {
  auto curso = [](const std::string& turno, const std::string& nivel, const std::string& c) {
    return Unir({turno, nivel, c});
  };
  std::set<std::string> cursos, nuevos;
  for (const GrupoDeTipos& g : grupos) {
    cursos.insert(curso(g.Turno, g.Nivel, g.Curso));
    nuevos.insert(curso(g.Turno, g.Nivel, g.Curso) + g.Letras);
  }
  gruposT.setTag("");
  std::set<std::string> presentes;
  std::vector<dbf::Bookmark> fuera;
  for (gruposT.first(); !gruposT.eof(); gruposT.next()) {
    const dbf::RowView f = gruposT.row();
    const std::string c = curso(f.asString("TURNO"), f.asString("NIVEL"), f.asString("CURSO"));
    if (!cursos.count(c)) continue;
    if (nuevos.count(c + f.asString("GRUPO")))
      presentes.insert(c + f.asString("GRUPO"));
    else
      fuera.push_back(gruposT.bookmark());
  }
  for (const dbf::Bookmark& b : fuera)
    if (gruposT.gotoBookmark(b)) gruposT.deleteRow();
  if (!fuera.empty()) gruposT.pack();
  dbf::Table::Batch lote(gruposT);
  for (const GrupoDeTipos& g : grupos) {
    if (presentes.count(curso(g.Turno, g.Nivel, g.Curso) + g.Letras)) continue;
    gruposT.append();
    PonerGrupo(gruposT, g);
    gruposT.post();
  }
}

// Teachers and rooms: by the organizer's code of ABREV, two more fields copied.
void MezclarPorAbrev(dbf::Table& origen, dbf::Table& destino, const CodigosTabla& codigos, const char* que,
                     const char* campo1, const char* campo2, std::vector<std::string>& recuperados, Dejadas& dejadas) {
  MezclaCodigos m(destino, "ABREV", codigos, que, recuperados, dejadas);
  for (origen.first(); !origen.eof(); origen.next()) {
    m.Editar(origen.row().asString("ABREV"));
    PonerTexto(destino, campo1, origen, campo1);
    PonerTexto(destino, campo2, origen, campo2);
    m.Guardar();
  }
}

// A student's subjects go as their exchange codes. A slot whose subject code
// the export cannot prove keeps what the exchange row has, and gets the
// student's division only when it already holds the code made again; the
// subjects of the slots left are named with how many students they have.
void MezclarAlumnos(Origen& o, dbf::Table& alumnosT, const CodigosTabla& codigos, Dejadas& dejadas) {
  Mezcla m(alumnosT, ClaveCampo("EXPED"));
  o.cursos.setTag("TNC");
  std::map<std::string, int> sinProbar;  // subject code -> slots left
  for (o.alum.first(); !o.alum.eof(); o.alum.next()) {
    const dbf::RowView a = o.alum.row();
    if (m.Editar(a.asString("EXPED"))) {
      Poner(alumnosT, "EXPED", a, "EXPED");
      if (o.cursos.findKey({a.asString("TNC")}))
        for (const char* campo : {"TURNO", "NIVEL", "CURSO"}) Poner(alumnosT, campo, o.cursos.row(), campo);
    }
    // An annulled student is left out of the organizing: it goes without group or divisions.
    const bool anulado = a.asBool("ANULAR");
    for (const char* campo : {"NOMBRE", "GRUPO", "OPCION"}) Poner(alumnosT, campo, a, campo);
    if (anulado) alumnosT.field("GRUPO").setString("");
    alumnosT.field("REPITE").setBool(a.asBool("REPITE"));
    for (int k = 1; k <= NUM_ASIG; ++k) {
      // The exchange code of the subject, or the organizer's where it does not fit the field.
      dbf::Field asig = alumnosT.field(Campo("ASIG", k));
      const std::string corto = a.asString(Campo("ASIG", k)), largo = codigos.Codigos.Largo(corto);
      const std::string codigo = largo.size() <= static_cast<std::size_t>(asig.info().width) ? largo : corto;
      if (!codigos.Probado(corto) && alumnosT.row().asString(Campo("ASIG", k)) != codigo) {
        ++sinProbar[corto];
        continue;
      }
      asig.setString(codigo);
      Poner(alumnosT, Campo("DIV", k).c_str(), a, Campo("DIV", k).c_str());
      if (anulado) alumnosT.field(Campo("DIV", k)).setString("");
    }
    m.Guardar();
  }
  for (const auto& [corto, n] : sinProbar)
    dejadas.Anadir(text::cp1252ToUtf8(corto) + " de " + CuentaAlumnos(n) + " (asignatura con su división)");
}

// One exchange table the export changes: checked in place, merged in a copy.
struct Destino {
  const TablaIntercambio* Tabla;
  fs::path Original, Copia;
  dbf::Table Cursor;
};

// The memo file of a table, when it has one.
std::optional<fs::path> Memo(const fs::path& tabla) {
  return paths::findNoCase(tabla.parent_path(), tabla.stem().string() + ".dbt");
}

void CopiarOFallar(const fs::path& desde, const fs::path& hasta) {
  if (!files::copyFile(desde, hasta))
    throw ErrorGrupos("No se ha podido copiar el archivo " + NombreCitado(desde) + " a " +
                      NombreCitado(hasta.parent_path()) + ".");
}

// Checks each exchange table that exists and is to change, and copies it aside.
std::vector<std::unique_ptr<Destino>> PrepararDestinos(const fs::path& intercambio, const fs::path& copias) {
  std::vector<const TablaIntercambio*> tablas;
  if (ExisteIntercambio(intercambio, AsigNomT())) tablas.push_back(&AsigNomT());
  if (ExisteIntercambio(intercambio, CursosT()) && ExisteIntercambio(intercambio, AsigCurT())) {
    tablas.push_back(&CursosT());
    tablas.push_back(&AsigCurT());
  }
  for (const TablaIntercambio* t : {&GruposT(), &ProfT(), &AulaT(), &AlumnosT()})
    if (ExisteIntercambio(intercambio, *t)) tablas.push_back(t);

  std::vector<std::unique_ptr<Destino>> destinos;
  for (const TablaIntercambio* t : tablas) {
    auto d = std::make_unique<Destino>();
    d->Tabla = t;
    d->Original = RutaIntercambio(intercambio, *t);
    AbrirIntercambio(d->Cursor, intercambio, *t, t->Mezcla, dbf::OpenMode::Exclusive);
    d->Cursor.close();
    d->Copia = copias / d->Original.filename();
    CopiarOFallar(d->Original, d->Copia);
    if (auto memo = Memo(d->Original)) CopiarOFallar(*memo, copias / memo->filename());
    ConTabla(d->Original, [&] { d->Cursor.open(d->Copia, dbf::OpenMode::Exclusive); });
    destinos.push_back(std::move(d));
  }
  return destinos;
}

dbf::Table* Buscar(std::vector<std::unique_ptr<Destino>>& destinos, const TablaIntercambio& t) {
  for (auto& d : destinos)
    if (d->Tabla == &t) return &d->Cursor;
  return nullptr;
}

void Mezclar(Origen& o, const fs::path& carpetaDatos, const std::vector<GrupoDeTipos>& grupos,
             std::vector<std::unique_ptr<Destino>>& destinos, ResultadoExportacion& r) {
  auto con = [&](const TablaIntercambio& t, const std::function<void(dbf::Table&)>& mezcla) {
    if (dbf::Table* destino = Buscar(destinos, t)) ConTabla(destino->path(), [&] { mezcla(*destino); });
  };
  // The codes the import kept (codigos.dbf read once, when a table needs
  // them), with the rows the exchange tables have of them before the merges
  // append any. A folder that keeps none has them made again (CodigosTabla).
  std::optional<std::map<std::string, ParesCodigos>> guardados;
  auto codigosDe = [&](const TablaIntercambio& t, const char* campo) {
    CodigosTabla c;
    if (dbf::Table* destino = Buscar(destinos, t)) {
      if (!guardados) guardados = CodigosGuardados(carpetaDatos);
      const auto g = guardados->find(t.Nombre);
      const ParesCodigos& pares = g == guardados->end() ? ParesCodigos() : g->second;
      c.SinGuardar = guardados->empty();
      ConTabla(destino->path(), [&] { c.Codigos = CodigosIntercambio(*destino, campo, pares); });
    }
    return c;
  };
  Dejadas dejadas(r.FilasDejadas);
  const CodigosTabla asignaturas = codigosDe(AsigNomT(), "COD");
  const CodigosTabla profesores = codigosDe(ProfT(), "ABREV"), aulas = codigosDe(AulaT(), "ABREV");
  con(AsigNomT(), [&](dbf::Table& t) { MezclarNombres(o, t, asignaturas, r.CodigosRecuperados, dejadas); });
  con(CursosT(), [&](dbf::Table& t) { MezclarCursos(o, t, *Buscar(destinos, AsigCurT()), asignaturas, dejadas); });
  con(GruposT(), [&](dbf::Table& t) { MezclarGruposT(grupos, t); });
  con(ProfT(), [&](dbf::Table& t) {
    MezclarPorAbrev(o.prof, t, profesores, "profesor", "NOMBRE", "DEPART", r.CodigosRecuperados, dejadas);
  });
  con(AulaT(), [&](dbf::Table& t) {
    MezclarPorAbrev(o.aulas, t, aulas, "aula", "NOMBRE", "EDIFICIO", r.CodigosRecuperados, dejadas);
  });
  con(AlumnosT(), [&](dbf::Table& t) { MezclarAlumnos(o, t, asignaturas, dejadas); });
}

// The merged copies take the place of the exchange tables.
void Sustituir(std::vector<std::unique_ptr<Destino>>& destinos, ResultadoExportacion& r) {
  for (auto& d : destinos) {
    d->Cursor.close();
    std::error_code ec;
    if (auto memo = Memo(d->Copia)) {
      fs::path memoOriginal = Memo(d->Original).value_or(d->Original.parent_path() / memo->filename());
      fs::rename(*memo, memoOriginal, ec);
    }
    if (!ec) fs::rename(d->Copia, d->Original, ec);
    if (ec) throw ErrorGrupos("No se ha podido escribir la tabla " + NombreCitado(d->Original) + ".");
    r.TablasMezcladas.push_back(d->Original.filename().string());
  }
}

void CopiarTiposYConexiones(const fs::path& carpetaDatos, const fs::path& intercambio, ResultadoExportacion& r) {
  for (const char* nombre : {"TIPGRUP.DBF", "TIPGRUP.MDX", "CONEX.DBF", "CONEX.MDX", "CODIGOS.DBF"}) {
    auto origen = paths::findNoCase(carpetaDatos, nombre);
    if (!origen) continue;
    CopiarOFallar(*origen, paths::resolveNoCase(intercambio, nombre));
    r.Copias.push_back(nombre);
  }
}

// A course as the windows name it ("D BAC 1"), or its key when cursos.dbf lacks it.
class NombresCursos {
 public:
  explicit NombresCursos(const fs::path& carpetaDatos) {
    AbrirTabla(cursos_, carpetaDatos, CURSOS);
    cursos_.setTag("TNC");
  }
  std::string operator()(const std::string& tnc) {
    if (!cursos_.findKey({tnc})) return text::cp1252ToUtf8(tnc);
    const dbf::RowView c = cursos_.row();
    return text::cp1252ToUtf8(c.asString("TURNO") + " " + c.asString("NIVEL") + " " + c.asString("CURSO"));
  }

 private:
  dbf::Table cursos_;
};

// The courses whose types in groups have students in a row with no group
// letter (a transfer of an earlier version could leave them): the export
// makes no group of them.
std::vector<std::string> AlumnosSinLetraDeGrupo(const fs::path& carpetaDatos) {
  std::map<std::string, int> porCurso;
  {
    dbf::Table tipgrup;
    AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next())
      if (tipgrup.row().asString("GRUPO").empty())
        porCurso[tipgrup.row().asString("TNC")] += static_cast<int>(tipgrup.row().asInt("NALUM"));
  }
  NombresCursos nombre(carpetaDatos);
  std::vector<std::string> r;
  for (const auto& [tnc, n] : porCurso)
    if (n > 0) r.push_back(nombre(tnc) + " (" + CuentaAlumnos(n) + ")");
  return r;
}

// The students of each course organized must be where its types in groups
// put them: tables left disagreeing (by an older version, or by a program
// that ended half way) are refused by name before anything is written.
void ComprobarAlumnosEnGrupos(const fs::path& carpetaDatos) {
  std::set<std::string> cursos;
  {
    dbf::Table tipgrup;
    AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) cursos.insert(tipgrup.row().asString("TNC"));
  }
  NombresCursos nombre(carpetaDatos);
  std::vector<std::string> desacuerdos;
  for (const std::string& tnc : cursos)
    if (const int n = AlumnosSinConcordar(carpetaDatos, tnc); n > 0)
      desacuerdos.push_back(nombre(tnc) + " (" + CuentaAlumnos(n) + ")");
  std::string lista;
  for (const std::string& d : desacuerdos) lista += (lista.empty() ? "" : ", ") + d;
  if (!desacuerdos.empty())
    throw ErrorGrupos("No se puede exportar: los grupos y divisiones de los alumnos de " +
                      NombreCitado(RutaTabla(carpetaDatos, ALUM)) + " no son los de los tipos en grupos de " +
                      NombreCitado(RutaTabla(carpetaDatos, TIPGRUP)) + " en " +
                      (desacuerdos.size() == 1 ? "el curso " : "los cursos ") + lista +
                      ". Abra \"5 - Organizar los grupos\" con cada uno de esos cursos: al abrirse coloca de nuevo "
                      "a los alumnos según sus tipos en grupos. Después exporte otra vez.");
}

// The generator takes the organizer's groups from the exchange folder with
// the groups and the subjects of the courses the school's system left there:
// without them an export would be one the generator refuses.
void ComprobarTablasDelGenerador(const fs::path& intercambio) {
  std::vector<std::string> faltan;
  for (const TablaIntercambio* t : {&GruposT(), &AsigCurT()})
    if (!ExisteIntercambio(intercambio, *t)) faltan.push_back(std::string(t->Nombre) + ".DBF");
  if (faltan.empty()) return;
  throw ErrorGrupos("No se puede exportar: la carpeta de intercambio '" + intercambio.string() + "' no tiene " +
                    (faltan.size() == 1 ? faltan[0] : faltan[0] + " ni " + faltan[1]) +
                    ", que el generador de horarios lee con los grupos. Exporte antes los datos del centro a esa "
                    "carpeta desde su programa de gestión (o importe de nuevo desde la carpeta que los tiene). No se "
                    "ha exportado nada.");
}

}  // namespace

std::vector<GrupoDeTipos> GruposDeTipos(const fs::path& carpetaDatos) {
  dbf::Table tipgrup, cursos;
  AbrirTabla(tipgrup, carpetaDatos, TIPGRUP);
  AbrirTabla(cursos, carpetaDatos, CURSOS);
  std::vector<GrupoDeTipos> grupos;
  ConTabla(tipgrup.path(), [&] {
    tipgrup.setTag("TNCG");
    cursos.setTag("TNC");
    std::string anterior;
    for (tipgrup.first(); !tipgrup.eof(); tipgrup.next()) {
      const dbf::RowView t = tipgrup.row();
      std::string tncg = t.asString("TNCG");
      // A row without group letters names no group (it would be a group row without its letters).
      if (t.asString("GRUPO").empty()) continue;
      if ((!grupos.empty() && tncg == anterior) || !cursos.findKey({t.asString("TNC")})) continue;
      anterior = tncg;
      const dbf::RowView c = cursos.row();
      const std::string letras = t.asString("GRUPO");
      grupos.push_back({c.asString("ABREV") + letras, c.asString("TURNO"), c.asString("NIVEL"), c.asString("CURSO"),
                        letras, t.asString("TNC"), tncg});
    }
  });
  return grupos;
}

void EscribirGrupos(const fs::path& carpetaDatos, const std::vector<GrupoDeTipos>& grupos) {
  dbf::Table t;
  AbrirTabla(t, carpetaDatos, GRUPOS, dbf::OpenMode::Exclusive);
  ConTabla(t.path(), [&] {
    EscribirFilasGrupos(t, grupos, [&t](const GrupoDeTipos& g, int n) {
      t.field("N").setInt(n);
      t.field("TNC").setString(g.TNC);
      t.field("TNCG").setString(g.TNCG);
    });
  });
}

ResultadoExportacion Exportar(const fs::path& carpetaDatos, const fs::path& carpetaIntercambio) {
  ResultadoExportacion r;
  ComprobarAlumnosEnGrupos(carpetaDatos);
  r.SinGrupo = AlumnosSinLetraDeGrupo(carpetaDatos);
  const std::vector<GrupoDeTipos> grupos = GruposDeTipos(carpetaDatos);
  std::error_code ec;
  r.CarpetaIntercambio = fs::is_directory(carpetaIntercambio, ec);
  if (!r.CarpetaIntercambio) {
    EscribirGrupos(carpetaDatos, grupos);
    return r;
  }
  ComprobarTablasDelGenerador(carpetaIntercambio);
  {
    Origen origen(carpetaDatos);
    CarpetaProvisional copias(carpetaIntercambio, ".grupos-exportacion");
    auto destinos = PrepararDestinos(carpetaIntercambio, copias.Ruta());
    Mezclar(origen, carpetaDatos, grupos, destinos, r);
    Sustituir(destinos, r);
  }
  EscribirGrupos(carpetaDatos, grupos);
  CopiarTiposYConexiones(carpetaDatos, carpetaIntercambio, r);
  return r;
}

}  // namespace vardes::grupos
