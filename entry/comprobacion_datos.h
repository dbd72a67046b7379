#pragma once
// The data checks: they validate the data set table by table and write one row
// of the error list per fault, under a header row per checked table, so that
// the user can go to the table, row and column to fix. No check stops at a
// fault; the model is corrected only where stated (bad availability cells
// become ".", trailing blanks go, MediasHoras and ProfIndet are switched on).
//
// The checks number each table's rows in the order its working table shows
// them (the frame's tables), or, for a model without tables, in slot order;
// a fault row's LINEA is that position - 1.
//
// HayErrores is raised by every fault row and cleared only when the list is
// emptied, so a check run on its own (leaving a page, reading a table) never
// hides the faults that the list still shows. Each check returns 1 when it
// wrote a fault row itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/claves.h"
#include "core/modelo.h"
#include "entry/errores.h"
#include "platform/dbf/guard.h"
#include "tables/marco_tablas.h"

namespace vardes {

namespace comprobacion {
class NombresAsignaturas;
}

// What the checks need of the data-entry frame's window. Every default does
// nothing.
struct EnlaceComprobacion {
  virtual ~EnlaceComprobacion() = default;
  // The hourglass while the full check runs.
  virtual void Espera(bool activa) { (void)activa; }
  // The error pane is laid out again after the full check found faults.
  virtual void AjustarPaneles() {}
  // The error grid shows the list again.
  virtual void RefrescarErrores() {}
  // After the subject-line check: the filter bar of the subject-lines page and
  // the filter commands are shown and enabled; with `erroresEnAsig` the filter
  // boxes are emptied, the bar hidden, a filter of the subject-lines table
  // removed (the table then ordered by its sort field and renumbered) and the
  // subject-lines page made active.
  virtual void FiltroLineas(bool erroresEnAsig) { (void)erroresEnAsig; }
  // The subjects-of-teachers page is made visible (ProfIndet is set).
  virtual void MostrarAsigProf() {}
};

// The tables the checks number.
enum class TablaComprobada { NomAsg, Grupos, Profes, Aulas, AsigProf, Asig };

class ComprobacionDatos {
 public:
  // `tablas`: the frame's table side, whose tables give the display order,
  // the Comprobando guard and CambiosPendientes; null for a model without
  // tables. `enlace` may be null.
  ComprobacionDatos(Modelo& m, ListaErrores& errores, MarcoDatosTablas* tablas = nullptr,
                    EnlaceComprobacion* enlace = nullptr);

  // The full check: empties the list, checks subject names, teachers, groups,
  // rooms and subject lines, assigns the keys, completes the subjects of
  // teachers and checks them. Returns HayErrores (0 when no check wrote a
  // fault row; CambiosPendientes is then cleared and DatosModificados set).
  int ComprobarDatos();

  // Subject names: every slot, or one slot.
  int ComprobarNomAsg();
  int ComprobarRegNomAsg(int slot);
  // Groups, teachers or rooms: `tipo` "Grup", "Prof" or "Aula" (any letter
  // case); `slot` -1 for every slot. Returns 1 when this call wrote a fault
  // row (any other kind returns 1 at once); 0 also when the checks are off or
  // the table has no rows.
  int ComprobarRecursos(std::string_view tipo, int slot);
  // Subjects of teachers: every slot with the summary pass, or one slot.
  int ComprobarAsigProf();
  int ComprobarRegAsigProf(int slot);
  // Subject lines: every line, or one line.
  int ComprobarAsig();
  int ComprobarRegAsig(int slot);

  // The index by which the subject-lines page is sorted: "ASIG" until the
  // user sorts the page by another column (the frame keeps it so). The
  // lines are numbered in this order.
  std::string IndiceAsig = "ASIG";
  // The preparation state with which the full check assigns the keys;
  // null: the frame's (MarcoDatosTablas::Prep), and without either none.
  Preparacion* Prep = nullptr;
  // CambiosPendientes when there is no frame.
  int32_t CambiosPendientes = 0;

  // The display order of a table's used slots (1-based; 0 for a slot without
  // a row), refreshed as the checks do before they write rows.
  void RefrescarOrden(TablaComprobada t);
  // The 1-based position of each subject-line slot after the last refresh;
  // the line key records get it too when they exist.
  int32_t PosicionAsig(int slot) const;

  ListaErrores& Errores() { return errores_; }
  MarcoDatosTablas* Tablas() { return tablas_; }
  Modelo& Datos() { return m_; }

 private:
  struct IndiceLineas;
  struct IndiceAsigProf;
  // Keeps the data module's Comprobando set (or the checks' own flag without
  // one) for the scope.
  class Guardia {
   public:
    explicit Guardia(ComprobacionDatos& c) : guardia_(c.tablas_ ? c.tablas_->DM().Comprobando : c.comprobando_, 1) {}

   private:
    dbf::Guard<int32_t> guardia_;
  };

  int ComprobarRegNomAsg(int slot, const comprobacion::NombresAsignaturas& nombres);
  int ComprobarRegAsig(int slot, const IndiceLineas& indice);
  int ComprobarRegAsigProf(int slot, const IndiceAsigProf& indice);
  int Fallo(std::string_view texto, std::string_view tabla, int linea, int item);
  static std::string MayusculasDe(int n, int otro);
  // Refreshes a table's display order and appends its header row.
  void Cabecera(TablaComprobada t, std::string_view etiqueta, const std::string& titulo);
  int32_t* Orden(TablaComprobada t);
  int Filas(TablaComprobada t);
  int32_t& Pendientes();

  Modelo& m_;
  ListaErrores& errores_;
  MarcoDatosTablas* tablas_;
  EnlaceComprobacion* enlace_;
  EnlaceComprobacion ninguno_;
  int32_t comprobando_ = 0;  // the guard when there is no data module
  std::vector<int32_t> ordenAsig_;
};

}  // namespace vardes
