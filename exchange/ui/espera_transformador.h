#pragma once
// A transfer program started for a wizard and its answer awaited without
// blocking the window: the answer in "Vardewin.ini" is read on a timer, and
// the wait ends when it is non-zero, when the program ends without one (it then
// counts as no answer: 0), or when the user cancels. The program is ended
// whenever the wait ends.
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <string>

namespace vardes::intercambio::ui {

class EsperaTransformador : public QObject {
  Q_OBJECT
 public:
  // `carpetaPrograma`: the program folder, whose "Vardewin.ini" holds the answer.
  explicit EsperaTransformador(std::filesystem::path carpetaPrograma, QObject* padre = nullptr);
  ~EsperaTransformador() override;

  // Starts `programa` (a list item's file name: found as the suite's programs
  // are) in `carpeta` with the verb and the window handle, and starts waiting.
  // False, with `Error()`, when it cannot be started; the wait runs all the same
  // until the user cancels.
  bool Lanzar(const char* programa, const std::string& verbo, quint64 ventana, const std::filesystem::path& carpeta);
  // Waits for an answer without a program (another program may give it).
  void EsperarSinPrograma();
  // Ends the program (if any) and the wait, without an answer.
  void Cancelar();

  bool Esperando() const { return timer_.isActive(); }
  bool HayProceso() const { return proceso_ && proceso_->state() != QProcess::NotRunning; }
  const QString& Error() const { return error_; }
  // Milliseconds between two reads of the answer.
  static constexpr int INTERVALO_MS = 100;

 signals:
  // The wait ended: the answer read (0 when the program ended without one).
  void Terminada(long respuesta);

 private:
  void Leer();
  void Fin(long respuesta);
  void TerminarProceso();

  std::filesystem::path carpetaPrograma_;
  QTimer timer_;
  QProcess* proceso_ = nullptr;
  QString error_;
};

}  // namespace vardes::intercambio::ui
