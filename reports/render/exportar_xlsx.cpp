// The Excel export through libxlsxwriter, which writes to a file name: the
// workbook goes to the hidden temporary file of a whole-file write beside the
// target and replaces it only once it is complete.
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files.h"
#include "reports/metricas.h"
#include "reports/render/exportar.h"

namespace vardes::informes {

namespace {

// Owns the workbook through the library's C handle. Closing it is what assembles and writes the
// file as well as freeing the memory, so a path that leaves without Cerrar still closes it in the
// destructor, where the result is lost.
class Libro {
 public:
  explicit Libro(const fs::path& archivo) : libro_(workbook_new(archivo.c_str())) {}
  ~Libro() {
    if (libro_) workbook_close(libro_);
  }
  Libro(const Libro&) = delete;
  Libro& operator=(const Libro&) = delete;
  lxw_workbook* get() const { return libro_; }
  // Call once, after the last cell and width. The handle is freed even when closing fails, so it
  // is cleared to keep the destructor from closing it again.
  lxw_error Cerrar() {
    lxw_error e = workbook_close(libro_);
    libro_ = nullptr;
    return e;
  }

 private:
  lxw_workbook* libro_;
};

}  // namespace

bool EscribirXlsx(const Documento& documento, const fs::path& destino, std::string* error) {
  const Documento d = SoloFilas(documento);
  std::string fallo, escritura;
  const bool hecho = files::writeFileAtomicVia(
      destino,
      [&](const fs::path& temporal) {
        Libro libro(temporal);
        if (!libro.get()) {
          fallo = "no se pudo crear " + temporal.string();
          return false;
        }
        lxw_worksheet* hoja = workbook_add_worksheet(libro.get(), "Informe");
        lxw_format* negrita = workbook_add_format(libro.get());
        format_set_bold(negrita);
        for (std::size_t y = 0; y < d.Filas.size(); ++y) {
          const FilaDatos& f = d.Filas[y];
          // A null format leaves the cell in the workbook's default style.
          lxw_format* formato = f.Tipo == TipoFila::Detalle ? nullptr : negrita;
          for (std::size_t x = 0; x < f.Celdas.size(); ++x) {
            const std::string& c = f.Celdas[x];
            auto fila = static_cast<lxw_row_t>(y);
            auto col = static_cast<lxw_col_t>(x);
            if (c.empty()) continue;
            if (EsNumero(c))
              worksheet_write_number(hoja, fila, col, std::strtod(c.c_str(), nullptr), formato);
            else
              worksheet_write_string(hoja, fila, col, c.c_str(), formato);
          }
        }
        // Widths are in characters: a detail cell "Total" measures 4.15, rounded up to 5 plus 2 of
        // margin, giving 7.
        const std::vector<int> anchos = AnchosColumnas(d);
        for (std::size_t x = 0; x < anchos.size(); ++x)
          worksheet_set_column(hoja, static_cast<lxw_col_t>(x), static_cast<lxw_col_t>(x), anchos[x], nullptr);
        // Closed explicitly before reporting success, since the temporary file is complete only
        // now and a full disk shows up here.
        if (const lxw_error e = libro.Cerrar(); e != LXW_NO_ERROR) {
          fallo = std::string("no se pudo escribir el libro: ") + lxw_strerror(e);
          return false;
        }
        return true;
      },
      &escritura);
  // The callback's own message is more specific, so it goes before the file writer's.
  if (!hecho && error) *error = fallo.empty() ? escritura : fallo;
  return hecho;
}

}  // namespace vardes::informes
