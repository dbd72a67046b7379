#include "core/integridad.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "core/apilado.h"
#include "core/archivo_datos.h"
#include "core/bytes_archivo.h"
#include "core/colocacion.h"
#include "core/medidas.h"
#include "core/numeracion.h"
#include "core/preparacion.h"
#include "core/registros_datos.h"
#include "platform/text.h"

namespace vardes {

namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view cp1252) {
  return text::cp1252ToUtf8(text::trimRight(cp1252));
}
template <std::size_t N>
std::string Utf8(const char (&campo)[N]) {
  return Utf8(text::fieldView(campo));
}

const char* NombreTipo(TipoRecurso t) {
  return t == TipoRecurso::Grupo ? "grupo" : t == TipoRecurso::Profe ? "profesor" : "aula";
}

// The findings, up to the limit.
class Hallazgos {
 public:
  explicit Hallazgos(int max) : max_(std::max(1, max)) {}
  bool Lleno() const { return static_cast<int>(v_.size()) >= max_; }
  void Anotar(FaltaIntegridad f, std::string texto) {
    if (!Lleno()) v_.push_back({f, std::move(texto)});
  }
  std::vector<HallazgoIntegridad> Lista() && { return std::move(v_); }

 private:
  int max_;
  std::vector<HallazgoIntegridad> v_;
};

// "línea 12 (MAT 1ESOA PDD)": the line's slot and the codes it names.
std::string Linea(const Modelo& m, int32_t linea) {
  const TAsig* a = DameAsig(m, linea);
  if (!a || linea < 0 || linea >= MaxAsig) return "línea " + std::to_string(linea);
  return "línea " + std::to_string(linea) + " (" + Utf8(a->Asig) + " " + Utf8(a->Grup) + " " + Utf8(a->Prof) + ")";
}

std::string Sesion(const Modelo& m, int s) {
  const TSesion& x = m.ListaSesiones[s];
  std::string t = "sesión " + std::to_string(s);
  if (SesionReal(x)) t += " de la " + Linea(m, x.IndAsig);
  return t;
}

// "celda 14 (día 2, hora 1)": a cell of the week with its day and hour, 1-based.
std::string Celda(const Modelo& m, int c) {
  const int dia = std::max(1, m.CeldasDia());
  std::string t = "celda " + std::to_string(c) + " (día " + std::to_string(c / dia + 1) + ", hora " +
                  std::to_string(c % dia / 2 + 1);
  if (c % 2) t += " y media";
  return t + ")";
}

std::string Entidad(const Modelo& m, TipoRecurso t, int i) {
  const TRecurso* lista = m.Lista(t);
  std::string s = std::string(NombreTipo(t)) + " " + std::to_string(i);
  if (i >= 0 && i < Modelo::MaxRecursos(t)) s += " «" + Utf8(lista[i].Abrev) + "»";
  return s;
}

// The last session index that can be looked at.
int Ultima(const Modelo& m) {
  return std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1);
}

// --------------------------------------------------------------------------- rings

// Each session's ring, named by its lowest member; -1 for a session whose ring
// is broken (reported once).
std::vector<int> Anillos(const Modelo& m, Hallazgos& h) {
  const int ultima = Ultima(m);
  std::vector<int> anillo(static_cast<std::size_t>(ultima + 1), -2);
  std::vector<int> miembros;
  for (int i = 0; i <= ultima; ++i) {
    if (anillo[std::size_t(i)] != -2) continue;
    miembros.assign(1, i);
    bool cerrado = false;
    int j = i;
    for (int paso = 0; paso <= ultima + 1; ++paso) {
      j = m.ListaSesiones[j].Siguiente;
      if (j < 0 || j > ultima || (j != i && anillo[std::size_t(j)] != -2)) break;
      if (j == i) {
        cerrado = true;
        break;
      }
      miembros.push_back(j);
    }
    const int nombre = cerrado ? *std::min_element(miembros.begin(), miembros.end()) : -1;
    if (!cerrado)
      h.Anotar(FaltaIntegridad::AnilloRoto, "El anillo de la " + Sesion(m, i) + " no se cierra: su enlace " +
                                                std::to_string(j) + " sale de las sesiones o entra en otro anillo.");
    for (int k : miembros)
      if (anillo[std::size_t(k)] == -2) anillo[std::size_t(k)] = nombre;
  }
  return anillo;
}

// The entity a placed member occupies: the first candidate whose slot is in use.
int EnUso(const Modelo& m, TipoRecurso t, std::initializer_list<int32_t> candidatos) {
  const TRecurso* lista = m.Lista(t);
  const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
  for (int32_t c : candidatos)
    if (c >= 0 && c < n && lista[c].Id != VACIO) return c;
  return -1;
}

// Placement of rings: whole, at their offsets, inside one day of the week;
// fixed sessions placed.
void ComprobarColocacion(const Modelo& m, const std::vector<int>& anillo, Hallazgos& h) {
  const int ultima = Ultima(m);
  const int semana = std::clamp(m.CeldasSemana(), 0, MAX_CELDAS), dia = std::max(1, m.CeldasDia());
  const int unidad = m.UnidadSesion();
  // Per ring: its start as its first placed member says, and whether one
  // member is placed and another is not.
  struct Estado {
    int inicio = -1, colocada = -1, suelta = -1;
    bool otroInicio = false;
  };
  std::map<int, Estado> estados;
  for (int i = 0; i <= ultima && !h.Lleno(); ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || anillo[std::size_t(i)] < 0) continue;
    Estado& e = estados[anillo[std::size_t(i)]];
    if (x.Inicio < 0) {
      if (e.suelta < 0) e.suelta = i;
      if (x.Marcas & MARCA_FIJA)
        h.Anotar(FaltaIntegridad::FijaSinColocar, "La " + Sesion(m, i) + " está fijada y no está colocada.");
      continue;
    }
    if (e.colocada < 0) e.colocada = i;
    const int inicio = x.Inicio - (x.ColBloque + x.PosBloque) * unidad;
    if (e.inicio < 0 && !e.otroInicio)
      e.inicio = inicio;
    else if (e.inicio != inicio)
      e.otroInicio = true;
    const int fin = x.Inicio + std::max<int>(x.Duracion, 1) - 1;
    if (x.Duracion <= 0 || fin >= semana || x.Inicio / dia != fin / dia)
      h.Anotar(FaltaIntegridad::FueraDeSemana, "La " + Sesion(m, i) + " está colocada en la " + Celda(m, x.Inicio) +
                                                   " con " + std::to_string(x.Duracion) +
                                                   " medias horas: sale de su día o de la semana.");
  }
  for (const auto& [nombre, e] : estados) {
    if (h.Lleno()) break;
    if (e.colocada >= 0 && e.suelta >= 0)
      h.Anotar(FaltaIntegridad::AnilloPartido, "En el anillo de la sesión " + std::to_string(nombre) + " la " +
                                                   Sesion(m, e.colocada) + " está colocada y la " +
                                                   Sesion(m, e.suelta) + " no.");
    else if (e.otroInicio)
      h.Anotar(FaltaIntegridad::AnilloPartido, "Los miembros del anillo de la sesión " + std::to_string(nombre) +
                                                   " no están colocados cada uno en su sitio del bloque.");
  }
}

// --------------------------------------------------------------------------- connections

// The placed sessions of one column of a connection's matrix run at one time:
// they stand at one start cell. A session is of the matrix whose cell at its
// row and column holds its line: its flexible connection's when it has one,
// else its ordinary connection's (a matrix built since the sessions were
// made, which no longer holds them there, names nothing). Sessions set apart
// from their partners stand unplaced and are left aside.
void ComprobarColumnas(const Modelo& m, Hallazgos& h) {
  const int ultima = Ultima(m);
  struct Columna {
    int sesion, inicio;
    bool nombrada;
  };
  std::map<std::pair<int, int>, Columna> columnas;
  for (int i = 0; i <= ultima && !h.Lleno(); ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0) continue;
    int conexion = -1;
    for (const int32_t n : {int32_t(x.NConFlex), int32_t(x.NCon)}) {
      const int c = NumeroConexion(n);
      const TCeldaConex* celda = c >= 0 ? DameCeldaConex(m, c, x.FilaConex, x.ColConex) : nullptr;
      if (celda && celda->IndAsig == x.IndAsig) {
        conexion = c;
        break;
      }
    }
    if (conexion < 0) continue;
    auto [it, nueva] = columnas.try_emplace({conexion, int(x.ColConex)}, Columna{i, x.Inicio, false});
    Columna& col = it->second;
    if (nueva || col.inicio == x.Inicio || col.nombrada) continue;
    col.nombrada = true;
    h.Anotar(FaltaIntegridad::ColumnaPartida, "La columna " + std::to_string(x.ColConex) + " de la conexión " +
                                                  std::to_string(conexion) + " está a dos horas: la " +
                                                  Sesion(m, col.sesion) + " en la " + Celda(m, col.inicio) + " y la " +
                                                  Sesion(m, i) + " en la " + Celda(m, x.Inicio) + ".");
  }
}

// --------------------------------------------------------------------------- grids

// The grids are exactly what the placed sessions put there.
void ComprobarRejillas(const Modelo& m, const std::vector<int>& anillo, Hallazgos& h) {
  const int ultima = Ultima(m);
  constexpr std::array<TipoRecurso, 3> tipos = {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula};
  // The expected occupant of each cell: one ring (groups, teachers), a set of
  // rings (rooms).
  std::map<std::pair<int, int>, int> esperado[2];
  std::map<std::pair<int, int>, std::set<int>> enAula;
  for (int i = 0; i <= ultima && !h.Lleno(); ++i) {
    const TSesion& x = m.ListaSesiones[i];
    const int a = anillo[std::size_t(i)];
    if (!SesionReal(x) || x.Inicio < 0 || a < 0) continue;
    const int ent[3] = {EnUso(m, TipoRecurso::Grupo, {x.IndGrupoReasig, x.IndGrupo}),
                        EnUso(m, TipoRecurso::Profe, {x.IndProfeReasig, x.IndProfe, x.IndProfeElegido}),
                        EnUso(m, TipoRecurso::Aula, {x.IndAulaReasig, x.IndAula, x.IndAulaElegida})};
    for (int c = x.Inicio; c < std::min(x.Inicio + x.Duracion, MAX_CELDAS); ++c) {
      for (int k = 0; k < 2; ++k) {
        if (ent[k] < 0) continue;
        auto [it, nuevo] = esperado[k].emplace(std::make_pair(ent[k], c), a);
        if (!nuevo && it->second != a)
          h.Anotar(FaltaIntegridad::FueraDeRejilla, "La " + Sesion(m, i) + " y la sesión " +
                                                        std::to_string(it->second) + " ocupan la " + Celda(m, c) +
                                                        " del " + Entidad(m, tipos[std::size_t(k)], ent[k]) + ".");
      }
      if (ent[2] >= 0) enAula[{ent[2], c}].insert(a);
    }
  }
  auto anilloDe = [&](int32_t v) { return v >= 0 && v <= ultima ? anillo[std::size_t(v)] : -3; };
  // Groups and teachers: the rows that may hold a cell, then the grid of
  // every entity not prepared yet.
  for (int k = 0; k < 2 && !h.Lleno(); ++k) {
    const TipoRecurso t = tipos[std::size_t(k)];
    const TRecurso* lista = m.Lista(t);
    const int filas = FilasEnUso(m, t);
    for (int e = 0; e < filas && !h.Lleno(); ++e) {
      for (int c = 0; c < MAX_CELDAS && !h.Lleno(); ++c) {
        const int32_t v = lista[e].Ocupacion[c];
        const auto it = esperado[k].find({e, c});
        const int quiere = it == esperado[k].end() ? -1 : it->second;
        if (quiere < 0 && v != -1)
          h.Anotar(FaltaIntegridad::CeldaAjena,
                   "La " + Celda(m, c) + " del " + Entidad(m, t, e) + " tiene la " +
                       (v >= 0 && v <= ultima ? Sesion(m, v) : "sesión " + std::to_string(v)) +
                       ", que no está colocada allí.");
        else if (quiere >= 0 && anilloDe(v) != quiere)
          h.Anotar(FaltaIntegridad::FueraDeRejilla, "La sesión " + std::to_string(quiere) + " (" + Sesion(m, quiere) +
                                                        ") está colocada en la " + Celda(m, c) + " y la rejilla del " +
                                                        Entidad(m, t, e) + " no la tiene.");
      }
    }
  }
  // Rooms: layers packed from 0, each ring once, the rings of the sessions placed.
  {
    const TRecurso* lista = m.ListaAulas.get();
    const int filas = FilasEnUso(m, TipoRecurso::Aula);
    for (int e = 0; e < filas && !h.Lleno(); ++e)
      for (int c = 0; c < MAX_CELDAS && !h.Lleno(); ++c) {
        std::set<int> hay;
        bool hueco = false, mal = false;
        for (int capa = 0; capa < CAPAS_AULA; ++capa) {
          const int32_t v = lista[e].Ocupacion[capa * MAX_CELDAS + c];
          if (v < 0) {
            hueco = true;
            continue;
          }
          mal = mal || hueco || !hay.insert(anilloDe(v)).second;
        }
        const auto it = enAula.find({e, c});
        const std::set<int> quiere = it == enAula.end() ? std::set<int>{} : it->second;
        if (mal || hay != quiere) {
          std::string t = "La " + Celda(m, c) + " del " + Entidad(m, TipoRecurso::Aula, e) + " tiene ";
          t += std::to_string(hay.size()) + " anillos";
          if (mal) t += " (con huecos o repetidos)";
          t += " y están colocados allí " + std::to_string(quiere.size()) + ".";
          h.Anotar(hay.size() < quiere.size() ? FaltaIntegridad::FueraDeRejilla : FaltaIntegridad::CeldaAjena,
                   std::move(t));
        }
      }
  }
  // The grid every entity without a row of its own shows.
  for (int k = 0; k < CAPAS_AULA * MAX_CELDAS && !h.Lleno(); ++k)
    if (m.RejillaVacia[k] != -1) {
      h.Anotar(FaltaIntegridad::CeldaAjena, "La rejilla de las entidades sin horario tiene la sesión " +
                                                std::to_string(m.RejillaVacia[k]) + " en la " +
                                                Celda(m, k % MAX_CELDAS) + ".");
      break;
    }
}

// --------------------------------------------------------------------------- lines

// A copy of the data of `m` (no sessions) in `d`, a model as NuevoModelo gives
// it: the parameters, records, counters and connection matrices that key
// assignment, numbering and stacking read.
void CopiarDatos(const Modelo& m, Modelo& d) {
  static_cast<ParametrosGenerales&>(d) = static_cast<const ParametrosGenerales&>(m);
  d.NumNomAsg = std::clamp(m.NumNomAsg, 0, MaxNomAsg);
  std::copy_n(m.ListaNomAsg.get(), d.NumNomAsg, d.ListaNomAsg.get());
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const int n = std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t));
    d.NumRecursos(t) = n;
    for (int i = 0; i < n; ++i) {
      int32_t* ocupacion = d.Lista(t)[i].Ocupacion;
      d.Lista(t)[i] = m.Lista(t)[i];
      d.Lista(t)[i].Ocupacion = ocupacion;
    }
  }
  PrepararRejillas(d);
  d.NumAsig = std::clamp(m.NumAsig, 0, MaxAsig);
  std::copy_n(m.ListaAsig.get(), d.NumAsig, d.ListaAsig.get());
  d.NumAsigProf = std::clamp(m.NumAsigProf, 0, MaxAsigProf);
  std::copy_n(m.ListaAsigProf.get(), d.NumAsigProf, d.ListaAsigProf.get());
  d.NumAsigDepart = std::clamp(m.NumAsigDepart, 0, MaxAsigDepart);
  std::copy_n(m.ListaAsigDepart.get(), d.NumAsigDepart, d.ListaAsigDepart.get());
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& o = m.ListaConexiones[k];
    TConexion& c = d.ListaConexiones[k];
    c.ColorFondo = o.ColorFondo;
    c.EstiloFond = o.EstiloFond;
    c.ColorFuent = o.ColorFuent;
    c.TipoDistrib = o.TipoDistrib;
    c.Lineas.reset();
    c.Matriz.reset();
    c.Filas = c.Columnas = 0;
    if (!o.Matriz || o.Filas <= 0 || o.Columnas <= 0) continue;
    const std::size_t celdas = std::size_t(o.Filas + 1) * std::size_t(o.Columnas) + 1;
    c.Matriz = std::make_unique<TCeldaConex[]>(celdas);
    std::copy_n(o.Matriz.get(), celdas, c.Matriz.get());
    c.Filas = o.Filas;
    c.Columnas = o.Columnas;
  }
}

// What the sessions of a line are made of, as the line's data make them.
struct FormaSesion {
  int32_t nomAsg, grupo, profe, aula;
  bool operator==(const FormaSesion&) const = default;
};
FormaSesion Forma(const TSesion& x) {
  return {x.IndNomAsg, x.IndGrupo, x.IndProfe, x.IndAula};
}
FormaSesion Forma(const TAsig& a) {
  return {a.IndNomAsg, a.IndGrupo, a.IndProfe, a.IndAula};
}

std::string TextoForma(const Modelo& m, const FormaSesion& f) {
  // Each record by its code and slot: two records may share a code.
  auto nombre = [&](TipoRecurso t, int32_t i) {
    if (i == VARIOS) return std::string("varios");
    if (i < 0 || i >= Modelo::MaxRecursos(t)) return std::string("ninguno");
    return "«" + Utf8(m.Lista(t)[i].Abrev) + "» (" + std::to_string(i) + ")";
  };
  const std::string asig = f.nomAsg >= 0 && f.nomAsg < MaxNomAsg
                               ? "«" + Utf8(m.ListaNomAsg[f.nomAsg].Abrev) + "» (" + std::to_string(f.nomAsg) + ")"
                               : "ninguna";
  return "asignatura " + asig + ", grupo " + nombre(TipoRecurso::Grupo, f.grupo) + ", profesor " +
         nombre(TipoRecurso::Profe, f.profe) + ", aula " + nombre(TipoRecurso::Aula, f.aula);
}

std::string Duraciones(const std::vector<int>& d) {
  std::string t;
  for (int x : d) t += (t.empty() ? "" : " ") + std::to_string(x);
  return t.empty() ? "ninguna" : t;
}

// What a rebuild would make of the data now: key assignment, numbering and
// stacking on a copy; the sessions of the copy by line. No copy when the data
// cannot be stacked.
struct Apilado {
  std::unique_ptr<Modelo> copia;
  std::map<int32_t, std::vector<int>> hechas;
};
Apilado Apilar(const Modelo& m) {
  Apilado a;
  a.copia = NuevoModelo();
  if (!a.copia) return a;
  CopiarDatos(m, *a.copia);
  Preparacion p;
  TrabajoNumeracion t;
  a.copia->ClavesPendientes = 1;
  if (!Numerar(*a.copia, p, t, nullptr) || !Apila(*a.copia, p, t)) {
    a.copia.reset();
    return a;
  }
  for (int i = 0; i <= a.copia->UltimaSesion; ++i)
    if (SesionReal(a.copia->ListaSesiones[i])) a.hechas[a.copia->ListaSesiones[i].IndAsig].push_back(i);
  return a;
}

// Every session belongs to a line in use, and each line (those with a placed
// session, or all) has the sessions its data make now: as many, as long, of
// the subject, group, teacher and room its codes name.
void ComprobarLineas(const Modelo& m, const OpcionesIntegridad& o, Hallazgos& h) {
  const int ultima = Ultima(m);
  const int numAsig = std::clamp(m.NumAsig, 0, MaxAsig);
  std::map<int32_t, std::vector<int>> porLinea;
  std::set<int32_t> colocadas;
  for (int i = 0; i <= ultima; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig == VACIO) continue;
    const bool enUso = x.IndAsig >= 0 && x.IndAsig < numAsig && m.ListaAsig[x.IndAsig].Id != VACIO;
    if (!enUso) {
      if (x.Inicio >= 0 || o.TodasLasLineas)
        h.Anotar(FaltaIntegridad::SesionSinLinea,
                 "La sesión " + std::to_string(i) + (x.Inicio >= 0 ? ", colocada en la " + Celda(m, x.Inicio) : "") +
                     ", es de la línea " + std::to_string(x.IndAsig) + ", que no existe.");
      continue;
    }
    porLinea[x.IndAsig].push_back(i);
    if (x.Inicio >= 0) colocadas.insert(x.IndAsig);
  }
  if (h.Lleno()) return;

  Apilado apilado = Apilar(m);
  const bool apilada = apilado.copia != nullptr;
  const std::unique_ptr<Modelo>& copia = apilado.copia;
  std::map<int32_t, std::vector<int>>& hechas = apilado.hechas;

  for (int l = 0; l < numAsig && !h.Lleno(); ++l) {
    if (m.ListaAsig[l].Id == VACIO || (!o.TodasLasLineas && !colocadas.count(l))) continue;
    // A line without subject (a new line not filled in yet) makes nothing
    // the user sees while nothing of it stands on the timetable.
    const std::string_view asig = text::trim(text::fieldView(m.ListaAsig[l].Asig));
    if (!colocadas.count(l) && (asig.empty() || asig == "." || asig == "-")) continue;
    const std::vector<int>& suyas = porLinea[l];
    // The subject, group, teacher and room its codes name now.
    const FormaSesion forma = Forma(apilada ? copia->ListaAsig[l] : m.ListaAsig[l]);
    for (int s : suyas) {
      const TSesion& x = m.ListaSesiones[s];
      if (Forma(x) == forma) continue;
      h.Anotar(FaltaIntegridad::DatosDeSesion,
               "La " + Sesion(m, s) + (x.Inicio >= 0 ? ", colocada en la " + Celda(m, x.Inicio) : "") + ", tiene " +
                   TextoForma(m, Forma(x)) + " y su línea dice " + TextoForma(m, forma) + ".");
      break;
    }
    // A placed session holds in the grids the room its line gives it (its
    // room, the one chosen from its list or pattern, or the one reassigned),
    // and no other: a chosen room left on a session whose line has one room
    // or none would keep that room busy while every view shows it free.
    for (int s : suyas) {
      const TSesion& x = m.ListaSesiones[s];
      if (x.Inicio < 0) continue;
      const int ocupa = EnUso(m, TipoRecurso::Aula, {x.IndAulaReasig, x.IndAula, x.IndAulaElegida});
      const int suya = EnUso(m, TipoRecurso::Aula, {AulaEfectiva(x)});
      if (ocupa == suya) continue;
      auto aula = [&](int a) { return a < 0 ? std::string("ninguna") : "«" + Utf8(m.ListaAulas[a].Abrev) + "»"; };
      h.Anotar(FaltaIntegridad::DatosDeSesion, "La " + Sesion(m, s) + ", colocada en la " + Celda(m, x.Inicio) +
                                                   ", ocupa el aula " + aula(ocupa) + " y su aula es " + aula(suya) +
                                                   ".");
      break;
    }
    if (!apilada) continue;
    std::vector<int> tiene, hace;
    for (int s : suyas) tiene.push_back(m.ListaSesiones[s].Duracion);
    for (int s : hechas[l]) hace.push_back(copia->ListaSesiones[s].Duracion);
    std::sort(tiene.begin(), tiene.end());
    std::sort(hace.begin(), hace.end());
    // What the pattern counts, read on its own: the sessions of a line
    // outside connections cover its cells (a pattern of whole hours, of no
    // more than fourteen sessions, as the data checks let it be).
    const TAsig& a = m.ListaAsig[l];
    const std::string_view sesi = text::fieldView(a.Sesi);
    if (a.NCon == int16_t(VACIO) && a.NConFlex == int16_t(VACIO) && sesi.find('\xBD') == std::string_view::npos &&
        ElementosSesion(sesi).size() <= 14) {
      int cubren = 0;
      for (int x : hace) cubren += x;
      if (cubren != CeldasPatron(sesi))
        h.Anotar(FaltaIntegridad::SesionesDeLinea, "La " + Linea(m, l) + " tiene el patrón «" + Utf8(sesi) +
                                                       "», que cuenta " + std::to_string(CeldasPatron(sesi)) +
                                                       " medias horas, y sus datos hacen sesiones de " +
                                                       std::to_string(cubren) + ".");
    }
    if (tiene != hace)
      h.Anotar(FaltaIntegridad::SesionesDeLinea,
               "La " + Linea(m, l) + " tiene " + std::to_string(tiene.size()) + " sesiones (medias horas: " +
                   Duraciones(tiene) + ") y sus datos hacen " + std::to_string(hace.size()) + " (" + Duraciones(hace) +
                   ")" + (colocadas.count(l) ? "; alguna está colocada." : "."));
  }
}

// --------------------------------------------------------------------------- codes

void ComprobarCodigos(const Modelo& m, Hallazgos& h) {
  auto repetidos = [&](const char* tipo, int n, auto&& codigo, auto&& enUso) {
    std::map<std::string, int> vistos;
    for (int i = 0; i < n && !h.Lleno(); ++i) {
      if (!enUso(i)) continue;
      const std::string_view c = text::trim(codigo(i));
      if (c.empty()) continue;
      const auto [it, nuevo] = vistos.emplace(text::toUpper1252(c), i);
      if (!nuevo)
        h.Anotar(FaltaIntegridad::CodigoRepetido,
                 std::string("El ") + tipo + " " + std::to_string(i) + " «" + Utf8(c) + "» tiene el código del " +
                     tipo + " " + std::to_string(it->second) + " «" + Utf8(codigo(it->second)) + "».");
    }
  };
  repetidos(
      "nombre de asignatura", std::clamp(m.NumNomAsg, 0, MaxNomAsg),
      [&](int i) { return text::fieldView(m.ListaNomAsg[i].Abrev); },
      [&](int i) { return m.ListaNomAsg[i].Id != VACIO; });
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    const TRecurso* lista = m.Lista(t);
    repetidos(
        NombreTipo(t), std::clamp(m.NumRecursos(t), 0, Modelo::MaxRecursos(t)),
        [&](int i) { return text::fieldView(lista[i].Abrev); }, [&](int i) { return lista[i].Id != VACIO; });
  }
}

// --------------------------------------------------------------------------- the file

template <class T>
std::string Bytes(const T& registro) {
  std::string s;
  archivo::Escritor w(s);
  registros::Campos(w, registro);
  return s;
}

// Records [0, n) of a kind, written and read back: the first that differs.
template <class F>
void CompararRegistros(int n, int nLeido, const std::string& que, F&& bytes, Hallazgos& h,
                       const std::function<std::string(int)>& nombre) {
  if (n != nLeido) {
    h.Anotar(FaltaIntegridad::DistintoAlReabrir,
             "Al releer el archivo, " + que + " pasan de " + std::to_string(n) + " a " + std::to_string(nLeido) + ".");
    return;
  }
  for (int i = 0; i < n; ++i) {
    const auto [antes, despues] = bytes(i);
    if (antes == despues) continue;
    std::size_t b = 0;
    while (b < antes.size() && b < despues.size() && antes[b] == despues[b]) ++b;
    h.Anotar(FaltaIntegridad::DistintoAlReabrir, "Al releer el archivo, " + nombre(i) +
                                                     " no es como se escribió (byte " + std::to_string(b) +
                                                     " de su registro).");
    return;
  }
}

}  // namespace

std::vector<int32_t> LineasConOtrasSesiones(const Modelo& m) {
  std::vector<int32_t> v;
  if (!m.Reservado()) return v;
  const Apilado apilado = Apilar(m);
  if (!apilado.copia) return v;
  const int numAsig = std::clamp(m.NumAsig, 0, MaxAsig);
  std::map<int32_t, std::vector<int>> tiene, hace;
  for (int i = 0; i <= Ultima(m); ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (x.IndAsig >= 0 && x.IndAsig < numAsig && m.ListaAsig[x.IndAsig].Id != VACIO)
      tiene[x.IndAsig].push_back(x.Duracion);
  }
  for (const auto& [l, sesiones] : apilado.hechas)
    for (int s : sesiones) hace[l].push_back(apilado.copia->ListaSesiones[s].Duracion);
  for (int l = 0; l < numAsig; ++l) {
    if (m.ListaAsig[l].Id == VACIO) continue;
    std::vector<int>& a = tiene[l];
    std::vector<int>& b = hace[l];
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) v.push_back(l);
  }
  return v;
}

std::vector<HallazgoIntegridad> ComprobarIntegridad(const Modelo& m, const OpcionesIntegridad& o) {
  Hallazgos h(o.MaxHallazgos);
  if (!m.Reservado()) return std::move(h).Lista();
  const std::vector<int> anillo = Anillos(m, h);
  ComprobarColocacion(m, anillo, h);
  ComprobarColumnas(m, h);
  ComprobarRejillas(m, anillo, h);
  ComprobarLineas(m, o, h);
  ComprobarCodigos(m, h);
  return std::move(h).Lista();
}

std::vector<HallazgoIntegridad> ComprobarReapertura(Modelo& m, const Configuracion& c, const fs::path& carpeta) {
  Hallazgos h(50);
  if (!m.Reservado()) return std::move(h).Lista();
  const fs::path ruta = carpeta / "INTEGRIDAD.DAT";
  // The settings as a save writes them beside the data set.
  Configuracion escrita = c;
  escrita.Dias = m.Dias;
  escrita.Horas = m.Horas;
  std::copy(std::begin(m.Cortes), std::end(m.Cortes), std::begin(escrita.Cortes));
  escrita.MaxHoras = m.MaxHoras;
  escrita.MinHoras = m.MinHoras;
  escrita.ReorganizarAutomat = m.ReorganizarAutomat;
  std::string error;
  if (!EscribirArchivoDatos(m, ruta, &error) || !SalvarConfig(escrita, 2, RutaConfigDatos(ruta), &error)) {
    h.Anotar(FaltaIntegridad::NoSeGuarda,
             "El conjunto de datos no se puede escribir en " + ruta.string() + ": " + error);
    return std::move(h).Lista();
  }
  std::unique_ptr<Modelo> leido = NuevoModelo();
  if (!leido) {
    h.Anotar(FaltaIntegridad::NoSeGuarda, "No hay memoria para releer el conjunto de datos.");
    return std::move(h).Lista();
  }
  const ResultadoLectura r = LeerArchivoDatos(ruta, *leido, {}, EstadoModelo::Nuevo);
  if (!r.ok()) {
    h.Anotar(FaltaIntegridad::NoSeGuarda, "El archivo escrito no se puede releer: " + r.detalle);
    return std::move(h).Lista();
  }
  // The settings read back as an open reads them; what the data set's
  // settings file does not hold is taken from those written.
  Configuracion releida;
  releida.CarpetaDatos = escrita.CarpetaDatos;
  releida.Idioma = escrita.Idioma;
  std::copy(std::begin(escrita.Historia), std::end(escrita.Historia), std::begin(releida.Historia));
  LeerConfig(releida, 2, RutaConfigDatos(ruta), {});

  Modelo& l = *leido;
  // The option flags the reader raises when a line or a code calls for them
  // may come back raised; none may come back lowered.
  {
    ParametrosGenerales a = m, b = l;
    for (int32_t ParametrosGenerales::*f :
         {&ParametrosGenerales::MediasHoras, &ParametrosGenerales::ProfIndet, &ParametrosGenerales::AulaIndet,
          &ParametrosGenerales::ConexFlex, &ParametrosGenerales::MacrosPref}) {
      if (b.*f < a.*f)
        h.Anotar(FaltaIntegridad::DistintoAlReabrir, "Al releer el archivo, se apaga una opción de los parámetros.");
      a.*f = b.*f = 0;
    }
    if (a != b)
      h.Anotar(FaltaIntegridad::DistintoAlReabrir,
               "Al releer el archivo, los parámetros generales (días, horas, cortes, límites) no son los escritos.");
  }
  auto par = [](auto&& a, auto&& b) { return std::make_pair(Bytes(a), Bytes(b)); };
  CompararRegistros(
      m.NumNomAsg, l.NumNomAsg, "los nombres de asignatura",
      [&](int i) { return par(m.ListaNomAsg[i], l.ListaNomAsg[i]); }, h,
      [&](int i) {
        return "el nombre de asignatura " + std::to_string(i) + " «" + Utf8(m.ListaNomAsg[i].Abrev) + "»";
      });
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    CompararRegistros(
        m.NumRecursos(t), l.NumRecursos(t), std::string("los registros de ") + NombreTipo(t),
        [&](int i) {
          // A teacher without department is read as of the department "-".
          TRecurso escrito = m.Lista(t)[i];
          if (t == TipoRecurso::Profe && escrito.Id != VACIO && text::trim(text::fieldView(escrito.Depart)).empty())
            text::copyToField(escrito.Depart, "-");
          return par(escrito, l.Lista(t)[i]);
        },
        h, [&](int i) { return "el " + Entidad(m, t, i); });
  CompararRegistros(
      m.NumAsig, l.NumAsig, "las líneas",
      [&](int i) {
        // A line the user has not filled in yet (no subject, group, teacher
        // or room) is read as a free slot: nothing of it is lost.
        const TAsig& a = m.ListaAsig[i];
        bool blanca = l.ListaAsig[i].Id == VACIO;
        for (std::string_view campo : {text::fieldView(a.Asig), text::fieldView(a.Grup), text::fieldView(a.Prof)})
          blanca = blanca && text::trim(campo).empty();
        for (const auto& aula : a.Aula) blanca = blanca && text::trim(text::fieldView(aula)).empty();
        return blanca ? std::make_pair(std::string(), std::string()) : par(a, l.ListaAsig[i]);
      },
      h, [&](int i) { return "la " + Linea(m, i); });
  // Rows of subjects of teachers and of departments: counted again from the
  // slots in use.
  auto enUso = [](const auto* lista, int n) {
    int k = std::max(n, 0);
    while (k > 0 && lista[k - 1].Id == VACIO) --k;
    return k;
  };
  CompararRegistros(
      enUso(m.ListaAsigProf.get(), std::min(m.NumAsigProf, MaxAsigProf)), l.NumAsigProf,
      "las filas de asignaturas de profesores", [&](int i) { return par(m.ListaAsigProf[i], l.ListaAsigProf[i]); }, h,
      [&](int i) { return "la fila de asignaturas de profesores " + std::to_string(i); });
  CompararRegistros(
      enUso(m.ListaAsigDepart.get(), std::min(m.NumAsigDepart, MaxAsigDepart)), l.NumAsigDepart,
      "las líneas de departamento", [&](int i) { return par(m.ListaAsigDepart[i], l.ListaAsigDepart[i]); }, h,
      [&](int i) { return "la línea de departamento " + std::to_string(i); });
  CompararRegistros(
      m.UltimaSesion + 1, l.UltimaSesion + 1, "las sesiones",
      [&](int i) { return par(m.ListaSesiones[i], l.ListaSesiones[i]); }, h,
      [&](int i) {
        return "la " + Sesion(m, i) +
               (m.ListaSesiones[i].Inicio >= 0 ? ", colocada en la " + Celda(m, m.ListaSesiones[i].Inicio) : "");
      });
  // Connections: kind, colours and the cells up to the last column used.
  for (int k = 0; k < MAX_CONEXIONES && !h.Lleno(); ++k) {
    const TConexion& a = m.ListaConexiones[k];
    const TConexion& b = l.ListaConexiones[k];
    bool igual = a.TipoDistrib == b.TipoDistrib && a.ColorFondo == b.ColorFondo && a.EstiloFond == b.EstiloFond &&
                 a.ColorFuent == b.ColorFuent;
    if (igual && a.Matriz && a.Filas > 0 && a.Columnas > 0) {
      int usadas = 0;
      for (int f = 0; f < a.Filas; ++f)
        for (int col = 0; col < a.Columnas; ++col) {
          const int32_t linea = a.Matriz[std::size_t(f) * std::size_t(a.Columnas) + std::size_t(col)].IndAsig;
          if (linea >= 0 && linea < MaxAsig) usadas = std::max(usadas, col + 1);
        }
      usadas = std::min(usadas, std::clamp(m.Dias * m.Horas * (m.MediasHoras + 1), 0, MAX_CELDAS));
      igual = b.Matriz && b.Filas == a.Filas && b.Columnas >= usadas;
      for (int f = 0; igual && f <= a.Filas; ++f)
        for (int col = 0; igual && col < usadas; ++col)
          igual = Bytes(a.Matriz[std::size_t(f) * std::size_t(a.Columnas) + std::size_t(col)]) ==
                  Bytes(b.Matriz[std::size_t(f) * std::size_t(b.Columnas) + std::size_t(col)]);
    }
    if (!igual)
      h.Anotar(FaltaIntegridad::DistintoAlReabrir,
               "Al releer el archivo, la conexión " + std::to_string(k) + " no es como se escribió.");
  }
  // Cell texts in use, comments.
  {
    std::vector<TTextoCelda> a, b;
    for (int i = 0; i < MaxTextosCelda; ++i) {
      if (m.ListaTextosCelda[i].Posicion != -1) a.push_back(m.ListaTextosCelda[i]);
      if (l.ListaTextosCelda[i].Posicion != -1) b.push_back(l.ListaTextosCelda[i]);
    }
    if (a != b)
      h.Anotar(FaltaIntegridad::DistintoAlReabrir, "Al releer el archivo, los textos de celda no son los escritos.");
  }
  CompararRegistros(
      m.NumProfes + m.NumGrupos + m.NumAulas, l.NumProfes + l.NumGrupos + l.NumAulas, "los comentarios",
      [&](int i) { return par(m.ListaComentarios[i], l.ListaComentarios[i]); }, h,
      [&](int i) { return "el comentario " + std::to_string(i); });
  if (std::memcmp(m.ComentarioDatos, l.ComentarioDatos, sizeof m.ComentarioDatos) != 0 ||
      std::memcmp(m.ComentarioSoluc, l.ComentarioSoluc, sizeof m.ComentarioSoluc) != 0)
    h.Anotar(FaltaIntegridad::DistintoAlReabrir,
             "Al releer el archivo, el comentario de los datos o de la solución no es el escrito.");
  const std::string a = SerializarConfig(escrita, 2), d = SerializarConfig(releida, 2);
  if (a != d) {
    std::size_t b = 0;
    while (b < a.size() && b < d.size() && a[b] == d[b]) ++b;
    h.Anotar(FaltaIntegridad::AjustesAlReabrir,
             "Al releer los ajustes del conjunto de datos, cambian desde el byte " + std::to_string(b) + ".");
  }
  std::error_code ec;
  fs::remove(ruta, ec);
  fs::remove(RutaConfigDatos(ruta), ec);
  return std::move(h).Lista();
}

std::string TextoHallazgos(const std::vector<HallazgoIntegridad>& h) {
  std::string t;
  for (const HallazgoIntegridad& x : h) t += x.texto + "\n";
  return t;
}

}  // namespace vardes
