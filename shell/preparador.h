#pragma once
// The preparation steps the main window runs itself (key assignment when the
// data frame opens; numbering and stacking for a new solution), with the
// working state they keep between calls.
#include <functional>
#include <memory>
#include <string>

#include "core/ui/dialogos.h"

namespace vardes {
class ComprobacionDatos;
struct Modelo;
struct Preparacion;
}  // namespace vardes

namespace vardes::ui {

class Preparador {
 public:
  // Where the steps' messages, status texts, progress and questions go.
  struct Salidas {
    std::function<void(const std::string& texto, Icono icono)> mensaje;
    std::function<void(const std::string& texto)> estado;
    std::function<void(int porcentaje)> progreso;
    // A Yes/No question of the checks; true for Yes. Unset: No.
    std::function<bool(const std::string& texto)> pregunta;
    // The error pane is laid out again.
    std::function<void()> paneles;
    // The name of day d (0 Monday) as the week grid labels it.
    std::function<std::string(int d)> dia;
  };
  explicit Preparador(Salidas salidas);
  ~Preparador();

  // 1 on success, 0 on failure (the step has said why).
  int AsignaClav(Modelo& m);
  // Numbering with the pre-generation checks the generation entry runs,
  // through the data frame's checks `datos`: their error list (errores.dbf),
  // the subject lines renumbered in their working tables, the data checks,
  // the key assignment and, with HacerComprobaciones set, the question and
  // the warnings. Any fault row stops it (0), leaving the rows in the list.
  // `pregunta`, when given, asks the checks' question in place of the
  // window's.
  int Numerar(Modelo& m, ComprobacionDatos& datos, const std::function<bool(const std::string&)>& pregunta = {});
  int Apila(Modelo& m);

  // The working state the steps keep (the data-entry frame's key assignment
  // and working tables share it).
  Preparacion& Prep();

 private:
  struct Estado;
  std::unique_ptr<Estado> e_;
};

}  // namespace vardes::ui
