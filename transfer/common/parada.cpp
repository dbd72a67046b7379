/*
 * Records SIGINT or SIGTERM in a flag and, once TuberiaParada has made its pipe, also wakes an
 * event loop through it. GuardiaParada installs the handler and arms the flag, which
 * ComprobarParada turns into a thrown Parada. The handler does no more than store and write, as
 * little else is allowed in a signal handler.
 */
#include "transfer/common/parada.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace vardes::transfer {

namespace {

volatile std::sig_atomic_t senalPedida = 0;
volatile std::sig_atomic_t guardiaActiva = 0;
int tuberia[2] = {-1, -1};
struct sigaction anteriores[2];
constexpr int kSenales[2] = {SIGINT, SIGTERM};

void AlRecibir(int senal) {
  senalPedida = senal;
  if (tuberia[1] >= 0) {
    // write may change errno under the code that the signal interrupted.
    const int guardado = errno;
    const char byte = 1;
    // The pipe does not block: when it is full the byte is dropped, and the reader has bytes
    // waiting anyway.
    [[maybe_unused]] const ssize_t n = ::write(tuberia[1], &byte, 1);
    errno = guardado;
  }
}

void Instalar(bool guardarAnteriores) {
  struct sigaction sa {};
  sa.sa_handler = AlRecibir;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) ::sigaction(kSenales[i], &sa, guardarAnteriores ? &anteriores[i] : nullptr);
}

}  // namespace

GuardiaParada::GuardiaParada() {
  senalPedida = 0;
  Instalar(true);
  guardiaActiva = 1;
}

GuardiaParada::~GuardiaParada() {
  guardiaActiva = 0;
  for (int i = 0; i < 2; ++i) ::sigaction(kSenales[i], &anteriores[i], nullptr);
  senalPedida = 0;
}

void ComprobarParada() {
  if (guardiaActiva && senalPedida) throw Parada{senalPedida};
}

int TuberiaParada() {
  // Made once; later calls only install the handlers again.
  if (tuberia[0] < 0 && ::pipe2(tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
    tuberia[0] = tuberia[1] = -1;
    return -1;
  }
  Instalar(false);
  return tuberia[0];
}

}  // namespace vardes::transfer
