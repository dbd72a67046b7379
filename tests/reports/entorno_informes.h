#pragma once
// A program folder with freshly created working tables and a reserved model, for
// building reports from rows the test writes; and the report environment with a
// fixed date, so that two runs print the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/modelo.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "reports/listados.h"
#include "tables/crear_tablas.h"
#include "tables/modulo.h"
#include "tests/support/temp_dir.h"

namespace vardes::prueba {

// Field name and UTF-8 text of one value of a row.
using Valores = std::vector<std::pair<std::string, std::string>>;

class EntornoInformes : public ::testing::Test {
 protected:
  void SetUp() override {
    programa = dir / "programa";
    std::filesystem::create_directories(programa);
    std::filesystem::create_directories(dir / "raiz");
    ::setenv("VARDES_ROOT", (dir / "raiz").c_str(), 1);
    m = std::make_unique<Modelo>();
    ASSERT_TRUE(ReservarMemoria(*m));
    dm = std::make_unique<TDataMod>(programa);
    ASSERT_TRUE(CrearTablas(*dm));
  }

  // Appends a row to a working table of the program folder.
  void Fila(const std::string& archivo, const Valores& valores) {
    dbf::Table t(programa / archivo);
    t.append();
    for (const auto& [campo, valor] : valores) t.field(campo).setString(text::utf8ToCp1252(valor));
    ASSERT_TRUE(t.post());
  }

  informes::EntornoInforme Entorno(const informes::Metricas& medidor) const {
    informes::EntornoInforme e;
    e.Medidor = &medidor;
    e.NombreCentro = "IES Río Miño";
    e.FechaHora = "01/02/2024  09:30";
    return e;
  }

  test::TempDir dir;
  std::filesystem::path programa;
  std::unique_ptr<Modelo> m;
  std::unique_ptr<TDataMod> dm;
};

// The texts of a document's page, in reading order.
inline std::vector<std::string> TextosPagina(const informes::Documento& d, std::size_t pagina) {
  std::vector<std::string> r;
  for (const informes::Texto* t : informes::TextosEnOrden(d.Paginas.at(pagina))) r.push_back(t->Cadena);
  return r;
}

// Whether any page of the document holds a text equal to `s`.
inline bool Contiene(const informes::Documento& d, const std::string& s) {
  for (std::size_t p = 0; p < d.Paginas.size(); ++p)
    for (const std::string& t : TextosPagina(d, p))
      if (t == s) return true;
  return false;
}

// Every text of the document that reads `cadena`.
inline std::vector<const informes::Texto*> Todos(const informes::Documento& d, const std::string& cadena) {
  std::vector<const informes::Texto*> r;
  for (const auto& p : d.Paginas)
    for (const auto& e : p.Elementos)
      if (const auto* t = std::get_if<informes::Texto>(&e); t && t->Cadena == cadena) r.push_back(t);
  return r;
}

inline std::vector<std::string> Titulos(const std::vector<informes::ColumnaListado>& c) {
  std::vector<std::string> r;
  for (const auto& x : c) r.push_back(x.Titulo);
  return r;
}

}  // namespace vardes::prueba
