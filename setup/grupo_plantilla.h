#pragma once
// A group and its subject lines made from the current curriculum template. The
// user picks a level/course of the template and the group's letter; the
// level/course's common subjects become the group's prepared lines (the work
// table asigtemp.dbf) and its optional ones fill a side list from which they
// can be moved over and back. Creating writes the group row, one subject line
// per prepared line and every subject name the data set lacks into the working
// tables, each row with its own model slot; an existing group's lines are
// rewritten instead. The model is not touched except through the table rules
// that deleted lines fire; the caller reads the tables back afterwards.
//
// Texts read from and written to tables are Windows-1252, as they stand there.
#include <array>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "setup/reservas.h"
#include "tables/modulo.h"

namespace vardes::setup {

class GrupoDesdePlantilla {
 public:
  static constexpr int kFilasOptativas = 100;
  struct Optativa {
    std::string Abrev, Nombre;
  };
  struct NivelCurso {
    std::string NivCur, Nivel, Curso;
  };

  GrupoDesdePlantilla(TDataMod& dm, const Modelo& m);

  // Points the template database at `plantilla` (UTF-8 folder name) and opens
  // the template tables, asigtemp.dbf and the working tables used; drops the
  // placeholder group row "10" when it is grup.dbf's only row; empties the lists.
  void Abrir(const std::string& plantilla);

  // The template's levels/courses in NIVCUR order.
  std::vector<NivelCurso> Cursos();
  // The proposed abbreviation: first character of turn, level, course and group.
  static std::string ProponerAbrev(const std::string& turno, const std::string& nivel, const std::string& curso,
                                   const std::string& grupo);

  // Loads the lines of the group `abrev` into the work table when it exists
  // (the template's subjects of `nivcur` it lacks go to the optional list),
  // else prepares a new group of level/course `nivcur` from the template.
  void Cargar(const std::string& abrev, const std::string& nivcur);
  void VaciarListas();

  const std::array<Optativa, kFilasOptativas>& Optativas() const { return optativas_; }
  int NumOptativas() const;
  // Moves optional row `fila` to the group's lines; false when nothing moved.
  bool PasarDerecha(int fila);
  void PasarTodoDerecha();
  // Moves the work table's current line back to the optional list (its
  // teacher and other fields are dropped); false when nothing moved.
  bool PasarIzquierda();
  void PasarTodoIzquierda();

  struct DatosGrupo {
    std::string Abrev, Turno, Nivel, Curso, Grupo;  // Windows-1252
  };
  // Writes the group, its lines and the missing subject names. Empty on
  // success; else the message (UTF-8) and nothing was written. An existing
  // group changes only where the work table differs from it: a line the work
  // table has as it is stays as it is (its slot, number and placed sessions),
  // a line edited there changes in place (keeping its own availability,
  // rooms 2 to 5, activity, slot and number), the others go and the work
  // table's other rows come as new lines. A new group may not take another
  // group's level, course and letter.
  std::string CrearGrupo(const DatosGrupo& g);

  // What CrearGrupo would change in an existing group, to be named before it
  // happens. Texts UTF-8.
  struct CambiosGrupo {
    bool Existe = false;             // the abbreviation names a group of the data set
    std::vector<std::string> Quita;  // its lines that go: "subject teacher (hours h)"
    std::vector<std::string> Pone;   // the lines that come
    // Its lines edited in the work table, which change in place:
    // "subject teacher (hours h): field old → new; ...".
    std::vector<std::string> Cambia;
    int Colocadas = 0;  // placed sessions of the lines that go
    bool Nada() const { return Existe && Quita.empty() && Pone.empty() && Cambia.empty(); }
  };
  CambiosGrupo Cambios(const std::string& abrev);

  // Deletes group `abrev` from grup.dbf with its lines (through the table
  // rules), giving its slot back when this dialog handed it out.
  void BorrarGrupo(const std::string& abrev);

  // Whether anything was written into the data set's tables since Abrir.
  bool Escrito() const { return escrito_; }

  TablaDatos& Trabajo() { return dm_.TablaAsigTemp; }
  const std::string& NivCurLista() const { return nivcurLista_; }

 private:
  std::string NombrePlantilla(const std::string& abrev);
  void AnadirOptativa(const std::string& abrev, const std::string& nombre);
  bool BuscarCursoPlantilla(const std::string& nivcur, const std::string& abrev, dbf::RowView* fila);
  void PrepararPlantilla(const std::string& nivcur, const std::string& abrev);
  // Deletes the group's lines, or only those whose ID is in `solo` (when
  // given).
  void BorrarLineas(const std::string& abrev, const std::vector<long long>* solo = nullptr);
  // The group's lines in asig.dbf that the work table has as they are: for
  // each work row (in the work table's order) the ID of the line it equals,
  // or -1; each line pairs with one row at most.
  // A row loaded from a line and edited since pairs with that line, flagged
  // in `editadas` (one flag a row).
  // Deletes the group row of slot `id` through the groups table's rules.
  bool BorrarFilaGrupo(long long id);
  std::vector<long long> Emparejar(const std::string& abrev, std::vector<long long>& sobran,
                                   std::vector<bool>* editadas = nullptr);

  TDataMod& dm_;
  const Modelo& m_;
  std::array<Optativa, kFilasOptativas> optativas_{};
  std::string nivcurLista_;
  ReservaSlots grupos_, lineas_, nombres_;
  bool escrito_ = false;
};

}  // namespace vardes::setup
