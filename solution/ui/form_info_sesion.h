#pragma once
// The session inspector TFormInfoSesion: the side panel that describes what
// lies in the current cell of the active solution frame (the session there,
// its subject, teacher, group, room, connections, position and length), the
// statistics of the current timetable (labHoras) and the picked-up session
// (LSesEditada). From it the session is copied, cut, pasted at the current
// cell, searched, or its block split into single sessions; the distribution
// grid shows how the sessions of its line or connection are spread, and the
// room box offers the rooms free over its block first.
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vardes::ui {

class ServicioSoluciones;
class TMarcoSoluc;
class RejillaDistribucion;

class TFormInfoSesion : public QWidget {
  Q_OBJECT
 public:
  TFormInfoSesion(ServicioSoluciones& c, QWidget* padre = nullptr);

  QLabel* labHoras = nullptr;
  QTabWidget* PageControl = nullptr;
  QLabel *labNomAsg = nullptr, *labProf = nullptr, *labGrup = nullptr, *labAula = nullptr;
  QLabel *labConex = nullptr, *labConexFlex = nullptr, *labProfVar = nullptr, *labAulaVar = nullptr;
  QLabel *labses = nullptr, *labdh = nullptr;
  QPushButton *BLimpiar = nullptr, *BBuscaSesion = nullptr, *BDisgregar = nullptr;
  QPushButton *BCopiar = nullptr, *BQuitar = nullptr, *BPoner = nullptr;
  // wwDBLookupComboDlgProfesLib, ...GruposLib, ...AulasLib: reassign the block to.
  // The room box lists ABREV, OCUP ("X" busy) and NOMBRE, free rooms first.
  std::array<QComboBox*, 3> Reasignar{};
  QLabel* LDistribucion = nullptr;
  RejillaDistribucion* DGConex = nullptr;
  // Texto libre: the five lines and the owners of the current cell's text.
  // DBLookupComboDlgTexto1..5: they offer the lines typed so far.
  std::array<QComboBox*, 5> LineasTexto{};
  std::array<QComboBox*, 3> Propietarios{};  // wwDBLookupComboDlgProfesTexto, ...Grupos..., ...Aulas...
  QPushButton *BCopiarTexto = nullptr, *BQuitarTexto = nullptr, *BPonerTexto = nullptr, *BLimpiarTexto = nullptr;
  QLabel* LSesEditada = nullptr;
  QPushButton* BEditar = nullptr;

  // The session the Sesión tab describes, -1 none.
  int SesionMostrada = -1;

  // Refreshes the panel from SesionActual and SesionEditada.
  void MostrarSesion();
  void BLimpiarClick();
  void BCopiarClick();
  void BQuitarClick();
  void BPonerClick();
  void BDisgregarClick();
  void BBuscaSesionClick();
  void BEditarClick();
  void BCopiarTextoClick();
  void BQuitarTextoClick();
  void BPonerTextoClick();
  void BLimpiarTextoClick();
  // Entering the room box: the free-room list is rebuilt for the shown session.
  void wwDBLookupComboDlgAulasLibEnter();
  // A cell of the distribution grid picked: its session becomes the shown one.
  void DGConexSelectCell(int fila, int columna);
  void DGConexDblClick();

 private:
  void MostrarPestanaSesion();
  void MostrarTextoLibre();
  // The active frame's current cell; its session and text become the picked-up ones.
  bool RecogerCelda(int& d, int& f, int& e);
  // The boxes applied to the shown session (an unplaced one only).
  bool ReasignarSesion();
  ServicioSoluciones& c_;
};

}  // namespace vardes::ui
