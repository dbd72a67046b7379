#pragma once
// The pre-generation checks that numbering runs before it orders the subject
// lines. They validate the data (the error list is emptied, the subject lines
// renumbered, the data checks of data entry run and a fresh key assignment
// made; any fault stops the run) and prepare the numbers that numbering uses:
// each line's available cells, each group's, teacher's and room's load and
// each connection's size. With HacerComprobaciones set and the user's consent
// they also write warnings about impossible or tight loads; any warning stops
// the run as well.
//
// The error list, the data checks and the renumbering of the subject-lines
// table belong to data entry and the working tables; the checks reach them
// through EntornoComprobaciones. Also here: the message formatting that the
// checks of both layers share.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/claves.h"
#include "core/modelo.h"
#include "core/numeracion.h"

namespace vardes {

// ---------------------------------------------------------------------------
// Messages

// One value of a message conversion: a whole number, a real number or a text.
class ArgumentoMensaje {
 public:
  ArgumentoMensaje(int v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgumentoMensaje(long v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgumentoMensaje(long long v) : tipo_(Tipo::Entero), entero_(v) {}
  ArgumentoMensaje(double v) : tipo_(Tipo::Real), real_(v) {}
  ArgumentoMensaje(std::string_view s) : tipo_(Tipo::Texto), texto_(s) {}
  ArgumentoMensaje(const char* s) : tipo_(Tipo::Texto), texto_(s) {}
  ArgumentoMensaje(const std::string& s) : tipo_(Tipo::Texto), texto_(s) {}

  std::string ComoTexto() const;
  long long ComoEntero() const;
  double ComoReal() const;

 private:
  enum class Tipo { Entero, Real, Texto };
  Tipo tipo_;
  long long entero_ = 0;
  double real_ = 0;
  std::string texto_;
};

// The template with its conversions filled in order from `valores`: "%d" (or
// "%i") a whole number, "%s" a text, "%f" with an optional width and
// precision ("%2.1f", "%1.1f") a fixed number with "." as decimal point, "%%"
// a percent sign. A value of another kind is converted to the one asked for.
// A conversion without a value left, or one not listed, stays as written, so
// a translated template never reads past its values.
std::string FormatearMensaje(std::string_view plantilla, std::initializer_list<ArgumentoMensaje> valores);

// ---------------------------------------------------------------------------
// The error list and what the checks need of data entry

// The error list as the checks write it. Texts are UTF-8.
struct DestinoErrores {
  virtual ~DestinoErrores() = default;
  // Appends one row: the message, the tag of the table it concerns ("ASIG",
  // "GRUPOS", ... or "" for none), the 0-based display position of the faulty
  // row (-1 for a header or table-wide row) and a column code (-1 for none).
  // A row with a position of 0 or more sets HayErrores.
  virtual void AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) = 0;
  // Empties the list and clears HayErrores.
  virtual void VaciarErrores() = 0;
};

// What the pre-generation checks need of data entry and the working tables.
struct EntornoComprobaciones : DestinoErrores {
  // The error pane is laid out again.
  virtual void AjustarPaneles() {}
  // Renumbers the subject lines in the order by which the subject-lines page
  // is sorted (N2 and N of the table), runs `asignar` (the key assignment) and
  // gives the key record of every line its 1-based display position N.
  // Returns 0, having stopped, when `asignar` returns 0. `segunda` tells the
  // second pass (made before the line warnings) from the first. The default,
  // for a model without tables, numbers the used slots in slot order.
  virtual int RenumerarAsig(Modelo& m, const std::function<int()>& asignar, bool segunda);
  // The data checks of data entry; each returns 1 when it wrote a fault row.
  virtual int ComprobarNomAsg() = 0;
  virtual int ComprobarAsig() = 0;
  virtual int ComprobarAsigProf() = 0;
  // `tipo` "Grup", "Prof" or "Aula"; every slot.
  virtual int ComprobarRecursos(std::string_view tipo) = 0;
  // Adds the subjects-of-teachers rows that indeterminate-teacher lines need.
  virtual void CompletarAsigProf() = 0;
  // A question with Yes and No under the "Atención" title; true for Yes.
  virtual bool PreguntarSiNo(std::string_view texto) {
    (void)texto;
    return false;
  }
  // The name of day d (0 is Monday) as the week grid labels it; the default
  // is the translated name.
  virtual std::string NombreDia(int d);
};

// The pre-generation checks as numbering calls them (Numerar with this
// Comprobador). Returns 1 when neither the data checks nor the warnings wrote
// a fault row; 0 otherwise, and when the key assignment fails or memory runs
// out ("EN PRUEBAS n").
//
// Unlike the checks this replaces, a data set without subject names does not
// fail silently: the list then says "No hay asignaturas para colocar." (or
// which lines name an unknown subject); a session pattern's marks "(", ")"
// and "." are never taken for session lengths; and a room that takes several
// sessions at once (a digit in its availability) has its hours counted that
// many times when its classes are compared with the hours its lines allow.
class ComprobacionesPrevias : public Comprobador {
 public:
  explicit ComprobacionesPrevias(EntornoComprobaciones& entorno) : e_(entorno) {}
  int Comprobaciones(Modelo& m, Preparacion& p, TrabajoNumeracion& t) override;

 private:
  EntornoComprobaciones& e_;
};

}  // namespace vardes
