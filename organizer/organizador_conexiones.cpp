// The organizer's numbering alphabets, the placement checks and the connection
// rules: which cells are linked, how many teachers a subject needs, and whether a
// connection value may go into a cell.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "organizer/organizador_datos.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

// The subjects of the block ring of s, s first.
template <class F>
void PorAnillo(const DatosOrganizador& d, int s, F&& f) {
  int t = s;
  do {
    f(t);
    t = d.C(t).Siguiente;
  } while (t >= 0 && t != s);
}

// The value of each division 0..NDIV of s: the first working value >= 0 over the
// groups, else -1.
std::vector<int> ValoresDivisiones(const DatosOrganizador& d, int s) {
  const ClavAsig& c = d.C(s);
  std::vector<int> v(static_cast<std::size_t>(c.NDIV + 1), -1);
  for (int e = 0; e <= c.NDIV; ++e)
    for (int h = 0; h < c.NGRUP; ++h)
      if (const int x = c.Trabajo[static_cast<std::size_t>(c.Celda(e, h))]; x >= 0) {
        v[static_cast<std::size_t>(e)] = x;
        break;
      }
  return v;
}

// Divisions with a value, and distinct values once later repeats are blanked.
struct Recuento {
  std::vector<int> Lista;
  int Con = 0, Distintos = 0;
};
Recuento Recontar(const DatosOrganizador& d, int s) {
  Recuento r{ValoresDivisiones(d, s)};
  for (std::size_t e = 0; e < r.Lista.size(); ++e) {
    if (r.Lista[e] < 0) continue;
    ++r.Con;
    if (std::find(r.Lista.begin(), r.Lista.begin() + static_cast<long>(e), r.Lista[e]) !=
        r.Lista.begin() + static_cast<long>(e))
      r.Lista[e] = -1;
    else
      ++r.Distintos;
  }
  return r;
}

bool TieneAlumnosDelGrupo(const ClavAsig& c, int g) {
  for (int e = 0; e <= c.NDIV; ++e)
    if (c.Alumnos[static_cast<std::size_t>(c.Celda(e, g))] > 0) return true;
  return false;
}

// Of a connection and a cell's Letra, the first connection; CLASE_NUEVA when neither is one.
int MenorLetra(int letra, int otra) {
  return otra < 0 ? letra : letra < 0 ? otra : std::min(letra, otra);
}

// The first subject of the option block ring of s: the same for all of them.
int PrimeraDelAnillo(const DatosOrganizador& d, int s) {
  int primera = s;
  PorAnillo(d, s, [&](int t) { primera = std::min(primera, t); });
  return primera;
}

// The connection a class came with that the cell (s, dv, g) is linked to by
// the working values, itself included (the first of them, when it links
// several); CLASE_NUEVA when none. The cells seen are stamped, not kept in a
// set: the search asks this at every connection value it tries.
int LetraUnida(DatosOrganizador& d, int s, int dv, int g) {
  const int valor = d.C(s).Trabajo[static_cast<std::size_t>(d.C(s).Celda(dv, g))];
  if (++d.Sello == 0) {
    for (ClavAsig& c : d.Clav) std::fill(c.Visto.begin(), c.Visto.end(), 0u);
    d.Sello = 1;
  }
  std::vector<std::array<int, 3>>& pila = d.Pila;
  pila.assign(1, {s, dv, g});
  d.C(s).Visto[static_cast<std::size_t>(d.C(s).Celda(dv, g))] = d.Sello;
  int letra = CLASE_NUEVA;
  while (!pila.empty()) {
    // Plain copies, not structured bindings: the lambdas below capture them.
    const std::array<int, 3> tope = pila.back();
    const int t0 = tope[0], e0 = tope[1], h0 = tope[2];
    pila.pop_back();
    const ClavAsig& c0 = d.C(t0);
    letra = MenorLetra(letra, c0.Letra[static_cast<std::size_t>(c0.Celda(e0, h0))]);
    if (valor < 0) break;
    auto visitar = [&](int t, int e, int h) {
      ClavAsig& c = d.C(t);
      const std::size_t i = static_cast<std::size_t>(c.Celda(e, h));
      if (c.Trabajo[i] != valor || c.Visto[i] == d.Sello) return;
      c.Visto[i] = d.Sello;
      pila.push_back({t, e, h});
    };
    if (e0 < c0.NDIV)
      for (int h = 0; h < c0.NGRUP; ++h)
        if (h != h0) visitar(t0, e0, h);
    PorAnillo(d, t0, [&](int t) {
      for (int e = 0; e <= d.NDIV(t); ++e)
        if (t != t0 || e != e0) visitar(t, e, h0);
    });
  }
  return letra;
}

// Whether the proposal already has, in group g, a class of a subject of
// another option block than s in the connection `letra` came with: one that
// classes of several blocks came with (a student attends one class of it).
// Only a repair run whose classes came with such connections has any.
bool OtroBloqueEnLaConexion(DatosOrganizador& d, const NodoArbol& nodo, const std::vector<int>& div, int s, int g,
                            int letra) {
  if (letra < 0 || !d.LetrasEnVariosBloques.count(letra)) return false;
  const int anillo = PrimeraDelAnillo(d, s);
  for (std::size_t q = 0; q < nodo.R.size() && q < div.size(); ++q)
    if (const int t = nodo.R[q].Asig;
        div[q] >= 0 && t >= 0 && PrimeraDelAnillo(d, t) != anillo && LetraUnida(d, t, div[q], g) == letra)
      return true;
  return false;
}

// Whether a student already placed in one of the marked cells (the classes
// that value c has just linked) takes, in its group, a class of another
// option block that is linked to the connection `letra` came with: the link
// would put them in two classes at once. The proposal's own students are
// asked by OtroBloqueEnLaConexion.
bool AlumnoEnDosBloques(DatosOrganizador& d, int s, int letra) {
  if (letra < 0 || !d.LetrasEnVariosBloques.count(letra)) return false;
  const int anillo = PrimeraDelAnillo(d, s);
  std::set<std::pair<int, int>> marcadas(d.Marcadas.begin(), d.Marcadas.end());
  std::set<std::array<int, 3>> vistas;  // (subject, division, group) of another block already asked
  for (const FilaAlumno& f : d.Filas) {
    if (f.GRUPO < 0) continue;
    const auto celda = [&](const RanuraFila& r) {
      const ClavAsig& c = d.C(r.Asig);
      return c.Celda(r.DIV < 0 ? c.NDIV : r.DIV, f.GRUPO);
    };
    const bool enMarcada = std::any_of(f.R.begin(), f.R.end(), [&](const RanuraFila& r) {
      return r.Asig >= 0 && PrimeraDelAnillo(d, r.Asig) == anillo && marcadas.count({r.Asig, celda(r)});
    });
    if (!enMarcada) continue;
    for (const RanuraFila& r : f.R) {
      if (r.Asig < 0 || PrimeraDelAnillo(d, r.Asig) == anillo) continue;
      const int dv = r.DIV < 0 ? d.NDIV(r.Asig) : r.DIV;
      if (!vistas.insert({r.Asig, dv, f.GRUPO}).second) continue;
      if (LetraUnida(d, r.Asig, dv, f.GRUPO) == letra) return true;
    }
  }
  return false;
}

void BorrarMarcas(DatosOrganizador& d) {
  if (d.MarcasSucias) {
    for (ClavAsig& c : d.Clav) std::fill(c.Marcas.begin(), c.Marcas.end(), -1);
    d.MarcasSucias = false;
  } else {
    for (const auto& [s, celda] : d.Marcadas) d.C(s).Marcas[static_cast<std::size_t>(celda)] = -1;
  }
  d.Marcadas.clear();
}

int Limite(int maximo, const std::array<int, NUM_GRUPOS_MAX>& propio, int g) {
  const int p = g < NUM_GRUPOS_MAX ? propio[static_cast<std::size_t>(g)] : 0;
  return p > 0 && p < maximo ? p : maximo;
}

}  // namespace

// ---------------------------------------------------------------- numbering

const std::string& LetrasDe(Alfabeto a) {
  static const std::string letras[] = {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890",
                                       "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                       "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890"};
  return letras[static_cast<int>(a)];
}

Alfabeto AlfabetoDeIndice(int indice, Alfabeto porDefecto) {
  return indice >= 0 && indice <= 2 ? static_cast<Alfabeto>(indice) : porDefecto;
}

int LeerLetra(std::string_view texto, Alfabeto a) {
  texto = text::trim(texto);
  const std::string& l = LetrasDe(a);
  auto pos = [&](char c) {
    const std::size_t p = l.find(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
  };
  if (texto.size() == 1) return pos(texto[0]);
  if (texto.size() != 2 || pos(texto[0]) < 0 || pos(texto[1]) < 0) return -1;
  return LETRAS_ALFABETO + pos(texto[0]) * LETRAS_ALFABETO + pos(texto[1]);
}

std::string EscribirLetra(int indice, Alfabeto a) {
  const std::string& l = LetrasDe(a);
  if (indice < 0) return {};
  if (indice < LETRAS_ALFABETO) return std::string(1, l[static_cast<std::size_t>(indice)]);
  indice -= LETRAS_ALFABETO;
  if (indice >= LETRAS_ALFABETO * LETRAS_ALFABETO) return {};
  return {l[static_cast<std::size_t>(indice / LETRAS_ALFABETO)], l[static_cast<std::size_t>(indice % LETRAS_ALFABETO)]};
}

namespace {

// The letters of group names in a numbering ('A' or 'a'; 0 for numbers).
char PrimeraLetra(Alfabeto a) {
  return a == Alfabeto::Mayusculas ? 'A' : a == Alfabeto::Minusculas ? 'a' : '\0';
}

}  // namespace

std::string NombreGrupo(int indice, Alfabeto a) {
  if (indice < 0 || indice >= LETRAS_ALFABETO) return {};
  const char primera = PrimeraLetra(a);
  if (!primera) return std::to_string(indice + 1);
  if (indice < 26) return std::string(1, static_cast<char>(primera + indice));
  return {static_cast<char>(primera + indice / 26 - 1), static_cast<char>(primera + indice % 26)};
}

int IndiceGrupo(std::string_view nombre, Alfabeto a) {
  nombre = text::trim(nombre);
  const char primera = PrimeraLetra(a);
  auto letra = [primera](char c) { return c >= primera && c < primera + 26 ? c - primera : -1; };
  int indice = -1;
  if (!primera && !nombre.empty() && nombre.size() <= 2 && nombre[0] != '0' &&
      std::all_of(nombre.begin(), nombre.end(), [](char c) { return c >= '0' && c <= '9'; }))
    indice = std::stoi(std::string(nombre)) - 1;
  else if (primera && nombre.size() == 1)
    indice = letra(nombre[0]);
  else if (primera && nombre.size() == 2 && letra(nombre[0]) >= 0 && letra(nombre[1]) >= 0)
    indice = (letra(nombre[0]) + 1) * 26 + letra(nombre[1]);
  if (indice >= 0 && indice < LETRAS_ALFABETO) return indice;
  return nombre.size() == 1 ? LeerLetra(nombre, a) : -1;
}

Alfabeto AlfabetoDeNombres(const std::set<std::string>& nombres, bool esGrupo, int grupos, Alfabeto porDefecto) {
  Alfabeto mejor = porDefecto;
  int mejorBuenos = -1, mejorMayor = 0;
  for (const Alfabeto a : {porDefecto, Alfabeto::Mayusculas, Alfabeto::Numeros, Alfabeto::Minusculas}) {
    int buenos = 0, mayor = -1;
    for (const std::string& n : nombres) {
      const int i = esGrupo ? IndiceGrupo(n, a) : LeerLetra(n, a);
      const bool escrito =
          i >= 0 && (esGrupo ? i < grupos && NombreGrupo(i, a) == n : EscribirLetra(i, a) == text::trim(n));
      if (!escrito) continue;
      ++buenos;
      mayor = std::max(mayor, i);
    }
    if (buenos > mejorBuenos || (buenos == mejorBuenos && mayor < mejorMayor)) {
      mejor = a;
      mejorBuenos = buenos;
      mejorMayor = mayor;
    }
  }
  return mejor;
}

// ---------------------------------------------------------------- arrays

int DatosOrganizador::AsigDe(std::string_view asig) const {
  for (std::size_t i = 0; i < Asignaturas.size(); ++i)
    if (Asignaturas[i].ASIG == asig) return static_cast<int>(i);
  return -1;
}

void AsignarMatrices(DatosOrganizador& d) {
  const int grupos = std::max(0, d.NGRUP());
  d.Clav.assign(d.Asignaturas.size(), ClavAsig{});
  for (std::size_t s = 0; s < d.Asignaturas.size(); ++s) {
    ClavAsig& c = d.Clav[s];
    c.NDIV = std::max(0, d.Asignaturas[s].NDIV);
    c.NGRUP = grupos;
    const std::size_t celdas = static_cast<std::size_t>((std::ptrdiff_t{c.NDIV} + 1) * grupos);
    c.Alumnos.assign(celdas, 0);
    c.Fijada.assign(celdas, -1);
    c.Trabajo.assign(celdas, -1);
    c.Marcas.assign(celdas, -1);
    c.Letra.assign(celdas, CLASE_NUEVA);
    c.Visto.assign(celdas, 0u);
    c.PorDivision.assign(static_cast<std::size_t>(c.NDIV) + 1, 0);
  }
  // Subjects of one option block form a ring in subject order.
  const int n = static_cast<int>(d.Asignaturas.size());
  for (int s = 0; s < n; ++s) {
    d.C(s).Siguiente = s;
    for (int p = 1; p < n; ++p) {
      const int t = (s + p) % n;
      if (d.A(t).BLOPT == d.A(s).BLOPT) {
        d.C(s).Siguiente = t;
        break;
      }
    }
  }
  // The course's counts start anew at each run: a total carried over from an
  // earlier one (a refused run) would double the target per group.
  d.CCurso = ClavCurso{};
  d.CCurso.NGRUP = grupos;
  d.CCurso.AlumnosGrupo.assign(static_cast<std::size_t>(grupos), 0);
  d.CCurso.Opciones.assign(static_cast<std::size_t>(grupos), std::array<int, 10>{});
  d.Juntas.assign(d.Asignaturas.size(), std::vector<char>(d.Asignaturas.size(), 0));
  d.Marcadas.clear();
  d.MarcasSucias = false;
  d.TrabajoDistinto.assign(d.Asignaturas.size(), 0);
  d.LetrasEnVariosBloques.clear();
}

// ---------------------------------------------------------------- checks

bool CabeEnGrupo(const DatosOrganizador& d, int g, int k, int cuenta) {
  const int alumnos = d.CCurso.AlumnosGrupo[static_cast<std::size_t>(g)] + cuenta;
  if (alumnos > Limite(d.Curso.MAXALUM, d.Curso.NMAXAL, g)) return false;
  return k != 0 || alumnos <= d.CCurso.Objetivo;
}

bool ComprobarOpcion(const DatosOrganizador& d, int g, char letra, bool separar, int k) {
  if (!separar && k == 1) return true;
  if (letra < 'A' || letra > 'J') return true;
  const std::array<int, 10>& o = d.CCurso.Opciones[static_cast<std::size_t>(g)];
  if (o[static_cast<std::size_t>(letra - 'A')] > 0) return true;
  return std::all_of(o.begin(), o.end(), [](int x) { return x == 0; });
}

bool DivisionDelGrupo(const DatosOrganizador& d, int s, int dv, int g, int sw) {
  if (sw == 1) return true;
  const ClavAsig& c = d.C(s);
  return c.PorDivision[static_cast<std::size_t>(dv)] == 0 || c.Alumnos[static_cast<std::size_t>(c.Celda(dv, g))] > 0;
}

bool DivisionUnica(const DatosOrganizador& d, int s, int dv, int g, int sw) {
  if (sw == 1) return true;
  const ClavAsig& c = d.C(s);
  return !TieneAlumnosDelGrupo(c, g) || c.Alumnos[static_cast<std::size_t>(c.Celda(dv, g))] > 0;
}

bool CabeEnDivision(const DatosOrganizador& d, int s, int dv, int g, int k, int cuenta) {
  const ClavAsig& c = d.C(s);
  const int alumnos = c.PorDivision[static_cast<std::size_t>(dv)] + cuenta;
  if (alumnos > Limite(d.A(s).MAXALUM, d.A(s).NMAXAL, g)) return false;
  return k != 0 || alumnos <= c.Objetivo;
}

bool ComprobarBloque(const DatosOrganizador& d, int s, int dv, int g, int a, int b, int k) {
  if (a == 1 && b == 1 && k == 1) return true;
  int conAlumnos = 0;
  PorAnillo(d, s, [&](int t) { conAlumnos += TieneAlumnosDelGrupo(d.C(t), g) ? 1 : 0; });
  return conAlumnos <= 1 || d.C(s).Alumnos[static_cast<std::size_t>(d.C(s).Celda(dv, g))] > 0;
}

bool ComprobarConexion(const DatosOrganizador& d, int s, int dv, int g, int c, int a, int b, int k) {
  if (a == 1 && b == 1 && k == 1) return true;
  const ClavAsig& x = d.C(s);
  if (x.Alumnos[static_cast<std::size_t>(x.Celda(dv, g))] > 0) return true;
  std::set<int> valores{c};
  for (int e = 0; e <= x.NDIV; ++e)
    for (int h = 0; h < g; ++h)
      if (const int v = x.Fijada[static_cast<std::size_t>(x.Celda(e, h))]; v >= 0) valores.insert(v);
  return static_cast<int>(valores.size()) == std::min({d.A(s).NASALUM, x.NDIV, g + 1});
}

// ---------------------------------------------------------------- connections

int PropagarConexion(DatosOrganizador& d, int s, int dv, int g, int valor, int marca) {
  int marcadas = 0;
  std::vector<std::array<int, 3>>& pila = d.Pila;
  pila.assign(1, {s, dv, g});
  auto visitar = [&](int t, int e, int h) {
    ClavAsig& c = d.C(t);
    const std::size_t i = static_cast<std::size_t>(c.Celda(e, h));
    if (c.Trabajo[i] != valor || c.Marcas[i] != -1) return;
    c.Marcas[i] = marca;
    d.Marcadas.emplace_back(t, static_cast<int>(i));
    ++marcadas;
    pila.push_back({t, e, h});
  };
  while (!pila.empty()) {
    const std::array<int, 3> cima = pila.back();  // named, not bound: a lambda below uses them
    const int t0 = cima[0], e0 = cima[1], h0 = cima[2];
    pila.pop_back();
    if (e0 < d.NDIV(t0))
      for (int h = 0; h < d.NGRUP(); ++h)
        if (h != h0) visitar(t0, e0, h);
    PorAnillo(d, t0, [&, t0 = t0, e0 = e0, h0 = h0](int t) {
      for (int e = 0; e <= d.NDIV(t); ++e)
        if (t != t0 || e != e0) visitar(t, e, h0);
    });
  }
  return marcadas;
}

void ContarProfesores(DatosOrganizador& d) {
  for (ClavAsig& c : d.Clav) {
    c.Marcas = c.Fijada;
    // Every value counts: before a repair run the values are the numbers of
    // the connections, as many as the course has.
    std::map<int, int> divisiones;
    for (int e = 0; e <= c.NDIV; ++e) {
      std::set<int> vistos;
      for (int h = 0; h < c.NGRUP; ++h)
        if (const int v = c.Marcas[static_cast<std::size_t>(c.Celda(e, h))]; v >= 0) vistos.insert(v);
      for (int v : vistos) ++divisiones[v];
    }
    c.ProfNecesarios = 1;
    for (const auto& [valor, n] : divisiones) c.ProfNecesarios = std::max(c.ProfNecesarios, n);
  }
  d.MarcasSucias = true;
}

int NumerarComponentes(DatosOrganizador& d) {
  for (ClavAsig& c : d.Clav) {
    std::fill(c.Marcas.begin(), c.Marcas.end(), -1);
    std::copy(c.Fijada.begin(), c.Fijada.end(), c.Trabajo.begin());
  }
  d.Marcadas.clear();
  d.MarcasSucias = true;
  d.CambiaTodoTrabajo();
  int numero = 0;
  for (int i = 0; i < static_cast<int>(d.Clav.size()); ++i)
    PorAnillo(d, i, [&](int j) {
      ClavAsig& c = d.C(j);
      for (int e = 0; e <= c.NDIV; ++e)
        for (int h = 0; h < c.NGRUP; ++h) {
          const std::size_t x = static_cast<std::size_t>(c.Celda(e, h));
          if (c.Trabajo[x] < 0 || c.Marcas[x] != -1) continue;
          c.Marcas[x] = numero;
          if (PropagarConexion(d, j, e, h, c.Trabajo[x], numero) > 0)
            ++numero;
          else
            c.Marcas[x] = -1;
        }
    });
  return numero;
}

int NumerarPorBloque(DatosOrganizador& d) {
  std::map<std::pair<int, int>, int> numeros;  // (first subject of the ring, value)
  std::vector<int> anillo(d.Clav.size(), -1);
  for (int i = 0; i < static_cast<int>(d.Clav.size()); ++i)
    if (anillo[static_cast<std::size_t>(i)] < 0)
      PorAnillo(d, i, [&](int t) { anillo[static_cast<std::size_t>(t)] = i; });
  for (std::size_t s = 0; s < d.Clav.size(); ++s) {
    ClavAsig& c = d.Clav[s];
    for (std::size_t x = 0; x < c.Fijada.size(); ++x) {
      c.Marcas[x] = -1;
      if (c.Fijada[x] < 0) continue;
      c.Marcas[x] = numeros.try_emplace({anillo[s], c.Fijada[x]}, static_cast<int>(numeros.size())).first->second;
    }
  }
  d.Marcadas.clear();
  d.MarcasSucias = true;
  return static_cast<int>(numeros.size());
}

void PrepararConexiones(DatosOrganizador& d) {
  NumerarComponentes(d);
  for (ClavAsig& c : d.Clav) c.Fijada = c.Marcas;
  for (FilaAlumno& f : d.Filas)
    for (RanuraFila& r : f.R) {
      r.CON = -1;
      if (r.Asig < 0 || f.GRUPO < 0) continue;
      const ClavAsig& c = d.C(r.Asig);
      const std::size_t x = static_cast<std::size_t>(c.Celda(r.DIV < 0 ? c.NDIV : r.DIV, f.GRUPO));
      if (c.Alumnos[x] != 0) r.CON = c.Fijada[x];
    }
}

void GuardarLetras(DatosOrganizador& d) {
  std::map<int, int> bloque;  // letter -> the first subject of the first ring it was seen in
  d.LetrasEnVariosBloques.clear();
  for (int s = 0; s < static_cast<int>(d.Clav.size()); ++s) {
    ClavAsig& c = d.C(s);
    const int anillo = PrimeraDelAnillo(d, s);
    for (std::size_t x = 0; x < c.Letra.size(); ++x) {
      c.Letra[x] = c.Alumnos[x] == 0 ? CLASE_NUEVA : c.Fijada[x] >= 0 ? c.Fijada[x] : SIN_CONEXION;
      if (c.Letra[x] < 0) continue;
      if (const auto [it, nueva] = bloque.emplace(c.Letra[x], anillo); !nueva && it->second != anillo)
        d.LetrasEnVariosBloques.insert(c.Letra[x]);
    }
  }
}

void ValoresDeRecolocacion(DatosOrganizador& d) {
  std::vector<char> hecha(d.Clav.size(), 0);
  for (int i = 0; i < static_cast<int>(d.Clav.size()); ++i) {
    if (hecha[static_cast<std::size_t>(i)]) continue;
    // Where each connection of the ring lies: its groups, and its divisions (subject, division).
    std::map<int, std::set<int>> grupos;
    std::map<int, std::set<std::pair<int, int>>> divisiones;
    PorAnillo(d, i, [&](int t) {
      hecha[static_cast<std::size_t>(t)] = 1;
      const ClavAsig& c = d.C(t);
      for (int e = 0; e <= c.NDIV; ++e)
        for (int h = 0; h < c.NGRUP; ++h)
          if (const int v = c.Letra[static_cast<std::size_t>(c.Celda(e, h))]; v >= 0) {
            grupos[v].insert(h);
            if (e < c.NDIV) divisiones[v].emplace(t, e);
          }
    });
    auto seCruzan = [](const auto& a, const auto& b) {
      return std::any_of(a.begin(), a.end(), [&](const auto& x) { return b.count(x) > 0; });
    };
    // Each takes the smallest value that no connection it meets has taken.
    std::map<int, int> valor;
    for (const auto& [conexion, susGrupos] : grupos) {
      std::set<int> usados;
      for (const auto& [otra, v] : valor)
        if (seCruzan(susGrupos, grupos[otra]) || seCruzan(divisiones[conexion], divisiones[otra])) usados.insert(v);
      int v = 0;
      while (usados.count(v)) ++v;
      valor[conexion] = v;
    }
    PorAnillo(d, i, [&](int t) {
      ClavAsig& c = d.C(t);
      for (std::size_t x = 0; x < c.Fijada.size(); ++x) c.Fijada[x] = c.Letra[x] >= 0 ? valor[c.Letra[x]] : -1;
    });
  }
  d.CambiaTodoTrabajo();
  for (FilaAlumno& f : d.Filas)
    for (RanuraFila& r : f.R) {
      if (r.Asig < 0 || f.GRUPO < 0) continue;
      const ClavAsig& c = d.C(r.Asig);
      const std::size_t x = static_cast<std::size_t>(c.Celda(r.DIV < 0 ? c.NDIV : r.DIV, f.GRUPO));
      if (c.Alumnos[x] != 0) r.CON = c.Fijada[x];
    }
}

namespace {

// Whether a student already in class (s, dv, g) takes another class of the
// block in group g whose connection is `c`.
bool OtraClaseEnValor(const DatosOrganizador& d, int s, int dv, int g, int c) {
  const ClavAsig& x = d.C(s);
  for (const FilaAlumno& f : d.Filas) {
    if (f.GRUPO != g) continue;
    const auto esta = std::find_if(f.R.begin(), f.R.end(), [&](const RanuraFila& r) {
      return r.Asig == s && (r.DIV == dv || (dv == x.NDIV && r.DIV < 0));
    });
    if (esta == f.R.end()) continue;
    for (const RanuraFila& r : f.R) {
      if (r.Asig < 0 || r.Asig == s) continue;
      bool enAnillo = false;
      PorAnillo(d, s, [&](int t) { enAnillo = enAnillo || t == r.Asig; });
      const ClavAsig& y = d.C(r.Asig);
      if (enAnillo && y.Trabajo[static_cast<std::size_t>(y.Celda(r.DIV < 0 ? y.NDIV : r.DIV, g))] == c) return true;
    }
  }
  return false;
}

}  // namespace

int AsignarConexion(DatosOrganizador& d, const NodoArbol& nodo, const std::vector<int>& div,
                    const std::vector<int>& con, int s, int dv, int g, int c) {
  for (std::size_t q = 0; q < nodo.R.size() && q < div.size(); ++q)
    if (div[q] >= 0 && nodo.R[q].Asig >= 0 && d.A(nodo.R[q].Asig).BLOPT == d.A(s).BLOPT && con[q] == c) return -2;
  ClavAsig& x = d.C(s);
  const std::size_t celda = static_cast<std::size_t>(x.Celda(dv, g));
  // A class of students placed before keeps the connection it came with.
  if (x.Letra[celda] >= 0 && x.Fijada[celda] >= 0 && c != x.Fijada[celda]) return -2;
  // A class whose students are in another connection, or in none (placed
  // before, linked to no other class, or moved there by hand), takes c for all
  // of them: not when one of them would then be in two classes at one time.
  const bool otraClase = x.Alumnos[celda] > 0 && x.Trabajo[celda] != c && OtraClaseEnValor(d, s, dv, g, c);
  if (dv < x.NDIV) {
    const int valor = ValoresDivisiones(d, s)[static_cast<std::size_t>(dv)];
    if (valor >= 0 && valor != c) return -2;
    if (valor == c && x.Alumnos[celda] > 0)
      return otraClase || (!d.LetrasEnVariosBloques.empty() &&
                           OtroBloqueEnLaConexion(d, nodo, div, s, g, LetraUnida(d, s, dv, g)))
                 ? -2
                 : 1;
  }
  if (otraClase) return -2;
  x.Trabajo[celda] = c;
  d.CambiaTrabajo(s);
  BorrarMarcas(d);
  x.Marcas[celda] = 100;
  d.Marcadas.emplace_back(s, static_cast<int>(celda));
  PropagarConexion(d, s, dv, g, c, 100);
  // Per subject of the ring: which divisions hold a marked cell.
  std::vector<std::vector<char>> marcadas(d.Clav.size());
  for (const auto& [t, i] : d.Marcadas) {
    auto& m = marcadas[static_cast<std::size_t>(t)];
    if (m.empty()) m.assign(static_cast<std::size_t>(d.NDIV(t)) + 1, 0);
    m[static_cast<std::size_t>(i / d.C(t).NGRUP)] = 1;
  }
  // The connection a class came with that c links the cell to: the student's
  // class of another block may not be in it as well.
  int letra = CLASE_NUEVA;
  if (!d.LetrasEnVariosBloques.empty())
    for (const auto& [t, i] : d.Marcadas) letra = MenorLetra(letra, d.C(t).Letra[static_cast<std::size_t>(i)]);
  bool rechazo = OtroBloqueEnLaConexion(d, nodo, div, s, g, letra) || AlumnoEnDosBloques(d, s, letra);
  PorAnillo(d, s, [&](int t) {
    if (rechazo) return;
    const auto& m = marcadas[static_cast<std::size_t>(t)];
    const int divisiones = static_cast<int>(std::count(m.begin(), m.end(), 1));
    if (d.A(t).NPROF < divisiones) {
      rechazo = true;
      return;
    }
    for (int e = 0; e <= d.NDIV(t) && !rechazo; ++e)
      rechazo = ConflictoConexion(d, s, dv, t, g, !m.empty() && m[static_cast<std::size_t>(e)]);
  });
  if (!rechazo) return 1;
  x.Trabajo[celda] = x.Fijada[celda];
  return -1;
}

bool ConflictoConexion(const DatosOrganizador& d, int s, int dv, int t, int g, bool marcado) {
  const ClavAsig& x = d.C(s);
  if (d.A(s).NASALUM == 1 || x.Alumnos[static_cast<std::size_t>(x.Celda(dv, g))] > 0) return false;
  int grupos = 0;
  for (int h = 0; h < x.NGRUP; ++h) grupos += x.Trabajo[static_cast<std::size_t>(x.Celda(dv, h))] >= 0 ? 1 : 0;
  if (grupos > 1) return false;
  const bool ambas = t != s && d.Juntas[static_cast<std::size_t>(s)][static_cast<std::size_t>(t)];
  const Recuento rs = Recontar(d, s);
  if (x.NDIV > 1 && rs.Con == x.NDIV && rs.Distintos == 1) return true;
  if (t == s || !ambas) return false;
  const Recuento rt = Recontar(d, t);
  if (rs.Con < x.NDIV || rt.Con < d.NDIV(t)) return false;
  if (marcado && rs.Distintos == 1 && rt.Distintos == 1) return true;
  if (rs.Distintos != 2 || rt.Distintos != 2 || rs.Lista.size() < 2 || rt.Lista.size() < 2) return false;
  auto entre = [&](int v) { return v == rt.Lista[0] || v == rt.Lista[1]; };
  return entre(rs.Lista[0]) && entre(rs.Lista[1]);
}

}  // namespace vardes::grupos
