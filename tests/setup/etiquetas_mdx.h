#pragma once
// The tag names of a dBase IV production index file, read from its tag table
// (tags in use at byte 28, 32-byte entries from byte 544, the name at byte 4).
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vardes::test {

inline std::vector<std::string> EtiquetasMdx(const std::filesystem::path& p) {
  const std::string b = readFileBytes(p);
  std::vector<std::string> v;
  for (int i = 0; b.size() >= 544 && i < static_cast<unsigned char>(b[28]); ++i)
    v.push_back(b.substr(544 + 32 * static_cast<std::size_t>(i) + 4, 11).c_str());
  return v;
}

}  // namespace vardes::test
