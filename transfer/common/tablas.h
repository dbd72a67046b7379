#pragma once
// The exchange-folder tables the two transfer tools write: each table's file
// name, fields in order and index tags, as each tool creates it; for a table
// a tool writes from rows, the row and the one list of its columns (each
// field with the member that fills it). Readers of the tables go by field
// name, never by position.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/index.h"

namespace vardes::dbf {
class Table;
}
namespace vardes::files {
class StagedFolder;
}

namespace vardes::transfer {

enum class Herramienta { Yedra, Xade };

struct DefinicionTabla {
  std::string archivo;  // file name as created ("ASIGNOMT.DBF")
  std::vector<dbf::FieldDef> campos;
  std::vector<dbf::TagDef> etiquetas;
};

DefinicionTabla TablaAsignomt(Herramienta);
DefinicionTabla TablaAsignomt2(Herramienta);
DefinicionTabla TablaProft(Herramienta);
DefinicionTabla TablaAulat(Herramienta);
DefinicionTabla TablaCursost(Herramienta);
DefinicionTabla TablaGrupost(Herramienta);
DefinicionTabla TablaAsigt(Herramienta);
// Yedra tool only.
DefinicionTabla TablaDiashorast();
DefinicionTabla TablaDiashorast2();
DefinicionTabla TablaPeriodos();
// XADE tool only.
DefinicionTabla TablaConvocaxade();
DefinicionTabla TablaPlantilla();
DefinicionTabla TablaHorarioxadecsv();

// The solution table the generator's export writes into the exchange folder
// and the tools' "importar" direction reads (one row per session).
DefinicionTabla TablaSoluc();

// The files of the solution of the school the exchange folder held: the
// solution table and the XADE timetable table made from it, with their
// index files. An "exportar" run brings in a school: it deletes them, so
// that no "importar" run writes another school's timetable.
std::vector<std::string> ArchivosDeLaSolucion();
// The group organizer's result for the generator (TIPGRUP, CONEX and CODIGOS,
// with their index files), made from an earlier school's exchange tables: an
// "exportar" run deletes them too, so that the generator never takes another
// school's (or year's) groups with this one's, nor an organizer's export keeps them.
std::vector<std::string> ArchivosDelOrganizador();

// Creates the table, empty, in `carpeta` (replacing one of that name in any
// letter case); the path of its file.
std::filesystem::path CrearTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion);

// Creates the table in `carpeta` and appends `filas` rows, each filled by
// `rellenar(tabla, i)` between the append and the post.
void EscribirTabla(const std::filesystem::path& carpeta, const DefinicionTabla& definicion, std::size_t filas,
                   const std::function<void(dbf::Table&, std::size_t)>& rellenar);

void PonerCampo(dbf::Table& t, const char* campo, const std::string& valor);
void PonerCampo(dbf::Table& t, const char* campo, bool valor);
void PonerCampo(dbf::Table& t, const char* campo, double valor);
void PonerCampo(dbf::Table& t, const char* campo, long long valor);

// One column of a table written from rows of type Fila: its field and the
// member of the row that fills it; a column without a member stays blank.
template <class Fila>
struct Columna {
  dbf::FieldDef campo;
  std::variant<std::monostate, std::string Fila::*, bool Fila::*, double Fila::*, long long Fila::*> miembro;
};

// A table written from rows of type Fila, its columns listed once.
template <class Fila>
struct TablaFilas {
  std::string archivo;
  std::vector<Columna<Fila>> columnas;
  std::vector<dbf::TagDef> etiquetas;

  DefinicionTabla Definicion() const {
    DefinicionTabla d{archivo, {}, etiquetas};
    for (const Columna<Fila>& c : columnas) d.campos.push_back(c.campo);
    return d;
  }
};

// Creates the table and writes one row per element of `filas`, each column
// from its member.
template <class Fila>
void EscribirFilas(const std::filesystem::path& carpeta, const TablaFilas<Fila>& tabla,
                   const std::vector<Fila>& filas) {
  EscribirTabla(carpeta, tabla.Definicion(), filas.size(), [&](dbf::Table& t, std::size_t i) {
    for (const Columna<Fila>& c : tabla.columnas)
      std::visit(
          [&](auto miembro) {
            if constexpr (!std::is_same_v<decltype(miembro), std::monostate>)
              PonerCampo(t, c.campo.name.c_str(), filas[i].*miembro);
          },
          c.miembro);
  });
}

// ---------------------------------------------------------------------------
// The rows each tool writes, and their tables.

namespace yedra {

struct FilaAsignomt {
  std::string cod, codlargo, nombre, codtarea;
  bool estarea = false;
};
struct FilaAsignomt2 {
  std::string cod, codlargo, nombre, materia, ofertamatri;
  bool estarea = false;
};
struct FilaProft {
  std::string abrev, nombre, depart, xEmpleado, fTomapos;
};
struct FilaAulat {
  std::string abrev, nombre, depcentro;  // DEPCENTRO: Yedra's key of the room, whole
};
struct FilaCursost {
  std::string abrev, nivel, curso, clave, estud;
};
struct FilaGrupost {
  std::string abrev, nivel, curso, grupo, clave, claveCurso, descrip;
};
struct FilaAsigt {
  std::string casig, cgrup, nivel, curso, grupo, sesiones, clave, claveCurso, ctarea;
  double horas = 0;
};
struct FilaDiasHoras {
  std::string dia, hora, textohor, coddiho, horadesde, horahasta, minutos;
  long long orden = 0;
  std::string diho;  // DIA followed by HORA
};
struct FilaPeriodos {
  std::string cjornada, jornada, fecini, fecfin;
};

TablaFilas<FilaAsignomt> FilasAsignomt();
TablaFilas<FilaAsignomt2> FilasAsignomt2();
TablaFilas<FilaProft> FilasProft();
TablaFilas<FilaAulat> FilasAulat();
TablaFilas<FilaCursost> FilasCursost();
TablaFilas<FilaGrupost> FilasGrupost();
TablaFilas<FilaAsigt> FilasAsigt();
TablaFilas<FilaDiasHoras> FilasDiashorast();
TablaFilas<FilaDiasHoras> FilasDiashorast2();  // the same with ORDEN
TablaFilas<FilaPeriodos> FilasPeriodos();

}  // namespace yedra

namespace xade {

struct FilaGrupost {
  std::string abrev, turno, nivel, curso, grupo, descrip, codgru, codsubgru, codcurso, nomegrupo, nomeabrevgrup,
      nomesubgru, nomeabrevsubgru, nomecurso;
};
struct FilaAsignomt {
  std::string cod, codlargo, nombre, codtarea, codlargo2;
  bool estarea = false;
};
struct FilaAsignomt2 {
  std::string cod, codlargo, nombre, codmateria, codcurso, codtarea, abrevxade;
  bool estarea = false;
};
struct FilaProft {
  std::string abrev, nombre, xEmpleado;
};
struct FilaAulat {
  std::string abrev, nombre, codaula;
};
struct FilaAsigt {
  std::string casig, cgrup, turno, nivel, curso, grupo, clave, claveCurso, ctarea;
  double horas = 4;  // four one-hour sessions a week
  std::string sesiones = "1111";
};

TablaFilas<FilaGrupost> FilasGrupost();
TablaFilas<FilaAsignomt> FilasAsignomt();
TablaFilas<FilaAsignomt2> FilasAsignomt2();
TablaFilas<FilaProft> FilasProft();
TablaFilas<FilaAulat> FilasAulat();
TablaFilas<FilaAsigt> FilasAsigt();

// One class hour of the timetable going back to XADE (HORARIOXADECSV.DBF,
// whose columns are HORARIO.CSV's in order).
struct FilaHorario {
  std::string dia, horaIni, grupo, materia, profesor, aula;
  long long nlin = 0;
};
TablaFilas<FilaHorario> FilasHorarioxadecsv();

}  // namespace xade

// Refuses (std::runtime_error naming the file) when a file of `carpeta`
// named in `nombres` (any letter case) exists and cannot be replaced or
// deleted: read-only, or not a file. Files that are absent pass.
void ComprobarReemplazables(const std::filesystem::path& carpeta, const std::vector<std::string>& nombres);

// Moves the files staged in `staged` into its folder and deletes `sobran`
// there, all or nothing; a file of the folder that would be replaced or
// deleted and cannot be refuses the whole move first, naming it.
void ConfirmarTablas(files::StagedFolder& staged, const std::vector<std::string>& sobran);

// The production index file of a table file ("ASIGNOMT.DBF" -> "ASIGNOMT.MDX"):
// the replace rule deletes it with the table, since no index file is written.
std::string ArchivoIndice(const std::string& archivo);

}  // namespace vardes::transfer
