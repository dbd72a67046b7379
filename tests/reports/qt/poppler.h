#pragma once
// Reading back the PDF files the tests write, through poppler's tools.
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace vardes::prueba {

// The text of a PDF (one page, or all with 0), in its physical layout.
inline std::string TextoPdf(const std::filesystem::path& pdf, int pagina = 0) {
  std::string rango = pagina > 0 ? " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) : "";
  return test::runCommand("pdftotext -layout" + rango + " '" + pdf.string() + "' - 2>/dev/null");
}

// A line of pdfinfo's report ("Pages", "Page size"), its value only.
inline std::string InfoPdf(const std::filesystem::path& pdf, const std::string& clave) {
  std::string info = test::runCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  std::size_t p = info.find(clave + ":");
  if (p == std::string::npos) return {};
  std::size_t inicio = info.find_first_not_of(' ', p + clave.size() + 1);
  return info.substr(inicio, info.find('\n', inicio) - inicio);
}

inline int PaginasPdf(const std::filesystem::path& pdf) {
  return std::atoi(InfoPdf(pdf, "Pages").c_str());
}

}  // namespace vardes::prueba
