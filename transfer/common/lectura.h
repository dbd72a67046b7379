#pragma once
// Reading exchange tables whole into memory, and the errors a conversion
// reports to the user.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vardes::transfer {

// A source file or table refused as input; the message (UTF-8) names the file
// and the line, element or row at fault.
class ErrorEntrada : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A table of the exchange folder that cannot be read as needed (missing table
// or field, a value that is not what it should be); the message is UTF-8.
class ErrorTabla : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows of a table, each field's value as text without trailing blanks
// (numbers as the table writes them).
class TablaLeida {
 public:
  int Filas() const { return static_cast<int>(valores_.size()); }
  const std::string& Texto(int fila, std::string_view campo) const;
  long long Entero(int fila, std::string_view campo) const;  // rounded to the nearest
  double Real(int fila, std::string_view campo) const;
  // The same, refused (ErrorTabla naming the row and the field) outside
  // [minimo, maximo] or, with `paso`, when not a whole multiple of it.
  long long Entero(int fila, std::string_view campo, long long minimo, long long maximo) const;
  double Real(int fila, std::string_view campo, double minimo, double maximo, double paso = 0) const;
  bool Logico(int fila, std::string_view campo) const;
  const std::string& Nombre() const { return nombre_; }

 private:
  friend TablaLeida LeerTabla(const std::filesystem::path&, std::string_view, const std::vector<std::string>&);
  int Columna(std::string_view campo) const;
  std::string nombre_;
  std::vector<std::string> campos_;
  std::vector<std::vector<std::string>> valores_;
};

// Reads the named fields of every row of `carpeta`/`archivo` (matched without
// regard to case), in file order. Throws ErrorTabla when the table is missing,
// damaged or lacks one of the fields.
TablaLeida LeerTabla(const std::filesystem::path& carpeta, std::string_view archivo,
                     const std::vector<std::string>& campos);

// The week of the solution table: days 1 to 7, class hours 1 to 20 a day,
// halves of an hour at most.
inline constexpr long long kDiasSemana = 7;
inline constexpr long long kHorasDia = 20;

// Where a row of the solution table (SOLUC.DBF, read with DIA, HORA and
// SESIONES) places its session: DIA 0 unplaced, else 1 to 7; HORA 0
// unplaced, else the hour it starts, 1 to 20.5 in halves; SESIONES its
// length in hours, 0 to 20 in halves. Any other value refuses the table
// (ErrorTabla naming the row and the field).
struct PosicionSesion {
  long long dia = 0;
  double hora = 0, sesiones = 0;
  bool Colocada() const { return dia != 0; }
};
PosicionSesion LeerPosicion(const TablaLeida& soluc, int fila);

// The class hours a placed session is written in on the way back to the
// school's system, the same in both tools: as many as the whole hours its
// length holds (1.5 hours: one), from the class hour it starts in (a session
// at 2.5 starts in class hour 2). So no session books more class hours than
// it lasts; a session shorter than an hour books none, and the tool names it.
struct HorasDeClase {
  long long primera = 0, cuantas = 0;
  bool media = false;  // it starts or ends on a half hour
};
HorasDeClase HorasDeSesion(const PosicionSesion& p);

// A session of the solution table: the placed rows of one subject, teacher,
// group, room and activity (ASIG, PROF, CODGRUPO, AULA, TAREA) that follow
// each other on a day joined into one, since a data set with half hours
// writes each half hour of a session as a row of its own. `fila` is its
// first row; the sessions come in the order of their first rows.
struct SesionSoluc {
  int fila = 0;
  PosicionSesion pos;
};
std::vector<SesionSoluc> UnirSesiones(const TablaLeida& soluc, const std::vector<PosicionSesion>& posiciones);

// A session of the solution table as the closing messages name it:
// "MAT de 1ºESOA con GLA (día 1, hora 2.5)", "... sin profesor (...)" (UTF-8).
std::string DescribirSesion(const TablaLeida& soluc, int fila, const PosicionSesion& p);
// What a closing message adds for the `omitidas` (each a described session
// and why): "No se han escrito N <que>:" (or another `titulo`) and the first
// ten, one a line; empty when none.
std::string ListaNoEscritas(const std::vector<std::string>& omitidas, const std::string& que,
                            const std::string& titulo = "No se han escrito");
// Why a run that has nothing to write writes no file `archivo`: SOLUC.DBF
// places no session (`colocadas` 0), or none of its `colocadas` placed
// sessions can go to `sistema`, with the `omitidas` listed (UTF-8).
std::string NadaQueEscribir(const std::string& archivo, int colocadas, const std::string& sistema,
                            const std::vector<std::string>& omitidas, const std::string& que);

// The first row of a read table for each key built from a row, for the "first
// row whose ... equals ..." look-ups of the conversions.
class IndicePrimero {
 public:
  template <class ClaveDe>
  IndicePrimero(int filas, ClaveDe clave) {
    for (int i = 0; i < filas; ++i) primero_.emplace(clave(i), i);
  }
  // The row, or -1.
  int Buscar(const std::string& clave) const {
    auto it = primero_.find(clave);
    return it == primero_.end() ? -1 : it->second;
  }

 private:
  std::unordered_map<std::string, int> primero_;
};

// The exchange folder, with the writes of a program that died half-way
// through them completed and the hidden temporary files of killed writes
// removed; throws ErrorTabla when it does not exist (the tools never create
// it).
std::filesystem::path CarpetaIntercambio();

// Joins key parts with a separator that does not occur in table text.
std::string Clave2(std::string_view a, std::string_view b);

}  // namespace vardes::transfer
