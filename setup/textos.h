#pragma once
// Messages of the set-up tools with a number in them.
#include <string>
#include <string_view>

namespace vardes::setup {

// The text with its first "%d" replaced by n.
inline std::string ConNumero(std::string_view texto, long long n) {
  std::string s(texto);
  const auto p = s.find("%d");
  if (p != std::string::npos) s.replace(p, 2, std::to_string(n));
  return s;
}

}  // namespace vardes::setup
