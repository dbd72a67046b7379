/*
 * Finds, checks and copies the data folders, which hold the program's tables, and builds the texts
 * shown before one is created or replaced. The folder holding CURSOS is what marks a data folder,
 * both when choosing where to work and when telling its format. Copying goes through a
 * GuardadoEntero that is confirmed as the last step, so an exception on the way leaves before the
 * replacement.
 */
#include "organizer/carpetas.h"

#include <unistd.h>

#include <algorithm>

#include "organizer/error.h"
#include "organizer/guardado.h"
#include "organizer/tablas.h"
#include "platform/dbf/stored_tags.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vardes::grupos {

namespace {

bool ExtensionDeTabla(const fs::path& archivo) {
  // Lower-casing first makes CURSOS.DBF and cursos.dbf count alike.
  const std::string ext = text::toLower1252(archivo.extension().string());
  return ext == ".dbf" || ext == ".mdx" || ext == ".dbt";
}

}  // namespace

std::vector<std::string> CarpetasDeDatos(const fs::path& carpetaPrograma) {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(carpetaPrograma, ec)) {
    std::error_code ec2;
    // is_directory follows links, so a link to a folder would pass it; the second test leaves
    // links out.
    if (!e.is_directory(ec2) || e.is_symlink(ec2)) continue;
    const std::string nombre = e.path().filename().string();
    if (nombre.empty() || nombre.front() == '.') continue;
    if (::access(e.path().c_str(), W_OK) != 0) continue;
    nombres.push_back(nombre);
  }
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

// An empty result means staying in the current folder, or that home could not be created; just the
// second case fills error. The program stays when it is already in home or when a direct subfolder
// holds CURSOS. If the current folder cannot be listed, the search ends and home is used.
std::optional<fs::path> CarpetaProgramaGrupos(const fs::path& actual, const fs::path& home, std::string* error) {
  std::error_code ec;
  if (fs::equivalent(actual, home, ec)) return std::nullopt;
  for (fs::directory_iterator it(actual, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::error_code ec2;
    if (it->is_directory(ec2) && dbf::Table::exists(RutaTabla(it->path(), CURSOS))) return std::nullopt;
  }
  std::error_code ec3;
  fs::create_directories(home, ec3);
  // The outcome is judged by whether the folder is there, not by the error of create_directories,
  // so an existing home is accepted.
  if (!fs::is_directory(home, ec3)) {
    if (error) *error = "No se puede crear la carpeta de trabajo " + home.string() + ".";
    return std::nullopt;
  }
  return home;
}

std::optional<std::string> ErrorNombreCarpeta(std::string_view nombre) {
  // This test comes first because front() below needs at least one character. The rest looks at
  // the name untrimmed, and the limit of 200 counts bytes.
  if (text::trim(nombre).empty()) return "Debe escribir un nombre para la carpeta.";
  const bool separador = nombre.find_first_of("/\\:") != std::string_view::npos;
  if (separador || nombre == "." || nombre == ".." || nombre.front() == '.' || nombre.size() > 200)
    return "El nombre de la carpeta no es válido: debe ser un nombre sencillo, sin barras ni dos puntos, "
           "que no empiece por punto.";
  return std::nullopt;
}

std::string PreguntaCarpetaExistente(const fs::path& carpeta, SustituyeCon con) {
  const std::string organizado =
      "todo lo organizado (tipos, grupos, divisiones, bloques de optativas, conexiones y traslados hechos a mano)";
  const std::string que =
      con == SustituyeCon::Importacion
          ? "la importación sustituye todos sus datos por los de la carpeta de intercambio: se pierden sus cursos, "
            "alumnos y asignaturas tal como están y " +
                organizado + ", sin guardar copia. Para conservarlos, cancele e importe en otra carpeta."
          : "sus tablas se sustituyen por una copia de los datos abiertos: se pierden sus cursos, alumnos y "
            "asignaturas y " +
                organizado + ", sin guardar copia.";
  return "Esta carpeta ya existe: " + NombreCitado(carpeta) + ".\n\nSi continúa, " + que + "\n\n¿Continuar?";
}

FormatoCarpeta FormatoDatos(const fs::path& carpetaDatos) {
  const fs::path ruta = RutaTabla(carpetaDatos, CURSOS);
  if (!dbf::Table::exists(ruta)) return FormatoCarpeta::Desconocido;
  int campos = 0;
  ConTabla(ruta, [&] {
    dbf::Table t(ruta);
    campos = t.fieldCount();
  });
  // The format is told by the number of fields in CURSOS alone: the count in the current
  // definition is tried first, then 6 for the old one. Another count, or no such table, is
  // Desconocido.
  if (campos == static_cast<int>(Definicion(CURSOS).Campos.size())) return FormatoCarpeta::Actual;
  if (campos == 6) return FormatoCarpeta::Antiguo;
  return FormatoCarpeta::Desconocido;
}

void CopiarCarpetaDatos(const fs::path& desde, const fs::path& hasta) {
  std::error_code ec;
  fs::create_directories(hasta, ec);
  if (!fs::is_directory(hasta, ec)) throw ErrorGrupos("No se puede crear la carpeta " + NombreCitado(hasta) + ".");
  // The copies replace the other folder's files together (each of its own
  // name in any letter case): a copy cut short leaves that folder as it was.
  GuardadoEntero trabajo(hasta);
  std::vector<std::string> copiados;
  for (const fs::directory_entry& e : fs::directory_iterator(desde, ec)) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2) || !ExtensionDeTabla(e.path())) continue;
    int causa = 0;
    if (!files::copyFile(e.path(), trabajo.Ruta() / e.path().filename(), true, nullptr, &causa))
      throw ErrorEscritura("No se ha podido copiar el archivo " + NombreCitado(e.path()) + " a la carpeta " +
                           NombreCitado(hasta) + ": " + files::systemErrorText(causa) + ".");
    copiados.push_back(e.path().filename().string());
  }
  // A source folder that cannot be opened gives an empty loop, not an exception. Without this test
  // before Confirmar, the copy would be confirmed with no files and pass for a success.
  if (ec) throw ErrorGrupos("No se puede leer la carpeta " + NombreCitado(desde) + ".");
  trabajo.Confirmar(copiados);
}

void AnadirTagsAlumnos(const fs::path& carpetaDatos) {
  const fs::path ruta = RutaTabla(carpetaDatos, ALUM);
  // The tags are added inside ConTabla, as the table is read in FormatoDatos, so both accesses go
  // through the same wrapper.
  ConTabla(ruta, [&] { dbf::addStoredTags(ruta, TagsAlumnosPaso1()); });
}

}  // namespace vardes::grupos
