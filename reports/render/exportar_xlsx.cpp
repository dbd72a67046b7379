// The Excel export through libxlsxwriter, which writes to a file name: the
// workbook goes to a temporary file beside the target and replaces it only once
// it is complete.
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>

#include "reports/metricas.h"
#include "reports/render/exportar.h"

namespace vardes::informes {

namespace {

class Libro {
 public:
  explicit Libro(const fs::path& archivo) : libro_(workbook_new(archivo.c_str())) {}
  ~Libro() {
    if (libro_) workbook_close(libro_);
  }
  Libro(const Libro&) = delete;
  Libro& operator=(const Libro&) = delete;
  lxw_workbook* get() const { return libro_; }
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
  fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  fs::path temporal = carpeta / ("." + destino.filename().string() + ".tmp-" + std::to_string(::getpid()));
  lxw_error e = LXW_NO_ERROR;
  {
    Libro libro(temporal);
    if (!libro.get()) {
      if (error) *error = "no se pudo crear " + temporal.string();
      return false;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro.get(), "Informe");
    lxw_format* negrita = workbook_add_format(libro.get());
    format_set_bold(negrita);
    for (std::size_t y = 0; y < d.Filas.size(); ++y) {
      const FilaDatos& f = d.Filas[y];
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
    const std::vector<int> anchos = AnchosColumnas(d);
    for (std::size_t x = 0; x < anchos.size(); ++x)
      worksheet_set_column(hoja, static_cast<lxw_col_t>(x), static_cast<lxw_col_t>(x), anchos[x], nullptr);
    e = libro.Cerrar();
  }
  std::error_code ec;
  if (e != LXW_NO_ERROR) {
    fs::remove(temporal, ec);
    if (error) *error = std::string("no se pudo escribir el libro: ") + lxw_strerror(e);
    return false;
  }
  fs::rename(temporal, destino, ec);
  if (ec) {
    fs::remove(temporal, ec);
    if (error) *error = "no se pudo reemplazar " + destino.string();
    return false;
  }
  return true;
}

}  // namespace vardes::informes
