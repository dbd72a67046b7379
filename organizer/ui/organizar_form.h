#pragma once
// The automatic organizer's run window: the options and numbering alphabets,
// the three runs, the progress of a run and its stop. The window is the
// organizer's host: the run executes inside the button's handler and the
// window's messages are processed at the organizer's pumps, so "&Parar" and
// "&Salir" act within a fraction of a second.
#include <QDialog>
#include <QElapsedTimer>
#include <optional>

#include "organizer/organizador.h"
#include "organizer/ui/dialogos_grupos.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vardes::grupos::ui {

class TFormOrganizar : public QDialog, public AnfitrionOrganizador {
  Q_OBJECT

 public:
  // `titulo`: "Organizar " + TURNO, NIVEL and CURSO; `letras`: the numbering
  // chosen so far, shown checked.
  TFormOrganizar(QWidget* padre, DialogosGrupos& dialogos, const QString& titulo, const Numeracion& letras);

  // The organizer this window runs (loaded by the caller); shows its counters
  // and hides "&Todos" when the course has types in groups.
  void Preparar(Organizador& organizador);

  // The result of the run made, when one was made (a refused one is none:
  // the window is left as it was, and another run may be started).
  const std::optional<ResultadoOrganizar>& Resultado() const { return resultado_; }
  // The options and alphabets as the window shows them (LeerOpciones).
  OpcionesOrganizar Opciones() const;
  Numeracion Letras() const;

  // Button handlers.
  void BOrganizarClick(ModoOrganizar modo);
  void BPararClick();
  void BSalirClick();

  // The host.
  double Ahora() override;
  void Bombear(Organizador& o) override;
  void Progreso(const ProgresoOrganizador& p) override;
  void Texto(const std::string& utf8) override;
  void Mensaje(const std::string& utf8) override;
  void Empezar() override;
  void Pitido() override;

 signals:
  // The counters have changed (students of the course, still without a group).
  void Avance(int total, int sinColocar);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void reject() override;

 private:
  void CrearComponentes();
  QWidget* CrearAlfabeto(const char* nombre, const QString& titulo, Alfabeto elegido, QButtonGroup*& grupo);
  void MostrarBotones(bool ejecutando);
  void MostrarReloj();
  void PararReloj();

  DialogosGrupos& dialogos_;
  Organizador* organizador_ = nullptr;
  std::optional<ResultadoOrganizar> resultado_;
  bool ejecutando_ = false, cerrarAlTerminar_ = false;
  QElapsedTimer cronometro_;
  qint64 inicioRun_ = 0, finRun_ = 0;  // of the run the clock shows, in the milliseconds of cronometro_
  QTimer* reloj_;

  QLabel *labMemDisp_, *labTotAlum_, *labActAlum_, *labSinColAlum_, *labTextoGen_, *ovcClockTotal_;
  QCheckBox *cbOptimos_, *cbOpciones_;
  QButtonGroup *rgGru_ = nullptr, *rgDiv_ = nullptr, *rgCon_ = nullptr;
  QPushButton *bTodos_, *bNoCol_, *bActual_, *bParar_, *bSalir_;
};

}  // namespace vardes::grupos::ui
