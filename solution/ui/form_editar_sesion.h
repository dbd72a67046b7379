#pragma once
// The session editor "Editar" (TFormEditarSesion1), opened on a cell of a
// timetable grid: the picked-up session with its description and the subject
// lines it belongs to (its line, or every line of its connection); the
// teacher, group or room of an unplaced session's block can be reassigned; it
// steps to another session of the same class or to a searched one, and splits
// a block. Its "Texto libre" page writes the free text of the cell.
#include <QDialog>
#include <array>

#include "core/modelo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace vardes::ui {

class ContextoSoluciones;

class TFormEditarSesion1 : public QDialog {
  Q_OBJECT
 public:
  // The cell the editor was opened on: the view's kind and entity, day and half-slot.
  TFormEditarSesion1(QWidget* padre, ContextoSoluciones& c, TipoRecurso tipo, int entidad, int dia, int franja);

  QTabWidget* PageControl = nullptr;
  QLabel *labNomAsg = nullptr, *labProf = nullptr, *labGrup = nullptr, *labAula = nullptr;
  QLabel *labSesion = nullptr, *labTipo = nullptr, *labdh = nullptr, *labses = nullptr;
  QLabel *labProfVar = nullptr, *labAulaVar = nullptr;
  std::array<QComboBox*, 3> Reasignar{};  // wwDBLookupComboDlgProfesLib, ...GruposLib, ...AulasLib
  QTableWidget* DBGridAsig = nullptr;
  QPushButton *BOtraSesion = nullptr, *BLimpiar = nullptr, *BBuscaSesion = nullptr, *BCerrar = nullptr,
              *BDisgregar = nullptr;
  std::array<QLineEdit*, LINEAS_TEXTO_CELDA> LineasTexto{};  // wwDBLookupComboDlgTexto1..5
  std::array<QComboBox*, 3> Propietarios{};                  // wwDBLookupComboDlgProfesTexto, ...Grupos..., ...Aulas...
  QPushButton* BOKTextos = nullptr;

  int SesionEdicion = -1;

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

 private:
  void LlenarLineas();
  ContextoSoluciones& c_;
  TipoRecurso tipo_;
  int entidad_, dia_, franja_;
};

}  // namespace vardes::ui
