#include "organizer/conversion.h"

#include <string>
#include <vector>

#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/importar.h"
#include "organizer/tablas.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace vardes::grupos {

namespace {

struct TablaAntigua {
  const char* Nombre;
  const char* NombreTrabajo;
  std::vector<std::string> Campos;  // the fields read, copied by name
};

std::vector<TablaAntigua> TablasAntiguas() {
  std::vector<std::string> alum = {"N", "EXPED", "NOMBRE", "GRUPO", "TNC", "OPCION", "REPITE"};
  for (int k = 1; k <= NUM_ASIG; ++k) alum.push_back(Campo("ASIG", k));
  for (int k = 1; k <= NUM_ASIG; ++k) alum.push_back(Campo("DIV", k));
  return {{CURSOS, "cursosb", {"N", "ABREV", "TURNO", "NIVEL", "CURSO", "TNC"}},
          {ASIGCUR, "asigcurb", {"N", "TNC", "ASIG", "HORAS", "CUENTA", "MOSTRAR", "CONTADOR"}},
          {ALUM, "alumb", alum}};
}

// Copies the rows of an old table of the data folder into a new, empty one of
// the current layout in the work folder, under the table's name.
void Convertir(const fs::path& carpeta, const TablaAntigua& a, const fs::path& trabajo) {
  const fs::path ruta = RutaTabla(carpeta, a.Nombre);
  const DefinicionTabla& d = Definicion(a.Nombre);
  const fs::path nueva = trabajo / d.Archivo();
  ConTabla(ruta, [&] {
    dbf::Table viejo(ruta, dbf::OpenMode::Exclusive);
    for (const std::string& c : a.Campos)
      if (viejo.fieldIndex(c) < 0)
        throw ErrorGrupos("A la tabla " + NombreCitado(ruta) + " le falta el campo " + c + ".");
    dbf::Table::create(nueva, d.Campos, d.Tags);
    dbf::Table tabla(nueva, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(tabla);
    for (viejo.first(); !viejo.eof(); viejo.next()) {
      tabla.append();
      for (const std::string& c : a.Campos) {
        const int i = viejo.fieldIndex(c);
        if (!viejo.row().isNull(i)) tabla.field(c).setString(viejo.row().asString(i));
      }
      if (tabla.fieldIndex("ANULAR") >= 0) tabla.field("ANULAR").setBool(false);
      tabla.post();
    }
  });
}

// The old files of a table (its .dbf and any .mdx or .dbt), kept as they are
// in the work folder's copy of the backup folder (linked, or copied where
// the file system has no links).
void GuardarOriginal(const fs::path& carpeta, const char* nombre, const fs::path& copia,
                     std::vector<std::string>& quitar) {
  for (const char* ext : {".dbf", ".mdx", ".dbt"}) {
    const auto ruta = paths::findNoCase(carpeta, std::string(nombre) + ext);
    if (!ruta) continue;
    const fs::path destino = copia / ruta->filename();
    std::error_code ec;
    fs::create_hard_link(*ruta, destino, ec);
    int causa = 0;
    if (ec && !files::copyFile(*ruta, destino, true, nullptr, &causa))
      throw ErrorEscritura("No se ha podido guardar la tabla " + NombreCitado(*ruta) + " en " +
                           NombreCitado(CARPETA_ORIGINAL_T2) + ": " + files::systemErrorText(causa) + ".");
    // The old index and memo files go; the table is replaced by its conversion.
    if (std::string(ext) != ".dbf") quitar.push_back(ruta->filename().string());
  }
}

}  // namespace

void TransformarFormatoAntiguo(const fs::path& carpetaDatos) {
  std::vector<TablaAntigua> tablas;
  for (const TablaAntigua& a : TablasAntiguas())
    if (dbf::Table::exists(RutaTabla(carpetaDatos, a.Nombre))) tablas.push_back(a);

  std::error_code ec;
  if (fs::exists(carpetaDatos / CARPETA_ORIGINAL_T2, ec))
    throw ErrorGrupos("La carpeta " + NombreCitado(carpetaDatos / CARPETA_ORIGINAL_T2) +
                      " ya existe: guarda las tablas de una transformación anterior. No se ha cambiado nada.");
  // The whole conversion is made in a work folder: the converted tables, the
  // tables the folder lacks, their sizing, and the backup folder with the old
  // files. They all take their places together, or none does (a table
  // refused, a full disk, a kill: the folder stays in the old format).
  GuardadoEntero trabajo(carpetaDatos);
  const fs::path ruta = trabajo.Ruta();
  for (const TablaAntigua& a : tablas) Convertir(carpetaDatos, a, ruta);
  for (const DefinicionTabla& d : TablasOrganizador()) {
    if (dbf::Table::exists(carpetaDatos / d.Archivo()) || dbf::Table::exists(ruta / d.Archivo())) continue;
    ConTabla(ruta / d.Archivo(), [&] { dbf::Table::create(ruta / d.Archivo(), d.Campos, d.Tags); });
  }
  DimensionarGrupos(ruta);
  const fs::path copia = ruta / CARPETA_ORIGINAL_T2;
  fs::create_directory(copia, ec);
  if (ec) throw ErrorEscritura("No se puede crear la carpeta " + NombreCitado(copia) + ".");
  std::vector<std::string> quitar;
  for (const TablaAntigua& a : tablas) GuardarOriginal(carpetaDatos, a.Nombre, copia, quitar);
  std::vector<std::string> nuevos;
  for (const fs::directory_entry& e : fs::directory_iterator(ruta)) {
    const std::string nombre = e.path().filename().string();
    if (!nombre.empty() && nombre.front() != '.') nuevos.push_back(nombre);
  }
  trabajo.Confirmar(nuevos, quitar);
}

}  // namespace vardes::grupos
