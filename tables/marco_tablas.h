#pragma once
// The table side of the data-entry frame: the copies of each kind of record
// between the model and the working tables (rebuilds model -> table, readers
// table -> model, row readers one row -> one slot), the whole-model read before a
// run, and the frame state the row rules of the data module use.
//
// The model is the master. A rebuild empties its table and appends one row per
// used slot with CopiandoTablas set; a reader walks its table and copies each row
// into the slot its ID names. Preference codes and availability strings travel
// one way: written to the tables (PREF, CUAD1 and CUAD2) and never read back.
//
// What belongs to the frame's window (grids, combos, checks, panels) is reached
// through EnlaceMarco, whose defaults do nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/claves.h"
#include "core/modelo.h"
#include "tables/modulo.h"

namespace vardes {

// The page of the data-entry frame that is showing.
enum class PaginaMarco { Otra, TabProfes, TabGrupos, TabAulas, TabConex };

// The quick-filter combo boxes over the subject lines.
enum class FiltroRapido { CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro };

// What the table side needs of the frame's window. Texts are UTF-8.
struct EnlaceMarco {
  virtual ~EnlaceMarco() = default;
  virtual PaginaMarco PaginaActiva() { return PaginaMarco::Otra; }
  virtual std::string TextoFiltro(FiltroRapido combo) {
    (void)combo;
    return {};
  }
  // The text of the comment memo (MemoComent); none keeps the model's comment.
  virtual std::optional<std::string> TextoComentario() { return std::nullopt; }

  // The preference panel shows the current row again.
  virtual void ActualizarPref() {}
  // The data checks of each kind, run by the readers.
  virtual void ComprobarNomAsg() {}
  virtual void ComprobarRecursos(std::string_view tipo, int linea) {
    (void)tipo;
    (void)linea;
  }
  virtual void ComprobarAsigProf() {}
  virtual void AjustarPaneles() {}
  // Grids stop and resume repainting while code walks their table.
  virtual void DesactivarControles(TablaDatos& t) { (void)t; }
  virtual void ActivarControles(TablaDatos& t) { (void)t; }
  // The hourglass cursor during the whole-model read.
  virtual void Espera(bool activa) { (void)activa; }
  // The open solution windows close and reopen their own table of the kind
  // while its file is rebuilt.
  virtual void CerrarTablasSoluciones(TipoRecurso t) { (void)t; }
  virtual void AbrirTablasSoluciones(TipoRecurso t) { (void)t; }
  // The user's filter of the subject lines ("Filtrar asignaturas"): its first 20
  // conditions are kept and cleared while the lines are read, then put back.
  virtual void ApartarFiltroUsuario() {}
  virtual void RestaurarFiltroUsuario() {}
  // The filter of the page's filter combos is applied again.
  virtual void FiltroCombos() {}
  // The lookup combos of the subject-lines grid are bound to TablaAsig again.
  virtual void EnlazarLookupsAsig() {}
  // The connections grid is shown when conex.dbf has rows.
  virtual void MostrarRejillaConex(bool visible) { (void)visible; }
};

class MarcoDatosTablas {
 public:
  // Connects the data module's row rules to this model and frame.
  MarcoDatosTablas(TDataMod& dm, Modelo& m, EnlaceMarco* enlace = nullptr);
  ~MarcoDatosTablas();
  MarcoDatosTablas(const MarcoDatosTablas&) = delete;
  MarcoDatosTablas& operator=(const MarcoDatosTablas&) = delete;

  TDataMod& DM() { return dm_; }
  Modelo& Datos() { return m_; }
  EnlaceMarco& Enlace();

  // --- Frame state.
  TablaDatos* TablaActual = nullptr;   // the table the active grid shows
  TablaDatos* TablaMaestra = nullptr;  // the page's master table
  int32_t RegistrosCambiados = 0;      // rows were added or deleted
  int32_t CambiosPendientes = 0;       // the data was edited
  // The 1-based position of each department-line slot's row.
  std::vector<int32_t> OrdenAsigDepart = std::vector<int32_t>(MaxAsigDepart, 0);
  // The preparation state key assignment keeps beside the model (the program's
  // own); LeerAsig assigns the keys with it. Null: no keys are assigned.
  Preparacion* Prep = nullptr;

  // --- Subject names, teachers, groups and rooms.
  void CargarNomAsg();
  void CargarProf();
  void CargarGrup();
  void CargarAula();
  void LeerNomAsg();
  void LeerProf();
  void LeerGrup();
  void LeerAula();
  void LeerRegNomAsg(int slot);
  void LeerRegProf(int slot);
  void LeerRegGrup(int slot);
  void LeerRegAula(int slot);

  // --- Subject lines.
  void CargarAsig();
  void LeerAsig();
  void LeerRegAsig(int slot);
  void ActualizarRegAsig(int slot);

  // --- Subjects of teachers, connections, department lines.
  void CargarAsigProf();
  void LeerAsigProf();
  void LeerRegAsigProf(int slot);
  void CargarConex();
  void CargarAsigDepart();
  void LeerAsigDepart();
  void LeerRegAsigDepart(int slot);

  // Every table of the frame and the comment into the model, before a run.
  void LeerTablas();
  // Every working table rebuilt from the model, as after a data set is read:
  // the steps of PasosCarga in turn.
  void CargarTablas();

  // One rebuild of CargarTablas, named for a caller that reports or times it.
  struct PasoCarga {
    const char* Nombre;  // "subject names", "teachers", ...
    void (MarcoDatosTablas::*Cargar)();
  };
  static const std::array<PasoCarga, 8>& PasosCarga();

 private:
  void CargarRecursos(TipoRecurso tipo);
  void LeerRecursos(TipoRecurso tipo);
  void LeerRegRecurso(TipoRecurso tipo, int slot);
  void LeerRegNomAsgCon(int slot, const std::vector<char>* activos);

  TDataMod& dm_;
  Modelo& m_;
  EnlaceMarco* enlace_;
};

// One subject line as a row of asig.dbf (every field but N and ID; the
// availability of its first `celdas` cells) into the row `t` is editing; and
// back, a row's fields into a line, its codes resolved against the model
// (its slot, preference code and availability left as they are).
void EscribirFilaLinea(dbf::Table& t, const Modelo& m, const TAsig& a, int celdas);
void LeerFilaLinea(const Modelo& m, const dbf::RowView& r, TAsig& a);

// Adds, in the model only, a subjects-of-teachers row for every subject, level and
// course that lines with an indeterminate teacher ("*...") need and lack.
void CompletarAsigProf(Modelo& m);

}  // namespace vardes
