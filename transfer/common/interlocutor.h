#pragma once
// What a conversion needs from whoever runs it: the tool's window (message
// boxes, the hourglass) or the answers-file driver (the terminal). Each tool
// adds its own questions.
#include <string>

namespace vardes::transfer {

class Interlocutor {
 public:
  virtual ~Interlocutor() = default;
  // An information message ("Proceso finalizado"); UTF-8.
  virtual void Informar(const std::string& texto) = 0;
  // A warning: missing or refused input, a failed step; UTF-8.
  virtual void Advertir(const std::string& texto) = 0;
  // Long work starts (true) or ends (false): the hourglass cursor.
  virtual void Ocupado(bool) {}
};

// The hourglass for the life of a scope, restored on every way out.
class CursorOcupado {
 public:
  explicit CursorOcupado(Interlocutor& io) : io_(io) { io_.Ocupado(true); }
  ~CursorOcupado() { io_.Ocupado(false); }
  CursorOcupado(const CursorOcupado&) = delete;
  CursorOcupado& operator=(const CursorOcupado&) = delete;

 private:
  Interlocutor& io_;
};

}  // namespace vardes::transfer
