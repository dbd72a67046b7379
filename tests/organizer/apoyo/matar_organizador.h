#pragma once
// The organizer's writers cut short: killed at a system call of their write
// (each one in turn, as the file layer counts them), or on a full disk, and
// the data folder opened again by grupos-org, from its own working folder and
// from another one that holds a folder of the same name. The folder must then
// be whole, all as before or all as after the write, with nothing left of the
// write; the other folder of the same name untouched; and grupos-org must open
// it as it opens the folder before or after.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

// The folders a writer works on, named as a user types them (relative to the
// working folder of the process that writes): the data folder and the
// exchange folder.
inline const fs::path kDatos = "2024-25";
inline const fs::path kIntercambio = "VTEMP";

struct EscritorOrganizador {
  std::string Nombre;
  // The write, made by a process whose working folder holds kDatos and
  // kIntercambio, on the course `tnc`. Empty for grupos-org itself.
  std::function<void(const std::string& tnc)> Escribir;
  // grupos-org's arguments after the data folder, for grupos-org itself.
  std::vector<std::string> Argumentos;
  // What the write needs besides a year's folders `dir` holds (a student
  // annulled in the grid, a table removed, another folder to copy over, the
  // old format), made before it.
  std::function<void(const fs::path& dir, const std::string& tnc)> Preparar = {};
  // Drawn by the organizer's walk; the writers added later are not, so that
  // the walk's rows keep their walks seed by seed.
  bool EnElPaseo = true;
  // A kill that leaves the folder wrong and is not mended yet: the test
  // table passes over it unless PASEO_PENDIENTES=1 (the bench runs it).
  bool Pendiente = false;
};

// grupos-org's run, the run and the change of the types window, "Suprimir
// línea" on a student, the students window left after a student annulled,
// the export, the import over the data folder, the conversion of an old
// folder (which Preparar makes for it), "Salvar datos como" over another folder,
// a missing table made when the folder is opened, a subject's code
// changed in "4 - Asignaturas del curso" and in the names window, a
// subject its students take deleted in "4 - Asignaturas del curso", and in
// "2 - Cursos" a course given another key (with its students, or with only
// its subjects), fewer groups than it has with students, or deleted.
std::vector<EscritorOrganizador> EscritoresOrganizador();

// What a writer finds in `dir` (made anew): a year of `cursos` courses of
// `alumnos` students, the first course organized; for the conversion, an
// old-format data folder instead. The course key the writer works on.
std::string PrepararEscritor(const EscritorOrganizador& e, const fs::path& dir, int cursos = 1, int alumnos = 60,
                             uint32_t semilla = 1);

struct ResultadoMatarOrganizador {
  std::string Escritor;
  bool NadaQueEscribir = false;     // the write refuses these folders, or changes nothing in them
  std::string Motivo;               // ... why
  long Llamadas = 0;                // the system calls of its whole write
  int Muertes = 0;                  // kills tried
  std::vector<std::string> Fallos;  // what a kill left wrong
};

// The writer killed at each of the calls `elegir` chooses among the system
// calls of its whole write (1 to the number it is given; all of them when
// empty), with the folders of `base` (as PrepararEscritor left them) copied
// under `trabajo` (an empty folder), each kill opened again by grupos-org
// from the folder and from another one. `programa` is the grupos-org run
// (the built one when empty).
ResultadoMatarOrganizador MatarEnLlamadas(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc,
                                          const fs::path& trabajo,
                                          const std::function<std::vector<long>(long total)>& elegir = {},
                                          const fs::path& programa = {});
// The last `n` calls of a write of `total`.
std::vector<long> Ultimas(long total, long n);
// The system calls of the writer's whole write on the folders of `base`.
// `programa` as for MatarEnLlamadas.
long LlamadasDe(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc, const fs::path& trabajo,
                const fs::path& programa = {});

// The writer on a full disk: the folders of `base` on a small file system
// of their own with `libres` bytes left. The write either ends whole (all as
// after it) or fails saying "no queda espacio" with the folders as they were;
// nothing is left of it.
struct ResultadoDiscoLleno {
  bool Posible = true;           // false: no file system of its own could be made here
  bool NadaQueEscribir = false;  // the write refuses these folders, or changes nothing in them
  bool Hecho = false;            // the write ended whole
  std::string Mensaje;           // what it said when it failed
  std::string Fallo;             // what was wrong, "" when it held
};
ResultadoDiscoLleno EnDiscoLleno(const EscritorOrganizador& e, const fs::path& base, const std::string& tnc,
                                 const fs::path& trabajo, long libres);
// Whether full disks can be made here (a mount namespace of one's own).
bool HayDiscosLlenos();

}  // namespace vardes::grupos::prueba
