#include "core/archivo_datos.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "core/archivo_datos_interno.h"
#include "core/busquedas.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/companeros.h"
#include "core/conexiones.h"
#include "core/cuadros.h"
#include "core/registros_datos.h"
#include "platform/codigos.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes {

namespace fs = std::filesystem;
using archivo::Escritor;
using archivo::Lector;
using namespace datos_interno;
using registros::Campos;
using registros::FormatoDeLetra;

namespace {

constexpr int kEnterosCabecera = 30;
constexpr int kEnterosCabeceraAntigua = 15;
// The text header: a signature and 30 integers with their blanks, with room to spare.
constexpr std::size_t kTamCabeceraMaxima = 4096;

// The model fields of the header integers of letters "H" and above, in file
// order; the three integers after them are stored as zeros.
std::array<int32_t*, 27> camposCabecera(Modelo& m) {
  return {&m.Dias,         &m.Horas,
          &m.NumNomAsg,    &m.NumGrupos,
          &m.NumProfes,    &m.NumAulas,
          &m.NumAsig,      &m.NumAsigProf,
          &m.UltimaSesion, &m.NumTextosCelda,
          &m.Cortes[0],    &m.Cortes[1],
          &m.Cortes[2],    &m.Cortes[3],
          &m.Cortes[4],    &m.Cortes[5],
          &m.MaxHoras,     &m.MinHoras,
          &m.MediasHoras,  &m.SesionesMitadHora,
          &m.PrGrAs,       &m.ProfIndet,
          &m.AulaIndet,    &m.ConexFlex,
          &m.MacrosPref,   &m.NoNuevosNomasgProfGrupAula,
          &m.NumAsigDepart};
}

// ---------------------------------------------------------------------------
// Writing.

// The stored width of a connection: 1 + the last column (over the member rows)
// holding a subject line, at least 1.
int32_t columnasUsadas(const TConexion& c) {
  int32_t ultima = -1;
  for (int32_t f = 0; f < c.Filas; ++f)
    for (int32_t k = 0; k < c.Columnas; ++k) {
      int32_t a =
          c.Matriz[static_cast<std::size_t>(f) * static_cast<std::size_t>(c.Columnas) + static_cast<std::size_t>(k)]
              .IndAsig;
      if (a >= 0 && a < MaxAsig && k > ultima) ultima = k;
    }
  return ultima + 1 > 0 ? ultima + 1 : 1;
}

bool tieneCeldas(const TConexion& c) {
  return c.Filas > 0 && c.Columnas > 0 && c.Matriz != nullptr;
}

// Why the model cannot be written, or null: a week grid or a count outside
// what the file and the reader allow.
const char* motivoNoEscribible(const Modelo& m) {
  if (!m.Reservado()) return "modelo sin reservar";
  bool rejilla = m.Dias >= 1 && m.Dias <= MAX_DIAS && m.Horas >= 1 && m.Horas <= MAX_HORAS &&
                 (m.MediasHoras == 0 || m.MediasHoras == 1);
  for (int32_t c : m.Cortes) rejilla = rejilla && c >= 0 && c <= MAX_HORAS;
  if (!rejilla) return "rejilla fuera de rango";
  if (m.NumNomAsg < 0 || m.NumNomAsg > MaxNomAsg || m.NumGrupos < 0 || m.NumGrupos > MaxGrupos || m.NumProfes < 0 ||
      m.NumProfes > MaxProfes || m.NumAulas < 0 || m.NumAulas > MaxAulas || m.NumAsig < 0 || m.NumAsig > MaxAsig ||
      m.NumAsigProf < 0 || m.NumAsigProf > MaxAsigProf || m.NumAsigDepart < 0 || m.NumAsigDepart > MaxAsigDepart ||
      m.UltimaSesion < 0 || m.UltimaSesion >= MaxSesiones)
    return "cuenta fuera de la capacidad";
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    if (tieneCeldas(c) && c.Filas > MAX_LINEAS_CONEXION) return "conexión con demasiadas filas";
  }
  return nullptr;
}

// Writes `n` records in the current layout, the i-th given by `registro(i)`.
// Flattened: the layout's choices are constants once inlined and fold away.
template <class Salida, class F>
[[gnu::flatten]] void escribirRegistros(Salida& w, int n, F&& registro) {
  for (int i = 0; i < n; ++i) Campos(w, registro(i));
}

// The text header: the signature and the header integers, each followed by a blank.
// `ultimaSesion`, when given, is written in place of the model's; `libres`,
// the three spare integers after the model's.
void escribirCabecera(const Modelo& m, std::string& salida, const int32_t* ultimaSesion = nullptr,
                      const std::array<int32_t, 3>& libres = {}) {
  salida += FIRMA_DATOS;
  salida += ' ';
  const auto campos = camposCabecera(const_cast<Modelo&>(m));
  static_assert(std::tuple_size_v<decltype(campos)> + 3 == kEnterosCabecera);
  for (const int32_t* v : campos)
    salida += std::to_string(v == &m.UltimaSesion && ultimaSesion ? *ultimaSesion : *v) + ' ';
  for (const int32_t v : libres) salida += std::to_string(v) + ' ';
}

// ---------------------------------------------------------------------------
// The week kept in the file (SemanaDatos).

// The spare integers: the first holds kMarcaSemana and a nibble per day
// (its weekday + 1, kSinSemana for none), the second a check of the whole.
constexpr int32_t kMarcaSemana = 0x40000000;
constexpr uint32_t kSinSemana = 0xF;
// The hours' identities: two in each pointer field (member list at 0,
// matrix at 20) of the first five connection headers.
constexpr std::size_t kPunterosConexion[2] = {0, 20};
constexpr int kConexionesSemana = MAX_HORAS / 4;

int32_t diasSemanaCodificados(const SemanaDatos& s) {
  uint32_t v = static_cast<uint32_t>(kMarcaSemana);
  for (int d = 0; d < s.Dias && d < MAX_DIAS; ++d) {
    const int w = s.DiaSemana[static_cast<std::size_t>(d)];
    v |= (w >= 0 && w < 7 ? static_cast<uint32_t>(w + 1) : kSinSemana) << (4 * d);
  }
  return static_cast<int32_t>(v);
}

int32_t comprobacionSemana(int32_t dias, const SemanaDatos& s) {
  uint32_t h = 2166136261u;
  auto uno = [&](uint32_t b) {
    h ^= b & 0xFF;
    h *= 16777619u;
  };
  for (int k = 0; k < 4; ++k) uno(static_cast<uint32_t>(dias) >> (8 * k));
  uno(static_cast<uint32_t>(s.Dias));
  uno(static_cast<uint32_t>(s.Horas));
  for (const uint16_t x : s.Ident) {
    uno(x);
    uno(static_cast<uint32_t>(x) >> 8);
  }
  return static_cast<int32_t>((h & 0x7FFFFFFFu) | 1u);
}

void ponerU16(std::string& b, std::size_t pos, uint16_t v) {
  b[pos] = static_cast<char>(v & 0xFF);
  b[pos + 1] = static_cast<char>(v >> 8);
}
uint16_t tomarU16(std::string_view b, std::size_t pos) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[pos]) | (static_cast<unsigned char>(b[pos + 1]) << 8));
}

// Where the connection headers start in a file of letter "O" with the
// header `cab` (counts checked against the capacities), or none.
std::optional<std::size_t> inicioConexiones(const Cabecera& cab) {
  const auto& e = cab.enteros;
  if (e.size() < static_cast<std::size_t>(kEnterosCabecera)) return std::nullopt;
  const int32_t nomAsg = e[2], grupos = e[3], profes = e[4], aulas = e[5], asig = e[6], asigProf = e[7], depart = e[26];
  if (nomAsg < 0 || nomAsg > MaxNomAsg || grupos < 0 || grupos > MaxGrupos || profes < 0 || profes > MaxProfes ||
      aulas < 0 || aulas > MaxAulas || asig < 0 || asig > MaxAsig || asigProf < 0 || asigProf > MaxAsigProf ||
      depart < 0 || depart > MaxAsigDepart)
    return std::nullopt;
  auto veces = [](int32_t n, std::size_t tam) { return static_cast<std::size_t>(n) * tam; };
  return cab.inicioBloques + veces(nomAsg, TAM_REG_NOMASG) + veces(grupos + profes + aulas, TAM_REG_RECURSO) +
         veces(asig, TAM_REG_ASIG) + veces(asigProf, TAM_REG_ASIGPROF) + veces(depart, TAM_REG_ASIGDEPART);
}

// The bytes a data set of these counts takes, to reserve them at once.
std::size_t tamanoPrevisto(const Modelo& m, int textos) {
  auto veces = [](int n, std::size_t tam) { return static_cast<std::size_t>(n) * tam; };
  return 512 + veces(m.NumNomAsg, TAM_REG_NOMASG) +
         veces(m.NumGrupos + m.NumProfes + m.NumAulas, TAM_REG_RECURSO + TAM_REG_COMENTARIO) +
         veces(m.NumAsig, TAM_REG_ASIG) + veces(m.NumAsigProf, TAM_REG_ASIGPROF) +
         veces(m.NumAsigDepart, TAM_REG_ASIGDEPART) + veces(MAX_CONEXIONES, TAM_REG_CONEXION) +
         veces(2, LON_COMENTARIO_DATOS) + veces(m.UltimaSesion + 1, TAM_REG_SESION + 4) +
         veces(textos, TAM_REG_TEXTO_CELDA);
}

int32_t textosEnUso(const Modelo& m) {
  int32_t textos = 0;
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) ++textos;
  return textos;
}

// Connection headers with the stored widths, then the cells. A connection
// with rows and columns but no matrix is written as empty: the reader would
// otherwise look for cells that are not there. A matrix left from a longer
// week (before key assignment rebuilds it) is cut to the week, so that the
// reader finds rows it can hold.
template <class Salida, class Celda = std::identity>
void escribirConexiones(Salida& w, const Modelo& m, Celda&& celda = {}) {
  const int32_t W = m.Dias * m.Horas * (m.MediasHoras + 1);
  std::vector<int32_t> anchos(MAX_CONEXIONES, 0);
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    int32_t filas = std::max(c.Filas, 0), columnas = std::max(c.Columnas, 0);
    if (tieneCeldas(c)) {
      columnas = std::min(columnasUsadas(c), W);
      anchos[static_cast<std::size_t>(k)] = columnas;
    } else if (filas > 0 && columnas > 0) {
      filas = columnas = 0;
    }
    Campos(w, c, filas, columnas);
  }
  for (int k = 0; k < MAX_CONEXIONES; ++k) {
    const TConexion& c = m.ListaConexiones[k];
    const int32_t ancho = anchos[static_cast<std::size_t>(k)];
    for (int32_t f = 0; ancho && f <= c.Filas; ++f)
      for (int32_t col = 0; col <= ancho; ++col) {
        const TCeldaConex& x = celda(c.Matriz[static_cast<std::size_t>(f) * static_cast<std::size_t>(c.Columnas) +
                                              static_cast<std::size_t>(col)]);
        Campos(w, x);
      }
  }
}

// ---------------------------------------------------------------------------
// The data set as what it means (ImagenSignificado).

// A writer that takes every text field as its text: the bytes a field keeps
// after its terminator (an older writer's leftovers, cleared when a text is
// typed again) are written as zeros.
class EscritorTextos : public Escritor {
 public:
  using Escritor::Escritor;
  void campo(const char* texto, std::size_t tam, std::size_t ancho) {
    const std::size_t n = strnlen(texto, std::min(tam, ancho));
    bytes(texto, n);
    ceros(ancho - n);
  }
  template <std::size_t N>
  void campo(const char (&texto)[N], std::size_t ancho = N) {
    campo(texto, N, ancho);
  }
};

// A group keeps five texts in its name's bytes: each is taken up to its own
// end, the record then written with the name emptied.
void escribirGrupo(EscritorTextos& w, const TRecurso& g) {
  const int tramos[][2] = {{0, TRecurso::LON_TURNO},
                           {2, TRecurso::LON_NIVEL_G},
                           {8, TRecurso::LON_CURSO_G},
                           {12, TRecurso::LON_GRUPO},
                           {14, TRecurso::LON_TUTOR}};
  for (const auto& t : tramos) w.campo(g.Nombre + t[0], std::size_t(t[1]), std::size_t(t[1]));
  TRecurso x = g;
  std::memset(x.Nombre, 0, sizeof x.Nombre);
  Campos(w, std::as_const(x));
}

// A session as what it says: what the sessions rebuilt from the same data
// would recompute (the building taken from the line and its rooms, the block's
// number, the stacking place of a session in no connection) and the
// generator's scratch are left out; an unplaced session has no start and no
// chosen teacher or room; the ring is given apart.
TSesion sesionSignificado(const TSesion& s) {
  TSesion x = s;
  if (x.NCon == int16_t(VACIO) && x.NConFlex == int16_t(VACIO)) x.FilaConex = x.ColConex = 0;
  x.Marcas &= (MARCA_FIJA | MARCA_MARCADA);
  x.IdBloque = x.IdBloque == int16_t(VACIO) ? int16_t(VACIO) : int16_t(0);
  x.Edificio = 0;
  x.IndProfeGuardado = x.IndAulaGuardada = 0;
  x.Emparejada = 0;
  x.Siguiente = 0;
  if (x.Inicio < 0) {
    x.Inicio = -1;
    x.IndProfeElegido = x.IndAulaElegida = VACIO;
  }
  return x;
}

// The sessions in an order of their own: rings (the sessions that move
// together) ordered by what their members say, each ring's members likewise;
// every session written with the number of its ring in that order. The same
// timetable in other slots or another order of rings gives the same bytes; a
// free slot (a session of no line) says nothing.
void escribirSesiones(Escritor& w, const Modelo& m) {
  const auto n = static_cast<std::size_t>(std::clamp<int>(m.UltimaSesion + 1, 0, MaxSesiones));
  // Every session's fields side by side, one record of TAM_REG_SESION bytes each.
  std::string claves;
  claves.reserve(n * TAM_REG_SESION);
  Escritor c(claves);
  for (std::size_t i = 0; i < n; ++i) {
    const TSesion x = sesionSignificado(m.ListaSesiones[i]);
    Campos(c, x);
  }
  auto clave = [&](std::size_t i) { return std::string_view(claves).substr(i * TAM_REG_SESION, TAM_REG_SESION); };
  // The rings as linked by Siguiente, whatever shape the links have.
  std::vector<std::size_t> raiz(n);
  for (std::size_t i = 0; i < n; ++i) raiz[i] = i;
  auto buscar = [&](std::size_t i) {
    while (raiz[i] != i) i = raiz[i] = raiz[raiz[i]];
    return i;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t j = m.ListaSesiones[i].Siguiente;
    if (j >= 0 && static_cast<std::size_t>(j) < n) raiz[buscar(i)] = buscar(static_cast<std::size_t>(j));
  }
  // Each ring's members, by what they say, one ring after another.
  std::vector<std::size_t> miembros(n), inicio, anilloDe(n, n);
  std::vector<std::size_t> cuenta;
  for (std::size_t i = 0; i < n; ++i) {
    if (!SesionReal(m.ListaSesiones[i])) continue;
    std::size_t& k = anilloDe[buscar(i)];
    if (k == n) {
      k = cuenta.size();
      cuenta.push_back(0);
    }
    ++cuenta[k];
  }
  inicio.assign(cuenta.size() + 1, 0);
  for (std::size_t k = 0; k < cuenta.size(); ++k) inicio[k + 1] = inicio[k] + cuenta[k];
  std::vector<std::size_t> lleno(inicio.begin(), inicio.end() - 1);
  for (std::size_t i = 0; i < n; ++i)
    if (SesionReal(m.ListaSesiones[i])) miembros[lleno[anilloDe[buscar(i)]]++] = i;
  auto anillo = [&](std::size_t k) {
    return std::span<std::size_t>(miembros.data() + inicio[k], inicio[k + 1] - inicio[k]);
  };
  for (std::size_t k = 0; k < cuenta.size(); ++k) {
    const auto r = anillo(k);
    std::sort(r.begin(), r.end(), [&](std::size_t a, std::size_t b) { return clave(a) < clave(b); });
  }
  std::vector<std::size_t> orden(cuenta.size());
  for (std::size_t k = 0; k < orden.size(); ++k) orden[k] = k;
  std::sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    const auto x = anillo(a), y = anillo(b);
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [&](std::size_t p, std::size_t q) { return clave(p) < clave(q); });
  });
  for (std::size_t k = 0; k < orden.size(); ++k)
    for (std::size_t i : anillo(orden[k])) {
      const std::string_view x = clave(i);
      w.bytes(x.data(), x.size());
      w.i32(static_cast<int32_t>(k));
    }
}

// ---------------------------------------------------------------------------
// Reading letters "H" to "O", one step per block of the file.

// What the steps share: the reader at the next block, the model being filled,
// the result and the effective format letter.
struct LecturaHO {
  Lector r;
  Modelo& m;
  ResultadoLectura& res;
  char L;
  FueraDeRango fuera = FueraDeRango::Rechazar;
};

// The header integers into the model, checked against the capacities and the week grid.
bool tomarCabecera(const Cabecera& cab, Modelo& m, ResultadoLectura& res) {
  auto campos = camposCabecera(m);
  for (std::size_t k = 0; k < campos.size(); ++k) *campos[k] = cab.enteros[k];
  if (!CapacidadesBasicas(m, res)) return false;
  if (m.NumAsigProf < 0 || m.NumAsigDepart < 0 || m.UltimaSesion < 0 || m.NumTextosCelda < 0) {
    Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
    return false;
  }
  if (m.NumAsigProf > MaxAsigProf || m.NumAsigDepart > MaxAsigDepart || m.UltimaSesion >= MaxSesiones ||
      m.NumTextosCelda > MaxTextosCelda) {
    Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
    return false;
  }
  return RejillaValida(m, res);
}

// A record of an older letter is converted into an empty one.
template <class T>
void vaciar(T& x) {
  x = T{};
}
void vaciar(TRecurso& x) {
  int32_t* ocupacion = x.Ocupacion;
  x = TRecurso{};
  x.Ocupacion = ocupacion;
}

// The n records of a block in the layout of the file's letter.
template <class T, class F, std::size_t N>
bool leerRegistros(LecturaHO& s, T* lista, int n, const F (&formatos)[N], const char* bloque) {
  const F& f = FormatoDeLetra(formatos, s.L);
  return LeerBloque(s.r, s.res, n, f.tam, bloque, [&](int i) {
    if (s.L < 'O') vaciar(lista[i]);
    Campos(s.r, lista[i], f);
  });
}

// Block 1: subject names.
bool leerNombres(LecturaHO& s) {
  return leerRegistros(s, s.m.ListaNomAsg.get(), s.m.NumNomAsg, registros::kFormatosNomAsg, "asignaturas");
}

// Blocks 2 to 4: groups, teachers and rooms, their availability codes tidied.
bool leerEntidades(LecturaHO& s) {
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula}) {
    if (!leerRegistros(s, s.m.Lista(t), s.m.NumRecursos(t), registros::kFormatosRecurso, "grupos, profesores o aulas"))
      return false;
    SanearCuadros(s.m, t);
  }
  return true;
}

// Block 5: subject lines. Converted ones have every cell available and no activity.
bool leerLineas(LecturaHO& s) {
  if (!leerRegistros(s, s.m.ListaAsig.get(), s.m.NumAsig, registros::kFormatosAsig, "líneas de asignaturas"))
    return false;
  for (int i = 0; s.L < 'O' && i < s.m.NumAsig; ++i) {
    TAsig& a = s.m.ListaAsig[i];
    a.IndActiv = VACIO;
    std::memset(a.Cuadro, '.', sizeof a.Cuadro);
  }
  return true;
}

// Block 6: subjects of teachers.
bool leerAsignaturasProfes(LecturaHO& s) {
  return leerRegistros(s, s.m.ListaAsigProf.get(), s.m.NumAsigProf, registros::kFormatosAsigProf,
                       "asignaturas de profesores");
}

// Block 7: department planning (from letter "L").
bool leerPlanificacion(LecturaHO& s) {
  return s.L < 'L' || leerRegistros(s, s.m.ListaAsigDepart.get(), s.m.NumAsigDepart, registros::kFormatosAsigDepart,
                                    "planificación");
}

// The records read so far checked and tidied: ids, departments, the subject
// lines' indices and flags, the recounted rows; then their indices checked.
bool ordenarDatos(LecturaHO& s) {
  Modelo& m = s.m;
  if (!IdsValidos(m, s.res)) return false;
  Departamentos(m, s.res);
  VaciarLineasSinAsignatura(m);
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    if (s.L < 'O' && a.Id != VACIO) {
      // Converted records carry no indices: take them from the texts.
      ResolverIndicesLinea(m, a);
      NormalizarConexiones(a);
      continue;
    }
    a.IndAula = IndiceAulaLinea(m, a);
  }
  if (!ConexionesDeLineas(m, s.res, s.fuera)) return false;
  BanderasDeLineas(m);
  if (UsaMediasHoras(m)) m.MediasHoras = 1;
  MacrosDePreferencias(m);
  RecontarAsigProf(m);
  if (s.L >= 'L') {
    m.NumAsigDepart = 0;
    for (int i = MaxAsigDepart - 1; i >= 0; --i)
      if (m.ListaAsigDepart[i].Id != VACIO) {
        m.NumAsigDepart = i + 1;
        break;
      }
  }
  return IndicesDatosValidos(m, s.res);
}

// Block 8: the 1000 connection headers.
bool leerCabecerasConexion(LecturaHO& s) {
  return LeerBloque(s.r, s.res, MAX_CONEXIONES, TAM_REG_CONEXION, "conexiones", [&](int n) {
    TConexion& c = s.m.ListaConexiones[n];
    Campos(s.r, c, c.Filas, c.Columnas);
    c.Lineas.reset();
    c.Matriz.reset();
  });
}

// The cells of connection n, stored as rows of Columnas + 1 cells, into a
// matrix whose rows span the week.
bool leerMatrizConexion(LecturaHO& s, int n) {
  TConexion& c = s.m.ListaConexiones[n];
  const int32_t W = s.m.Dias * s.m.Horas * (s.m.MediasHoras + 1);
  if (c.Filas > MAX_LINEAS_CONEXION || c.Columnas > W) {
    Rechazar(s.res, FalloLectura::Incompatible, "conexión " + std::to_string(n) + " mayor que la semana");
    return false;
  }
  const auto filas = static_cast<std::size_t>(c.Filas) + 1, columnas = static_cast<std::size_t>(c.Columnas) + 1;
  const auto ancho = static_cast<std::size_t>(W);
  if (Faltan(s.r, filas * columnas * TAM_REG_CELDA_CONEX, s.res, "celdas de conexión")) return false;
  const std::size_t total = filas * ancho + 1;
  c.Matriz = std::make_unique<TCeldaConex[]>(total);
  for (std::size_t k = 0; k < total; ++k) IniciarCeldaConex(c.Matriz[k]);
  // Each stored row is Columnas + 1 cells at the start of a row of W cells;
  // the cell past a full row is the next row's first (or the spare).
  for (std::size_t f = 0; f < filas; ++f)
    for (std::size_t k = 0; k < columnas; ++k) Campos(s.r, c.Matriz[f * ancho + k]);
  c.Columnas = W;
  for (std::size_t k = 0; k < total; ++k) {
    const TCeldaConex& x = c.Matriz[k];
    if (!IndiceValido(x.IndAsig, MaxAsig) || !IndiceValido(x.IndSesion, MaxSesiones, true) || !ConexionValida(x.NCon)) {
      Rechazar(s.res, FalloLectura::Incompatible, "índice fuera de rango en la conexión " + std::to_string(n));
      return false;
    }
  }
  return true;
}

// Block 9: the cells of the connections that have rows and columns (from letter "K").
bool leerCeldasConexion(LecturaHO& s) {
  if (s.L < 'K') return true;
  for (int n = 0; n < MAX_CONEXIONES; ++n) {
    const TConexion& c = s.m.ListaConexiones[n];
    if (c.Filas < 0 || c.Columnas < 0) {
      Rechazar(s.res, FalloLectura::Incompatible, "tamaño negativo de una conexión");
      return false;
    }
    if (c.Filas > 0 && c.Columnas > 0 && !leerMatrizConexion(s, n)) return false;
  }
  return true;
}

// Block 10: the data-set comment.
bool leerComentarioDatos(LecturaHO& s) {
  return LeerComentarioLibre(s.r, s.m.ComentarioDatos, s.res, "comentario de datos");
}

// Block 11: the sessions, their indices and rings checked.
bool leerSesiones(LecturaHO& s) {
  if (!LeerBloque(s.r, s.res, s.m.UltimaSesion + 1, TAM_REG_SESION, "sesiones",
                  [&](int i) { Campos(s.r, s.m.ListaSesiones[i]); }))
    return false;
  // The sessions of a line whose connection number was emptied lose theirs.
  for (const ResultadoLectura::CampoFueraDeRango& c : s.res.fueraDeRango)
    for (int i = 0; i <= s.m.UltimaSesion; ++i) {
      TSesion& x = s.m.ListaSesiones[i];
      if (x.IndAsig != c.Linea) continue;
      for (int16_t* n : {&x.NCon, &x.NConFlex})
        if (!ConexionValida(*n)) *n = static_cast<int16_t>(VACIO);
    }
  return SesionesValidas(s.m, s.res);
}

// Block 12: the solution comment.
bool leerComentarioSolucion(LecturaHO& s) {
  return LeerComentarioLibre(s.r, s.m.ComentarioSoluc, s.res, "comentario de la solución");
}

// Block 13: the cell texts (letter "H" names their entities by abbreviation).
bool leerTextosCelda(LecturaHO& s) {
  const auto& porAbrev = FormatoDeLetra(registros::kFormatosTextoAbrev, s.L);
  return LeerBloque(s.r, s.res, s.m.NumTextosCelda, TAM_REG_TEXTO_CELDA, "textos de celda",
                    [&](int i) {
                      TTextoCelda& t = s.m.ListaTextosCelda[i];
                      if (s.L >= 'I')
                        Campos(s.r, t);
                      else
                        t = LeerTextoCeldaAbrev(s.r, s.m, porAbrev);
                    }) &&
         TextosCeldaValidos(s.m, s.m.NumTextosCelda, s.res);
}

// Block 14: the comments, the ".KOM" file first, then the block. A file that
// ends before the block keeps what the ".KOM" file gave; one that ends inside
// it is damaged like any other cut file.
bool leerComentarios(LecturaHO& s, const std::string* kom) {
  if (kom) LeerComentariosKom(*kom, s.m);
  if (s.r.fin()) return true;
  return LeerBloque(s.r, s.res, s.m.NumProfes + s.m.NumGrupos + s.m.NumAulas, TAM_REG_COMENTARIO,
                    "comentarios de grupos, profesores y aulas", [&](int i) { Campos(s.r, s.m.ListaComentarios[i]); });
}

// Letters "H" to "O": the blocks in file order; the session pass writes the
// grids once everything is known to be sound.
void leerDatosHO(std::string_view datos, const Cabecera& cab, const std::string* kom, Modelo& m, ResultadoLectura& res,
                 const std::function<void(int)>& progreso, FueraDeRango fuera) {
  if (!tomarCabecera(cab, m, res)) return;
  LecturaHO s{Lector(datos, cab.inicioBloques), m, res, LetraEfectiva(res.letra), fuera};
  for (bool (*paso)(LecturaHO&) : {leerNombres, leerEntidades, leerLineas, leerAsignaturasProfes, leerPlanificacion,
                                   ordenarDatos, leerCabecerasConexion, leerCeldasConexion, leerComentarioDatos,
                                   leerSesiones, leerComentarioSolucion, leerTextosCelda})
    if (!paso(s)) return;
  if (!leerComentarios(s, kom)) return;
  ColocarSesionesLeidas(m, true, progreso);
  TextosParaTablas(m, m.NumTextosCelda, res);
  EstadoTrasLectura(m, true);
}

}  // namespace

// ---------------------------------------------------------------------------

char LetraEfectiva(char letra) {
  return static_cast<unsigned char>(letra) > 'O' ? 'O' : letra;
}

bool SerializarDatos(Modelo& m, std::string& salida, std::string* error, const SemanaDatos* semana) {
  if (const char* motivo = motivoNoEscribible(m)) {
    if (error) *error = motivo;
    return false;
  }
  // The cell texts in use.
  const int textos = textosEnUso(m);
  m.NumTextosCelda = textos;

  salida.clear();
  salida.reserve(tamanoPrevisto(m, textos));
  // The week, of the model's days and hours, when it is given.
  SemanaDatos sem;
  const bool conSemana = semana != nullptr && semana->Conocida;
  if (conSemana) {
    sem = *semana;
    sem.Dias = m.Dias;
    sem.Horas = m.Horas;
    for (int d = m.Dias; d < MAX_DIAS; ++d) sem.DiaSemana[static_cast<std::size_t>(d)] = -1;
    for (int h = m.Horas; h < MAX_HORAS; ++h) sem.Ident[static_cast<std::size_t>(h)] = 0;
  }
  const int32_t dias = conSemana ? diasSemanaCodificados(sem) : 0;
  escribirCabecera(m, salida, nullptr, {dias, conSemana ? comprobacionSemana(dias, sem) : 0, 0});

  Escritor w(salida);
  const Modelo& c = m;
  escribirRegistros(w, m.NumNomAsg, [&](int i) -> const TNomAsg& { return c.ListaNomAsg[i]; });
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    escribirRegistros(w, m.NumRecursos(t), [&](int i) -> const TRecurso& { return c.Lista(t)[i]; });
  escribirRegistros(w, m.NumAsig, [&](int i) -> const TAsig& { return *DameAsig(c, i); });
  escribirRegistros(w, m.NumAsigProf, [&](int i) -> const TAsigProf& { return c.ListaAsigProf[i]; });
  escribirRegistros(w, m.NumAsigDepart, [&](int i) -> const TAsigDepart& { return c.ListaAsigDepart[i]; });
  const std::size_t conexiones = salida.size();
  escribirConexiones(w, m);
  if (conSemana)
    for (int k = 0; k < kConexionesSemana; ++k)
      for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 2; ++j)
          ponerU16(salida,
                   conexiones + static_cast<std::size_t>(k) * TAM_REG_CONEXION + kPunterosConexion[p] +
                       static_cast<std::size_t>(2 * j),
                   sem.Ident[static_cast<std::size_t>(4 * k + 2 * p + j)]);
  w.campo(m.ComentarioDatos);
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    TSesion& s = m.ListaSesiones[i];
    s.Marcas &= (MARCA_FIJA | MARCA_MARCADA);
    Campos(w, std::as_const(s));
  }
  w.campo(m.ComentarioSoluc);
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) Campos(w, std::as_const(m.ListaTextosCelda[i]));
  const int comentarios = m.NumProfes + m.NumGrupos + m.NumAulas;
  for (int i = 0; i < comentarios; ++i) Campos(w, std::as_const(m.ListaComentarios[i]));
  return true;
}

namespace {

bool SinTexto(std::string_view c) {
  c = text::trim(c);
  return c.empty() || c == "." || c == "-";
}

}  // namespace

bool LineaEnBlanco(const TAsig& a) {
  bool blanca =
      SinTexto(text::fieldView(a.Asig)) && SinTexto(text::fieldView(a.Grup)) && SinTexto(text::fieldView(a.Prof));
  for (const auto& aula : a.Aula) blanca = blanca && SinTexto(text::fieldView(aula));
  return blanca;
}

bool ImagenSignificado(const Modelo& m, std::string& salida) {
  salida.clear();
  if (motivoNoEscribible(m)) return false;
  const int32_t textos = textosEnUso(m);
  salida.reserve(tamanoPrevisto(m, textos));
  // The sessions are counted as the real ones: free slots say nothing.
  int32_t reales = 0;
  for (int i = 0; i <= std::clamp<int>(m.UltimaSesion, -1, MaxSesiones - 1); ++i)
    if (SesionReal(m.ListaSesiones[i])) ++reales;
  const int32_t ultima = reales - 1;
  escribirCabecera(m, salida, &ultima);
  salida += std::to_string(textos);
  EscritorTextos w(salida);
  escribirRegistros(w, m.NumNomAsg, [&](int i) -> const TNomAsg& { return m.ListaNomAsg[i]; });
  for (int i = 0; i < m.NumGrupos; ++i) escribirGrupo(w, m.ListaGrupos[i]);
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Aula})
    escribirRegistros(w, m.NumRecursos(t), [&](int i) -> const TRecurso& { return m.Lista(t)[i]; });
  // A free slot and a line not filled in say the same: nothing.
  const TAsig libre = LineaVacia();
  escribirRegistros(w, m.NumAsig, [&](int i) -> const TAsig& {
    const TAsig& a = *DameAsig(m, i);
    return a.Id == VACIO || LineaEnBlanco(a) ? libre : a;
  });
  escribirRegistros(w, m.NumAsigProf, [&](int i) -> const TAsigProf& { return m.ListaAsigProf[i]; });
  escribirRegistros(w, m.NumAsigDepart, [&](int i) -> const TAsigDepart& { return m.ListaAsigDepart[i]; });
  w.campo(m.ComentarioDatos);
  w.campo(m.ComentarioSoluc);
  escribirSesiones(w, m);
  // A connection's cells keep where their sessions stand as a note, written
  // again from the sessions before it is shown: the sessions say it.
  escribirConexiones(w, m, [](const TCeldaConex& c) {
    TCeldaConex x = c;
    x.Inicio = x.IndSesion = -1;
    if (x.IdBloque != int16_t(VACIO)) x.IdBloque = 0;
    return x;
  });
  for (int i = 0; i < MaxTextosCelda; ++i)
    if (m.ListaTextosCelda[i].Posicion != -1) Campos(w, m.ListaTextosCelda[i]);
  const int comentarios = m.NumProfes + m.NumGrupos + m.NumAulas;
  for (int i = 0; i < comentarios; ++i) Campos(w, m.ListaComentarios[i]);
  return true;
}

SemanaDatos SemanaDeBytesDatos(std::string_view datos) {
  SemanaDatos s;
  Cabecera cab;
  if (!LeerCabecera(datos, kEnterosCabecera, cab) || cab.firma.size() <= 8 || LetraEfectiva(cab.firma[8]) != 'O' ||
      !FirmaCompatible(cab.firma, 'O'))
    return {};
  const int32_t dias = cab.enteros[27];
  s.Dias = cab.enteros[0];
  s.Horas = cab.enteros[1];
  const auto conexiones = inicioConexiones(cab);
  if ((dias & ~0x0FFFFFFF) != kMarcaSemana || s.Dias < 1 || s.Dias > MAX_DIAS || s.Horas < 1 || s.Horas > MAX_HORAS ||
      !conexiones || *conexiones + kConexionesSemana * TAM_REG_CONEXION > datos.size())
    return {};
  for (int d = 0; d < MAX_DIAS; ++d) {
    const uint32_t codigo = (static_cast<uint32_t>(dias) >> (4 * d)) & 0xF;
    const bool delDia = d < s.Dias;
    if (!delDia && codigo != 0) return {};
    if (delDia && (codigo == 0 || (codigo > 7 && codigo != kSinSemana))) return {};
    s.DiaSemana[static_cast<std::size_t>(d)] = delDia && codigo != kSinSemana ? static_cast<int>(codigo) - 1 : -1;
  }
  for (int k = 0; k < kConexionesSemana; ++k)
    for (int p = 0; p < 2; ++p)
      for (int j = 0; j < 2; ++j)
        s.Ident[static_cast<std::size_t>(4 * k + 2 * p + j)] =
            tomarU16(datos, *conexiones + static_cast<std::size_t>(k) * TAM_REG_CONEXION + kPunterosConexion[p] +
                                static_cast<std::size_t>(2 * j));
  // The check, and hours of the day that are told apart from each other.
  if (comprobacionSemana(dias, s) != cab.enteros[28]) return {};
  for (int h = 0; h < MAX_HORAS; ++h) {
    const uint16_t x = s.Ident[static_cast<std::size_t>(h)];
    if ((h < s.Horas) != (x != 0)) return {};
    for (int k = 0; k < h; ++k)
      if (x != 0 && s.Ident[static_cast<std::size_t>(k)] == x) return {};
  }
  s.Conocida = true;
  return s;
}

SemanaDatos LeerSemanaArchivoDatos(const fs::path& ruta) {
  std::string datos;
  if (!LeerBytesArchivoDatos(ruta, datos).ok()) return {};
  return SemanaDeBytesDatos(datos);
}

bool EscribirArchivoDatos(Modelo& m, const fs::path& ruta, std::string* error) {
  std::string bytes;
  if (!SerializarDatos(m, bytes, error)) return false;
  return files::writeFileAtomic(ruta, bytes, error);
}

ResultadoLectura LeerDatosBytes(std::string_view datos, const std::string* kom, Modelo& m,
                                const std::function<void(int)>& progreso, EstadoModelo estado, FueraDeRango fuera) {
  ResultadoLectura res;
  m.HaySolucion = 0;
  m.HayErrores = 0;
  if (estado == EstadoModelo::Usado) LimpiarModelo(m);

  Cabecera cab;
  std::string motivo;
  if (!LeerCabecera(datos, kEnterosCabeceraAntigua, cab, &motivo)) {
    Rechazar(res, FalloLectura::Incompatible, motivo);
    return res;
  }
  GuardarFirma(m, cab.firma);
  res.letra = cab.firma.size() > 8 ? cab.firma[8] : 0;
  if (!FirmaCompatible(cab.firma, '2')) {
    Rechazar(res, FalloLectura::Incompatible, "firma desconocida");
    return res;
  }
  if (static_cast<unsigned char>(res.letra) >= 'H') {
    if (!LeerCabecera(datos, kEnterosCabecera, cab, &motivo)) {
      Rechazar(res, FalloLectura::Incompatible, motivo);
      return res;
    }
    leerDatosHO(datos, cab, kom, m, res, progreso, fuera);
  } else {
    LeerDatosAntiguos(datos, cab, m, res);
  }
  return res;
}

namespace {

// The ".KOM" file: a head, then fixed records of kind, abbreviation and text.
constexpr std::size_t kCabezaKom = 14;
constexpr std::size_t kRegistroKom = 316;
constexpr int kMaxComentarios = MaxGrupos + MaxProfes + MaxAulas;

}  // namespace

void LeerComentariosKom(std::string_view kom, Modelo& m) {
  if (kom.size() < kCabezaKom) return;
  archivo::Lector r(kom, kCabezaKom);
  for (int i = 0; i < kMaxComentarios && r.disponible(kRegistroKom); ++i) {
    const std::size_t base = r.pos();
    char tipo = r.c();
    if (tipo != 'P' && tipo != 'G' && tipo != 'A' && static_cast<unsigned char>(tipo) != 255) break;
    char abrev[6];
    r.campo(abrev, 5);
    TComentario& c = m.ListaComentarios[i];
    c.Tipo = tipo;
    if (tipo != static_cast<char>(255)) {
      TipoRecurso t = tipo == 'P' ? TipoRecurso::Profe : tipo == 'G' ? TipoRecurso::Grupo : TipoRecurso::Aula;
      c.IdRecurso = BuscarRecurso(m, t, text::fieldView(abrev), -1);
    }
    // The text is cut to the 299 characters a comment holds.
    r.campo(c.Texto);
    r.saltar(base + kRegistroKom - r.pos());
  }
}

fs::path RutaComentariosKom(const fs::path& archivoDatos) {
  return NombreDeDatos(archivoDatos).Archivo(".KOM");
}

std::uintmax_t TamMaximoArchivoDatos() {
  auto veces = [](std::uintmax_t n, std::size_t tam) { return n * tam; };
  constexpr std::uintmax_t kCabecera = kTamCabeceraMaxima;
  const std::uintmax_t celdasConexion =
      veces(static_cast<std::uintmax_t>(MAX_LINEAS_CONEXION + 1) * (MAX_CELDAS + 1), TAM_REG_CELDA_CONEX);
  return kCabecera + veces(MaxNomAsg, TAM_REG_NOMASG) +
         veces(static_cast<std::uintmax_t>(MaxGrupos) + MaxProfes + MaxAulas, TAM_REG_RECURSO + TAM_REG_COMENTARIO) +
         veces(MaxAsig, TAM_REG_ASIG) + veces(MaxAsigProf, TAM_REG_ASIGPROF) +
         veces(MaxAsigDepart, TAM_REG_ASIGDEPART) + veces(MAX_CONEXIONES, TAM_REG_CONEXION) +
         MAX_CONEXIONES * celdasConexion + veces(2, LON_COMENTARIO_DATOS) + veces(MaxSesiones, TAM_REG_SESION) +
         veces(MaxTextosCelda, TAM_REG_TEXTO_CELDA);
}

namespace {

// The most bytes a file of letter "H" or later holds for the counts its
// header gives (each taken within its capacity): every block at those counts
// in the layout of its letter, and every connection at the most rows over
// the header's week, with half hours (loading may switch them on), and a few
// stray bytes after the last block (an older writer's end-of-file mark, which
// the reader leaves alone, as it leaves any tail of a file that has
// connection cells to spare). A larger file is no data set, whatever its tail
// holds.
constexpr std::uintmax_t kColaTolerada = TAM_REG_COMENTARIO - 1;

std::uintmax_t TamMaximoSegunCabecera(const Cabecera& cab, char letra) {
  const char L = LetraEfectiva(letra);
  auto cuenta = [&](std::size_t k, int32_t maximo) -> std::uintmax_t {
    const int32_t v = k < cab.enteros.size() ? cab.enteros[k] : 0;
    return static_cast<std::uintmax_t>(std::clamp(v, 0, maximo));
  };
  // Positions in the header (camposCabecera).
  enum { kDias, kHoras, kNomAsg, kGrupos, kProfes, kAulas, kAsig, kAsigProf, kUltimaSesion, kTextos };
  constexpr std::size_t kAsigDepart = 26;
  const std::uintmax_t dias = std::max<std::uintmax_t>(1, cuenta(kDias, MAX_DIAS));
  const std::uintmax_t horas = std::max<std::uintmax_t>(1, cuenta(kHoras, MAX_HORAS));
  const std::uintmax_t semana = dias * horas * 2;
  const std::uintmax_t entidades = cuenta(kGrupos, MaxGrupos) + cuenta(kProfes, MaxProfes) + cuenta(kAulas, MaxAulas);
  const std::size_t tamTexto =
      L >= 'I' ? TAM_REG_TEXTO_CELDA : registros::FormatoDeLetra(registros::kFormatosTextoAbrev, L).tam;
  return cab.inicioBloques + cuenta(kNomAsg, MaxNomAsg) * FormatoDeLetra(registros::kFormatosNomAsg, L).tam +
         entidades * FormatoDeLetra(registros::kFormatosRecurso, L).tam +
         cuenta(kAsig, MaxAsig) * FormatoDeLetra(registros::kFormatosAsig, L).tam +
         cuenta(kAsigProf, MaxAsigProf) * FormatoDeLetra(registros::kFormatosAsigProf, L).tam +
         (L >= 'L' ? cuenta(kAsigDepart, MaxAsigDepart) * FormatoDeLetra(registros::kFormatosAsigDepart, L).tam : 0) +
         std::uintmax_t{MAX_CONEXIONES} * TAM_REG_CONEXION +
         (L >= 'K' ? std::uintmax_t{MAX_CONEXIONES} * (MAX_LINEAS_CONEXION + 1) * (semana + 1) * TAM_REG_CELDA_CONEX
                   : 0) +
         2 * LON_COMENTARIO_DATOS + (cuenta(kUltimaSesion, MaxSesiones - 1) + 1) * TAM_REG_SESION +
         cuenta(kTextos, MaxTextosCelda) * tamTexto + entidades * TAM_REG_COMENTARIO + kColaTolerada;
}

}  // namespace

ResultadoLectura LeerBytesArchivoDatos(const fs::path& ruta, std::string& datos) {
  ResultadoLectura res;
  std::string error, cabeza;
  // The header (a signature and 30 integers) fits the first bytes; a file
  // that does not start as a data set is not read whole.
  int causa = files::readFileHead(ruta, kTamCabeceraMaxima, TamMaximoArchivoDatos(), cabeza, &error);
  if (causa == files::ERROR_DEMASIADO_GRANDE) {
    Rechazar(res, FalloLectura::NoCabe, error);
    return res;
  }
  if (causa != 0) {
    Rechazar(res, FalloLectura::NoAbre, error);
    return res;
  }
  Cabecera cab;
  std::string motivo;
  if (!LeerCabecera(cabeza, kEnterosCabeceraAntigua, cab, &motivo)) {
    Rechazar(res, FalloLectura::Incompatible, motivo);
    return res;
  }
  if (!FirmaCompatible(cab.firma, '2')) {
    Rechazar(res, FalloLectura::Incompatible, "firma desconocida");
    return res;
  }
  // From letter "H" the header's counts bound the file: one larger is
  // refused on its size, not read whole first.
  std::uintmax_t limite = TamMaximoArchivoDatos();
  const char letra = cab.firma[8];
  if (static_cast<unsigned char>(letra) >= 'H') {
    if (!LeerCabecera(cabeza, kEnterosCabecera, cab, &motivo)) {
      Rechazar(res, FalloLectura::Incompatible, motivo);
      return res;
    }
    limite = std::min(limite, TamMaximoSegunCabecera(cab, letra));
  }
  causa = files::readFileLimited(ruta, datos, limite, &error);
  if (causa == files::ERROR_DEMASIADO_GRANDE && static_cast<unsigned char>(letra) >= 'H') {
    // The file fits the program's limit (the head's read checked it) but not
    // what its header says it holds.
    std::error_code ec;
    Rechazar(res, FalloLectura::Incompatible,
             "el archivo tiene " + std::to_string(fs::file_size(ruta, ec)) + " bytes, más de los " +
                 std::to_string(limite) + " que puede ocupar un archivo de datos con lo que dice su cabecera");
  } else if (causa == files::ERROR_DEMASIADO_GRANDE) {
    Rechazar(res, FalloLectura::NoCabe, error);
  } else if (causa != 0) {
    Rechazar(res, FalloLectura::NoAbre, error);
  }
  return res;
}

ResultadoLectura LeerArchivoDatos(const fs::path& ruta, Modelo& m, const std::function<void(int)>& progreso,
                                  EstadoModelo estado) {
  std::string datos;
  if (ResultadoLectura res = LeerBytesArchivoDatos(ruta, datos); !res.ok()) return res;
  std::string kom;
  std::error_code ec;
  fs::path rutaKom = RutaComentariosKom(ruta);
  bool hayKom = fs::is_regular_file(rutaKom, ec) && files::readFile(rutaKom, kom);
  return LeerDatosBytes(datos, hayKom ? &kom : nullptr, m, progreso, estado);
}

// ---------------------------------------------------------------------------
// Shared pieces.

namespace datos_interno {

bool LeerCabecera(std::string_view d, int num, Cabecera& c, std::string* motivo) {
  auto fallo = [&](std::string texto) {
    if (motivo) *motivo = std::move(texto);
    return false;
  };
  const char* noEs = "la cabecera no es de un archivo de datos";
  auto blanco = [](char x) { return x == ' ' || x == '\t' || x == '\n' || x == '\r' || x == '\v' || x == '\f'; };
  std::size_t p = 0;
  while (p < d.size() && blanco(d[p])) ++p;
  std::size_t q = p;
  while (q < d.size() && !blanco(d[q]) && q - p < LON_FIRMA) ++q;
  if (q == p || q >= d.size()) return fallo(noEs);
  if (q - p >= static_cast<std::size_t>(LON_FIRMA))
    return fallo("firma de la cabecera demasiado larga (más de " + std::to_string(LON_FIRMA - 1) + " caracteres)");
  c.firma.assign(d.substr(p, q - p));
  if (c.firma.find('\0') != std::string::npos) return fallo(noEs);
  p = q;
  c.enteros.clear();
  for (int i = 0; i < num; ++i) {
    while (p < d.size() && blanco(d[p])) ++p;
    bool negativo = false;
    if (p < d.size() && (d[p] == '-' || d[p] == '+')) negativo = d[p++] == '-';
    std::size_t inicio = p;
    long long v = 0;
    bool largo = false;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
      v = v * 10 + (d[p] - '0');
      if (v > 2147483648LL) largo = true, v = 2147483648LL;
      ++p;
    }
    if (p == inicio) return fallo(p >= d.size() ? "cabecera incompleta: faltan números" : noEs);
    if (negativo) v = -v;
    if (largo || v > 2147483647LL)
      return fallo("el número " + std::to_string(i + 1) + " de la cabecera es demasiado largo para su campo");
    c.enteros.push_back(static_cast<int32_t>(v));
  }
  // The binary blocks start after the one blank that ends the header.
  if (p >= d.size()) return fallo("cabecera incompleta: falta el final");
  c.inicioBloques = p + 1;
  return true;
}

bool FirmaCompatible(const std::string& firma, char minima) {
  if (firma.size() < 9) return false;
  if (!text::equalsNoCase1252(std::string_view(firma).substr(0, 8), "VARDES-V")) return false;
  return static_cast<unsigned char>(firma[8]) >= static_cast<unsigned char>(minima);
}

void GuardarFirma(Modelo& m, const std::string& firma) {
  text::copyToField(m.FirmaDatos, firma);
}

bool Faltan(Lector& r, std::size_t n, ResultadoLectura& res, const char* bloque) {
  if (r.disponible(n)) return false;
  Rechazar(res, FalloLectura::Incompatible, std::string("archivo truncado en ") + bloque);
  return true;
}

bool LeerComentarioLibre(Lector& r, char (&destino)[LON_COMENTARIO_DATOS], ResultadoLectura& res, const char* bloque) {
  if (Faltan(r, LON_COMENTARIO_DATOS, res, bloque)) return false;
  r.campo(destino);
  return true;
}

TTextoCelda LeerTextoCeldaAbrev(Lector& r, const Modelo& m, const registros::FormatoTextoAbrev& f) {
  TTextoCelda t{};
  if (f.posicionEnByte) {
    const uint8_t c = r.u8();
    t.Posicion = static_cast<int16_t>(c == 255 ? -1 : c);
  } else {
    t.Posicion = r.i16();
  }
  r.relleno(f.rellenoPos);
  char prof[LON_ABREV + 1], grup[LON_ABREV + 1], aula[LON_ABREV + 1];
  r.campo(prof, f.abrev);
  r.campo(grup, f.abrev);
  r.campo(aula, f.abrev);
  for (auto& l : t.Texto) r.campo(l);
  r.relleno(f.rellenoFinal);
  t.IndProfe = BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(prof), -1);
  t.IndGrupo = BuscarRecurso(m, TipoRecurso::Grupo, text::fieldView(grup), -1);
  t.IndAula = BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(aula), -1);
  return t;
}

bool EnUso(const Modelo& m, TipoRecurso t, int32_t v) {
  return v >= 0 && v < Modelo::MaxRecursos(t) && v < VARIOS && m.Lista(t)[v].Id != VACIO;
}

void Rechazar(ResultadoLectura& res, FalloLectura f, std::string detalle) {
  res.fallo = f;
  res.detalle = std::move(detalle);
}

bool CapacidadesBasicas(const Modelo& m, ResultadoLectura& res) {
  const int32_t cuentas[] = {m.NumNomAsg, m.NumAsig, m.NumGrupos, m.NumProfes, m.NumAulas};
  const int32_t maximos[] = {MaxNomAsg, MaxAsig, MaxGrupos, MaxProfes, MaxAulas};
  for (int i = 0; i < 5; ++i) {
    if (cuentas[i] < 0) {
      Rechazar(res, FalloLectura::Incompatible, "cuenta negativa en la cabecera");
      return false;
    }
    if (cuentas[i] > maximos[i]) {
      Rechazar(res, FalloLectura::NoCabe, "cuenta mayor que la capacidad");
      return false;
    }
  }
  return true;
}

bool RejillaValida(const Modelo& m, ResultadoLectura& res) {
  bool ok = m.Dias >= 1 && m.Dias <= MAX_DIAS && m.Horas >= 1 && m.Horas <= MAX_HORAS &&
            (m.MediasHoras == 0 || m.MediasHoras == 1);
  for (int32_t c : m.Cortes) ok = ok && c >= 0 && c <= MAX_HORAS;
  if (!ok) Rechazar(res, FalloLectura::Incompatible, "rejilla semanal fuera de rango");
  return ok;
}

bool IdsValidos(const Modelo& m, ResultadoLectura& res) {
  auto mal = [&](const char* que, int i) {
    Rechazar(res, FalloLectura::Incompatible, std::string("identificador erróneo en ") + que + " " + std::to_string(i));
    return false;
  };
  for (int i = 0; i < m.NumNomAsg; ++i)
    if (m.ListaNomAsg[i].Id != i && m.ListaNomAsg[i].Id != VACIO) return mal("asignatura", i);
  for (TipoRecurso t : {TipoRecurso::Grupo, TipoRecurso::Profe, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i)
      if (m.Lista(t)[i].Id != i && m.Lista(t)[i].Id != VACIO) return mal("grupo, profesor o aula", i);
  for (int i = 0; i < m.NumAsig; ++i)
    if (m.ListaAsig[i].Id != i && m.ListaAsig[i].Id != VACIO) return mal("línea", i);
  for (int i = 0; i < m.NumAsigDepart; ++i)
    if (m.ListaAsigDepart[i].Id != i && m.ListaAsigDepart[i].Id != VACIO) return mal("planificación", i);
  return true;
}

bool IndicesDatosValidos(const Modelo& m, ResultadoLectura& res) {
  auto mal = [&](const char* que, int i) {
    Rechazar(res, FalloLectura::Incompatible, std::string("índice fuera de rango en ") + que + " " + std::to_string(i));
    return false;
  };
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (!IndiceValido(a.IndNomAsg, MaxNomAsg) || !IndiceValido(a.IndGrupo, MaxGrupos) ||
        !IndiceValido(a.IndProfe, MaxProfes) || !IndiceValido(a.IndAula, MaxAulas) ||
        !IndiceValido(a.IndActiv, MaxNomAsg) || !ConexionValida(a.NCon) || !ConexionValida(a.NConFlex))
      return mal("línea", i);
  }
  for (int i = 0; i < m.NumAsigProf; ++i) {
    const TAsigProf& a = m.ListaAsigProf[i];
    bool ok = IndiceValido(a.IndNomAsg, MaxNomAsg);
    for (int32_t p : a.IndProfes) ok = ok && IndiceValido(p, MaxProfes);
    if (!ok) return mal("asignatura de profesores", i);
  }
  for (int i = 0; i < m.NumAsigDepart; ++i) {
    const TAsigDepart& a = m.ListaAsigDepart[i];
    bool ok = IndiceValido(a.IndNomAsg, MaxNomAsg);
    for (int32_t p : a.IndProfes) ok = ok && IndiceValido(p, MaxProfes);
    if (!ok) return mal("planificación", i);
  }
  return true;
}

void SanearCuadros(Modelo& m, TipoRecurso t) {
  const int celdas = m.CeldasSemana();
  TRecurso* lista = m.Lista(t);
  for (int i = 0; i < m.NumRecursos(t); ++i) {
    char* c = lista[i].Cuadro;
    for (int k = 0; k < celdas; ++k) {
      char x = c[k];
      bool ok = x == '.' || x == 'p' || x == 'x' || x == 'z' || x == 'o' || x == 'a' || x == 'd';
      if (t == TipoRecurso::Aula && x >= '0' && x <= '9') ok = true;
      if (!ok) c[k] = '.';
    }
  }
}

void VaciarLineasSinAsignatura(Modelo& m) {
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    if (a.Asig[0] != 0) continue;
    // A line in use that holds anything besides the subject was typed so: it
    // comes back as it was written, for the checks to name its missing
    // subject, and nothing the user typed is lost.
    bool algo = a.Grup[0] || a.Prof[0] || a.NHoras[0] || a.Sesi[0];
    for (const auto& aula : a.Aula) algo = algo || aula[0];
    if (a.Id != VACIO && algo) {
      a.IndNomAsg = VACIO;
      continue;
    }
    a = LineaVacia();
  }
}

void RecontarAsigProf(Modelo& m) {
  // Slots that do not name themselves are freed.
  for (int i = 0; i < MaxAsigProf; ++i) {
    TAsigProf& a = m.ListaAsigProf[i];
    if (a.Id != i && a.Id != VACIO) {
      a = TAsigProf{};
      a.Id = a.IndNomAsg = VACIO;
      for (auto& p : a.IndProfes) p = VACIO;
    }
  }
  m.NumAsigProf = 0;
  for (int i = MaxAsigProf - 1; i >= 0; --i)
    if (m.ListaAsigProf[i].Id != VACIO) {
      m.NumAsigProf = i + 1;
      break;
    }
}

void Departamentos(Modelo& m, ResultadoLectura& res) {
  // A department is as wide as the tables that hold it (the planning lines'
  // field, the working tables): a longer one is fitted to that width, and
  // departments that share their first characters are kept apart.
  constexpr std::size_t ancho = LON_DEPART - 1;
  std::vector<std::string> distintos;
  std::set<std::string> vistos;
  for (int i = 0; i < m.NumProfes; ++i) {
    TRecurso& p = m.ListaProfes[i];
    if (p.Id == VACIO) continue;
    std::string dep(text::trim(text::fieldView(p.Depart)));
    if (dep.empty()) {
      dep = "-";
      text::copyToField(p.Depart, dep);
    }
    if (vistos.insert(dep).second) distintos.push_back(dep);
  }
  const std::vector<std::string> cortos = codigos::ClavesCortas(distintos, ancho);
  std::map<std::string, std::string> nuevo;
  for (std::size_t k = 0; k < distintos.size(); ++k)
    if (cortos[k] != distintos[k]) {
      nuevo[distintos[k]] = cortos[k];
      res.departamentosAcortados.push_back("«" + text::cp1252ToUtf8(distintos[k]) + "» → «" +
                                           text::cp1252ToUtf8(cortos[k]) + "»");
    }
  for (int i = 0; i < m.NumProfes; ++i) {
    TRecurso& p = m.ListaProfes[i];
    if (const auto it = nuevo.find(std::string(text::trim(text::fieldView(p.Depart))));
        p.Id != VACIO && it != nuevo.end())
      text::copyToField(p.Depart, it->second);
  }
  res.departamentos = cortos;
  // A department no teacher has any more keeps its planning lines in sight.
  std::set<std::string> listados(cortos.begin(), cortos.end());
  for (int i = 0; i < std::min(m.NumAsigDepart, MaxAsigDepart); ++i) {
    const TAsigDepart& l = m.ListaAsigDepart[i];
    if (l.Id == VACIO) continue;
    const std::string dep(text::trim(text::fieldView(l.Depart)));
    if (!dep.empty() && listados.insert(dep).second) res.departamentos.push_back(dep);
  }
}

void BanderasDeLineas(Modelo& m) {
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.IndAula == VARIOS) m.AulaIndet = 1;
    if (a.IndProfe == VARIOS) m.ProfIndet = 1;
    if (a.NConFlex < VARIOS) m.ConexFlex = 1;
  }
}

void MacrosDePreferencias(Modelo& m) {
  for (TipoRecurso t : {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula})
    for (int i = 0; i < m.NumRecursos(t); ++i)
      if (m.Lista(t)[i].Pref[0]) {
        m.MacrosPref = 1;
        return;
      }
}

// The number a line has on the subject-lines page as it first shows: the
// lines in use by subject code (the field's bytes, blank-padded), then by slot.
int NumeroEnPagina(const Modelo& m, int slot) {
  auto clave = [&](int i) {
    std::string k(text::fieldView(m.ListaAsig[i].Asig));
    k.resize(LON_ABREV - 1, ' ');
    return k;
  };
  const std::string propia = clave(slot);
  int n = 1;
  for (int i = 0; i < m.NumAsig; ++i) {
    if (i == slot || m.ListaAsig[i].Id == VACIO) continue;
    const int c = std::memcmp(clave(i).data(), propia.data(), propia.size());
    n += c < 0 || (c == 0 && i < slot) ? 1 : 0;
  }
  return n;
}

bool ConexionesDeLineas(Modelo& m, ResultadoLectura& res, FueraDeRango fuera) {
  for (int i = 0; i < m.NumAsig; ++i) {
    TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    const std::pair<const char*, int16_t*> campos[] = {{"NCON", &a.NCon}, {"NCONFLEX", &a.NConFlex}};
    for (const auto& [campo, valor] : campos) {
      if (ConexionValida(*valor)) continue;
      res.fueraDeRango.push_back({i, NumeroEnPagina(m, i), NombreLinea(m, i), campo, *valor});
      if (fuera == FueraDeRango::Vaciar) *valor = static_cast<int16_t>(VACIO);
    }
  }
  if (res.fueraDeRango.empty() || fuera == FueraDeRango::Vaciar) return true;
  std::string detalle;
  for (const ResultadoLectura::CampoFueraDeRango& c : res.fueraDeRango)
    detalle += (detalle.empty() ? "" : "; ") + std::string("conexión fuera de rango en la línea nº ") +
               std::to_string(c.Numero) + " (" + c.Nombre + "): " + c.Campo + " " + std::to_string(c.Valor);
  Rechazar(res, FalloLectura::Incompatible, detalle);
  return false;
}

void NormalizarConexiones(TAsig& a) {
  for (int16_t* c : {&a.NCon, &a.NConFlex})
    if (*c < 0 || *c >= MAX_CONEXIONES) *c = static_cast<int16_t>(VACIO);
}

void ResolverIndicesLinea(Modelo& m, TAsig& a) {
  a.IndNomAsg = a.Asig[0] ? BuscarNomAsg(m, text::fieldView(a.Asig), -1) : VACIO;
  a.IndGrupo = a.Grup[0] ? BuscarRecurso(m, TipoRecurso::Grupo, text::fieldView(a.Grup), -1) : VACIO;
  a.IndProfe = a.Prof[0] ? BuscarRecurso(m, TipoRecurso::Profe, text::fieldView(a.Prof), -1) : VACIO;
  a.IndAula = IndiceAulaLinea(m, a);
}

void TextosParaTablas(const Modelo& m, int n, ResultadoLectura& res) {
  std::set<std::string> vistos;
  for (int i = 0; i < n; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if (t.Posicion == -1) continue;
    for (const auto& l : t.Texto) {
      std::string s(text::fieldView(l));
      if (!s.empty() && vistos.insert(s).second) res.textosCelda.push_back(s);
    }
  }
}

bool TextosCeldaValidos(const Modelo& m, int n, ResultadoLectura& res) {
  for (int i = 0; i < n; ++i) {
    const TTextoCelda& t = m.ListaTextosCelda[i];
    if ((t.Posicion != -1 && (t.Posicion < 0 || t.Posicion >= MAX_CELDAS)) || !IndiceValido(t.IndProfe, MaxProfes) ||
        !IndiceValido(t.IndGrupo, MaxGrupos) || !IndiceValido(t.IndAula, MaxAulas)) {
      Rechazar(res, FalloLectura::Incompatible, "texto de celda erróneo " + std::to_string(i));
      return false;
    }
  }
  return true;
}

bool SesionesValidas(const Modelo& m, ResultadoLectura& res) {
  const int n = m.UltimaSesion + 1;
  std::vector<uint8_t> apuntada(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    bool ok = IndiceValido(s.IndAsig, MaxAsig) && IndiceValido(s.IndNomAsg, MaxNomAsg) &&
              IndiceValido(s.IndGrupo, MaxGrupos) && IndiceValido(s.IndGrupoReasig, MaxGrupos) &&
              IndiceValido(s.IndProfe, MaxProfes) && IndiceValido(s.IndProfeElegido, MaxProfes) &&
              IndiceValido(s.IndProfeGuardado, MaxProfes) && IndiceValido(s.IndProfeReasig, MaxProfes) &&
              IndiceValido(s.IndAula, MaxAulas) && IndiceValido(s.IndAulaElegida, MaxAulas) &&
              IndiceValido(s.IndAulaGuardada, MaxAulas) && IndiceValido(s.IndAulaReasig, MaxAulas) &&
              IndiceValido(s.IndAsigProf, MaxAsigProf, true) && ConexionValida(s.NCon) && ConexionValida(s.NConFlex);
    if (!ok) {
      Rechazar(res, FalloLectura::Incompatible, "índice fuera de rango en la sesión " + std::to_string(i));
      return false;
    }
    if (s.Siguiente < 0 || s.Siguiente >= n || apuntada[static_cast<std::size_t>(s.Siguiente)]++) {
      Rechazar(res, FalloLectura::Incompatible, "anillo de sesiones roto en la sesión " + std::to_string(i));
      return false;
    }
  }
  return true;
}

void ColocarSesionesLeidas(Modelo& m, bool comprobarUso, const std::function<void(int)>& progreso) {
  PrepararRejillas(m);  // the grids of every entity read, placed sessions or not
  const int n = m.UltimaSesion + 1;
  const int celdas = m.CeldasSemana();
  auto usable = [&](TipoRecurso t, int32_t v) {
    if (comprobarUso) return EnUso(m, t, v);
    return v >= 0 && v < Modelo::MaxRecursos(t);
  };
  auto elegir = [&](TipoRecurso t, int32_t reasig, int32_t propio, int32_t elegido) -> TRecurso* {
    if (usable(t, reasig)) return &m.Lista(t)[reasig];
    if (usable(t, propio)) return &m.Lista(t)[propio];
    if (propio == VARIOS && usable(t, elegido)) return &m.Lista(t)[elegido];
    return nullptr;
  };
  int ultimoPct = -1;
  for (int i = 0; i < n; ++i) {
    TSesion& s = m.ListaSesiones[i];
    if (s.Duracion == 1) m.MediasHoras = 1;
    int pct = static_cast<int>(static_cast<long long>(i) * 100 / n);
    if (progreso && pct % 2 == 0 && pct != ultimoPct) {
      progreso(pct);
      ultimoPct = pct;
    }
    // A session that starts outside the week or runs past its end stays
    // unplaced: its cells would lie beyond the grids.
    const int dur = s.Duracion > 0 ? s.Duracion : 0;
    if (s.Inicio < 0 || s.Inicio >= celdas || s.Inicio + dur > celdas) s.Inicio = -1;
    if (s.Inicio == -1) continue;
    TRecurso* g = elegir(TipoRecurso::Grupo, s.IndGrupoReasig, s.IndGrupo, VACIO);
    TRecurso* p = elegir(TipoRecurso::Profe, s.IndProfeReasig, s.IndProfe, s.IndProfeElegido);
    TRecurso* a = elegir(TipoRecurso::Aula, s.IndAulaReasig, s.IndAula, s.IndAulaElegida);
    // A room's capacity limits where a run puts sessions, not what the file
    // holds: a cell made forbidden (or smaller) after a session was placed
    // there keeps it, as the data set did when it was written.
    const int cap = a ? CAPAS_AULA : 0;
    MarcarFilaRejilla(m, TipoRecurso::Grupo, g);
    MarcarFilaRejilla(m, TipoRecurso::Profe, p);
    MarcarFilaRejilla(m, TipoRecurso::Aula, a);
    for (int k = 0; k < dur; ++k) {
      const int c = s.Inicio + k;
      if (g) g->Ocupacion[c] = i;
      if (p) p->Ocupacion[c] = i;
      if (a) {
        bool hueco = false;
        for (int capa = 0; capa < cap; ++capa) {
          int32_t& x = a->Ocupacion[capa * MAX_CELDAS + c];
          if (x == -1) {
            x = i;
            hueco = true;
            break;
          }
          if (MismoBloque(m, x, i)) {
            hueco = true;
            break;
          }
        }
        if (!hueco) {
          QuitarSesion(m, i);
          break;
        }
      }
    }
  }
  // A fixed session that is not on the timetable as read (a file saved when
  // an edit left one so, or a ring that found no room here) is fixed no
  // more: no run would ever place it.
  SoltarFijasSinColocar(m);
  // Which teacher of a subjects-of-teachers row each placed session of an
  // indeterminate-teacher line uses, counted on the placement as loaded.
  ContarProfeAsigProfTodas(m);
}

void EstadoTrasLectura(Modelo& m, bool haySolucion) {
  m.DatosAbiertos = 1;
  m.HaySolucion = haySolucion ? 1 : 0;
  m.SolucionModificada = 0;
  m.SesionesAlDia = 0;
  m.DatosModificados = 0;
  m.ClavesPendientes = 1;
  m.HayErrores = 0;
}

}  // namespace datos_interno

}  // namespace vardes
