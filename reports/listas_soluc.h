#pragma once
// The solution list reports: what the print command prints while a list page of a
// solution window is shown.
//
//   TFormListasd  one session list (unplaced, placed, fixed, marked, reassigned,
//                 and those that break prohibitions, preferences or alternation)
//                 in fourteen fixed columns
//   TFormListasE  the teacher report or the teachers' free hours, columns laid out
//                 from the table's fields
//
// The solution window fills the tables (SinColoc.dbf ... profdisp.dbf); these only
// read them, in the order of their table components.
#include <memory>
#include <string>
#include <string_view>

#include "reports/listados.h"
#include "tables/modulo.h"

namespace vardes::informes {

class TFormListasd {
 public:
  // `listaMostrada`: the name of the list the solution window shows ("sincolocar",
  // "colocadas", "libres", "marcadas", "fijas", "nopref", "noprohib", "noalter",
  // "infoprof", "profdisp").
  TFormListasd(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, std::string_view listaMostrada);
  ~TFormListasd();

  // False for a list name outside the table: nothing is printed then.
  bool Valida() const { return tabla_ != nullptr; }
  const std::string& Titulo() const { return titulo_; }
  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  Documento Preparar();

 private:
  TablaDatos* tabla_ = nullptr;
  std::string titulo_;
  std::unique_ptr<Listado> listado_;
};

enum class InformeProfes { InfoProf, ProfDisp };

class TFormListasE {
 public:
  // `dias` and `horas`: the week grid, which decides the free-hour columns printed.
  TFormListasE(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, InformeProfes informe, int dias,
               int horas);
  ~TFormListasE();

  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  Documento Preparar();

 private:
  TablaDatos& tabla_;
  std::vector<int> campos_;
  std::unique_ptr<Listado> listado_;
};

}  // namespace vardes::informes
