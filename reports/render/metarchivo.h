#pragma once
// The pages as Windows metafiles, vector pictures as the SVG export gives them:
// the enhanced metafile (.emf, in hundredths of a millimetre, texts in UTF-16
// with the advance of every character as measured here) and the older Windows
// metafile (.wmf, with the placeable header that gives its size; texts in
// Windows-1252). Boxes, lines, hatched backgrounds and texts in their fonts,
// clipped to their boxes, as the page model lays them out; a texts's font is
// named by the face the layout gives ("Arial"), which the reader maps.
#include <filesystem>
#include <string>
#include <vector>

#include "reports/metricas.h"
#include "reports/pagina.h"

namespace vardes::informes {

namespace fs = std::filesystem;

enum class Metarchivo { Emf, Wmf };

// The bytes of one page on the document's sheet. `med` measures the texts (the
// advances of the EMF, and where wrapped texts break).
std::string BytesMetarchivo(const Documento& d, const Pagina& p, Metarchivo tipo, const Metricas& med);

// One file per page: the first at `destino`, the next ones with "-2", "-3"...
// before the extension. The files written (none on failure, with `error`).
std::vector<fs::path> EscribirMetarchivos(const Documento& d, const fs::path& destino, Metarchivo tipo,
                                          const Metricas& med, std::string* error = nullptr);

}  // namespace vardes::informes
