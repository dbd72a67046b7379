/*
 * Reads the installed version from disk, checks the texts the version service answers with and
 * decides whether a published version is offered. VersionValida is the gate: LeerPaginaVersion
 * rejects an answer whose first word fails it, and OfrecerVersion compares groups as numbers just
 * when both texts pass. Only LeerVersionInstalada touches the file system; the other functions
 * work on the text they are given and keep no state between calls.
 */
#include "launcher/version.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::lanzador {

namespace {

bool Blanco(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The words are views into s, not copies, so they last as long as the text behind it;
// LeerPaginaVersion copies what it keeps.
std::vector<std::string_view> Palabras(std::string_view s) {
  std::vector<std::string_view> palabras;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && Blanco(s[i])) ++i;
    const std::size_t inicio = i;
    while (i < s.size() && !Blanco(s[i])) ++i;
    if (i > inicio) palabras.push_back(s.substr(inicio, i - inicio));
  }
  return palabras;
}

}  // namespace

std::optional<std::string> LeerVersionInstalada(const std::filesystem::path& carpeta) {
  const auto archivo = paths::findNoCase(carpeta, kArchivoVersion);
  if (!archivo) return std::nullopt;
  // Regular files only: a pipe or a device named vi.txt would hold the launcher forever.
  int causa = 0;
  const int fd = files::openRegularFile(*archivo, O_RDONLY, causa);
  if (fd < 0) return std::nullopt;
  char bytes[kLargoVersion] = {};
  std::size_t leidos = 0;
  // A read may deliver fewer bytes than asked or be interrupted by a signal, so it is repeated up
  // to 7 bytes or the end of the file. An empty file gives an empty version, not an empty
  // optional.
  while (leidos < kLargoVersion) {
    const ssize_t n = ::read(fd, bytes + leidos, kLargoVersion - leidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    leidos += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const std::string_view leido(bytes, leidos);
  std::string_view version = leido.substr(0, leido.find('\0'));
  // A file written with a line end after the version reads as the version.
  while (!version.empty() && Blanco(version.back())) version.remove_suffix(1);
  while (!version.empty() && Blanco(version.front())) version.remove_prefix(1);
  return text::cp1252ToUtf8(version);
}

std::string CuerpoEco(int n) {
  return "&tocho=" + std::to_string(n);
}

bool EcoCorrecto(std::string_view respuesta, int n) {
  return respuesta == std::to_string(n);
}

// The flag starts false and a dot clears it, so ".5", "12..5" and "12." all fail, the last because
// the text ends on a dot.
bool VersionValida(std::string_view respuesta) {
  if (respuesta.empty() || respuesta.size() > kLargoVersion) return false;
  bool digitoAntes = false;  // a dot needs a digit on each side
  for (const char c : respuesta) {
    if (c >= '0' && c <= '9') {
      digitoAntes = true;
    } else if (c == '.' && digitoAntes) {
      digitoAntes = false;
    } else {
      return false;
    }
  }
  return digitoAntes;
}

namespace {

bool SoloCifras(std::string_view s, bool hexadecimales) {
  for (const char c : s) {
    const bool cifra = (c >= '0' && c <= '9') || (hexadecimales && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!cifra) return false;
  }
  return !s.empty();
}

// The groups of a version text as numbers (at most 7 characters, so each fits).
std::vector<long> Grupos(std::string_view version) {
  std::vector<long> grupos(1, 0);
  for (const char c : version) {
    if (c == '.')
      grupos.push_back(0);
    else
      grupos.back() = grupos.back() * 10 + (c - '0');
  }
  return grupos;
}

}  // namespace

std::optional<VersionPublicada> LeerPaginaVersion(std::string_view respuesta) {
  const std::vector<std::string_view> palabras = Palabras(respuesta);
  if (palabras.empty() || !VersionValida(palabras[0])) return std::nullopt;
  VersionPublicada v;
  v.version = std::string(palabras[0]);
  for (std::size_t i = 1; i < palabras.size(); ++i) {
    const std::string_view p = palabras[i];
    // Length tells the words apart: 64 digits can be just the hash, as a size has at most 15,
    // which also keeps stoll within range. A second hash or size finds its field filled and voids
    // the whole answer.
    if (p.size() == 64 && SoloCifras(p, true) && v.sha256.empty()) {
      for (const char c : p) v.sha256 += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    } else if (p.size() <= 15 && SoloCifras(p, false) && v.tamano < 0) {
      v.tamano = std::stoll(std::string(p));
    } else {
      return std::nullopt;
    }
  }
  return v;
}

bool OfrecerVersion(std::string_view instalada, std::string_view ultima) {
  if (!VersionValida(instalada) || !VersionValida(ultima)) return instalada != ultima;
  std::vector<long> a = Grupos(instalada), b = Grupos(ultima);
  const std::size_t n = std::max(a.size(), b.size());
  // Zero padding lets the vectors compare group by group: 12.1 becomes {12, 1, 0} and beats the
  // {12, 0, 5} of 12.0.05, while 12.0 and 12.0.0 tie.
  a.resize(n, 0);
  b.resize(n, 0);
  return b > a;
}

std::string NombreActualizacion(std::string_view ultima) {
  // substr throws when its start lies past the end, hence the length test: 12.0 gives VWT12REG.EXE
  // and 12.0.5 gives VWT12RE5G.EXE.
  const std::string_view cifras = ultima.size() > 5 ? ultima.substr(5, 2) : std::string_view();
  return "VWT12RE" + std::string(cifras) + "G.EXE";
}

}  // namespace vardes::lanzador
