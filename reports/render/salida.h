#pragma once
// The picture back ends: PDF, SVG and bitmap images of the pages, and printing on
// a printer (the system's print dialog and CUPS give the QPrinter). Files are
// written whole or not at all.
#include <QString>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reports/pagina.h"

class QPrinter;

namespace vardes::informes {

namespace fs = std::filesystem;

// Resolution of the PDF files, dots per inch.
inline constexpr int kResolucionPdf = 1200;

// The document as one PDF file, a page per page of the document (a document
// without pages gives one blank page). False with `error` when it cannot be written.
bool EscribirPdf(const Documento& d, const fs::path& destino, std::string* error = nullptr);

// One file per page: the first at `destino`, the next ones with "-2", "-3"... before
// the extension. `formato`: "PNG", "JPG" or "BMP" for images at `ppp` dots per inch,
// "SVG" for vector drawings. The files written (none on failure, with `error`).
std::vector<fs::path> EscribirPaginas(const Documento& d, const fs::path& destino, const char* formato, int ppp = 150,
                                      std::string* error = nullptr);
// The file name of page n (from 1) of a multi-file export.
fs::path ArchivoDePagina(const fs::path& destino, int n);
// One file per page as EscribirPaginas names them, with the bytes `bytes` makes
// of each page (none: the page could not be made). The files written; none on
// failure, with `error`. The pages go in together, over an earlier export's
// (whose pages after the last of these go too), or none does.
std::vector<fs::path> EscribirArchivosDePaginas(const Documento& d, const fs::path& destino,
                                                const std::function<std::string(const Pagina&)>& bytes,
                                                std::string* error = nullptr);

// Sets the printer's sheet to the document's paper, without margins (the pages
// carry their own).
void PrepararImpresora(QPrinter& impresora, const Documento& d);
// Paints the pages from `desde` to `hasta` (from 1; 0 for the last) on a prepared
// printer. False when the printer could not be started.
bool ImprimirDocumento(QPrinter& impresora, const Documento& d, int desde = 1, int hasta = 0);

}  // namespace vardes::informes
