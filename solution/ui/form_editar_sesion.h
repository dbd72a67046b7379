#pragma once
// The session editor "Editar" (TFormEditarSesion1), opened on a cell of a
// timetable grid: the picked-up session with its description and the subject
// lines it belongs to (its line, or every line of its connection); the
// teacher, group or room of an unplaced session's block can be reassigned; it
// steps to another session of the same class or to a searched one, and splits
// a block. The subject-line grid walks the working table of the lines
// (picking a line shows one of its sessions) and the distribution grid shows
// how the sessions are spread. Its "Texto libre" page writes the free text of
// the cell.
#include <QDialog>
#include <array>

#include "core/modelo.h"
#include "platform/dbf/table.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vardes {
class TablaDatos;
}

namespace vardes::ui {

class ServicioSoluciones;
class RejillaDistribucion;
class RejillaTabla;

class TFormEditarSesion1 : public QDialog {
  Q_OBJECT
 public:
  // The cell the editor was opened on: the view's kind and entity, day and half-slot.
  TFormEditarSesion1(QWidget* padre, ServicioSoluciones& c, TipoRecurso tipo, int entidad, int dia, int franja);

  QTabWidget* PageControl = nullptr;
  QLabel *labNomAsg = nullptr, *labProf = nullptr, *labGrup = nullptr, *labAula = nullptr;
  QLabel *labSesion = nullptr, *labTipo = nullptr, *labdh = nullptr, *labses = nullptr;
  QLabel *labProfVar = nullptr, *labAulaVar = nullptr;
  std::array<QComboBox*, 3> Reasignar{};  // wwDBLookupComboDlgProfesLib, ...GruposLib, ...AulasLib
  // The lines of the session's connection (or its line alone) over TablaAsigEditSes.
  RejillaTabla* DBGridAsig = nullptr;
  QLabel* LDistribucion = nullptr;
  RejillaDistribucion* DGConex = nullptr;
  QPushButton *BOtraSesion = nullptr, *BLimpiar = nullptr, *BBuscaSesion = nullptr, *BCerrar = nullptr,
              *BDisgregar = nullptr, *BAyuda = nullptr;
  // wwDBLookupComboDlgTexto1..5: they offer the lines typed so far.
  std::array<QComboBox*, LINEAS_TEXTO_CELDA> LineasTexto{};
  std::array<QComboBox*, 3> Propietarios{};  // wwDBLookupComboDlgProfesTexto, ...Grupos..., ...Aulas...
  QPushButton* BOKTextos = nullptr;

  int SesionEdicion = -1;
  // Set while the dialog sets itself up: the grid's row changes are its own.
  bool PreparandoEdicion = false;

  void PrepararEdicion();
  void MostrarSesionEdicion();
  void MostrarTextoEdicion();
  // The reassignment boxes applied to the shown session (unplaced only).
  bool ReasignarSesion();
  void BOtraSesionClick();
  void BLimpiarClick();
  void BOtraAsigClick();
  void BDisgregarClick();
  void BCerrarClick();
  void BOKTextosClick();
  void BAyudaClick();
  void TitularEdicion();
  // The subject-line grid moved to another row: one of its sessions is shown.
  void DataSourceAsigEditSesDataChange();
  // The colours of a cell of the subject-line grid.
  bool DBGridAsigCalcCellColors(int columna, const dbf::RowView& fila, QColor& fondo, QColor& letra) const;

 private:
  // TablaAsigEditSes limited to the lines the session belongs to; false when
  // its line is not in the table.
  bool LimitarLineas(const TSesion& x);
  TablaDatos* TablaLineas() const;
  ServicioSoluciones& c_;
  dbf::Table sinTabla_;  // the grid's table while no working tables are given
  TipoRecurso tipo_;
  int entidad_, dia_, franja_;
};

}  // namespace vardes::ui
