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
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == ' ') r += s[i + 1];
  return r;
}

std::string Primeros(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, n));
}

std::string Ajustar10(std::string_view s) {
  if (s.size() <= 10) return std::string(s);
  return std::string(s.substr(0, 8)) + std::string(s.substr(s.size() - 2));
}

std::string DosCifras(long long v) {
  return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v);
}

std::string SinBlancosNiControles(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string CodigosLargos::Dar(ListaCodigos& dados, std::string_view codigo, const char* que) {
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

std::string CodigosLargos::Aviso() const {
  if (nombrados_.empty()) return {};
  constexpr std::size_t kNombrados = 20;
  std::string lista;
  for (std::size_t i = 0; i < nombrados_.size() && i < kNombrados; ++i) lista += (i ? ", " : "") + nombrados_[i];
  if (nombrados_.size() > kNombrados) lista += " y " + std::to_string(nombrados_.size() - kNombrados) + " más";
  return "Estos códigos tienen más de " + std::to_string(kAnchoCodigo) +
         " caracteres, los que guardan las tablas de intercambio, y se traspasan con otro propio, que no tiene "
         "ningún otro de su tabla: " +
         lista + ".";
}

}  // namespace vardes::transfer
