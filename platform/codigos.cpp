#include "platform/codigos.h"

#include <stdexcept>

#include "platform/text.h"

namespace vardes::codigos {

std::string ListaCodigos::Clave(std::string_view codigo) const {
  return distingue_ ? std::string(codigo) : text::toUpper1252(codigo);
}

std::string PrimeroLibre(ListaCodigos& lista, const std::function<std::string(int)>& candidato) {
  // A short code with a counter has only so many forms; past them the data
  // cannot be told apart and the search stops rather than loop.
  constexpr int kIntentos = 100000;
  for (int n = 0; n < kIntentos; ++n) {
    // A code field keeps no trailing blanks: the code is compared as it will be read back.
    std::string c(text::trimRight(candidato(n)));
    if (!lista.Contiene(c)) {
      lista.Anadir(c);
      return c;
    }
  }
  throw std::runtime_error("No queda ningún código libre para «" + text::cp1252ToUtf8(candidato(0)) + "».");
}

namespace {

// The key ClavesCortas tries for a code at the `n`-th attempt: its first
// `ancho` characters, then its first characters followed by the counter n.
std::string Candidata(const std::string& base, std::size_t ancho, int n) {
  if (n == 0) return base.substr(0, ancho);
  const std::string cifras = std::to_string(n);
  return base.substr(0, ancho > cifras.size() ? ancho - cifras.size() : 0) + cifras;
}

}  // namespace

std::vector<std::string> ClavesCortas(const std::vector<std::string>& claves, std::size_t ancho,
                                      bool distingueMayusculas) {
  ListaCodigos dadas(distingueMayusculas);
  std::vector<std::string> cortas(claves.size());
  std::vector<bool> hecha(claves.size(), false);
  for (std::size_t i = 0; i < claves.size(); ++i) {
    const std::string c(text::trimRight(claves[i]));
    if (c.empty() || (c.size() <= ancho && !dadas.Contiene(c))) {
      cortas[i] = c;
      dadas.Anadir(c);
      hecha[i] = true;
    }
  }
  for (std::size_t i = 0; i < claves.size(); ++i) {
    if (hecha[i]) continue;
    const std::string& base = claves[i];
    cortas[i] = PrimeroLibre(dadas, [&](int n) { return Candidata(base, ancho, n); });
  }
  return cortas;
}

bool PuedeSerClaveDe(const std::string& clave, const std::string& codigo, std::size_t ancho) {
  if (clave.empty() || clave.size() > ancho) return false;
  if (text::trimRight(Candidata(codigo, ancho, 0)) == clave) return true;
  // A counter is the digits that end the key (as many as an int holds), without a leading zero.
  for (std::size_t i = clave.size(); i > 0 && clave.size() - i < 9 && clave[i - 1] >= '0' && clave[i - 1] <= '9'; --i)
    if (clave[i - 1] != '0' && Candidata(codigo, ancho, std::stoi(clave.substr(i - 1))) == clave) return true;
  return false;
}

}  // namespace vardes::codigos
