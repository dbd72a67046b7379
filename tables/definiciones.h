#pragma once
// The layouts of the generator's working tables: every column (name, type, width)
// and every index tag, in file order. These are file formats shared with the other
// programs of the suite; this is the only place that spells them.
//
// Column kinds: a small integer is N(6,0), an integer N(11,0), a float N(20,4), a
// logical L(1) (platform/dbf/field.h). Tags live in the table's header; no separate
// index file is written.
//
// File names: each working table has one spelling, used when it is created; every
// lookup of an existing file ignores letter case.
#include <string>
#include <vector>

#include "platform/dbf/field.h"
#include "platform/dbf/index.h"

namespace vardes::tablas {

struct DefinicionTabla {
  std::string Archivo;  // file name as created ("nomasg.dbf")
  std::vector<dbf::FieldDef> Campos;
  std::vector<dbf::TagDef> Tags;
};

// Entity tables.
const DefinicionTabla& NomAsg();      // nomasg.dbf, subject names
const DefinicionTabla& Asig();        // asig.dbf, subject lines (27 columns, 19 tags)
const DefinicionTabla& Prof();        // prof.dbf, teachers
const DefinicionTabla& Grup();        // grup.dbf, groups
const DefinicionTabla& Aula();        // aula.dbf, rooms
const DefinicionTabla& AsigProf();    // asigprof.dbf, subjects of teachers
const DefinicionTabla& Conex();       // conex.dbf, connections in use
const DefinicionTabla& TextoCel();    // textocel.dbf, cell texts in use
const DefinicionTabla& Depart();      // Depart.dbf, departments
const DefinicionTabla& AsigDepart();  // asigdepart.dbf, department planning lines

// Result and list tables.
const DefinicionTabla& Errores();   // errores.dbf, the error list (no tags)
const DefinicionTabla& Soluc();     // soluc.dbf, the solution in exchange form
const DefinicionTabla& InfoProf();  // infoprof.dbf, the teacher report
const DefinicionTabla& ProfDisp();  // profdisp.dbf, the teachers' free hours (143 columns)
const DefinicionTabla& STOcup();    // stocup.dbf, rooms offered to a session
const DefinicionTabla& Inciden();   // inciden.dbf, incidents of a generation run
// The eight solution lists share one layout; `archivo` is one of ListasSoluc().
DefinicionTabla FilaListaSoluc(const std::string& archivo);
const std::vector<std::string>& ListasSoluc();  // SinColoc.dbf ... noalter.dbf, in creation order

// The older layout of the subject-line template in the Import folder (15 columns).
const DefinicionTabla& AsigImportacion();

// A work copy ("asigtemp.dbf", ...) is an empty copy of its entity table.
struct CopiaTrabajo {
  const DefinicionTabla* Base;  // the entity table
  std::string Primero;          // name of the copy in the exchange folder before the rename
  std::string Segundo;          // its name after the rename
  std::string Archivo;          // the work copy in the program folder
};
const std::vector<CopiaTrabajo>& CopiasTrabajo();  // asig, prof, grup, aula

// The working tables in creation order, work copies included (28 files).
std::vector<DefinicionTabla> TablasDeTrabajo();

// Widths of the availability columns and of the preference column.
inline constexpr int ANCHO_CUAD = 200;
inline constexpr int ANCHO_PREF = 80;

}  // namespace vardes::tablas
