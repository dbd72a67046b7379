/*
 * Builds the column and tag layouts from which the working tables are created. Helpers in the
 * unnamed namespace assemble the longer layouts and the shorter ones are written in place. The
 * accessors that return a reference keep their value in a function-local static, built on the
 * first call and shared from then on. CopiasTrabajo points at four of those statics, and
 * TablasDeTrabajo copies layouts into one list whose order CrearTablas follows. Columns go to the
 * file in the order listed, so inserting or moving one changes the file format.
 */
#include "tables/definiciones.h"

#include <cstdio>

namespace vardes::tablas {

using dbf::charField;
using dbf::descendingTag;
using dbf::expressionTag;
using dbf::FieldDef;
using dbf::floatField;
using dbf::intField;
using dbf::logicalField;
using dbf::smallIntField;
using dbf::tag;
using dbf::TagDef;
using dbf::tags;

namespace {

// The number is not padded: ("NGR", 1) gives "NGR1" and ("NGR", 10) gives "NGR10", well within the
// ten characters dBASE allows a field name.
std::string Numerado(const char* prefijo, int k) {
  return prefijo + std::to_string(k);
}

// Each tag repeats the name of a column in the same layout, so a renamed column needs its tag
// renamed too.
DefinicionTabla CrearNomAsg() {
  return {"nomasg.dbf",
          {smallIntField("N"), smallIntField("N2"), smallIntField("ID"), charField("ABREV", 10),
           charField("ABREV8", 10), charField("NOMBRE", 80), smallIntField("POND"), smallIntField("ACTIV"),
           charField("COLORFUENT", 10), charField("COLORFONDO", 10), smallIntField("ESTILOFOND")},
          tags({"N", "N2", "ABREV", "ABREV8", "NOMBRE", "POND", "ACTIV"})};
}

// The template in AsigImportacion has the same file name but other columns: here there are five
// room columns, AULA0 to AULA4, and no TIPOCON.
DefinicionTabla CrearAsig() {
  return {"asig.dbf",
          {smallIntField("N"),
           smallIntField("N2"),
           smallIntField("ID"),
           charField("ASIG", 10),
           charField("GRUP", 10),
           charField("PROF", 10),
           charField("AULA0", 10),
           charField("AULA1", 10),
           charField("AULA2", 10),
           charField("AULA3", 10),
           charField("AULA4", 10),
           charField("ACTIV", 10),
           charField("NALUM", 4),
           charField("NHORAS", 3),
           charField("SESI", 28),
           charField("TIPO", 1),
           charField("NCON", 3),
           charField("SESICON", 28),
           charField("NCONFLEX", 3),
           charField("NIVELCON", 2),
           charField("EDIFICIO", 1),
           charField("PREF", ANCHO_PREF),
           smallIntField("PROFN"),
           smallIntField("GRUPN"),
           smallIntField("AULAN"),
           charField("CUAD1", ANCHO_CUAD),
           charField("CUAD2", ANCHO_CUAD)},
          tags({"N", "N2", "ID", "ASIG", "GRUP", "PROF", "AULA0", "AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "NCON",
                "NCONFLEX", "NIVELCON", "EDIFICIO", "PROFN", "GRUPN", "AULAN"})};
}

DefinicionTabla CrearProf() {
  return {"prof.dbf",
          {smallIntField("N"), smallIntField("ID"), charField("NOMBRE", 80), charField("ABREV", 10),
           smallIntField("MAXHDIA"), smallIntField("MINHDIA"), charField("DEPART", 40), charField("PREF", ANCHO_PREF),
           charField("CUAD1", ANCHO_CUAD), charField("CUAD2", ANCHO_CUAD)},
          tags({"N", "NOMBRE", "ABREV", "DEPART"})};
}

// TNCG indexes four columns joined in one key. Fixed widths keep the parts aligned, 1+5+3+1 = 10
// characters, so the order is by TURNO, then NIVEL, CURSO and GRUPO. Changing one of those widths
// changes the key as well.
DefinicionTabla CrearGrup() {
  return {"grup.dbf",
          {smallIntField("N"), smallIntField("ID"), charField("ABREV", 10), charField("TURNO", 1),
           charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1), smallIntField("MAXALUM"),
           charField("DESCRIP", 80), charField("TUTOR", 10), charField("PREF", ANCHO_PREF),
           charField("CUAD1", ANCHO_CUAD), charField("CUAD2", ANCHO_CUAD)},
          {tag("N"), tag("ABREV"), expressionTag("TNCG", "TURNO+NIVEL+CURSO+GRUPO")}};
}

DefinicionTabla CrearAula() {
  return {"aula.dbf",
          {smallIntField("N"), smallIntField("ID"), charField("ABREV", 10), charField("NOMBRE", 80),
           smallIntField("MAXALUM"), charField("EDIFICIO", 1), charField("PREF", ANCHO_PREF),
           charField("CUAD1", ANCHO_CUAD), charField("CUAD2", ANCHO_CUAD)},
          tags({"N", "ABREV", "NOMBRE", "EDIFICIO"})};
}

DefinicionTabla CrearAsigProf() {
  DefinicionTabla d{"asigprof.dbf",
                    {smallIntField("N"), smallIntField("N2"), smallIntField("ID"), charField("ASIG", 10),
                     charField("NIVEL", 5), charField("CURSO", 3)},
                    tags({"N", "N2", "ASIG", "NIVEL", "CURSO"})};
  // Ten PR/NGR pairs follow the six fixed columns, interleaved rather than grouped: counting from
  // zero, PRk is column 6+2(k-1), so PR1 is 6, NGR1 is 7 and NGR10 is 25, which makes 26 columns.
  for (int k = 1; k <= 10; ++k) {
    d.Campos.push_back(charField(Numerado("PR", k), 10));
    d.Campos.push_back(charField(Numerado("NGR", k), 2));
  }
  return d;
}

DefinicionTabla CrearAsigDepart() {
  DefinicionTabla d{"asigdepart.dbf",
                    {smallIntField("N"), smallIntField("N2"), smallIntField("ID"), charField("DEPART", 40),
                     logicalField("MARCA"), charField("ASIG", 10), charField("NIVEL", 5), charField("CURSO", 3),
                     charField("NHORAS", 3), charField("SESI", 28), charField("TIPO", 1), smallIntField("NGRUPOS"),
                     floatField("THORAS"), charField("GRUPOS", 40), logicalField("PROFINDET")},
                    tags({"N", "N2", "DEPART", "ASIG", "NIVEL", "CURSO"})};
  // Here the repeated part has three columns, after 15 fixed ones. PRk is column 15+3(k-1)
  // counting from zero, so PR1, NGR1 and GR1 are 15 to 17 and GR10 is 44, the last of 45.
  for (int k = 1; k <= 10; ++k) {
    d.Campos.push_back(charField(Numerado("PR", k), 10));
    d.Campos.push_back(charField(Numerado("NGR", k), 2));
    d.Campos.push_back(charField(Numerado("GR", k), 20));
  }
  return d;
}

DefinicionTabla CrearProfDisp() {
  DefinicionTabla d{"profdisp.dbf",
                    {smallIntField("NUM"), charField("PROF", 10), charField("NOMPROF", 40)},
                    tags({"NUM", "PROF", "NOMPROF"})};
  // The longest name made here, such as "L20", takes four bytes with its terminator.
  char nombre[8];
  // One single-character column per day and hour, all the hours of a day together: 3 + 7*20 = 143
  // columns. Counting from zero, L1 is column 3, M1 is 23 and D20 is 142.
  for (const char* dia : {"L", "M", "X", "J", "V", "S", "D"})
    for (int h = 1; h <= 20; ++h) {
      std::snprintf(nombre, sizeof nombre, "%s%d", dia, h);
      d.Campos.push_back(charField(nombre, 1));
    }
  // Only hours 1 to 8 of the first five days get a tag, 40 besides the three fixed ones. L9 or S1
  // exists as a column but has no index order. The names must match those made by the loop above.
  for (const char* dia : {"L", "M", "X", "J", "V"})
    for (int h = 1; h <= 8; ++h) {
      std::snprintf(nombre, sizeof nombre, "%s%d", dia, h);
      d.Tags.push_back(descendingTag(nombre));
    }
  return d;
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep its address, as
// CopiasTrabajo does with other layouts.
const DefinicionTabla& NomAsg() {
  static const DefinicionTabla d = CrearNomAsg();
  return d;
}
const DefinicionTabla& Asig() {
  static const DefinicionTabla d = CrearAsig();
  return d;
}
const DefinicionTabla& Prof() {
  static const DefinicionTabla d = CrearProf();
  return d;
}
const DefinicionTabla& Grup() {
  static const DefinicionTabla d = CrearGrup();
  return d;
}
const DefinicionTabla& Aula() {
  static const DefinicionTabla d = CrearAula();
  return d;
}
const DefinicionTabla& AsigProf() {
  static const DefinicionTabla d = CrearAsigProf();
  return d;
}
const DefinicionTabla& Conex() {
  static const DefinicionTabla d{
      "conex.dbf",
      {charField("ABREV", 4), charField("COLORFUENT", 10), charField("COLORFONDO", 10), smallIntField("ESTILOFOND")},
      tags({"ABREV"})};
  return d;
}
const DefinicionTabla& TextoCel() {
  static const DefinicionTabla d{"textocel.dbf", {charField("TEXTO", 25)}, tags({"TEXTO"})};
  return d;
}
// DEP has the same width, 40, as DEPART in prof.dbf and asigdepart.dbf, so a department name fits
// equally in all three.
const DefinicionTabla& Depart() {
  static const DefinicionTabla d{
      "Depart.dbf",
      {charField("DEP", 40), smallIntField("NPROFES"), floatField("THORAS"), charField("CLAVE", 20)},
      tags({"DEP"})};
  return d;
}
const DefinicionTabla& AsigDepart() {
  static const DefinicionTabla d = CrearAsigDepart();
  return d;
}

// With no tags, CrearTabla passes false for the index and leaves an existing errores.mdx in place
// when it replaces the table.
const DefinicionTabla& Errores() {
  static const DefinicionTabla d{
      "errores.dbf",
      {charField("TEXTO", 100), charField("TABLA", 20), smallIntField("LINEA"), smallIntField("ITEM")},
      {}};
  return d;
}
const DefinicionTabla& Soluc() {
  static const DefinicionTabla d{
      "soluc.dbf",
      {charField("ASIG", 10), charField("PROF", 10), charField("CODGRUPO", 10), charField("TURNO", 1),
       charField("NIVEL", 5), charField("CURSO", 3), charField("GRUPO", 1), charField("AULA", 10),
       charField("TAREA", 4), smallIntField("DIA"), floatField("HORA"), floatField("SESIONES")},
      tags({"ASIG", "PROF"})};
  return d;
}
// The first three tags ascend and the rest descend, which puts the largest figures first. MAXMIN
// is a text column, so its tag orders by characters and not by numeric value.
const DefinicionTabla& InfoProf() {
  static const DefinicionTabla d{
      "infoprof.dbf",
      {smallIntField("NUM"), charField("PROF", 10), charField("NOMPROF", 80), floatField("PUESTAS"),
       floatField("SINPONER"), floatField("HUECOS"), floatField("PERMANEN"), floatField("HDISPEXT"),
       charField("MAXMIN", 10)},
      {tag("NUM"), tag("PROF"), tag("NOMPROF"), descendingTag("PUESTAS"), descendingTag("SINPONER"),
       descendingTag("HUECOS"), descendingTag("PERMANEN"), descendingTag("HDISPEXT"), descendingTag("MAXMIN")}};
  return d;
}
const DefinicionTabla& ProfDisp() {
  static const DefinicionTabla d = CrearProfDisp();
  return d;
}
const DefinicionTabla& STOcup() {
  static const DefinicionTabla d{
      "stocup.dbf",
      {smallIntField("N"), smallIntField("ID"), charField("OCUP", 4), charField("ABREV", 4), charField("NOMBRE", 40)},
      tags({"N", "ABREV", "NOMBRE", "OCUP"})};
  return d;
}
// NASIG is an 11-digit integer, while the numbering columns of the other tables have six digits
// and stop at 999999.
const DefinicionTabla& Inciden() {
  static const DefinicionTabla d{"inciden.dbf", {intField("NASIG"), charField("TEXTO", 200)}, tags({"NASIG"})};
  return d;
}

// SESION is four characters wide so that a block of ten hours or more ("10.0") is
// not cut to "10.".
DefinicionTabla FilaListaSoluc(const std::string& archivo) {
  // Returns a new value on each call, since only the file name differs between lists. The name is
  // used as given, without checking it against ListasSoluc.
  return {archivo,
          {smallIntField("POSICION"), smallIntField("NUM"), charField("ASIG", 10), charField("PROF", 10),
           charField("PROFR", 10), charField("GRUP", 10), charField("GRUPR", 10), charField("AULA", 10),
           charField("AULAR", 10), charField("SESION", 4), charField("TIPO", 1), charField("CON", 3),
           charField("CONFLEX", 3), charField("NIVELCON", 2), charField("DIAHORA", 15)},
          tags({"POSICION", "NUM", "ASIG", "PROF", "PROFR", "GRUP", "GRUPR", "AULA", "AULAR", "SESION", "TIPO", "CON",
                "NIVELCON", "CONFLEX", "DIAHORA"})};
}

// The order here is the creation order, and the mixed letter case is the spelling the files get on
// disk.
const std::vector<std::string>& ListasSoluc() {
  static const std::vector<std::string> l{"SinColoc.dbf", "Coloc.dbf",    "Fijas.dbf",    "Marcadas.dbf",
                                          "Reasig.dbf",   "noprohib.dbf", "noprefer.dbf", "noalter.dbf"};
  return l;
}

// RefrescarPlantillas looks for TIPOCON to tell this layout from another: without that column the
// template would be deleted and created again on every run. It stays out of TablasDeTrabajo
// because its file name would make it replace the program folder's asig.dbf.
const DefinicionTabla& AsigImportacion() {
  static const DefinicionTabla d{
      "asig.dbf",
      {smallIntField("N"), charField("ASIG", 10), charField("GRUP", 10), charField("PROF", 10), charField("AULA", 10),
       charField("NALUM", 4), charField("NHORAS", 3), charField("SESI", 28), charField("TIPO", 1), charField("NCON", 3),
       charField("SESICON", 28), charField("TIPOCON", 1), charField("NIVELCON", 2), charField("EDIFICIO", 1),
       charField("PREF", ANCHO_PREF)},
      tags({"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})};
  return d;
}

// Primero and Segundo carry no extension. Apart from letter case, Primero must match the base
// file's name and Segundo that of Archivo, because DerivarCopia copies "asig.dbf" to the exchange
// folder, renames "Asig" to "AsigTemp" and then looks for "asigtemp.dbf". TablasDeTrabajo picks
// entries by position, so the order matters too.
const std::vector<CopiaTrabajo>& CopiasTrabajo() {
  static const std::vector<CopiaTrabajo> c{
      {&Asig(), "Asig", "AsigTemp", "asigtemp.dbf"},
      {&Prof(), "prof", "profTemp", "proftemp.dbf"},
      {&Grup(), "grup", "grupTemp", "gruptemp.dbf"},
      {&Aula(), "aula", "aulaTemp", "aulatemp.dbf"},
  };
  return c;
}

std::vector<DefinicionTabla> TablasDeTrabajo() {
  // Takes the entity layout and changes only the file name. CrearTablas compares that name exactly
  // with CopiaTrabajo::Archivo to know that the table is derived by copying; k must be 0 to 3, as
  // the index is not checked.
  auto copia = [](int k) {
    const CopiaTrabajo& c = CopiasTrabajo()[static_cast<std::size_t>(k)];
    DefinicionTabla d = *c.Base;
    d.Archivo = c.Archivo;
    return d;
  };
  // Each work copy must come after its entity table, because DerivarCopia copies the file just
  // created; placed earlier, it would pick up the old file with its records, or none. For example,
  // Asig() is entry 1 and copia(0) entry 2.
  std::vector<DefinicionTabla> t{NomAsg(), Asig(),   copia(0), Prof(),  copia(1),  Grup(),     copia(2),
                                 Aula(),   copia(3), STOcup(), Conex(), Errores(), AsigProf(), Soluc()};
  for (const std::string& l : ListasSoluc()) t.push_back(FilaListaSoluc(l));
  // The total is 14 entries above, 8 lists and these 6, 28 in all. The loop goes over pointers to
  // the shared layouts, and each is copied once into the result, which the caller may change
  // freely.
  for (const DefinicionTabla* d : {&InfoProf(), &ProfDisp(), &TextoCel(), &Depart(), &AsigDepart(), &Inciden()})
    t.push_back(*d);
  return t;
}

}  // namespace vardes::tablas
