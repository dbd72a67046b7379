/*
 * Expands preference codes into week strings, one character per half-hour cell, and combines such
 * strings under a mode from 0 to 2. MezclarPref has AplicarPref write a code into a scratch string
 * and hands that to MezclarCuadro, which changes the target cell by cell; CuadroAsig repeats this
 * for a line and its teacher, group and room. CeldasDisponibles and CapacidadCuadro count what a
 * string leaves open. Cell d * celdasDia + s is half-hour s of day d, so a string must be read
 * with the same hours it was written with.
 */
#include "core/cuadros.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/clausulas_pref.h"

namespace vardes {

namespace {

// Cells of the week, the grid limited to 7 days of 20 hours.
int celdasSemana(int dias, int horas) {
  // Two cells per hour: 5 days of 8 hours give 80. Counts out of range are pulled in, not refused,
  // so 0 days is treated as 1.
  return std::clamp(dias, 1, MAX_DIAS) * std::clamp(horas, 1, MAX_HORAS) * 2;
}

bool esDigitoAula(char c) {
  return c >= '1' && c <= '9';
}

// Codes a clause may write into a string; anything else in a damaged code is
// not copied into the availability.
bool codigoDeCuadro(char c) {
  return c == '.' || c == 'p' || c == 'x' || c == 'z' || c == 'a' || c == 'd' || c == 'o' || esDigitoAula(c);
}

}  // namespace

void AplicarPref(char* cuadro, const char* codigo, int flag, int dias, int horas) {
  if (cuadro == nullptr || codigo == nullptr) return;
  dias = std::clamp(dias, 1, MAX_DIAS);
  const int celdasDia = 2 * std::clamp(horas, 1, MAX_HORAS);
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);
  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    const char dia = q.dia, cod = q.cod;
    if (!codigoDeCuadro(cod)) continue;            // also "B", "I" and "i"
    // '@' means every day and 'A' is day 0. With 5 days, 'A' to 'E' pass, while 'F' gives 5 and is
    // skipped.
    if (dia < '@' || dia - 'A' >= dias) continue;  // numbers of days, empty, "T"
    if (flag == 0 && (cod == 'a' || cod == 'd' || cod == 'o')) continue;
    // Cutting the range to one day keeps a long clause from spilling into the cells of the next
    // day.
    const int desde = std::max(0, q.Desde());
    const int hasta = std::min(celdasDia, q.Hasta());
    const int primero = dia == '@' ? 0 : dia - 'A';
    const int ultimo = dia == '@' ? dias - 1 : primero;
    for (int d = primero; d <= ultimo; ++d)
      for (int s = desde; s < hasta; ++s) cuadro[d * celdasDia + s] = cod;
  }
}

void MezclarCuadro(char* destino, const char* origen, int modo, int dias, int horas) {
  if (destino == nullptr || origen == nullptr || modo < 0 || modo > 2) return;
  const int n = celdasSemana(dias, horas);
  for (int c = 0; c < n; ++c) {
    const char o = origen[c];
    char& t = destino[c];
    switch (o) {
      case '.':
      case 'p':
      case 'x':
      case 'z':
        // Character order serves as severity: '.' < digits < 'a' < 'd' < 'o' < 'p' < 'x' < 'z', so
        // 'p' replaces '3' or 'o' but not 'x'. Comparing as unsigned keeps a target byte above 127
        // from counting as negative and being replaced.
        if (modo != 1 && static_cast<unsigned char>(o) > static_cast<unsigned char>(t)) t = o;
        break;
      case 'a':
        if (modo != 0 && (t == '.' || t == 'd')) t = o;
        break;
      case 'd':
        // In mode 1 'a' and 'd' replace each other, so the last merge wins; in mode 2 an 'a'
        // already there stays.
        if ((modo == 1 && t == 'a') || (modo == 2 && t == '.')) t = o;
        break;
      case 'o':
        if (modo != 0 && (t == '.' || t == 'p' || t == 'a' || t == 'd')) t = o;
        break;
      default:
        break;
    }
  }
}

void MezclarPref(char* destino, const char* codigo, int modo, int dias, int horas) {
  if (destino == nullptr || PrefVacia(codigo)) return;
  char trabajo[MAX_CELDAS];
  // The scratch string lets the clauses of one code settle among themselves first: a later '.'
  // cancels an earlier 'x' of the same code, yet cannot lift an 'x' the target already holds.
  std::memset(trabajo, '.', sizeof trabajo);
  AplicarPref(trabajo, codigo, modo, dias, horas);
  MezclarCuadro(destino, trabajo, modo, dias, horas);
}

int CapacidadCuadro(const char* cuadro, int primera, int num) {
  int capacidad = 9;
  if (cuadro == nullptr) return capacidad;
  const int desde = std::max(0, primera);
  // The end is reckoned from the start as given, so primera -3 with num 5 covers cells 0 and 1.
  // The sum is made in long long so that large arguments do not overflow.
  const int hasta =
      static_cast<int>(std::min<long long>(MAX_CELDAS, static_cast<long long>(primera) + std::max(0, num)));
  // The capacity each code stands for; -1 for a code that sets none.
  static constexpr auto kValor = [] {
    std::array<int8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
      const char ch = static_cast<char>(v);
      if (ch == 'z' || ch == '0')  // a room that takes no session at all
        t[std::size_t(v)] = 0;
      else if (ch >= '1' && ch <= '9')
        t[std::size_t(v)] = static_cast<int8_t>(ch - '0');
      else if (ch == '.' || ch == 'p' || ch == 'x' || ch == 'a' || ch == 'd' || ch == 'o')
        t[std::size_t(v)] = 1;
      else
        t[std::size_t(v)] = -1;
    }
    return t;
  }();
  for (int c = desde; c < hasta && capacidad > 0; ++c) {
    const int valor = kValor[static_cast<unsigned char>(cuadro[c])];
    if (valor >= 0) capacidad = std::min(capacidad, valor);
  }
  return capacidad;
}

int CeldasDisponibles(const char* cuadro, const char* codigo, int dias, int horas) {
  if (cuadro == nullptr) return 0;
  dias = std::clamp(dias, 1, MAX_DIAS);
  const int celdasDia = 2 * std::clamp(horas, 1, MAX_HORAS);
  const int n = dias * celdasDia;
  char copia[MAX_CELDAS];
  std::memcpy(copia, cuadro, static_cast<std::size_t>(n));
  // Mode 0 brings in no marks. A 'p' landing on a room's '3' lowers that cell's count from 3 to 1.
  if (codigo != nullptr) MezclarPref(copia, codigo, 0, dias, horas);

  int total = 0;
  for (int c = 0; c < n; ++c) {
    const char v = copia[c];
    if (v == '.' || v == 'p' || v == 'o' || v == 'a' || v == 'd')
      total += 1;
    else if (esDigitoAula(v))
      total += v - '0';
  }
  if (codigo == nullptr) return total;

  // Each number-of-days clause keeps its range free on that many days; cells
  // of the range that are forbidden anyway are not counted twice.
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);
  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    if (q.dia < '1' || q.dia > '9') continue;
    const int dCuenta = std::min(q.dia - '0', dias);
    const int desde = std::max(0, q.Desde());
    const int hasta = std::min(celdasDia, q.Hasta());
    if (hasta <= desde) continue;
    // A clause for 2 days over 4 cells reserves 8; if 3 cells of that range are forbidden across
    // the week, the total drops by only 5.
    const int reserva = (hasta - desde) * dCuenta;
    total -= reserva;
    int yaProhibidas = 0;
    for (int d = 0; d < dias; ++d)
      for (int s = desde; s < hasta; ++s) {
        const char v = copia[d * celdasDia + s];
        if (v == 'x' || v == 'z') ++yaProhibidas;
      }
    total += std::min(yaProhibidas, reserva);
  }
  return total;
}

void CuadroAsig(const Modelo& m, const TAsig& asig, char* destino, int modo) {
  if (destino == nullptr || !m.Reservado()) return;
  const int dias = m.Dias, horas = m.Horas;
  auto recurso = [&](const TRecurso* lista, int32_t ind, int32_t max) {
    if (ind < 0 || ind >= max) return;  // VACIO, VARIOS and stray values
    MezclarCuadro(destino, lista[ind].Cuadro, modo, dias, horas);
    MezclarPref(destino, lista[ind].Pref, modo, dias, horas);
  };
  auto mezclarLinea = [&](const TAsig& a) {
    MezclarCuadro(destino, a.Cuadro, modo, dias, horas);
    MezclarPref(destino, a.Pref, modo, dias, horas);
    recurso(m.ListaProfes.get(), a.IndProfe, MaxProfes);
    recurso(m.ListaGrupos.get(), a.IndGrupo, MaxGrupos);
    recurso(m.ListaAulas.get(), a.IndAula, MaxAulas);
    // In mode 1 this repeat lets the line's 'a' replace a 'd' brought by its teacher, group or
    // room, and the reverse. In mode 0 it changes nothing, since the higher code has already won.
    MezclarPref(destino, a.Pref, modo, dias, horas);  // the line's marks last
  };
  if (asig.NCon == VACIO) {
    mezclarLinea(asig);
    return;
  }
  const int num = std::min(m.NumAsig, MaxAsig);
  for (int i = 0; i < num; ++i) {
    const TAsig& a = m.ListaAsig[i];
    // Lines are read from the stored slots, so within a connection `asig` itself contributes only
    // its NCon.
    if (a.Id != VACIO && a.NCon == asig.NCon) mezclarLinea(a);
  }
}

}  // namespace vardes
