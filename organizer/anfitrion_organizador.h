#pragma once
// What the automatic organizer needs from whoever runs it: the run window
// implements it with Qt, the command grupos-org and the tests headless. Every
// call has a harmless default except the clock.
#include <string>

namespace vardes::grupos {

class Organizador;

// The counters of the run window.
struct ProgresoOrganizador {
  int Total = 0;       // "Total:" students of the course
  int Actual = 0;      // "Actual:" position of the row being placed
  int SinColocar = 0;  // "Sin colocar:" students without a group
  long Memoria = 0;    // "Memoria ocupada:" bytes the search's candidate levels take
};

class AnfitrionOrganizador {
 public:
  virtual ~AnfitrionOrganizador() = default;

  // Seconds on a monotonic clock (tests may use a virtual one).
  virtual double Ahora() = 0;
  // The window processes its pending messages: "&Parar" and "&Salir" act here by
  // calling the organizer's Parar. The search calls it a few dozen times a second.
  virtual void Bombear(Organizador&) {}
  virtual void Progreso(const ProgresoOrganizador&) {}
  // The run's text (progress, "NO PUEDO COLOCAR", the end), UTF-8.
  virtual void Texto(const std::string& /*utf8*/) {}
  // A message box titled "Atención", UTF-8.
  virtual void Mensaje(const std::string& /*utf8*/) {}
  // The run passed the checks that may refuse it and starts placing. A refused
  // run never calls it, nor the end's Pitido and text: it only says why.
  virtual void Empezar() {}
  // The beep at the end of a run.
  virtual void Pitido() {}
};

}  // namespace vardes::grupos
