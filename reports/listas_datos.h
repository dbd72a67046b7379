#pragma once
// The data list reports: what the print command prints while a data page of the
// data-entry frame, the error list or the incidents of a run has the focus.
//
//   TFormListas      one working table as a list, columns laid out from its fields
//   TFormConexPrint  the connections, each with its subject lines
//   TFormEstructPr   the teachers, groups or rooms, each with its subject lines
//   TFormListasc     the teacher / group / subject cross table
//   TFormListasb     the preference counts
//
// Each is built after the paper dialog (the caller runs it and passes the choice),
// lays out its columns on construction and prints on Preparar. They only read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "entry/cruce_pga.h"
#include "platform/dbf/table.h"
#include "reports/listados.h"
#include "tables/modulo.h"

namespace vardes::informes {

// The sources of TFormListas.
enum class FuenteListas { Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

class TFormListas {
 public:
  TFormListas(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, FuenteListas fuente);
  ~TFormListas();

  // The columns of the source's fields as their widths give them; Preparar
  // lays them out again to what they print.
  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  const std::string& Titulo() const { return titulo_; }
  // One detail band per row of the source, in the order and filter of its table
  // component; the component is left on the row it was on.
  Documento Preparar();

 private:
  TDataMod& dm_;
  FuenteListas fuente_;
  std::string titulo_;
  std::vector<int> campos_;  // printed fields of the source, by index
  std::unique_ptr<Listado> listado_;
};

// The incidents of the last generation run (inciden.dbf of the data module's
// program folder, in line order) as a list report: what the incidents window
// prints. No pages when there are none.
Documento ListaIncidencias(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm);

class TFormConexPrint {
 public:
  TFormConexPrint(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, const Modelo& m);
  ~TFormConexPrint();
  // Per connection of conex.dbf a heading band ("Conexión nº:" or "Conexión
  // flexible nº:" by the connection's kind) with the column titles, then its lines.
  Documento Preparar();

 private:
  TDataMod& dm_;
  const Modelo& m_;
  std::unique_ptr<Listado> listado_;
};

// The data page TFormEstructPr prints.
enum class PaginaEstruct { Profes, Grupos, Aulas };

class TFormEstructPr {
 public:
  TFormEstructPr(const EntornoInforme& e, const EleccionPapel& papel, TDataMod& dm, PaginaEstruct pagina);
  ~TFormEstructPr();
  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  // Per teacher, group or room (in the order of its data page) a band with its
  // abbreviation and name, then its subject lines with the subject's full name.
  Documento Preparar();

 private:
  TDataMod& dm_;
  PaginaEstruct pagina_;
  std::unique_ptr<Listado> listado_;
};

// The cross table as the "Pr/Gr/As" page lays it out (its kinds, lists and map);
// the report keeps its own copy for the life of the preview.
class TFormListasc {
 public:
  TFormListasc(const EntornoInforme& e, const EleccionPapel& papel, const Modelo& m, const CuadroPGA& cuadro);
  ~TFormListasc();
  const std::string& Titulo() const { return titulo_; }
  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  // One detail band per row entity: its abbreviation, then per column the third
  // kind's entry of the line at the crossing. The columns take the width of
  // what they print; those that do not fit across the sheet print on further
  // pages, each led by the row labels.
  Documento Preparar();

 private:
  const Modelo& m_;
  CuadroPGA cuadro_;
  EleccionPapel papel_;
  std::string titulo_;
  std::unique_ptr<Listado> listado_;
};

// The preference summary grid as shown: row 0 holds the column headings, column
// widths in screen pixels (0 for a column the grid hides).
struct RejillaTextos {
  std::vector<double> AnchosPx;
  std::vector<std::vector<std::string>> Celdas;
};

class TFormListasb {
 public:
  TFormListasb(const EntornoInforme& e, const EleccionPapel& papel, RejillaTextos rejilla);
  ~TFormListasb();
  const std::vector<ColumnaListado>& Columnas() const { return listado_->Columnas(); }
  // Rows 1 to the last row whose first cell is not empty.
  Documento Preparar();

 private:
  RejillaTextos rejilla_;
  std::unique_ptr<Listado> listado_;
};

}  // namespace vardes::informes
