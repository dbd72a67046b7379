/*
 * Trims and shortens Windows-1252 text for code fields, and gathers what a run had to change so
 * that the user can be told. The free functions keep no state. CodigosLargos holds three lists of
 * finished UTF-8 lines: long codes, repeated codes and cut names. Dar picks a free code and lists
 * it, the Nombrar methods only list, and Aviso joins the lists into one message.
 */
#include "transfer/common/codigos.h"

#include "platform/text.h"

namespace vardes::transfer {

std::string MayusculasAZ(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string QuitarBlancos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string SoloMayusculas(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c >= 'A' && c <= 'Z') r += c;
  return r;
}

std::string Iniciales(std::string_view s) {
  std::string r;
  // Written as i + 1 < size so that an empty text, whose size is unsigned, does not wrap round.
  // The first word gives nothing: "ANA MARIA RUIZ" returns "MR".
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == ' ') r += s[i + 1];
  return r;
}

std::string Primeros(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, n));
}

std::string Ajustar10(std::string_view s) {
  if (s.size() <= 10) return std::string(s);
  // Eleven characters lose only the ninth: "ABCDEFGHIJK" becomes "ABCDEFGHJK".
  return std::string(s.substr(0, 8)) + std::string(s.substr(s.size() - 2));
}

std::string DosCifras(long long v) {
  return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v);
}

// The casts matter where char is signed: accented letters are bytes above 127, would compare as
// negative and be stripped as if they were controls.
std::string SinBlancosNiControles(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string CodigosLargos::Dar(ListaCodigos& dados, std::string_view codigo, const char* que) {
  // Candidate 0 for LABORATORIO1 is LABORATOO1, candidate 1 LABORATOR1 and candidate 10
  // LABORATO10: the counter takes its room from the prefix, so the result never passes
  // kAnchoCodigo.
  const std::string dado = PrimeroLibre(dados, [&](int i) {
    if (i == 0) return Ajustar10(codigo);
    const std::string n = std::to_string(i);
    return Primeros(codigo, kAnchoCodigo - n.size()) + n;
  });
  Nombrar(codigo, dado, que);
  return dado;
}

void CodigosLargos::Nombrar(std::string_view codigo, std::string_view dado, const char* que) {
  nombrados_.push_back(text::cp1252ToUtf8(codigo) + " → " + text::cp1252ToUtf8(dado) + " (" + que + ")");
}

void CodigosLargos::NombrarRepetido(std::string_view codigo, std::string_view dado, const char* que) {
  repetidos_.push_back(text::cp1252ToUtf8(codigo) + " → " + text::cp1252ToUtf8(dado) + " (" + que + ")");
}

void CodigosLargos::NombrarCortado(std::string_view nombre, std::size_t ancho, const char* que) {
  // The cut is made on the Windows-1252 bytes, before the conversion to UTF-8, so it cannot split
  // a character.
  NombrarCortado(nombre, nombre.substr(0, ancho), que);
}

void CodigosLargos::NombrarCortado(std::string_view nombre, std::string_view dado, const char* que) {
  cortados_.push_back(text::cp1252ToUtf8(nombre) + " → " + text::cp1252ToUtf8(dado) + " (" + que + ")");
}

namespace {

// Keeps the message short: 23 entries give the first 20 and " y 3 más".
std::string Lista(const std::vector<std::string>& v) {
  constexpr std::size_t kNombrados = 20;
  std::string lista;
  for (std::size_t i = 0; i < v.size() && i < kNombrados; ++i) lista += (i ? ", " : "") + v[i];
  if (v.size() > kNombrados) lista += " y " + std::to_string(v.size() - kNombrados) + " más";
  return lista;
}

}  // namespace

std::string CodigosLargos::Aviso() const {
  std::string r;
  if (!nombrados_.empty())
    r = "Estos códigos tienen más de " + std::to_string(kAnchoCodigo) +
        " caracteres, los que guardan las tablas de intercambio, y se traspasan con otro propio, que no tiene "
        "ningún otro de su tabla: " +
        Lista(nombrados_) + ".";
  if (!repetidos_.empty())
    r += std::string(r.empty() ? "" : "\n\n") +
         "Estos códigos los tiene ya otro de su tabla, igual o en otras mayúsculas y minúsculas, y se traspasan con "
         "otro propio: " +
         Lista(repetidos_) + ".";
  if (!cortados_.empty())
    r += std::string(r.empty() ? "" : "\n\n") +
         "Estos nombres son más largos de lo que guardan las tablas de intercambio y se traspasan cortados: " +
         Lista(cortados_) + ".";
  return r;
}

}  // namespace vardes::transfer
