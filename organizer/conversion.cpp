#include "organizer/conversion.h"

#include <string>
#include <vector>

#include "organizer/error.h"
#include "organizer/importar.h"
#include "organizer/tablas.h"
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

// Copies the rows of an old table into a new, empty one of the current layout.
void Convertir(const fs::path& carpeta, const TablaAntigua& a) {
  const fs::path ruta = RutaTabla(carpeta, a.Nombre);
  const DefinicionTabla& d = Definicion(a.Nombre);
  const fs::path trabajo = carpeta / (std::string(a.NombreTrabajo) + ".dbf");
  ConTabla(ruta, [&] {
    dbf::Table viejo(ruta, dbf::OpenMode::Exclusive);
    for (const std::string& c : a.Campos)
      if (viejo.fieldIndex(c) < 0)
        throw ErrorGrupos("A la tabla " + NombreCitado(ruta) + " le falta el campo " + c + ".");
    dbf::Table::create(trabajo, d.Campos, d.Tags);
    dbf::Table nuevo(trabajo, dbf::OpenMode::Exclusive);
    dbf::Table::Batch lote(nuevo);
    for (viejo.first(); !viejo.eof(); viejo.next()) {
      nuevo.append();
      for (const std::string& c : a.Campos) {
        const int i = viejo.fieldIndex(c);
        if (!viejo.row().isNull(i)) nuevo.field(c).setString(viejo.row().asString(i));
      }
      if (nuevo.fieldIndex("ANULAR") >= 0) nuevo.field("ANULAR").setBool(false);
      nuevo.post();
    }
  });
}

void Mover(const fs::path& desde, const fs::path& hasta) {
  std::error_code ec;
  fs::rename(desde, hasta, ec);
  if (ec) throw ErrorGrupos("No se ha podido mover el archivo " + NombreCitado(desde) + ".");
}

// The old files of a table (its .dbf and any .mdx or .dbt) into the backup folder.
void GuardarOriginal(const fs::path& carpeta, const char* nombre, const fs::path& copia) {
  for (const char* ext : {".dbf", ".mdx", ".dbt"})
    if (auto ruta = paths::findNoCase(carpeta, std::string(nombre) + ext)) Mover(*ruta, copia / ruta->filename());
}

}  // namespace

void TransformarFormatoAntiguo(const fs::path& carpetaDatos) {
  std::vector<TablaAntigua> tablas;
  for (const TablaAntigua& a : TablasAntiguas())
    if (dbf::Table::exists(RutaTabla(carpetaDatos, a.Nombre))) tablas.push_back(a);

  const fs::path copia = carpetaDatos / CARPETA_ORIGINAL_T2;
  std::error_code ec;
  if (fs::exists(copia, ec))
    throw ErrorGrupos("La carpeta " + NombreCitado(copia) +
                      " ya existe: guarda las tablas de una transformación anterior. No se ha cambiado nada.");
  try {
    for (const TablaAntigua& a : tablas) Convertir(carpetaDatos, a);
  } catch (...) {
    for (const TablaAntigua& a : tablas) BorrarArchivosTabla(carpetaDatos, a.NombreTrabajo);
    throw;
  }
  fs::create_directory(copia, ec);
  if (ec) throw ErrorGrupos("No se puede crear la carpeta " + NombreCitado(copia) + ".");
  for (const TablaAntigua& a : tablas) {
    GuardarOriginal(carpetaDatos, a.Nombre, copia);
    const fs::path trabajo = carpetaDatos / (std::string(a.NombreTrabajo) + ".dbf");
    ConTabla(trabajo, [&] { dbf::Table::rename(trabajo, Definicion(a.Nombre).Archivo()); });
  }
  CrearTablas(carpetaDatos);
  DimensionarGrupos(carpetaDatos);
}

}  // namespace vardes::grupos
