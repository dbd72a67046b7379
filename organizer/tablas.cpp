/*
 * Defines the fields and tags of the organizer's tables and, from that one list, creates, opens,
 * checks and deletes their files in a data folder. Construir builds the list once and
 * TablasOrganizador shares it, so a field or tag changed there reaches creation and opening alike.
 * CrearTablas makes whatever is absent, so TablasQueFaltan has to be asked before it for
 * AvisoTablasQueFaltan to have something to tell. Problems found with the files or with a number
 * in a field are thrown as ErrorGrupos, with a text that names the file.
 */
#include "organizer/tablas.h"

#include <algorithm>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "organizer/error.h"
#include "platform/codigos_guardados.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace vardes::grupos {

using dbf::charField;
using dbf::descendingTag;
using dbf::FieldDef;
using dbf::floatField;
using dbf::logicalField;
using dbf::memoField;
using dbf::smallIntField;
using dbf::tag;
using dbf::TagDef;
using dbf::tags;

namespace {

// Both ends are included: "NMAXAL" from 1 to 3 appends NMAXAL1, NMAXAL2 and NMAXAL3.
void AnadirNumerados(std::vector<FieldDef>& campos, const char* prefijo, int desde, int hasta) {
  for (int k = desde; k <= hasta; ++k) campos.push_back(smallIntField(Campo(prefijo, k)));
}

// The course's group capacities "G1" to "G30".
void AnadirCapacidades(std::vector<FieldDef>& campos) {
  // In the table these fields are named NMAXAL followed by the group's number.
  AnadirNumerados(campos, "NMAXAL", 1, NUM_GRUPOS_MAX);
}

// ASIG1..ASIG20 on their own, or each followed by its division (and connection) code.
void AnadirAsignaturas(std::vector<FieldDef>& campos, bool division, bool conexion) {
  // The fields of a slot stand together: ASIG1, DIV1, CON1, ASIG2 and so on.
  for (int k = 1; k <= NUM_ASIG; ++k) {
    campos.push_back(charField(Campo("ASIG", k), 4));
    if (division) campos.push_back(charField(Campo("DIV", k), 1));
    if (conexion) campos.push_back(charField(Campo("CON", k), 3));
  }
}

DefinicionTabla Cursos() {
  DefinicionTabla d{
      CURSOS,
      {smallIntField("N"), charField("ABREV", 3), charField("TURNO", ANCHO_TURNO), charField("NIVEL", ANCHO_NIVEL),
       charField("CURSO", ANCHO_CURSO), charField("TNC", ANCHO_TNC), smallIntField("NGRUP"), smallIntField("MAXALUM")},
      tags({"N", "TNC", "ABREV"})};
  AnadirCapacidades(d.Campos);
  return d;
}

DefinicionTabla AsigCur() {
  DefinicionTabla d{ASIGCUR,
                    {smallIntField("N"), charField("TNC", ANCHO_TNC), charField("ASIG", 4), floatField("HORAS"),
                     logicalField("CUENTA"), logicalField("MOSTRAR"), smallIntField("CONTADOR"), smallIntField("NDIV"),
                     smallIntField("MAXALUM"), smallIntField("NPROF"), smallIntField("BLOPT"), smallIntField("NASALUM"),
                     smallIntField("TIPO")},
                    tags({"N", "TNC", "ASIG"})};
  // Added apart from the others because this tag runs in descending order.
  d.Tags.push_back(descendingTag("CONTADOR"));
  AnadirCapacidades(d.Campos);
  return d;
}

// The student's slots carry a division but no connection.
DefinicionTabla Alum() {
  DefinicionTabla d{
      ALUM,
      {smallIntField("N"), charField("EXPED", 20), charField("NOMBRE", 50), charField("GRUPO", 2),
       charField("TNC", ANCHO_TNC), charField("OPCION", 1), logicalField("REPITE"), logicalField("ANULAR")},
      tags({"N", "EXPED", "NOMBRE", "TNC"})};
  AnadirAsignaturas(d.Campos, true, false);
  return d;
}

// The opening fields shared by the stored types table and its working copy.
std::vector<FieldDef> CabezaTipos() {
  return {smallIntField("N"), smallIntField("NALUM"), charField("TNC", ANCHO_TNC), charField("OPCION", 1),
          logicalField("REPITE")};
}

// With `trabajo`, the text fields and SELEC come before the subject slots, so the same ASIG field
// has a different position in the two tables.
DefinicionTabla Tipos(const char* nombre, bool trabajo) {
  DefinicionTabla d{nombre, CabezaTipos(), tags({"N", "TNC"})};
  d.Tags.push_back(descendingTag("NALUM"));
  if (trabajo) {
    // Asked for 256 characters wide; a dBase character field holds 254 at most.
    for (const char* n : {"ASIGS", "ASIGSCOL", "ASIGSCU", "ASIGSCUCOL"}) d.Campos.push_back(charField(n, 254));
    d.Campos.push_back(logicalField("SELEC"));
  }
  AnadirAsignaturas(d.Campos, false, false);
  return d;
}

// Here the working copy differs by its memo fields, which also stand before the slots; a table
// with memo fields needs its .dbt file beside it.
DefinicionTabla TipGrup(const char* nombre, bool trabajo) {
  DefinicionTabla d{
      nombre,
      {smallIntField("N"), smallIntField("NALUM"), charField("TNC", ANCHO_TNC), charField("TNCG", ANCHO_TNCG),
       charField("GRUPO", 2), charField("OPCION", 1), logicalField("REPITE")},
      tags({"N", "TNC", "TNCG"})};
  d.Tags.push_back(descendingTag("NALUM"));
  if (trabajo)
    for (const char* n : {"ASIGSDCM", "ASIGSDCM1", "ASIGSDCM2", "ASIGSDCM3"}) d.Campos.push_back(memoField(n));
  AnadirAsignaturas(d.Campos, true, true);
  return d;
}

// The order of this list is the order in which tables are created, checked and reported missing.
// CODIGOS takes its fields from the codigos module and has no tags.
std::vector<DefinicionTabla> Construir() {
  return {
      {"NomAsg",
       {smallIntField("N"), charField("ABREV", 4), charField("ABREV8", 8), charField("NOMBRE", 40)},
       tags({"N", "ABREV"})},
      Cursos(),
      {GRUPOS,
       {smallIntField("N"), charField("ABREV", 4), charField("TURNO", ANCHO_TURNO), charField("NIVEL", ANCHO_NIVEL),
        charField("CURSO", ANCHO_CURSO), charField("GRUPO", 1), charField("TNC", ANCHO_TNC),
        charField("TNCG", ANCHO_TNCG)},
       tags({"N", "TNC", "TNCG"})},
      {PROF,
       {smallIntField("N"), charField("ABREV", 4), charField("NOMBRE", 40), charField("DEPART", 40)},
       tags({"N", "ABREV"})},
      {AULAS,
       {smallIntField("N"), charField("ABREV", 4), charField("NOMBRE", 40), charField("EDIFICIO", 1)},
       tags({"N", "ABREV"})},
      AsigCur(),
      Alum(),
      Tipos(TIPOS, false),
      Tipos(TIPOS2, true),
      TipGrup(TIPGRUP, false),
      TipGrup(TIPGRUP2, true),
      {CONEX,
       {charField("TNC", ANCHO_TNC), charField("TNCCON", 12), charField("CON", 3), charField("GRUPO", 2),
        charField("ASIGDIV", 6), smallIntField("NALUM1"), smallIntField("NALUM2"), smallIntField("NCON")},
       tags({"TNC", "TNCCON"})},
      {CODIGOS, codigos::CamposCodigosGuardados(), {}},
  };
}

// The value as a character field of this width would give it back: cut to the width, then without
// its trailing blanks. At width 3, "ab   " becomes "ab". The result is a view into `valor` and
// must not outlive it.
std::string_view Almacenado(std::string_view valor, std::size_t ancho) {
  return text::trimRight(valor.substr(0, std::min(ancho, valor.size())));
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its definitions stay
// valid.
const std::vector<DefinicionTabla>& TablasOrganizador() {
  static const std::vector<DefinicionTabla> tablas = Construir();
  return tablas;
}

// Ignores case. An unknown name is an error in the calling code, hence std::out_of_range and not
// an ErrorGrupos meant for the user.
const DefinicionTabla& Definicion(std::string_view nombre) {
  for (const DefinicionTabla& d : TablasOrganizador())
    if (text::equalsNoCase1252(d.Nombre, nombre)) return d;
  throw std::out_of_range("no organizer table " + std::string(nombre));
}

// Tags on two fields of the students table that its own definition does not index.
std::vector<dbf::TagDef> TagsAlumnosPaso1() {
  return tags({"GRUPO", "OPCION"});
}

// The number is not padded: "ASIG" and 3 give "ASIG3".
std::string Campo(const char* prefijo, int k) {
  return prefijo + std::to_string(k);
}

// Each part is first reduced to what its field would hold, so a TNC built from typed text equals
// one built from the stored fields. The parts are joined without a separator.
std::string ConstruirTNC(std::string_view turno, std::string_view nivel, std::string_view curso) {
  std::string tnc(Almacenado(turno, ANCHO_TURNO));
  tnc += Almacenado(nivel, ANCHO_NIVEL);
  tnc += Almacenado(curso, ANCHO_CURSO);
  return tnc;
}

fs::path RutaTabla(const fs::path& carpeta, std::string_view nombre) {
  return dbf::Table::resolve(carpeta / (std::string(nombre) + ".dbf"));
}

namespace {

// A table with memo fields (its header says so) whose memo file was not
// copied along cannot be read: the missing file is named, not a damage.
void ComprobarMemo(const fs::path& tabla) {
  // A file that is absent, unreadable or empty passes here without a word; opening the table is
  // left to deal with it.
  std::ifstream f(tabla, std::ios::binary);
  char primero = 0;
  if (!f.get(primero)) return;
  const auto version = static_cast<unsigned char>(primero);
  // These are the dBase III and dBase IV marks of a table with a memo file. The byte is compared
  // as unsigned because, where char is signed, both values would read as negative and never match.
  if (version != 0x83 && version != 0x8B) return;
  const std::string memo = tabla.stem().string() + ".dbt";
  if (paths::findNoCase(tabla.parent_path(), memo)) return;
  throw ErrorGrupos("Falta el archivo " + NombreCitado(memo) + " de la tabla " + NombreCitado(tabla) +
                    ": sin él no se puede leer la tabla.");
}

}  // namespace

// A name outside the list opens with no tags, unlike Definicion, which throws. The memo check goes
// before the open so that a missing .dbt is reported by its name.
void AbrirTabla(dbf::Table& t, const fs::path& carpeta, std::string_view nombre, dbf::OpenMode modo) {
  const fs::path ruta = RutaTabla(carpeta, nombre);
  std::vector<dbf::TagDef> tags;
  for (const DefinicionTabla& d : TablasOrganizador())
    if (text::equalsNoCase1252(d.Nombre, nombre)) tags = d.Tags;
  ComprobarMemo(ruta);
  ConTabla(ruta, [&] { t.open(ruta, modo, tags); });
}

void BorrarArchivosTabla(const fs::path& carpeta, std::string_view nombre) {
  for (const char* ext : {".dbf", ".mdx", ".dbt"}) {
    auto ruta = paths::findNoCase(carpeta, std::string(nombre) + ext);
    std::error_code ec;
    // `remove` also returns false when the file is already gone, but then leaves `ec` clear; only
    // a real failure throws. Files deleted before the failure stay deleted.
    if (ruta && !fs::remove(*ruta, ec) && ec)
      throw ErrorGrupos("No se puede borrar el archivo " + NombreCitado(*ruta) + ".");
  }
}

// Accepts a regular file, a link to one, or nothing at all.
void ComprobarArchivoTabla(const fs::path& archivo) {
  std::error_code ec;
  // Looks at the entry itself while the later `status` follows links: an entry that exists with a
  // target that does not is a broken link.
  const fs::file_status propio = fs::symlink_status(archivo, ec);
  if (!fs::exists(propio)) return;
  const fs::file_status visto = fs::status(archivo, ec);
  if (fs::is_regular_file(visto)) return;
  if (fs::is_symlink(propio) && !fs::exists(visto))
    throw ErrorGrupos("La tabla " + NombreCitado(archivo) + " es un enlace a un archivo que no existe.");
  if (fs::is_directory(visto)) throw ErrorGrupos("La tabla " + NombreCitado(archivo) + " es una carpeta.");
  throw ErrorGrupos("La tabla " + NombreCitado(archivo) + " no es un archivo normal.");
}

namespace {

// Refuses the table's file (and memo file) when one is there but is no regular file.
void ComprobarArchivosTabla(const fs::path& carpetaDatos, const DefinicionTabla& d) {
  // The .dbt name is checked for every table, with or without memo fields.
  for (const std::string& nombre : {d.Archivo(), d.Nombre + ".dbt"})
    if (const auto archivo = paths::findNoCase(carpetaDatos, nombre)) ComprobarArchivoTabla(*archivo);
}

}  // namespace

// Tables already there are left as they are, so calling it again only fills gaps.
void CrearTablas(const fs::path& carpetaDatos) {
  for (const DefinicionTabla& d : TablasOrganizador()) {
    ComprobarArchivosTabla(carpetaDatos, d);
    if (dbf::Table::exists(carpetaDatos / d.Archivo())) continue;
    // With the .dbf gone, an .mdx or .dbt left behind belongs to the former table and must not be
    // joined to the new one.
    BorrarArchivosTabla(carpetaDatos, d.Nombre);
    const fs::path ruta = carpetaDatos / d.Archivo();
    ConTabla(ruta, [&] { dbf::Table::create(ruta, d.Campos, d.Tags); });
  }
}

// The working copies TIPOS2 and TIPGRUP2 are not reported, although CrearTablas makes them too.
std::vector<std::string> TablasQueFaltan(const fs::path& carpetaDatos) {
  std::vector<std::string> faltan;
  for (const DefinicionTabla& d : TablasOrganizador())
    if (d.Nombre != TIPOS2 && d.Nombre != TIPGRUP2 && !dbf::Table::exists(carpetaDatos / d.Archivo()))
      faltan.push_back(d.Archivo());
  return faltan;
}

// `tablas` must hold file names as TablasQueFaltan returns them, because the two extra warnings
// are chosen by comparing with Archivo(). An empty list gives an empty text.
std::string AvisoTablasQueFaltan(const fs::path& carpetaDatos, const std::vector<std::string>& tablas) {
  if (tablas.empty()) return {};
  std::vector<std::string> citadas;
  for (const std::string& t : tablas) citadas.push_back(NombreCitado(t));
  const bool una = tablas.size() == 1;
  std::string aviso = std::string(una ? "Faltaba en la carpeta de datos " : "Faltaban en la carpeta de datos ") +
                      NombreCitado(carpetaDatos) + (una ? " la tabla " : " las tablas ") + Enumerar(citadas) +
                      (una ? ": se ha creado vacía." : ": se han creado vacías.");
  if (std::find(tablas.begin(), tablas.end(), Definicion(TIPGRUP).Archivo()) != tablas.end())
    aviso +=
        " Los alumnos conservan el grupo y las divisiones que tienen en alum.dbf, pero sus cursos ya no tienen "
        "tipos en grupos.";
  if (std::find(tablas.begin(), tablas.end(), Definicion(ASIGCUR).Archivo()) != tablas.end())
    aviso +=
        " Los cursos se han quedado sin asignaturas: sus alumnos y sus tipos en grupos conservan las asignaturas y "
        "las divisiones que tenían. Escriba de nuevo las asignaturas de cada curso en \"4 - Asignaturas del curso\" "
        "antes de organizarlo o exportar.";
  return aviso;
}

// Opening is itself the check, and the cursor is dropped straight away. Absent tables are skipped.
void ComprobarTablas(const fs::path& carpetaDatos) {
  for (const DefinicionTabla& d : TablasOrganizador()) {
    ComprobarArchivosTabla(carpetaDatos, d);
    if (!dbf::Table::exists(carpetaDatos / d.Archivo())) continue;
    dbf::Table t;
    AbrirTabla(t, carpetaDatos, d.Nombre);
  }
}

// `texto` is the field's raw cp1252 content and `motivo` ends the sentence, full stop included. A
// `fila` of 0 or less leaves the row out of the message.
std::string CampoDanado(const fs::path& tabla, const std::string& campo, long fila, std::string_view texto,
                        const std::string& motivo) {
  return "La tabla " + NombreCitado(tabla) + " está dañada: " +
         (fila > 0 ? "el campo " + campo + " de su fila " + std::to_string(fila) : "su campo " + campo) + " tiene \"" +
         text::cp1252ToUtf8(texto) + "\", " + motivo;
}

// A blank field counts as 0, while anything else that is not a plain number throws.
double NumeroDeCampo(const dbf::RowView& f, const std::string& campo, const fs::path& tabla, bool entero, long fila) {
  const std::string texto(text::trim(f.asString(campo)));
  double valor = 0;
  const dbf::encoding::Parsed leido = dbf::encoding::parseNumber(texto, valor);
  if (leido == dbf::encoding::Parsed::Empty) return 0;
  // No exponent: a column holds its digits as they are.
  bool bueno = leido == dbf::encoding::Parsed::Value && texto.find_first_of("eE") == std::string::npos;
  // A whole value may be written with decimals, but must lie within 999999 either side of zero:
  // 12.0 passes, while 12.5 and 1000000 are refused. Without `entero` there is no range limit.
  if (entero) bueno = bueno && valor == std::trunc(valor) && std::abs(valor) <= 999999;
  if (!bueno)
    throw ErrorGrupos(
        CampoDanado(tabla, campo, fila, texto, entero ? "que no es un número entero." : "que no es un número."));
  return valor;
}

}  // namespace vardes::grupos
