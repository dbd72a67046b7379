#pragma once
// The side panels of the data frame in the main window's information panel:
// the preference panel on the teachers, groups, rooms and subject-lines pages,
// the subject colour panel on the subject-names page and the connection
// distribution panel on the connections page. Each is created on first use,
// docked into the host, shown alone (the session inspector, when the host
// holds one, is hidden meanwhile) and freed with the frame.
#include <QPointer>
#include <functional>

#include "entry/ui/panel_color.h"
#include "entry/ui/panel_distri.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/ventana_datos.h"

namespace vardes::ui {

class TMarcoDatos;

class PanelesDatos : public PanelesMarco {
 public:
  // `huesped`: the information panel; `mostrarHuesped(true)` shows it at its
  // width, false hides it (no panel visible).
  PanelesDatos(TMarcoDatos& marco, QWidget* huesped, std::function<void(bool)> mostrarHuesped);
  ~PanelesDatos() override;

  void MostrarPref() override;
  void MostrarColorNomAsg() override;
  void MostrarDistriConex() override;
  void ActualizarPref() override;
  void PasarAPref() override;
  void VerPref(bool visible) override;
  void OcultarPaneles() override;
  void RepintarDistriConex() override;

  TFormPref* FormPref() const { return pref_; }
  TFormColorNomAsg* FormColorNomAsg() const { return color_; }
  TFormDistriConex* FormDistriConex() const { return distri_; }
  // After the distribution panel rebuilt the matrices: the solution view is
  // drawn again (set by the main window).
  std::function<void()> RefrescarSolucion;

 private:
  void Acoplar(QWidget* panel);
  void Ocultar(QWidget* panel);
  void OcultarInspector();
  void AjustarHuesped();
  void PasarAsigAPref();

  TMarcoDatos& marco_;
  QPointer<QWidget> huesped_;
  std::function<void(bool)> mostrarHuesped_;
  QPointer<TFormPref> pref_;
  QPointer<TFormColorNomAsg> color_;
  QPointer<TFormDistriConex> distri_;
};

}  // namespace vardes::ui
