#pragma once
// The data folders of the organizer: one sub-folder of the program folder per
// school year. Their listing, the check of a new folder's name, the recognition
// of a folder's format, the copy under a new name ("Salvar datos como") and the
// tags the wizard's first step adds. Folder names are UTF-8, as the file system
// and the windows have them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardes::grupos {

namespace fs = std::filesystem;

// The sub-folders of the program folder a user may choose: plain folders that
// are neither hidden (a name starting with ".") nor read-only, sorted by name.
std::vector<std::string> CarpetasDeDatos(const fs::path& carpetaPrograma);

// The folder grupos works in when started in `actual`: `actual` itself when it
// is the user's working folder `home` or holds a data folder (a sub-folder with
// a course table, of either format); otherwise `home`, made when missing (a
// start from a desktop menu or from a folder of the user's own would list that
// folder's sub-folders as data folders and import into it). Nothing when
// `actual` is kept, or when `home` cannot be made (`error`, Spanish).
std::optional<fs::path> CarpetaProgramaGrupos(const fs::path& actual, const fs::path& home,
                                              std::string* error = nullptr);

// Why a typed folder name cannot be a data folder (empty, ".", "..", with a
// path separator or a drive, too long); nothing when it can. A data folder is
// always a plain child of the program folder.
std::optional<std::string> ErrorNombreCarpeta(std::string_view nombre);

// The question before an import or a copy replaces the tables of a folder
// that exists: it names the folder and what is lost, and says there is no copy.
enum class SustituyeCon { Importacion, Copia };
std::string PreguntaCarpetaExistente(const fs::path& carpeta, SustituyeCon con);

// The format of a data folder by the field count of its cursos.dbf: 38 the
// current one, 6 the older ("T2") one. A folder without cursos.dbf, or with
// another count, is not recognised. A cursos.dbf that cannot be read is refused
// with an ErrorGrupos naming it.
enum class FormatoCarpeta { Actual, Antiguo, Desconocido };
FormatoCarpeta FormatoDatos(const fs::path& carpetaDatos);

// Copies the tables of a data folder (.dbf with their .mdx index and .dbt memo
// files) into another folder, made with its parents when missing; they replace
// that folder's files of the same names all together, or none does. A file
// that cannot be copied is an ErrorGrupos naming it; the source is never changed.
void CopiarCarpetaDatos(const fs::path& desde, const fs::path& hasta);

// Adds the tags GRUPO and OPCION to alum.dbf when it does not store them yet.
void AnadirTagsAlumnos(const fs::path& carpetaDatos);

}  // namespace vardes::grupos
