#pragma once
// SIGINT and SIGTERM stop a tool as its window's stop does: the exchange
// folder keeps its old files or gets the whole new ones, and no staging
// folder is left behind.
namespace vardes::transfer {

// Thrown by ComprobarParada. It is no std::exception, so that no step takes
// it for a failure of its own; the staging folders go as it unwinds.
struct Parada {
  int senal = 0;
};

// Holds the handlers of a run without windows while it lives: a signal only
// notes the stop, and the conversion ends at its next check. The handlers
// the process had come back when it goes.
class GuardiaParada {
 public:
  GuardiaParada();
  ~GuardiaParada();
  GuardiaParada(const GuardiaParada&) = delete;
  GuardiaParada& operator=(const GuardiaParada&) = delete;
};

// Throws Parada when a stop was asked while a GuardiaParada lives; called at
// every row read or written.
void ComprobarParada();

// For a tool with windows: handlers that write one byte into a pipe for each
// signal. The pipe's read end, for the window's event loop to watch; -1 when
// it could not be made.
int TuberiaParada();

}  // namespace vardes::transfer
