#include "organizer/exportar.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "organizer/carpetas.h"
#include "organizer/colocar_alumnos.h"
#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/intercambio.h"
#include "organizer/tablas.h"
#include "platform/codigos.h"
#include "platform/codigos_guardados.h"
#include "platform/errores.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/staged_folder.h"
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

// The codes of one exchange table as the export goes by them: each organizer
// code with the exchange code it stands for and that code's row. A data folder
// that keeps the whole codes (codigos.dbf) goes by them. One that keeps none
// (imported before they were kept, converted from the old format, made by the
// older program) has only its short codes, made again here from the table as
// it is now; and the table may have been written anew since, in another
// order, with new codes, one perhaps written like a short code ("OPTA"): a
// short code proves nothing there. The organizer's subject, teacher or room is
// proven by its name, or a subject by its long abbreviation (ABREV8, which the
// import took from CODLARGO), when one row of the table alone has it and no
// other organizer row does, and the two do not lead to different rows; a code
// whose name no row has, that no code of the table is made into either, is a
// new one of the organizer's, unless the other exchange tables name a code it
// may have been cut from (the table lost it: MUSICA of the students, the
// organizer's MUSI). Nothing is written through any other code.
class CodigosTabla {
 public:
  CodigosTabla() = default;
  // The codes the import kept, `t` the exchange table (its code field
  // `campo`). A code the organizer added (it has no kept code) is its own
  // whole code: its row is the first of that code, which an earlier export
  // appended.
  CodigosTabla(const ParesCodigos& guardados, dbf::Table& t, const char* campo) : codigos_(t, campo, guardados) {
    t.setTag("");
    for (t.first(); !t.eof(); t.next()) propias_.try_emplace(t.row().asString(campo), t.bookmark());
  }
  // Without kept codes: `t` the exchange table (its code field `campo`),
  // `origen` the organizer's table of those codes (ABREV, NOMBRE); for
  // subjects, the exchange's and the organizer's long abbreviations.
  struct Largas {
    const char* Intercambio;
    const char* Organizador;
  };
  // `nombrados`: the codes the exchange's other tables name (subjects of the
  // courses and of the students).
  CodigosTabla(dbf::Table& t, const char* campo, dbf::Table& origen, std::optional<Largas> largas,
               const std::set<std::string>& nombrados = {});

  // The exchange code an organizer code stands for (itself when none).
  std::string Largo(const std::string& corto) const {
    auto it = resueltos_.find(corto);
    return it == resueltos_.end() ? codigos_.Largo(corto) : it->second.Largo;
  }
  // Its row in the exchange table, when the table has one.
  std::optional<dbf::Bookmark> Fila(const std::string& corto) const {
    if (auto it = resueltos_.find(corto); it != resueltos_.end()) return it->second.Fila;
    if (sinGuardar_ || codigos_.Conoce(corto)) return codigos_.Fila(corto);
    auto propia = propias_.find(corto);
    return propia == propias_.end() || corto.empty() ? std::nullopt : std::optional<dbf::Bookmark>(propia->second);
  }
  // Whether the row the code leads to is surely the one the organizer's row came from.
  bool Probado(const std::string& corto) const {
    if (!sinGuardar_) return true;
    auto it = resueltos_.find(corto);
    return it == resueltos_.end() ? !codigos_.Conoce(corto) : it->second.Probado;
  }
  // Whether the import took the code from the table (one the table lost is named when appended again).
  bool Conoce(const std::string& corto) const { return !sinGuardar_ && codigos_.Conoce(corto); }
  // Whether a row of the table has this code, as it stands.
  bool Tiene(const std::string& codigo) const { return propias_.count(codigo) > 0; }
  // Without kept codes: the organizer's proven codes with the exchange code of each.
  const ParesCodigos& Probados() const { return probados_; }

 private:
  struct Resuelto {
    std::string Largo;
    std::optional<dbf::Bookmark> Fila;
    bool Probado = false;
  };
  CodigosIntercambio codigos_;
  bool sinGuardar_ = false;
  std::map<std::string, Resuelto> resueltos_;
  std::map<std::string, dbf::Bookmark> propias_;
  ParesCodigos probados_;
};

// The rows of a table by one text of theirs: how many have it, and the first.
struct PorTexto {
  struct Fila {
    int Veces = 0;
    std::string Codigo;
    dbf::Bookmark Marca;
  };
  std::map<std::string, Fila> Por;
  // The one row with this text (none for an empty text or a shared one).
  const Fila* Unica(const std::string& texto) const {
    auto it = texto.empty() ? Por.end() : Por.find(texto);
    return it != Por.end() && it->second.Veces == 1 ? &it->second : nullptr;
  }
  bool Tiene(const std::string& texto) const { return !texto.empty() && Por.count(texto); }
};

CodigosTabla::CodigosTabla(dbf::Table& t, const char* campo, dbf::Table& origen, std::optional<Largas> largas,
                           const std::set<std::string>& nombrados)
    : codigos_(t, campo), sinGuardar_(true) {
  // Texts as the organizer keeps them: cut to its field, without blanks around.
  auto recorte = [&origen](const char* campoOrigen) {
    const auto ancho = static_cast<std::size_t>(origen.field(campoOrigen).info().width);
    return [ancho](const std::string& v) { return std::string(text::trim(std::string_view(v).substr(0, ancho))); };
  };
  const auto nombre = recorte("NOMBRE");
  const auto larga = largas ? recorte(largas->Organizador) : nombre;
  PorTexto porNombre, porLarga, enOrganizador, largasOrganizador;
  t.setTag("");
  for (t.first(); !t.eof(); t.next()) propias_.try_emplace(t.row().asString(campo), t.bookmark());
  for (t.first(); !t.eof(); t.next())
    for (auto [filas, texto] : {std::pair{&porNombre, nombre(t.row().asString("NOMBRE"))},
                                std::pair{&porLarga, largas ? larga(t.row().asString(largas->Intercambio)) : ""}}) {
      PorTexto::Fila& f = filas->Por[texto];
      if (f.Veces++ == 0) f = {1, t.row().asString(campo), t.bookmark()};
    }
  for (origen.first(); !origen.eof(); origen.next()) {
    ++enOrganizador.Por[nombre(origen.row().asString("NOMBRE"))].Veces;
    if (largas) ++largasOrganizador.Por[larga(origen.row().asString(largas->Organizador))].Veces;
  }
  for (origen.first(); !origen.eof(); origen.next()) {
    const std::string corto = origen.row().asString("ABREV");
    if (corto.empty() || resueltos_.count(corto)) continue;
    const std::string n = nombre(origen.row().asString("NOMBRE"));
    const std::string l = largas ? larga(origen.row().asString(largas->Organizador)) : std::string();
    const PorTexto::Fila* porN = enOrganizador.Unica(n) ? porNombre.Unica(n) : nullptr;
    const PorTexto::Fila* porL = largasOrganizador.Unica(l) ? porLarga.Unica(l) : nullptr;
    Resuelto r;
    if ((porN || porL) && (!porN || !porL || porN->Marca == porL->Marca)) {
      const PorTexto::Fila& f = porN ? *porN : *porL;
      r = {f.Codigo, f.Marca, true};
    } else if (!porNombre.Tiene(n) && !porLarga.Tiene(l) && !codigos_.Conoce(corto) &&
               std::none_of(nombrados.begin(), nombrados.end(), [&](const std::string& codigo) {
                 return codigo != corto && codigos::PuedeSerClaveDe(corto, codigo, ANCHO_CODIGO);
               })) {
      r = {corto, std::nullopt, true};
    } else {
      r = {codigos_.Largo(corto), codigos_.Fila(corto), false};
    }
    if (r.Probado) probados_.emplace_back(corto, r.Largo);
    resueltos_.emplace(corto, std::move(r));
  }
}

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
    const std::string largo = codigos_.Largo(corto);
    std::optional<dbf::Bookmark> fila = codigos_.Fila(corto);
    if (!fila)
      if (auto it = nuevas_.find(largo); it != nuevas_.end()) fila = it->second;
    dudosa_ = !codigos_.Probado(corto);
    nueva_ = !fila || !t_.gotoBookmark(*fila);
    if (nueva_) {
      if (!dudosa_ && codigos_.Conoce(corto)) recuperados_.push_back(text::cp1252ToUtf8(largo) + " (" + que_ + ")");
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
    const std::string corto = a.asString("ASIG"), asig = codigos.Largo(corto);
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

// TURNO, NIVEL and CURSO of a row, as the course's key (TNC).
std::string ClaveCurso(const dbf::RowView& f) {
  return ConstruirTNC(f.asString("TURNO"), f.asString("NIVEL"), f.asString("CURSO"));
}

// A renamed course's subjects (the ASIGCURT rows of its former NIVEL and
// CURSO) copied under its new NIVEL and CURSO where those lack them; the
// former rows stay for any other shift's course.
void SeguirAsignaturasCurso(Mezcla& m, const dbf::RowView& antes, const dbf::RowView& ahora) {
  const std::string nivel = antes.asString("NIVEL"), curso = antes.asString("CURSO");
  const std::string nuevoNivel = ahora.asString("NIVEL"), nuevoCurso = ahora.asString("CURSO");
  if (nivel == nuevoNivel && curso == nuevoCurso) return;
  dbf::Table& t = m.Tabla();
  std::vector<std::vector<std::string>> filas;
  for (t.first(); !t.eof(); t.next()) {
    if (t.row().asString("NIVEL") != nivel || t.row().asString("CURSO") != curso) continue;
    std::vector<std::string> f;
    for (int i = 0; i < t.fieldCount(); ++i) f.push_back(t.row().asString(i));
    filas.push_back(std::move(f));
  }
  const int iAsig = t.fieldIndex("ASIG");
  for (const std::vector<std::string>& f : filas) {
    if (!m.Editar(Unir({nuevoNivel, nuevoCurso, f[iAsig]}))) {
      t.cancel();
      continue;
    }
    for (int i = 0; i < t.fieldCount(); ++i) t.setString(i, f[i]);
    t.field("NIVEL").setString(nuevoNivel);
    t.field("CURSO").setString(nuevoCurso);
    m.Guardar();
  }
}

// A course of this folder given another abbreviation (its key changed too,
// or not) since the last export: the exchange's row of it, under its former
// abbreviation, is the one whose students (ALUMNOST) are most of them this
// folder's students of the course now. It takes the course's abbreviation in
// place, so the merge follows it as the same course (key, subjects, groups and
// students to the new key) instead of adding a new course beside a stale one.
void SeguirAbreviaturasCambiadas(Origen& o, dbf::Table& cursosT, dbf::Table* alumnosT) {
  if (!alumnosT) return;
  std::set<std::string> abrevsIntercambio, abrevsPropias;
  cursosT.setTag("");
  for (cursosT.first(); !cursosT.eof(); cursosT.next()) abrevsIntercambio.insert(cursosT.row().asString("ABREV"));
  std::map<std::string, std::string> sinFila;  // key -> ABREV of this folder's courses the exchange lacks by ABREV
  for (o.cursos.first(); !o.cursos.eof(); o.cursos.next()) {
    const std::string abrev = o.cursos.row().asString("ABREV");
    abrevsPropias.insert(abrev);
    if (!abrev.empty() && !abrevsIntercambio.count(abrev)) sinFila[o.cursos.row().asString("TNC")] = abrev;
  }
  if (sinFila.empty()) return;
  std::map<std::string, std::string> cursoDe;  // EXPED -> ABREV of its course now, among those
  for (o.alum.first(); !o.alum.eof(); o.alum.next())
    if (const auto c = sinFila.find(o.alum.row().asString("TNC")); c != sinFila.end())
      cursoDe[o.alum.row().asString("EXPED")] = c->second;
  std::map<std::string, std::map<std::string, int>> votos;  // exchange key -> ABREV now -> students
  alumnosT->setTag("");
  for (alumnosT->first(); !alumnosT->eof(); alumnosT->next())
    if (const auto c = cursoDe.find(alumnosT->row().asString("EXPED")); c != cursoDe.end())
      ++votos[ClaveCurso(alumnosT->row())][c->second];
  if (votos.empty()) return;
  struct Candidato {
    int Alumnos;
    dbf::Bookmark Fila;
    std::string Antes, Ahora;
  };
  std::vector<Candidato> candidatos;
  for (cursosT.first(); !cursosT.eof(); cursosT.next()) {
    const std::string abrev = cursosT.row().asString("ABREV");
    if (abrevsPropias.count(abrev)) continue;
    if (const auto v = votos.find(ClaveCurso(cursosT.row())); v != votos.end())
      for (const auto& [ahora, n] : v->second) candidatos.push_back({n, cursosT.bookmark(), abrev, ahora});
  }
  std::stable_sort(candidatos.begin(), candidatos.end(),
                   [](const Candidato& a, const Candidato& b) { return a.Alumnos > b.Alumnos; });
  std::set<std::string> antes, ahora;
  for (const Candidato& c : candidatos) {
    if (antes.count(c.Antes) || ahora.count(c.Ahora) || !cursosT.gotoBookmark(c.Fila)) continue;
    antes.insert(c.Antes);
    ahora.insert(c.Ahora);
    cursosT.edit();
    cursosT.field("ABREV").setString(c.Ahora);
    cursosT.post();
  }
}

// Courses renamed in the organizer: the key (TNC) the exchange has under the
// course's ABREV, and the organizer's TURNO, NIVEL and CURSO of it.
using CursosRenombrados = std::map<std::string, std::array<std::string, 3>>;

// The exchange's courses (CURSOST rows of an ABREV no course of this data
// folder has) whose key a course of this folder takes under another ABREV,
// renamed or new. Every other exchange table keys a course by TURNO, NIVEL and
// CURSO, so the two would read as one course; the folder's course keeps the
// key, and the other leaves the exchange with what it has under that key.
struct CursosDesplazados {
  std::set<std::string> Claves;       // their keys
  std::set<std::string> ConsusFilas;  // those keys no course of this folder held before: their rows go
  std::vector<std::string> Nombres;   // "D ESO 2 (E2)", for the export's box
};

CursosDesplazados QuitarCursosDesplazados(Origen& o, dbf::Table& cursosT, dbf::Table& asigCurT) {
  CursosDesplazados d;
  std::set<std::string> abrevs;
  std::map<std::string, std::string> abrevDeClave;  // this folder's key -> its ABREV
  for (o.cursos.first(); !o.cursos.eof(); o.cursos.next()) {
    abrevs.insert(o.cursos.row().asString("ABREV"));
    abrevDeClave[ClaveCurso(o.cursos.row())] = o.cursos.row().asString("ABREV");
  }
  std::vector<dbf::Bookmark> fuera;
  std::set<std::string> claveDePropios;
  std::set<std::pair<std::string, std::string>> quedan, niveles;  // NIVEL and CURSO of the rows that stay, that go
  cursosT.setTag("");
  for (cursosT.first(); !cursosT.eof(); cursosT.next()) {
    const dbf::RowView f = cursosT.row();
    const std::string clave = ClaveCurso(f), abrev = f.asString("ABREV");
    const auto it = abrevDeClave.find(clave);
    if (abrevs.count(abrev) || it == abrevDeClave.end() || it->second == abrev) {
      quedan.insert({f.asString("NIVEL"), f.asString("CURSO")});
      if (abrevs.count(abrev)) claveDePropios.insert(clave);
      continue;
    }
    fuera.push_back(cursosT.bookmark());
    d.Claves.insert(clave);
    niveles.insert({f.asString("NIVEL"), f.asString("CURSO")});
    d.Nombres.push_back(text::cp1252ToUtf8(f.asString("TURNO") + " " + f.asString("NIVEL") + " " + f.asString("CURSO") +
                                           " (" + abrev + ")"));
  }
  if (fuera.empty()) return d;
  for (const std::string& c : d.Claves)
    if (!claveDePropios.count(c)) d.ConsusFilas.insert(c);
  for (const dbf::Bookmark& b : fuera)
    if (cursosT.gotoBookmark(b)) cursosT.deleteRow();
  cursosT.pack();
  // Its subjects, where no course that stays shares its NIVEL and CURSO.
  std::vector<dbf::Bookmark> asignaturas;
  asigCurT.setTag("");
  for (asigCurT.first(); !asigCurT.eof(); asigCurT.next()) {
    const std::pair<std::string, std::string> n{asigCurT.row().asString("NIVEL"), asigCurT.row().asString("CURSO")};
    if (niveles.count(n) && !quedan.count(n)) asignaturas.push_back(asigCurT.bookmark());
  }
  for (const dbf::Bookmark& b : asignaturas)
    if (asigCurT.gotoBookmark(b)) asigCurT.deleteRow();
  if (!asignaturas.empty()) asigCurT.pack();
  return d;
}

// The groups (GRUPOST) or students (ALUMNOST) a displaced course had under its
// key; a student of this data folder stays (its row is merged as the folder's).
void QuitarFilasDesplazadas(dbf::Table& t, const CursosDesplazados& d, const std::set<std::string>& expedientes = {}) {
  if (d.ConsusFilas.empty()) return;
  t.setTag("");
  const bool alumnos = t.fieldIndex("EXPED") >= 0;
  std::vector<dbf::Bookmark> fuera;
  for (t.first(); !t.eof(); t.next())
    if (d.ConsusFilas.count(ClaveCurso(t.row())) && !(alumnos && expedientes.count(t.row().asString("EXPED"))))
      fuera.push_back(t.bookmark());
  for (const dbf::Bookmark& b : fuera)
    if (t.gotoBookmark(b)) t.deleteRow();
  if (!fuera.empty()) t.pack();
}

CursosRenombrados MezclarCursos(Origen& o, dbf::Table& cursosT, dbf::Table& asigCurT, const CodigosTabla& codigos,
                                Dejadas& dejadas) {
  CursosRenombrados renombrados;
  Mezcla cursos(cursosT, ClaveCampo("ABREV"));
  Mezcla asignaturas(asigCurT, [](const dbf::RowView& f) {
    return Unir({f.asString("NIVEL"), f.asString("CURSO"), f.asString("ASIG")});
  });
  for (o.cursos.first(); !o.cursos.eof(); o.cursos.next()) {
    const dbf::RowView c = o.cursos.row();
    if (cursos.Editar(c.asString("ABREV")))
      Poner(cursosT, "ABREV", c, "ABREV");
    else if (const std::string antes = ClaveCurso(cursosT.row()); antes != ClaveCurso(c)) {
      renombrados[antes] = {c.asString("TURNO"), c.asString("NIVEL"), c.asString("CURSO")};
      SeguirAsignaturasCurso(asignaturas, cursosT.row(), c);
    }
    for (const char* campo : {"TURNO", "NIVEL", "CURSO"}) Poner(cursosT, campo, c, campo);
    cursos.Guardar();
    MezclarAsignaturasCurso(o, asignaturas, cursosT.row(), codigos, dejadas);
  }
  return renombrados;
}

// The rows of a renamed course in an exchange table (its groups, its students,
// those the organizer no longer has among them) follow it to its new key.
void SeguirCursosRenombrados(dbf::Table& t, const CursosRenombrados& renombrados) {
  if (renombrados.empty()) return;
  t.setTag("");
  dbf::Table::Batch lote(t);
  for (t.first(); !t.eof(); t.next()) {
    const auto r = renombrados.find(ClaveCurso(t.row()));
    if (r == renombrados.end()) continue;
    t.edit();
    t.field("TURNO").setString(r->second[0]);
    t.field("NIVEL").setString(r->second[1]);
    t.field("CURSO").setString(r->second[2]);
    t.post();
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
// student's division only when it already holds the code made again; so does
// a slot too narrow for the whole code whose short code is another subject's
// there. The subjects of the slots left are named with how many students
// they have.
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
      const std::string corto = a.asString(Campo("ASIG", k)), largo = codigos.Largo(corto);
      const std::string codigo = largo.size() <= static_cast<std::size_t>(asig.info().width) ? largo : corto;
      const bool deOtra = codigo != largo && codigos.Tiene(corto);
      if (deOtra || (!codigos.Probado(corto) && alumnosT.row().asString(Campo("ASIG", k)) != codigo)) {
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

// A file copied into the staging folder of the exchange folder; a failure
// names the exchange folder and its cause.
void CopiarOFallar(const fs::path& desde, const fs::path& hasta) {
  int causa = 0;
  if (!files::copyFile(desde, hasta, true, nullptr, &causa))
    throw ErrorEscritura("No se ha podido copiar el archivo " + NombreCitado(desde) + " en la carpeta de intercambio " +
                         NombreCitado(hasta.parent_path().parent_path()) + ": " + files::systemErrorText(causa) +
                         ". No se ha exportado nada.");
}

// The generator reads the organizer's groups with the groups and the
// subjects of the courses the school's system left in the exchange folder:
// those of the two it lacks.
std::vector<std::string> FaltanParaElGenerador(const fs::path& intercambio) {
  std::vector<std::string> faltan;
  for (const TablaIntercambio* t : {&GruposT(), &AsigCurT()})
    if (!ExisteIntercambio(intercambio, *t)) faltan.push_back(std::string(t->Nombre) + ".DBF");
  return faltan;
}

// Checks each exchange table that exists and is to change, and copies it
// (with its memo file) into the folder `copias`, where it is merged.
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

// The subject codes the exchange names besides ASIGNOMT: those of the
// courses (ASIGCURT) and of the students (ALUMNOST), as they stand.
std::set<std::string> CodigosNombrados(std::vector<std::unique_ptr<Destino>>& destinos) {
  std::set<std::string> nombrados;
  for (const TablaIntercambio* tabla : {&AsigCurT(), &AlumnosT()})
    if (dbf::Table* t = Buscar(destinos, *tabla))
      ConTabla(t->path(), [&] {
        std::vector<int> campos;
        if (tabla == &AsigCurT()) campos.push_back(t->fieldIndex("ASIG"));
        for (int k = 1; k <= NUM_ASIG && tabla == &AlumnosT(); ++k) campos.push_back(t->fieldIndex(Campo("ASIG", k)));
        std::erase(campos, -1);
        t->setTag("");
        for (t->first(); !t->eof(); t->next())
          for (int i : campos)
            if (std::string c = t->row().asString(i); !c.empty()) nombrados.insert(std::move(c));
      });
  return nombrados;
}

// The codes the merges went by, for the organizer's result: those of subjects
// lead the generator from the short codes of TIPGRUP.DBF to ASIGNOMT.
struct CodigosExportados {
  CodigosTabla Asignaturas, Profesores, Aulas;
  // The pairs CODIGOS.DBF carries for this folder: the kept ones, or without
  // them those proven, by exchange table.
  std::map<std::string, ParesCodigos> Pares;
  bool Guardados = false;  // the data folder keeps its whole codes
  // The keys (TNC) courses renamed in the organizer had, and those of the
  // exchange's courses whose key a course of this folder took: an earlier
  // export's rows of them are this folder's, not another's.
  std::set<std::string> CursosRenombrados;
};

CodigosExportados Mezclar(Origen& o, const fs::path& carpetaDatos, const std::vector<GrupoDeTipos>& grupos,
                          std::vector<std::unique_ptr<Destino>>& destinos, ResultadoExportacion& r) {
  auto con = [&](const TablaIntercambio& t, const std::function<void(dbf::Table&)>& mezcla) {
    if (dbf::Table* destino = Buscar(destinos, t)) ConTabla(destino->path(), [&] { mezcla(*destino); });
  };
  // The codes the import kept, with the rows the exchange tables have of them
  // before the merges append any. A folder that keeps none has them proven by
  // their names (CodigosTabla).
  CodigosExportados c;
  c.Pares = CodigosGuardados(carpetaDatos);
  c.Guardados = !c.Pares.empty();
  auto codigosDe = [&](const TablaIntercambio& t, const char* campo, dbf::Table& origen,
                       std::optional<CodigosTabla::Largas> largas, const std::set<std::string>& nombrados = {}) {
    CodigosTabla codigos;
    if (dbf::Table* destino = Buscar(destinos, t))
      ConTabla(destino->path(), [&] {
        if (!c.Guardados) {
          codigos = CodigosTabla(*destino, campo, origen, largas, nombrados);
          c.Pares[t.Nombre] = codigos.Probados();
          return;
        }
        const auto g = c.Pares.find(t.Nombre);
        codigos = CodigosTabla(g == c.Pares.end() ? ParesCodigos() : g->second, *destino, campo);
      });
    return codigos;
  };
  Dejadas dejadas(r.FilasDejadas);
  c.Asignaturas = codigosDe(AsigNomT(), "COD", o.nomasg, CodigosTabla::Largas{"CODLARGO", "ABREV8"},
                            c.Guardados ? std::set<std::string>() : CodigosNombrados(destinos));
  c.Profesores = codigosDe(ProfT(), "ABREV", o.prof, std::nullopt);
  c.Aulas = codigosDe(AulaT(), "ABREV", o.aulas, std::nullopt);
  con(AsigNomT(), [&](dbf::Table& t) { MezclarNombres(o, t, c.Asignaturas, r.CodigosRecuperados, dejadas); });
  CursosRenombrados renombrados;
  CursosDesplazados desplazados;
  con(CursosT(), [&](dbf::Table& t) {
    SeguirAbreviaturasCambiadas(o, t, Buscar(destinos, AlumnosT()));
    desplazados = QuitarCursosDesplazados(o, t, *Buscar(destinos, AsigCurT()));
    renombrados = MezclarCursos(o, t, *Buscar(destinos, AsigCurT()), c.Asignaturas, dejadas);
  });
  for (const auto& [antes, ahora] : renombrados) c.CursosRenombrados.insert(antes);
  c.CursosRenombrados.insert(desplazados.Claves.begin(), desplazados.Claves.end());
  r.CursosSustituidos = desplazados.Nombres;
  con(GruposT(), [&](dbf::Table& t) {
    QuitarFilasDesplazadas(t, desplazados);
    SeguirCursosRenombrados(t, renombrados);
    MezclarGruposT(grupos, t);
  });
  con(ProfT(), [&](dbf::Table& t) {
    MezclarPorAbrev(o.prof, t, c.Profesores, "profesor", "NOMBRE", "DEPART", r.CodigosRecuperados, dejadas);
  });
  con(AulaT(), [&](dbf::Table& t) {
    MezclarPorAbrev(o.aulas, t, c.Aulas, "aula", "NOMBRE", "EDIFICIO", r.CodigosRecuperados, dejadas);
  });
  con(AlumnosT(), [&](dbf::Table& t) {
    std::set<std::string> expedientes;
    for (o.alum.first(); !o.alum.eof(); o.alum.next()) expedientes.insert(o.alum.row().asString("EXPED"));
    QuitarFilasDesplazadas(t, desplazados, expedientes);
    SeguirCursosRenombrados(t, renombrados);
    MezclarAlumnos(o, t, c.Asignaturas, dejadas);
  });
  return c;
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
  bool Tiene(const std::string& tnc) { return cursos_.findKey({tnc}); }

 private:
  dbf::Table cursos_;
};

// ---------------------------------------------------------------- the organizer's result

// A row of a table as field name -> value.
using FilaLeida = std::vector<std::pair<std::string, std::string>>;

FilaLeida LeerFila(const dbf::RowView& f, dbf::Table& t) {
  FilaLeida fila;
  for (int i = 0; i < t.fieldCount(); ++i) fila.emplace_back(t.fieldInfo(i).name, f.asString(i));
  return fila;
}

std::string ValorDe(const FilaLeida& f, const std::string& campo) {
  for (const auto& [c, v] : f)
    if (c == campo) return v;
  return {};
}

// What an earlier export left in the exchange folder of the courses this data
// folder does not organize: their types in groups and connections, and the
// whole codes they came with.
struct ResultadoAnterior {
  std::vector<FilaLeida> Tipos, Conexiones;
  ParesCodigos Asignaturas;                    // empty: that export kept none (an older version's)
  std::map<std::string, std::string> GruposT;  // TNCG -> ABREV of GRUPOST, to name a class
};

ResultadoAnterior LeerResultadoAnterior(const fs::path& intercambio, const std::set<std::string>& propios) {
  ResultadoAnterior a;
  // A table that cannot be read holds nothing the export could keep: the
  // new one takes its place.
  auto leer = [&](const char* nombre, const std::function<void(dbf::Table&)>& cada) {
    const auto ruta = paths::findNoCase(intercambio, nombre);
    if (!ruta) return;
    try {
      dbf::Table t(*ruta);
      cada(t);
    } catch (const ErrorArchivo&) {
    }
  };
  auto ajenas = [&](std::vector<FilaLeida>& filas) {
    return [&](dbf::Table& t) {
      if (t.fieldIndex("TNC") < 0) return;
      for (t.first(); !t.eof(); t.next())
        if (!propios.count(t.row().asString("TNC"))) filas.push_back(LeerFila(t.row(), t));
    };
  };
  leer("TIPGRUP.DBF", ajenas(a.Tipos));
  if (a.Tipos.empty()) return a;
  leer("CONEX.DBF", ajenas(a.Conexiones));
  leer("CODIGOS.DBF", [&](dbf::Table& t) {
    if (t.fieldIndex("TABLA") < 0 || t.fieldIndex("CORTO") < 0 || t.fieldIndex("CODIGO") < 0) return;
    auto pares = codigos::LeerCodigosGuardados(t);
    a.Asignaturas = std::move(pares[AsigNomT().Nombre]);
  });
  leer("GRUPOST.DBF", [&](dbf::Table& t) {
    for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})
      if (t.fieldIndex(c) < 0) return;
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView g = t.row();
      a.GruposT.try_emplace(g.asString("TURNO") + g.asString("NIVEL") + g.asString("CURSO") + g.asString("GRUPO"),
                            g.asString("ABREV"));
    }
  });
  return a;
}

// The short codes of subjects of the types in groups written for the
// generator, and the whole code each stands for in CODIGOS.DBF: this data
// folder's, and those the kept rows of another export came with. A short code
// the two read as different subjects cannot be written for both.
class CodigosDelResultado {
 public:
  CodigosDelResultado(const CodigosExportados& propios, const ResultadoAnterior& anterior)
      : propios_(propios), anterior_(anterior) {
    if (const auto it = propios.Pares.find(AsigNomT().Nombre); it != propios.Pares.end())
      for (const auto& [corto, largo] : it->second) deEsta_.try_emplace(corto, largo);
    for (const auto& [corto, largo] : anterior.Asignaturas) deLaOtra_.try_emplace(corto, largo);
  }
  // Whether a slot of this folder's rows goes to the generator.
  bool Propia(const std::string& corto) {
    if (!propios_.Asignaturas.Probado(corto)) return false;
    usadas_.insert(corto);
    return true;
  }
  // Whether a slot of a kept row goes to the generator: its export kept its
  // whole codes. A code this folder reads otherwise is refused.
  bool Ajena(const std::string& corto, const std::string& curso) {
    if (anterior_.Asignaturas.empty()) return false;
    const auto otra = deLaOtra_.find(corto);
    const std::string suyo = otra == deLaOtra_.end() ? corto : otra->second;
    const auto esta = deEsta_.find(corto);
    if (esta != deEsta_.end() || usadas_.count(corto)) {
      const std::string mio = esta == deEsta_.end() ? corto : esta->second;
      if (mio != suyo && conflictos_.insert(corto).second)
        conflictos_texto_.push_back("«" + text::cp1252ToUtf8(corto) + "» es " + text::cp1252ToUtf8(mio) +
                                    " en esta carpeta de datos y " + text::cp1252ToUtf8(suyo) + " en " + curso);
    }
    if (esta == deEsta_.end() && otra != deLaOtra_.end()) anadidos_.try_emplace(corto, suyo);
    return true;
  }
  const std::vector<std::string>& Conflictos() const { return conflictos_texto_; }
  // The pairs of the kept rows that this folder's pairs lack.
  ParesCodigos Anadidos() const { return {anadidos_.begin(), anadidos_.end()}; }

 private:
  const CodigosExportados& propios_;
  const ResultadoAnterior& anterior_;
  std::map<std::string, std::string> deEsta_, deLaOtra_, anadidos_;
  std::set<std::string> usadas_, conflictos_;
  std::vector<std::string> conflictos_texto_;
};

// The classes left out, each named once.
class ClasesDejadas {
 public:
  explicit ClasesDejadas(std::vector<std::string>& lista, dbf::Table& nomasg) : lista_(lista) {
    for (nomasg.first(); !nomasg.eof(); nomasg.next())
      nombres_.try_emplace(nomasg.row().asString("ABREV"), nomasg.row().asString("NOMBRE"));
  }
  void Anadir(const std::string& grupo, const std::string& asig, const std::string& div, bool conNombre) {
    std::string t = text::cp1252ToUtf8(asig);
    if (auto it = nombres_.find(asig); conNombre && it != nombres_.end() && !it->second.empty())
      t += " «" + text::cp1252ToUtf8(it->second) + "»";
    t += " de " + text::cp1252ToUtf8(grupo);
    if (!div.empty()) t += ", división " + text::cp1252ToUtf8(div);
    if (vistas_.insert(t).second) lista_.push_back(t);
  }

 private:
  std::vector<std::string>& lista_;
  std::map<std::string, std::string> nombres_;
  std::set<std::string> vistas_;
};

// Empties the subject slots `dejar` takes of the row in edit, naming each class
// in `clases` under the group `grupo`; true when one was emptied.
bool VaciarRanuras(dbf::Table& t, const std::function<bool(const std::string&)>& va,
                   const std::function<void(const std::string&, const std::string&)>& dejada) {
  bool vaciada = false;
  for (int k = 1; k <= NUM_ASIG; ++k) {
    const std::string asig = t.row().asString(Campo("ASIG", k));
    if (asig.empty() || va(asig)) continue;
    dejada(asig, t.row().asString(Campo("DIV", k)));
    for (const char* p : {"ASIG", "DIV", "CON"})
      if (t.fieldIndex(Campo(p, k)) >= 0) t.field(Campo(p, k)).setString("");
    vaciada = true;
  }
  return vaciada;
}

// Appends rows read from another table, each field that `t` has.
void AnadirFilas(dbf::Table& t, const std::vector<FilaLeida>& filas,
                 const std::function<void(dbf::Table&)>& antesDeGuardar = {}) {
  for (const FilaLeida& f : filas) {
    t.append();
    for (const auto& [campo, valor] : f)
      if (t.fieldIndex(campo) >= 0) t.field(campo).setString(valor);
    if (antesDeGuardar) antesDeGuardar(t);
    t.post();
  }
}

// A file of the data folder copied into the staging folder under its exchange
// name, when it exists; the name, or none.
std::optional<std::string> CopiarAlResultado(const fs::path& carpetaDatos, const fs::path& preparada,
                                             const char* nombre, ResultadoExportacion& r) {
  const auto origen = paths::findNoCase(carpetaDatos, nombre);
  if (!origen) return std::nullopt;
  CopiarOFallar(*origen, preparada / nombre);
  r.Copias.push_back(nombre);
  return nombre;
}

// The organizer's result for the generator, made in `preparada`: tipgrup.dbf
// as TIPGRUP.DBF, conex.dbf as CONEX.DBF and the whole codes as CODIGOS.DBF,
// copies byte for byte of this folder's tables unless a class is left out
// (its subject emptied from the row) or an earlier export's courses are kept
// (their rows appended, and their codes to CODIGOS.DBF).
void PrepararResultado(const fs::path& carpetaDatos, const fs::path& intercambio, const fs::path& preparada, Origen& o,
                       const std::vector<GrupoDeTipos>& grupos, const CodigosExportados& codigos,
                       ResultadoExportacion& r) {
  // This folder's courses: those with types, in groups or not (one whose
  // types were computed again, deleting those there, has no groups now, and an
  // earlier export's rows of it are not kept as another folder's).
  std::set<std::string> propios;
  {
    for (const char* tabla : {TIPGRUP, TIPOS}) {
      dbf::Table t;
      AbrirTabla(t, carpetaDatos, tabla);
      for (t.first(); !t.eof(); t.next()) propios.insert(t.row().asString("TNC"));
    }
    propios.insert(codigos.CursosRenombrados.begin(), codigos.CursosRenombrados.end());
  }
  const ResultadoAnterior anterior = LeerResultadoAnterior(intercambio, propios);
  CodigosDelResultado usados(codigos, anterior);
  ClasesDejadas clases(r.ClasesDejadas, o.nomasg);
  std::map<std::string, std::string> abrevDe(anterior.GruposT);
  for (const GrupoDeTipos& g : grupos) abrevDe[g.TNCG] = g.Abrev;
  auto grupo = [&](const dbf::Table& t) {
    const std::string tncg = t.row().asString("TNCG");
    const auto it = abrevDe.find(tncg);
    return it == abrevDe.end() ? tncg : it->second;
  };
  NombresCursos nombreCurso(carpetaDatos);
  std::set<std::string> conservados, conAlumnos;
  {
    dbf::Table alum;
    AbrirTabla(alum, carpetaDatos, ALUM);
    for (alum.first(); !alum.eof(); alum.next()) conAlumnos.insert(alum.row().asString("TNC"));
  }
  for (const FilaLeida& f : anterior.Tipos) {
    const std::string tnc = ValorDe(f, "TNC");
    if (!conservados.insert(tnc).second) continue;
    r.CursosConservados.push_back(nombreCurso(tnc));
    if (nombreCurso.Tiene(tnc) && !conAlumnos.count(tnc)) r.CursosConservadosSinAlumnos.push_back(nombreCurso(tnc));
  }

  const std::string tipgrupT = "TIPGRUP.DBF";
  if (CopiarAlResultado(carpetaDatos, preparada, tipgrupT.c_str(), r)) {
    CopiarAlResultado(carpetaDatos, preparada, "TIPGRUP.MDX", r);
    dbf::Table t;
    ConTabla(RutaTabla(carpetaDatos, TIPGRUP), [&] {
      t.open(preparada / tipgrupT, dbf::OpenMode::Exclusive, Definicion(TIPGRUP).Tags);
      // This folder's slots of subjects no code proves.
      std::vector<dbf::Bookmark> cambiar;
      for (t.first(); !t.eof(); t.next())
        for (int k = 1; k <= NUM_ASIG; ++k)
          if (const std::string a = t.row().asString(Campo("ASIG", k)); !a.empty() && !usados.Propia(a)) {
            cambiar.push_back(t.bookmark());
            break;
          }
      if (cambiar.empty() && anterior.Tipos.empty()) return;
      dbf::Table::Batch lote(t);
      for (const dbf::Bookmark& b : cambiar) {
        if (!t.gotoBookmark(b)) continue;
        t.edit();
        const std::string g = grupo(t);
        VaciarRanuras(
            t, [&](const std::string& a) { return usados.Propia(a); },
            [&](const std::string& a, const std::string& d) { clases.Anadir(g, a, d, true); });
        t.post();
      }
      // The courses of another export, with the subjects their codes prove.
      AnadirFilas(t, anterior.Tipos, [&](dbf::Table& fila) {
        const std::string g = grupo(fila), curso = nombreCurso(fila.row().asString("TNC"));
        VaciarRanuras(
            fila, [&](const std::string& a) { return usados.Ajena(a, curso); },
            [&](const std::string& a, const std::string& d) { clases.Anadir(g, a, d, false); });
      });
    });
  }
  if (!usados.Conflictos().empty())
    throw ErrorGrupos("No se puede exportar: la carpeta de intercambio " + NombreCitado(intercambio) +
                      " tiene los grupos de " + Enumerar(r.CursosConservados) +
                      ", de otra exportación, y esos grupos leen de otro modo algún código de asignatura de esta "
                      "carpeta de datos: " +
                      Enumerar(usados.Conflictos()) +
                      ". El generador de horarios no podría distinguirlos. Exporte los grupos de todos los cursos "
                      "desde una sola carpeta de datos, o quite de la carpeta de intercambio TIPGRUP.DBF, CONEX.DBF y "
                      "CODIGOS.DBF de la otra exportación. No se ha exportado nada.");

  if (CopiarAlResultado(carpetaDatos, preparada, "CONEX.DBF", r)) {
    CopiarAlResultado(carpetaDatos, preparada, "CONEX.MDX", r);
    if (!anterior.Conexiones.empty())
      ConTabla(RutaTabla(carpetaDatos, CONEX), [&] {
        dbf::Table t;
        t.open(preparada / "CONEX.DBF", dbf::OpenMode::Exclusive, Definicion(CONEX).Tags);
        dbf::Table::Batch lote(t);
        AnadirFilas(t, anterior.Conexiones);
      });
  }

  // The whole codes: this folder's own table while it keeps them and the
  // kept rows need none it lacks; else written anew.
  const ParesCodigos anadidos = usados.Anadidos();
  if (codigos.Guardados && anadidos.empty() && CopiarAlResultado(carpetaDatos, preparada, "CODIGOS.DBF", r)) return;
  std::vector<std::pair<std::string, ParesCodigos>> tablas;
  for (const TablaIntercambio* t : {&AsigNomT(), &ProfT(), &AulaT()}) {
    const auto it = codigos.Pares.find(t->Nombre);
    tablas.emplace_back(t->Nombre, it == codigos.Pares.end() ? ParesCodigos() : it->second);
  }
  tablas.front().second.insert(tablas.front().second.end(), anadidos.begin(), anadidos.end());
  for (const auto& [tabla, pares] : codigos.Pares)
    if (tabla != AsigNomT().Nombre && tabla != ProfT().Nombre && tabla != AulaT().Nombre)
      tablas.emplace_back(tabla, pares);
  const fs::path archivo = preparada / "CODIGOS.DBF";
  ConTabla(archivo, [&] {
    dbf::Table::create(archivo, codigos::CamposCodigosGuardados());
    dbf::Table t(archivo, dbf::OpenMode::Exclusive);
    codigos::EscribirCodigosGuardados(t, tablas);
  });
  if (std::find(r.Copias.begin(), r.Copias.end(), "CODIGOS.DBF") == r.Copias.end()) r.Copias.push_back("CODIGOS.DBF");
}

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

// Courses whose types count students still without a group.
std::vector<std::string> AlumnosPorColocar(const fs::path& carpetaDatos) {
  std::map<std::string, long long> porCurso;
  {
    dbf::Table tipos;
    AbrirTabla(tipos, carpetaDatos, TIPOS);
    for (tipos.first(); !tipos.eof(); tipos.next())
      porCurso[tipos.row().asString("TNC")] += std::max(0LL, tipos.row().asInt("NALUM"));
  }
  NombresCursos nombre(carpetaDatos);
  std::vector<std::string> r;
  for (const auto& [tnc, n] : porCurso)
    if (n > 0) r.push_back(nombre(tnc) + " (" + CuentaAlumnos(static_cast<int>(n)) + ")");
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
  for (const std::string& tnc : cursos) {
    // A count of students that is none names its table, row and field.
    ComprobarCuentasDeTipos(carpetaDatos, tnc);
    if (const int n = AlumnosSinConcordar(carpetaDatos, tnc); n > 0)
      desacuerdos.push_back(nombre(tnc) + " (" + CuentaAlumnos(n) + ")");
  }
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

// The staging folder of the exchange folder, where the export is made before
// it moves in whole (one a dead export left is finished or removed first).
files::StagedFolder Preparar(const fs::path& intercambio) {
  try {
    return files::StagedFolder(intercambio);
  } catch (const ErrorArchivo& e) {
    throw ErrorGrupos("No se puede escribir en la carpeta de intercambio " + NombreCitado(intercambio) + ": " +
                      files::systemErrorText(e.sistema()) + ". No se ha exportado nada.");
  }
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
  // Written on a copy that then replaces the table whole: a write cut short
  // (a kill, a full disk) leaves the groups as they were.
  GuardadoEntero trabajo(carpetaDatos);
  const fs::path guardada = RutaTabla(carpetaDatos, GRUPOS), copia = trabajo.Ruta() / Definicion(GRUPOS).Archivo();
  int causa = 0;
  if (dbf::Table::exists(guardada) && !files::copyFile(guardada, copia, true, nullptr, &causa))
    throw ErrorEscritura("No se ha podido copiar la tabla " + NombreCitado(guardada) + ": " +
                         files::systemErrorText(causa) + ".");
  if (!dbf::Table::exists(copia))
    ConTabla(copia, [&] { dbf::Table::create(copia, Definicion(GRUPOS).Campos, Definicion(GRUPOS).Tags); });
  dbf::Table t;
  AbrirTabla(t, trabajo.Ruta(), GRUPOS, dbf::OpenMode::Exclusive);
  ConTabla(guardada, [&] {
    EscribirFilasGrupos(t, grupos, [&t](const GrupoDeTipos& g, int n) {
      t.field("N").setInt(n);
      t.field("TNC").setString(g.TNC);
      t.field("TNCG").setString(g.TNCG);
    });
    t.close();
  });
  trabajo.ConfirmarCambiadas();
}

ResultadoExportacion Exportar(const fs::path& carpetaDatos, const fs::path& carpetaIntercambio) {
  ResultadoExportacion r;
  ComprobarAlumnosEnGrupos(carpetaDatos);
  r.SinGrupo = AlumnosSinLetraDeGrupo(carpetaDatos);
  r.PorColocar = AlumnosPorColocar(carpetaDatos);
  const std::vector<GrupoDeTipos> grupos = GruposDeTipos(carpetaDatos);
  std::error_code ec;
  r.CarpetaIntercambio = fs::is_directory(carpetaIntercambio, ec);
  if (!r.CarpetaIntercambio) {
    EscribirGrupos(carpetaDatos, grupos);
    return r;
  }
  r.FaltanParaElGenerador = FaltanParaElGenerador(carpetaIntercambio);
  {
    Origen origen(carpetaDatos);
    files::StagedFolder preparada = Preparar(carpetaIntercambio);
    auto destinos = PrepararDestinos(carpetaIntercambio, preparada.path());
    const CodigosExportados codigos = Mezclar(origen, carpetaDatos, grupos, destinos, r);
    for (auto& d : destinos) d->Cursor.close();
    // Without the tables the generator reads the groups with, the
    // generator could not import them: only the merges go.
    if (r.FaltanParaElGenerador.empty())
      PrepararResultado(carpetaDatos, carpetaIntercambio, preparada.path(), origen, grupos, codigos, r);
    std::string error;
    if (!preparada.commit(&error))
      throw ErrorGrupos("No se han podido escribir las tablas en la carpeta de intercambio " +
                        NombreCitado(carpetaIntercambio) + " (" + error + "). No se ha exportado nada.");
    for (auto& d : destinos) r.TablasMezcladas.push_back(d->Original.filename().string());
  }
  EscribirGrupos(carpetaDatos, grupos);
  return r;
}

}  // namespace vardes::grupos
