#include "core/preferencias.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text.h"

namespace vardes {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool esDigito(char c) { return c >= '0' && c <= '9'; }

char mayuscula(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Day letter of the text (already upper case) -> stored day 'A'..'G', else 0.
char diaDeLetra(char c) {
  static constexpr char kLetras[] = "LMXJVSD";
  for (int d = 0; d < 7; ++d)
    if (kLetras[d] == c) return char('A' + d);
  return 0;
}

// Display letter of a stored day 'A'..'G'.
char letraDeDia(char dia) { return "LMXJVSD"[dia - 'A']; }

bool codigoValido(char c) {
  return c == '.' || c == 'p' || c == 'x' || c == 'z' || c == 'o' || c == 'a' || c == 'd' ||
         (c >= '1' && c <= '9') || c == 'B' || c == 'I';
}

// Reads the two bounds of a clause whose "(" stands at `par`; limits them to the
// day and orders them.
void leerCotas(std::string_view t, std::size_t par, int finDia, char& desde, char& hasta) {
  auto leer = [&](std::size_t i) { return i < t.size() ? LeerHoras(t.substr(i)) : 0; };
  int a = leer(par + 1);
  const std::size_t coma = t.find(',', par + 1);
  const std::size_t sig = t.find('(', par + 1);
  // Without a comma of its own the second bound is read three characters on,
  // so "(3)" followed by a separator gives 0 and the clause covers 0 to 3.
  int b = (coma == npos || (sig != npos && sig < coma)) ? leer(par + 3) : leer(coma + 1);
  a = std::clamp(a, 0, finDia);
  b = std::clamp(b, 0, finDia);
  if (a > b) std::swap(a, b);
  desde = char('0' + a);
  hasta = char('0' + b);
}

// Day of the character at `i` of the text for a clause: a day letter, or 0.
// A day letter found is upper-cased in the text.
char leerLetraDia(char* texto, std::size_t i) {
  const char c = mayuscula(texto[i]);
  const char dia = diaDeLetra(c);
  if (dia) texto[i] = c;
  return dia;
}

void textoAPref(char* codigo, char* texto, std::size_t n, int dias, int horas) {
  std::memset(codigo, 0, kLongCodigoPref + 1);
  if (texto == nullptr) return;
  dias = std::clamp(dias, 1, 7);
  const int finDia = 2 * std::clamp(horas, 1, 20);
  const std::string_view t(texto, n);
  int num = 0;
  auto anadir = [&](char dia, char cod, char desde, char hasta) {
    char* q = codigo + 4 * num;
    q[0] = dia;
    q[1] = cod;
    q[2] = desde;
    q[3] = hasta;
    ++num;
  };

  std::size_t pos = 0;
  while (num < kClausulasPref) {
    std::size_t alt = t.find("Alt", pos);
    if (alt == npos) alt = t.find("alt", pos);
    if (alt == npos) alt = t.find("ALT", pos);
    const std::size_t par = t.find('(', pos);
    if (alt == npos && par == npos) break;
    if (alt != npos && alt < kLongTextoPref && (par == npos || alt < par)) {
      // The alternation word; the clause after it is read from its "(".
      anadir('T', '@', '@', '@');
      if (par == npos) break;
      pos = par;
      continue;
    }
    if (par == npos || par >= kLongTextoPref) break;

    // Day: the character two places before the "(".
    char dia = '@';
    if (par >= 2) {
      const char c = texto[par - 2];
      if (c >= '1' && c <= char('0' + dias)) {
        dia = c;
      } else if (char d = leerLetraDia(texto, par - 2)) {
        dia = d;
      }
    }
    // Code: the character just before the "(".
    if (par < 1) break;
    char cod = minuscula(texto[par - 1]);
    if (cod == 'b') cod = 'B';
    if (cod == 'i') cod = 'I';
    if (!codigoValido(cod)) break;

    std::size_t actual = par;
    if (cod == 'B') {
      unsigned char m = par + 1 < n ? static_cast<unsigned char>(texto[par + 1]) : 0;
      m = std::clamp<unsigned char>(m, '1', '7');
      anadir(dia, 'B', char(m), '@');
    } else {
      char desde, hasta;
      leerCotas(t, par, finDia, desde, hasta);
      if (cod == 'I') {
        const std::size_t par2 = t.find('(', par + 1);
        if (par2 == npos || par2 >= kLongTextoPref) break;
        char dia2 = leerLetraDia(texto, par2 - 1);
        if (!dia2) dia2 = '@';
        char desde2, hasta2;
        leerCotas(t, par2, finDia, desde2, hasta2);
        if (dia == '@' || dia2 == '@') dia = dia2 = '@';
        anadir(dia, 'I', desde, hasta);
        if (num == kClausulasPref) break;  // no room left for the second range
        anadir(dia2, 'i', desde2, hasta2);
        actual = par2;
      } else {
        anadir(dia, cod, desde, hasta);
      }
    }
    if (actual >= kLongTextoPref) break;
    pos = actual + 1;
  }
}

// Text of one bound (a half-slot boundary) into `out`.
void textoCota(char cota, char* out, std::size_t tam) {
  const int v = static_cast<unsigned char>(cota) - '0';
  if (v == 1)
    std::snprintf(out, tam, "%c", kMedio);
  else if (v % 2 != 0)
    std::snprintf(out, tam, "%d%c", v / 2, kMedio);
  else
    std::snprintf(out, tam, "%d", v / 2);
}

}  // namespace

int ClausulasPref(const char* codigo, ClausulaPref (&clausulas)[kClausulasPref]) {
  std::memset(clausulas, 0, sizeof clausulas);
  if (codigo == nullptr) return 0;
  const std::size_t n = strnlen(codigo, kLongCodigoPref);
  std::memcpy(clausulas, codigo, n);
  static_assert(sizeof(ClausulaPref) == 4);
  return static_cast<int>((n + 3) / 4);
}

int LeerHoras(std::string_view texto) {
  char buf[5] = {};
  for (std::size_t i = 0; i < 3 && i < texto.size() && texto[i] != 0; ++i) buf[i] = texto[i];
  std::string_view s = text::trim(std::string_view(buf, std::strlen(buf)));
  std::size_t len = 0;
  while (len < s.size() && (esDigito(s[len]) || s[len] == kMedio)) ++len;
  for (std::size_t i = 0; i + 1 < len; ++i)
    if (s[i] == kMedio) {
      len = i;
      break;
    }
  s = s.substr(0, len);
  int total = 0;
  int peso = 2;
  for (std::size_t i = s.size(); i-- > 0;) {
    if (s[i] == kMedio) {
      total += 1;  // only ever the last character here
      continue;
    }
    total += (s[i] - '0') * peso;
    peso *= 10;
  }
  return total;
}

void TextoAPref(char* codigo, char* texto, int dias, int horas) {
  textoAPref(codigo, texto, texto ? std::strlen(texto) : 0, dias, horas);
}

void TextoAPref(char* codigo, std::string& texto, int dias, int horas) {
  // Only the text up to a zero byte counts, as for a zero-terminated buffer.
  textoAPref(codigo, texto.data(), std::strlen(texto.c_str()), dias, horas);
}

bool PrefATexto(const char* codigo, char* texto, std::size_t tam) {
  if (texto == nullptr || tam == 0) return false;
  std::memset(texto, 0, tam);
  ClausulaPref cl[kClausulasPref];
  const int num = ClausulasPref(codigo, cl);

  // The whole text, with the places where it may be cut (after a clause that is
  // not the first range of an incompatible pair).
  char todo[16 * kClausulasPref + 1] = {};
  std::size_t largo = 0;
  std::size_t corte = 0;  // longest whole prefix that fits in tam - 1
  bool completo = true;
  auto escribir = [&](const char* s) {
    // A clause takes at most 15 bytes; the bound only guards the buffer.
    const std::size_t l = std::min(std::strlen(s), sizeof todo - 1 - largo);
    std::memcpy(todo + largo, s, l);
    largo += l;
  };
  auto separador = [&](int i) {
    if (i > 0) escribir(i % 3 == 0 ? "\r\n" : ",");
  };

  for (int i = 0; i < num; ++i) {
    const ClausulaPref& q = cl[i];
    const char dia = q.dia, cod = q.cod;
    char etiqueta[3] = {};
    if (dia >= '1' && dia <= '9') {
      etiqueta[0] = dia;
      etiqueta[1] = cod;
    } else if (dia >= 'A' && dia <= 'G') {
      etiqueta[0] = letraDeDia(dia);
      if (cod != 'i') etiqueta[1] = cod;
    } else if (dia == '@') {
      if (cod != 'i') etiqueta[0] = cod;
    } else if (dia == 'T') {
      separador(i);
      escribir("Alt");
    } else {
      continue;  // empty or unknown clause
    }
    if (dia != 'T') {
      char pieza[48];
      if (etiqueta[0] == 'B' || etiqueta[1] == 'B') {
        if (i > 0) escribir("\r\n");
        std::snprintf(pieza, sizeof pieza, "%s(%d)", etiqueta,
                      static_cast<unsigned char>(q.desde) - '0');
      } else {
        char desde[16], hasta[16];
        textoCota(q.desde, desde, sizeof desde);
        textoCota(q.hasta, hasta, sizeof hasta);
        if (cod != 'i') separador(i);
        std::snprintf(pieza, sizeof pieza, "%s(%s,%s)", etiqueta, desde, hasta);
      }
      escribir(pieza);
    }
    const bool parAbierto = cod == 'I' && i + 1 < num && cl[i + 1].cod == 'i' && cl[i + 1].dia != 0;
    if (parAbierto) continue;
    if (largo < tam)
      corte = largo;
    else
      completo = false;
  }
  if (largo >= tam) completo = false;
  std::memcpy(texto, todo, completo ? largo : corte);
  return completo;
}

}  // namespace vardes
