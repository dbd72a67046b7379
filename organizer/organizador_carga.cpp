// The organizer's loading: the course, its subjects and its types in groups from
// the data folder, the types made from them, and the run arrays of each run.
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

#include "organizer/cursos_alumnos.h"
#include "organizer/error.h"
#include "organizer/organizador.h"
#include "organizer/tipos.h"
#include "platform/dbf/field.h"
#include "platform/ordenar.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// A small whole number of a column of the organizer's tables (NumeroDeCampo):
// a damaged table is refused before the search would take it at its word.
int Entero(const dbf::RowView& f, const std::string& campo, const fs::path& tabla) {
  return static_cast<int>(NumeroDeCampo(f, campo, tabla, true));
}

void LeerCapacidades(const dbf::RowView& f, std::array<int, NUM_GRUPOS_MAX>& nmaxal, const fs::path& tabla) {
  for (int n = 1; n <= NUM_GRUPOS_MAX; ++n)
    nmaxal[static_cast<std::size_t>(n - 1)] = Entero(f, Campo("NMAXAL", n), tabla);
}

int Arriba(int a, int b) {
  return b > 0 ? (a + b - 1) / b : 0;
}

// A record's subjects as (subject, DIV, CON), sorted: equal for two records with
// the same subjects in any slot order.
template <class T>
std::string ClaveRanuras(std::vector<T> r) {
  std::sort(r.begin(), r.end());
  std::string clave;
  for (const auto& x : r)
    for (int v : {std::get<0>(x), std::get<1>(x), std::get<2>(x)}) clave += std::to_string(v) + ',';
  return clave;
}

std::string ClaveComun(int grupo, char opcion, bool repite) {
  return std::to_string(grupo) + '|' + std::string(1, opcion) + (repite ? "|1|" : "|0|");
}

}  // namespace

const char* PalabraOrden(ModoOrganizar modo) {
  switch (modo) {
    case ModoOrganizar::NoColocados:
      return "nocol";
    case ModoOrganizar::Seleccion:
      return "uno";
    default:
      return "todos";
  }
}

Organizador::Organizador(AnfitrionOrganizador& anfitrion) : anfitrion_(anfitrion) {}

std::optional<std::string> Organizador::Cargar(const fs::path& carpetaDatos, const std::string& tnc,
                                               const ListasTipos& listas, const Numeracion& lectura) {
  d_ = DatosOrganizador{};
  sinAsignaturas_.clear();
  optativasCuentan_ = listas.OptativasCuentan;
  noComunesActivos_ = listas.NoComunesActivos;
  dbf::Table nomasg;
  AbrirTabla(nomasg, carpetaDatos, NOMASG);
  nomasg.setTag("ABREV");
  for (nomasg.first(); !nomasg.eof(); nomasg.next()) d_.NombresAsig.push_back(nomasg.row().asString("ABREV"));
  CargarCurso(carpetaDatos, tnc);
  CargarAsignaturas(carpetaDatos, tnc);
  CargarTiposEnGrupos(carpetaDatos, tnc, lectura);
  CargarAlumnosSinAsignaturas(carpetaDatos, tnc);
  AgruparTipos();
  cargado_ = true;
  return Rechazo();
}

void Organizador::CargarCurso(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table cursos;
  AbrirTabla(cursos, carpeta, CURSOS);
  cursos.setTag("TNC");
  FiltrarCurso(cursos, tnc);
  // The last row of the course gives its code and groups.
  for (cursos.first(); !cursos.eof(); cursos.next()) {
    const dbf::RowView f = cursos.row();
    d_.Curso.ABREV = f.asString("ABREV");
    d_.Curso.NGRUP = Entero(f, "NGRUP", cursos.path());
    d_.Curso.MAXALUM = Entero(f, "MAXALUM", cursos.path());
    LeerCapacidades(f, d_.Curso.NMAXAL, cursos.path());
    hayFilas_ = true;
  }
}

void Organizador::CargarAsignaturas(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table asigcur;
  AbrirTabla(asigcur, carpeta, ASIGCUR);
  asigcur.setTag("TNC");
  // The numbers of every row are read, not only the course's: in a table whose
  // records are shifted against its header (written by a program that took
  // another layout) no course key matches any more, and the numbers the shift
  // cut apart show it in some row.
  const int campoTNC = asigcur.fieldIndex("TNC");
  for (asigcur.first(); !asigcur.eof(); asigcur.next()) {
    const dbf::RowView f = asigcur.row();
    RegAsigCur a{f.asString("ASIG"),
                 Entero(f, "NDIV", asigcur.path()),
                 Entero(f, "MAXALUM", asigcur.path()),
                 Entero(f, "NPROF", asigcur.path()),
                 Entero(f, "BLOPT", asigcur.path()),
                 Entero(f, "NASALUM", asigcur.path()),
                 {}};
    LeerCapacidades(f, a.NMAXAL, asigcur.path());
    if (f.view(campoTNC) != tnc) continue;
    // A subject every active student takes is taught to each group whole.
    if (!EnLista(noComunesActivos_, a.ASIG)) {
      if (a.NDIV < 1) a.NDIV = d_.Curso.NGRUP;
      if (a.MAXALUM < 1) a.MAXALUM = 1000;
      if (a.NPROF < 1) a.NPROF = d_.Curso.NGRUP;
    }
    d_.Asignaturas.push_back(a);
  }
}

void Organizador::CargarAlumnosSinAsignaturas(const fs::path& carpeta, const std::string& tnc) {
  dbf::Table alum;
  AbrirTabla(alum, carpeta, ALUM);
  FiltrarCurso(alum, tnc);
  for (alum.first(); !alum.eof(); alum.next())
    if (!alum.row().asBool("ANULAR") && AsignaturasDeFila(alum.row()).empty())
      sinAsignaturas_.push_back(text::cp1252ToUtf8(alum.row().asString("NOMBRE")));
}

void Organizador::CargarTiposEnGrupos(const fs::path& carpeta, const std::string& tnc, const Numeracion& lectura) {
  auto cargar = [&](const char* tabla, bool enGrupo) {
    dbf::Table t;
    AbrirTabla(t, carpeta, tabla);
    t.setTag("TNC");
    if (enGrupo) hayTiposEnGrupos_ = !t.isEmpty();
    FiltrarCurso(t, tnc);
    for (t.first(); !t.eof(); t.next()) {
      const dbf::RowView f = t.row();
      RegTipo r;
      r.NALUM = 1;
      r.OPCION = f.asString("OPCION").empty() ? '\0' : f.asString("OPCION")[0];
      r.REPITE = f.asBool("REPITE");
      r.SELEC = !enGrupo && f.asBool("SELEC");
      if (enGrupo) r.GRUPO = IndiceGrupo(f.asString("GRUPO"), lectura.Grupos);
      for (int k = 1; k <= NUM_ASIG; ++k) {
        RanuraTipo& s = r.R[static_cast<std::size_t>(k - 1)];
        s.ASIG = f.asString(Campo("ASIG", k));
        if (!enGrupo) continue;
        s.DIV = LeerLetra(f.asString(Campo("DIV", k)), lectura.Divisiones);
        s.CON = LeerLetra(f.asString(Campo("CON", k)), lectura.Conexiones);
      }
      for (long long n = f.asInt("NALUM"); n > 0; --n) d_.TiposEnGrupos.push_back(r);
    }
  };
  cargar(TIPGRUP2, true);
  cargar(TIPOS2, false);
  for (std::size_t i = 0; i < d_.TiposEnGrupos.size(); ++i) d_.TiposEnGrupos[i].NUMERO = static_cast<int>(i);
}

std::optional<std::string> Organizador::Rechazo() const {
  if (d_.Tipos.empty()) return "Imposible generar. No hay tipos.";
  if (!hayFilas_) return "Curso desconocido. Imposible generar.";
  if (d_.Curso.NGRUP <= 0) return "El curso tiene cero grupos. Imposible generar.";
  if (d_.Curso.NGRUP > LETRAS_ALFABETO)
    return "El curso tiene más de " + std::to_string(LETRAS_ALFABETO) + " grupos. Imposible generar.";
  // A student without any subject leaves no subject common to the whole
  // course, and every common one looks like an optional one not filled in:
  // those students are named instead of the columns.
  auto porColumnas = [this](std::string motivo) {
    if (sinAsignaturas_.empty()) return motivo;
    constexpr std::size_t kNombrados = 10;
    std::vector<std::string> nombres(sinAsignaturas_.begin(),
                                     sinAsignaturas_.begin() + std::min(sinAsignaturas_.size(), kNombrados));
    if (sinAsignaturas_.size() > kNombrados)
      nombres.push_back(std::to_string(sinAsignaturas_.size() - kNombrados) + " más");
    const bool uno = sinAsignaturas_.size() == 1;
    return std::string(uno ? "El alumno " : "Los alumnos ") + Enumerar(nombres) + (uno ? " no tiene" : " no tienen") +
           " ninguna asignatura, y así ninguna asignatura es común a todo el curso. Escriba sus asignaturas en \"3 - "
           "Alumnos\" o anúlelos allí. Imposible generar.";
  };
  for (const RegAsigCur& a : d_.Asignaturas) {
    if (!EnLista(noComunesActivos_, a.ASIG)) continue;
    if (a.NDIV == 0 || a.MAXALUM == 0 || a.NPROF == 0 || a.BLOPT == 0 || a.NASALUM == 0)
      return porColumnas(
          "Para utilizar el organizador automático, deben rellenarse todas las columnas de las asignaturas "
          "optativas en ASIGNATURAS POR CURSO.");
  }
  // The search places every optional subject that counts: one whose columns
  // are still empty (a course whose subjects were never classified) could
  // never be placed, and the run would end with nobody placed.
  std::vector<std::string> sinRellenar;
  for (const RegAsigCur& a : d_.Asignaturas) {
    if (!EnLista(optativasCuentan_, a.ASIG)) continue;
    if (a.NDIV == 0 || a.MAXALUM == 0 || a.NPROF == 0 || a.BLOPT == 0 || a.NASALUM == 0)
      sinRellenar.push_back(text::cp1252ToUtf8(a.ASIG));
  }
  if (!sinRellenar.empty()) {
    std::string lista;
    for (const std::string& a : sinRellenar) lista += (lista.empty() ? "" : ", ") + a;
    const bool una = sinRellenar.size() == 1;
    return porColumnas(std::string(una ? "La asignatura optativa " : "Las asignaturas optativas ") + lista +
                       (una ? " no tiene rellenas" : " no tienen rellenas") +
                       " todas sus columnas en ASIGNATURAS POR CURSO (¿no se han clasificado las asignaturas del "
                       "curso?). Imposible generar.");
  }
  for (const RegAsigCur& a : d_.Asignaturas) {
    if (a.NDIV > LETRAS_ALFABETO)
      return "La asignatura " + text::cp1252ToUtf8(a.ASIG) + " tiene más de " + std::to_string(LETRAS_ALFABETO) +
             " divisiones. Imposible generar.";
    // Each connection value is tried for every division of every group.
    if (a.NASALUM > LETRAS_ALFABETO)
      return "La asignatura " + text::cp1252ToUtf8(a.ASIG) + " tiene más de " + std::to_string(LETRAS_ALFABETO) +
             " conexiones (NASALUM " + std::to_string(a.NASALUM) + "). Imposible generar.";
  }
  return std::nullopt;
}

std::string Organizador::ClaveAgrupar(const RegTipo& r) const {
  std::vector<std::tuple<int, int, int>> c;
  for (const RanuraTipo& s : r.R)
    if (const int p = Posicion(optativasCuentan_, s.ASIG); !s.ASIG.empty() && p >= 0) c.emplace_back(p, s.DIV, s.CON);
  return ClaveComun(r.GRUPO, r.OPCION, r.REPITE) + ClaveRanuras(c);
}

std::string Organizador::ClaveDeTipo(const RegTipo& t) const {
  std::vector<std::tuple<int, int, int>> c;
  for (const RanuraTipo& s : t.R)
    if (const int a = s.ASIG.empty() ? -1 : d_.AsigDe(s.ASIG); a >= 0) c.emplace_back(a, s.DIV, s.CON);
  return ClaveComun(t.GRUPO, t.OPCION, t.REPITE) + ClaveRanuras(c);
}

std::string Organizador::ClaveFila(const FilaAlumno& f) {
  std::vector<std::tuple<int, int, int>> c;
  for (const RanuraFila& r : f.R)
    if (r.Asig >= 0) c.emplace_back(r.Asig, r.DIV, r.CON);
  return ClaveComun(f.GRUPO, f.OPCION, f.REPITE) + ClaveRanuras(c);
}

void Organizador::AgruparTipos() {
  d_.Tipos.clear();
  d_.RanurasTipos = 0;
  for (const RegTipo& r : d_.TiposEnGrupos)
    for (int k = 0; k < NUM_ASIG; ++k)
      if (!r.R[static_cast<std::size_t>(k)].ASIG.empty()) d_.RanurasTipos = std::max(d_.RanurasTipos, k + 1);
  // One type per group, option, repeater flag and counted subjects with their
  // divisions and connections (the same subjects each as often).
  std::unordered_map<std::string, std::size_t> tipoDe;
  for (const RegTipo& r : d_.TiposEnGrupos) {
    const std::string clave = ClaveAgrupar(r);
    if (auto it = tipoDe.find(clave); it != tipoDe.end()) {
      d_.Tipos[it->second].NALUM += r.NALUM;
      continue;
    }
    RegTipo t = r;
    t.R = {};
    std::size_t q = 0;
    for (const RanuraTipo& s : r.R)
      if (!s.ASIG.empty() && EnLista(optativasCuentan_, s.ASIG)) t.R[q++] = {s.ASIG, s.DIV, s.CON, true};
    tipoDe.emplace(clave, d_.Tipos.size());
    d_.Tipos.push_back(t);
  }
  for (std::size_t i = 0; i < d_.Tipos.size(); ++i) d_.Tipos[i].NUMERO = static_cast<int>(i + 1);
}

int Organizador::TotalAlumnos() const {
  return static_cast<int>(d_.TiposEnGrupos.size());
}

int Organizador::SinColocar() const {
  if (!d_.Filas.empty())
    return static_cast<int>(
        std::count_if(d_.Filas.begin(), d_.Filas.end(), [](const FilaAlumno& f) { return f.GRUPO < 0; }));
  // A group the course no longer has is none: the run takes its students out of it.
  return static_cast<int>(std::count_if(d_.TiposEnGrupos.begin(), d_.TiposEnGrupos.end(),
                                        [this](const RegTipo& r) { return r.GRUPO < 0 || r.GRUPO >= d_.NGRUP(); }));
}

// ---------------------------------------------------------------- run arrays

// The row of each type-in-group record: its optional subjects that count (those
// of the course), with the record's division and connection when it is placed.
void Organizador::FilasDesdeRegistros() {
  d_.Filas.assign(d_.TiposEnGrupos.size(), FilaAlumno{});
  for (std::size_t i = 0; i < d_.TiposEnGrupos.size(); ++i) {
    const RegTipo& r = d_.TiposEnGrupos[i];
    FilaAlumno& f = d_.Filas[i];
    f.Origen = static_cast<int>(i);
    f.NALUM = 1;
    f.OPCION = r.OPCION;
    f.REPITE = r.REPITE;
    f.SELEC = r.SELEC;
    f.GRUPO = r.GRUPO >= 0 ? r.GRUPO : -1;
    std::size_t q = 0;
    for (const RanuraTipo& s : r.R) {
      const int a = s.ASIG.empty() || !EnLista(optativasCuentan_, s.ASIG) ? -1 : d_.AsigDe(s.ASIG);
      if (a < 0) continue;
      d_.C(a).Total += r.NALUM;
      RanuraFila& x = f.R[q++];
      x.Asig = a;
      if (r.GRUPO < 0) continue;
      if (s.DIV >= 0) x.DIV = s.DIV;
      x.CON = s.CON;
    }
  }
}

void Organizador::ContarDesdeFilas() {
  const int grupos = d_.NGRUP();
  // A class in a division its subject no longer has (NDIV lowered since) is
  // taken out of it into the group's class without division. That class keeps
  // the connection of the students who were in it already; the connection of
  // the division left goes with it only where the class had nobody else.
  struct Conexion {
    int Asig, Celda, Valor;
  };
  std::vector<Conexion> sacadas, propias;
  for (FilaAlumno& f : d_.Filas) {
    if (f.GRUPO >= grupos) f.GRUPO = -1;
    if (f.GRUPO < 0) continue;
    d_.CCurso.AlumnosGrupo[static_cast<std::size_t>(f.GRUPO)] += f.NALUM;
    if (f.OPCION >= 'A' && f.OPCION <= 'J')
      d_.CCurso.Opciones[static_cast<std::size_t>(f.GRUPO)][static_cast<std::size_t>(f.OPCION - 'A')] += f.NALUM;
    for (RanuraFila& r : f.R) {
      if (r.Asig < 0) continue;
      ClavAsig& c = d_.C(r.Asig);
      const bool sacada = r.DIV >= c.NDIV;
      if (sacada) r.DIV = -1;
      const int dv = r.DIV < 0 ? c.NDIV : r.DIV;
      const int celda = c.Celda(dv, f.GRUPO);
      c.PorDivision[static_cast<std::size_t>(dv)] += f.NALUM;
      c.Alumnos[static_cast<std::size_t>(celda)] += f.NALUM;
      (sacada ? sacadas : propias).push_back({r.Asig, celda, r.CON});
    }
  }
  for (const std::vector<Conexion>* v : {&sacadas, &propias})
    for (const Conexion& x : *v) d_.C(x.Asig).Fijada[static_cast<std::size_t>(x.Celda)] = x.Valor;
  d_.CambiaTodoTrabajo();
}

bool Organizador::AsignaClav() {
  AsignarMatrices(d_);
  FilasDesdeRegistros();
  // The types of the rows, index by key once.
  std::unordered_map<std::string, int> tipoDe;
  for (const RegTipo& t : d_.Tipos) tipoDe.emplace(ClaveDeTipo(t), t.NUMERO);
  for (FilaAlumno& f : d_.Filas) {
    auto it = tipoDe.find(ClaveFila(f));
    f.Tipo = it == tipoDe.end() ? -1 : it->second;
  }
  // Smallest types first: the search takes the rows from the last.
  auto alumnosTipo = [this](const FilaAlumno& f) {
    return f.Tipo > 0 ? d_.Tipos[static_cast<std::size_t>(f.Tipo - 1)].NALUM : 0;
  };
  OrdenarShell(
      static_cast<int>(d_.Filas.size()),
      [&](int i, int j) {
        const FilaAlumno &a = d_.Filas[static_cast<std::size_t>(i)], &b = d_.Filas[static_cast<std::size_t>(j)];
        if (alumnosTipo(a) != alumnosTipo(b)) return alumnosTipo(a) > alumnosTipo(b) ? 1 : -1;
        return a.Tipo > b.Tipo ? 1 : (a.Tipo < b.Tipo ? -1 : 0);
      },
      [&](int i, int j) { std::swap(d_.Filas[static_cast<std::size_t>(i)], d_.Filas[static_cast<std::size_t>(j)]); });
  filasDeTipo_.assign(d_.Tipos.size() + 1, {});
  grupoFila_.assign(d_.Filas.size(), -1);
  for (std::size_t i = 0; i < d_.Filas.size(); ++i) {
    const int t = d_.Filas[i].Tipo;
    filasDeTipo_[t > 0 ? static_cast<std::size_t>(t - 1) : d_.Tipos.size()].push_back(static_cast<int>(i));
  }
  for (std::size_t s = 0; s < d_.Asignaturas.size(); ++s) {
    ClavAsig& c = d_.Clav[s];
    RegAsigCur& a = d_.Asignaturas[s];
    if (c.NDIV == 0) continue;
    c.Objetivo = Arriba(c.Total, c.NDIV);
    a.MAXALUM = std::max(a.MAXALUM, c.Objetivo);
  }
  for (const RegTipo& t : d_.Tipos) d_.CCurso.Total += t.NALUM;
  d_.CCurso.Objetivo = Arriba(d_.CCurso.Total, d_.NGRUP());
  d_.Curso.MAXALUM = std::max(d_.Curso.MAXALUM, d_.CCurso.Objetivo);
  d_.Ranuras = 0;
  for (const FilaAlumno& f : d_.Filas)
    for (int q = 0; q <= NUM_ASIG; ++q)
      if (f.R[static_cast<std::size_t>(q)].Asig >= 0) {
        d_.Ranuras = std::max(d_.Ranuras, q + 1);
        for (int p = 0; p < q; ++p)
          if (const int a = f.R[static_cast<std::size_t>(p)].Asig; a >= 0) {
            const int b = f.R[static_cast<std::size_t>(q)].Asig;
            d_.Juntas[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = 1;
            d_.Juntas[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = 1;
          }
      }
  d_.CCurso.NAsig = static_cast<int>(d_.Asignaturas.size());
  ContarDesdeFilas();
  for (std::size_t i = 0; i < d_.Filas.size(); ++i) grupoFila_[i] = d_.Filas[i].GRUPO;
  ContarUtiles();
  ContarProfesores(d_);
  return !d_.Tipos.empty();
}

void Organizador::ContarUtiles() {
  for (ClavAsig& c : d_.Clav) {
    int sinDivision = 0;
    for (int g = 0; g < c.NGRUP; ++g) sinDivision += c.Alumnos[static_cast<std::size_t>(c.Celda(c.NDIV, g))] > 0;
    c.Utiles = c.NDIV - sinDivision;
  }
}

void Organizador::DarDivisionesAClasesSinLetra() {
  sinLetra_.clear();
  for (int s = 0; s < static_cast<int>(d_.Clav.size()); ++s) {
    ClavAsig& c = d_.C(s);
    for (int g = 0; g < c.NGRUP; ++g) {
      const std::size_t sin = static_cast<std::size_t>(c.Celda(c.NDIV, g));
      if (c.Alumnos[sin] == 0) continue;
      // A division no group uses stands for the class.
      int dv = 0;
      while (dv < c.NDIV && c.PorDivision[static_cast<std::size_t>(dv)] > 0) ++dv;
      if (dv == c.NDIV) continue;
      const std::size_t celda = static_cast<std::size_t>(c.Celda(dv, g));
      const int alumnos = c.Alumnos[sin];
      c.Alumnos[celda] = alumnos;
      c.Fijada[celda] = c.Fijada[sin];
      c.PorDivision[static_cast<std::size_t>(dv)] += alumnos;
      c.PorDivision[static_cast<std::size_t>(c.NDIV)] -= alumnos;
      c.Alumnos[sin] = 0;
      c.Fijada[sin] = -1;
      for (FilaAlumno& f : d_.Filas)
        if (f.GRUPO == g)
          for (RanuraFila& r : f.R)
            if (r.Asig == s && r.DIV < 0) r.DIV = dv;
      sinLetra_.push_back({s, dv, g});
    }
  }
  d_.CambiaTodoTrabajo();
  ContarUtiles();
}

void Organizador::SacarFilasSinClase() {
  bool sacadas = false;
  for (FilaAlumno& f : d_.Filas) {
    if (f.GRUPO < 0 ||
        std::none_of(f.R.begin(), f.R.end(), [](const RanuraFila& r) { return r.Asig >= 0 && r.DIV < 0; }))
      continue;
    // Out of the group's classes without a division; Quitar takes it out of the rest.
    for (const RanuraFila& r : f.R) {
      if (r.Asig < 0 || r.DIV >= 0) continue;
      ClavAsig& c = d_.C(r.Asig);
      const std::size_t x = static_cast<std::size_t>(c.Celda(c.NDIV, f.GRUPO));
      c.Alumnos[x] -= f.NALUM;
      if (c.Alumnos[x] == 0) c.Fijada[x] = -1;
      c.PorDivision[static_cast<std::size_t>(c.NDIV)] -= f.NALUM;
      d_.CambiaTrabajo(r.Asig);
    }
    Quitar(f);
    f.SELEC = true;
    sacadas = true;
  }
  if (sacadas) ContarUtiles();
}

bool Organizador::SinLetraDeOtroGrupo(int s, int dv, int g) const {
  return std::any_of(sinLetra_.begin(), sinLetra_.end(),
                     [&](const std::array<int, 3>& x) { return x[0] == s && x[1] == dv && x[2] != g; });
}

}  // namespace vardes::grupos
