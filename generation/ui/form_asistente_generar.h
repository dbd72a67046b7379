#pragma once
// The generation wizard "Asistente para generar horarios": step 1 chooses
// what to place or move, step 2 how hard to try (one of four presets); step 3
// starts the generation with that mode and preset, and the wizard closes when
// the request ends.
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>

#include "core/modelo.h"
#include "generation/parametros.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vardes::ui {

class TFormAsistenteGenerar : public QDialog {
  Q_OBJECT

 public:
  TFormAsistenteGenerar(QWidget* padre, Modelo& m, InicioAsistente inicio = InicioAsistente::Menu);

  // Starts the generation request (the program's generation entry) with the
  // mode, the preset and the "Mostrar cambios." choice.
  std::function<void(const std::string& modo, Preajuste preajuste, bool mostrarCambios)> Generar;
  // Opens the wizard's help page ("A&yuda").
  std::function<void()> Ayuda;

  int Paso() const { return paso_; }
  void FormActivate();
  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void BAyudaClick();
  void MostrarPasoGenerar();
  // The mode of the first checked option of step 1 (SesionEditada is set
  // for the two "actual" options when the run starts).
  std::string ModoElegido() const;
  Preajuste PreajusteElegido() const;

 protected:
  void showEvent(QShowEvent* e) override;
  // Without a border the wizard is moved by dragging it anywhere.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  Modelo& m_;
  int paso_ = 1;
  bool activado_ = false;
  QPoint arrastre_;
  // The captions of the seven options after the first, before translation.
  QStringList RotulosAsistente;

 public:
  QFrame* Draw3D1 = nullptr;
  QFrame* Draw3D2 = nullptr;
  QFrame* Draw3Dbajo = nullptr;
  QLabel* LTitulo = nullptr;
  QRadioButton *RBPonerTodas = nullptr, *RBPonerNoColocadas = nullptr, *RBPonerEditada = nullptr,
               *RBPonerActual = nullptr, *RBMoverNoCondic = nullptr, *RBMoverMarcadas = nullptr,
               *RBMoverEditada = nullptr, *RBMoverActual = nullptr;
  QRadioButton *RBPrueba = nullptr, *RBMedia1 = nullptr, *RBMedia2 = nullptr, *RBAlta = nullptr;
  QCheckBox* CBMostrarCambios = nullptr;
  QPushButton *BAyuda = nullptr, *BCerrar = nullptr, *BAnterior = nullptr, *BSiguiente = nullptr;
};

}  // namespace vardes::ui
