/*
 * Keeps the recent-files list in order by rebuilding it: the occupied entries are copied out
 * oldest first, filtered, given the newest name at the end and written back against entry 4. The
 * copy matters because colocar clears entries 0 to 4 before filling them.
 */
#include "core/historia.h"

#include <algorithm>

#include "platform/text.h"

namespace vardes {

namespace {

// Windows-1252 bytes of a UTF-8 text when it converts without loss.
bool aCp1252(const std::string& utf8, std::string& out) {
  // Converting back and comparing exposes characters that Windows-1252 lacks.
  out = text::utf8ToCp1252(utf8);
  return text::cp1252ToUtf8(out) == utf8;
}

bool esDat(const std::string& archivo) {
  if (archivo.size() < 4) return false;
  return MismoNombreArchivo(archivo.substr(archivo.size() - 4), ".dat");
}

// Entries 0 to 4 that are not empty, oldest first.
std::vector<std::string> ocupadas(const ListaHistoria& h) {
  std::vector<std::string> v;
  for (int i = 0; i < 5; ++i)
    if (!h[i].empty()) v.push_back(h[i]);
  return v;
}

// Puts a list (oldest first, at most five) back closed up towards entry 4.
void colocar(ListaHistoria& h, const std::vector<std::string>& v) {
  // Three names land in entries 2, 3 and 4; of six, the first and oldest is dropped.
  std::size_t n = std::min<std::size_t>(v.size(), 5);
  std::size_t desde = v.size() - n;
  for (int i = 0; i < 5; ++i) h[i].clear();
  for (std::size_t k = 0; k < n; ++k) h[5 - n + k] = v[desde + k];
}

}  // namespace

bool MismoNombreArchivo(const std::string& a, const std::string& b) {
  std::string a1, b1;
  if (aCp1252(a, a1) && aCp1252(b, b1)) return text::equalsNoCase1252(a1, b1);
  // When either name does not fit Windows-1252, only ASCII letters are compared without case;
  // other bytes must be identical.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 0x80 && y < 0x80) {
      if (text::toUpper1252(static_cast<char>(x)) != text::toUpper1252(static_cast<char>(y))) return false;
    } else if (x != y) {
      return false;
    }
  }
  return true;
}

void ArchivarEnHistoria(ListaHistoria& h, const std::string& archivo) {
  if (archivo.empty() || !esDat(archivo)) return;
  std::vector<std::string> v;
  // With A.DAT, b.dat and C.DAT listed, filing B.DAT leaves A.DAT, C.DAT, B.DAT, in the newly
  // given spelling.
  for (const auto& e : ocupadas(h))
    if (!MismoNombreArchivo(e, archivo)) v.push_back(e);
  v.push_back(archivo);
  colocar(h, v);
}

void OrdenarHistoriaLeida(ListaHistoria& h) {
  std::vector<std::string> v;
  for (const auto& e : ocupadas(h)) {
    if (!h[5].empty() && MismoNombreArchivo(e, h[5])) continue;
    // Of exact repeats the older position is kept; names differing only in case both stay.
    if (std::find(v.begin(), v.end(), e) != v.end()) continue;
    v.push_back(e);
  }
  if (!h[5].empty()) v.push_back(h[5]);
  colocar(h, v);
}

std::vector<std::string> EntradasHistoria(const ListaHistoria& h) {
  std::vector<std::string> v;
  for (int i = 4; i >= 0; --i)
    if (!h[i].empty()) v.push_back(h[i]);
  return v;
}

}  // namespace vardes
