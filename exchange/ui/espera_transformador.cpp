/*
 * Waits for a transfer program's answer by polling LeerTransformado on a timer, without blocking
 * between readings. Lanzar also starts the program; a nonzero reading or the program's end leads
 * to Fin, which emits Terminada, while Cancelar stops without a signal. A new wait first ends the
 * previous process, so there is at most one at a time.
 */
#include "exchange/ui/espera_transformador.h"

#include "exchange/protocolo.h"
#include "platform/paths.h"

namespace vardes::intercambio::ui {

EsperaTransformador::EsperaTransformador(std::filesystem::path carpetaPrograma, QObject* padre)
    : QObject(padre), carpetaPrograma_(std::move(carpetaPrograma)) {
  setObjectName("EsperaTransformador");
  timer_.setInterval(INTERVALO_MS);
  connect(&timer_, &QTimer::timeout, this, &EsperaTransformador::Leer);
}

EsperaTransformador::~EsperaTransformador() {
  TerminarProceso();
}

bool EsperaTransformador::Lanzar(const char* programa, const std::string& verbo, quint64 ventana,
                                 const std::filesystem::path& carpeta) {
  TerminarProceso();
  error_.clear();
  // Started before the lookup, so polling goes on even when Lanzar returns false.
  timer_.start();
  const std::string nombre = NombrePrograma(programa);
  std::optional<std::filesystem::path> ruta = paths::findProgram(nombre);
  if (!ruta) {
    const auto enCarpeta = paths::findNoCase(carpeta, nombre);
    if (enCarpeta && std::filesystem::is_regular_file(*enCarpeta)) ruta = enCarpeta;
  }
  if (!ruta) {
    error_ = QString::fromUtf8("No se encuentra el programa %1.").arg(QString::fromUtf8(nombre));
    return false;
  }
  proceso_ = new QProcess(this);
  proceso_->setWorkingDirectory(QString::fromStdString(carpeta.string()));
  proceso_->setProcessChannelMode(QProcess::ForwardedChannels);
  QStringList args;
  for (const std::string& a : ArgumentosTransformador(verbo, ventana)) args << QString::fromStdString(a);
  // A program that ends without an answer ends the wait: it will give none.
  connect(proceso_, &QProcess::finished, this, [this] {
    if (Esperando()) {
      // Read once more, as the answer may have come since the last tick; Terminada may carry 0.
      const long r = LeerTransformado(carpetaPrograma_);
      Fin(r);
    }
  });
  proceso_->start(QString::fromStdString(ruta->string()), args);
  if (!proceso_->waitForStarted(5000)) {
    error_ = QString::fromUtf8("No se puede iniciar el programa %1: %2")
                 .arg(QString::fromStdString(ruta->string()), proceso_->errorString());
    proceso_->deleteLater();
    proceso_ = nullptr;
    return false;
  }
  return true;
}

void EsperaTransformador::EsperarSinPrograma() {
  TerminarProceso();
  error_.clear();
  timer_.start();
}

void EsperaTransformador::Cancelar() {
  timer_.stop();
  TerminarProceso();
}

void EsperaTransformador::Leer() {
  const long r = LeerTransformado(carpetaPrograma_);
  if (r != 0) Fin(r);
}

void EsperaTransformador::Fin(long respuesta) {
  // Timer and process are cleared before the signal, so a slot that starts a new wait does not
  // have it undone.
  timer_.stop();
  TerminarProceso();
  emit Terminada(respuesta);
}

void EsperaTransformador::TerminarProceso() {
  if (!proceso_) return;
  QProcess* p = proceso_;
  // Cleared and disconnected first, because waitForFinished can emit finished and re-enter Fin.
  // Ending a stubborn program can block for about 4 seconds: 2 after terminate, 2 after kill.
  proceso_ = nullptr;
  p->disconnect(this);
  if (p->state() != QProcess::NotRunning) {
    p->terminate();
    if (!p->waitForFinished(2000)) {
      p->kill();
      p->waitForFinished(2000);
    }
  }
  p->deleteLater();
}

}  // namespace vardes::intercambio::ui
