#pragma once
// The pre-generation checks of numbering connected to data entry: their
// error list, data checks and the renumbering of the subject-lines table.
//
//   ListaErrores errores(m, dm.TablaErrores);
//   ComprobacionDatos datos(m, errores, &marco);
//   EntornoPrevias entorno(datos);
//   ComprobacionesPrevias previas(entorno);
//   Numerar(m, preparacion, trabajo, &previas);
#include <functional>
#include <string>
#include <string_view>

#include "core/comprobaciones_previas.h"
#include "entry/comprobacion_datos.h"

namespace vardes {

class EntornoPrevias : public EntornoComprobaciones {
 public:
  explicit EntornoPrevias(ComprobacionDatos& datos) : datos_(datos) {}

  void AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) override;
  void VaciarErrores() override;
  void AjustarPaneles() override;
  // With the frame's tables (those of the data checks): N2 and N of asig.dbf become 1, 2, 3 ... in the
  // order of the page's sort index (ComprobacionDatos::IndiceAsig), the key
  // assignment runs, and each line's key record gets its row's position in N
  // order. The table components on the file are closed meanwhile and opened
  // again when they were open. Without tables, the default of the interface.
  int RenumerarAsig(Modelo& m, const std::function<int()>& asignar, bool segunda) override;
  int ComprobarNomAsg() override;
  int ComprobarAsig() override;
  int ComprobarAsigProf() override;
  int ComprobarRecursos(std::string_view tipo) override;
  void CompletarAsigProf() override;
  bool PreguntarSiNo(std::string_view texto) override;
  std::string NombreDia(int d) override;

  // The window's side: the Yes/No question, the error pane, the day names of
  // the week grid. Unset: No, nothing, the translated names.
  std::function<bool(std::string_view)> Pregunta;
  std::function<void()> Paneles;
  std::function<std::string(int)> Dia;

 private:
  ComprobacionDatos& datos_;
};

}  // namespace vardes
