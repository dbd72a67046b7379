#pragma once
// What the tests of a school's files and their benchmarks share: a school
// written as a user's folder holds it (its data set and its own settings),
// the window's reader, every writer of the pair, a writer killed at each
// system call of its write in turn, and a seeded walk over what people do
// with the files between sessions of the program.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"

namespace vardes::archivos {

namespace fs = std::filesystem;

// Settings that are a school's own and no default: its day names
// ("<marca>-LUNES" ...), hour labels, printed words and a cell layout.
void MarcarAjustes(Configuracion& c, const std::string& marca);

// Writes a school to `dat`: the synthetic school of `semilla` with a week of
// `dias` days and `horas` hours, and beside it the settings MarcarAjustes
// gives `marca` (none when `marca` is empty).
void EscribirEscuela(const fs::path& dat, const std::string& marca, uint32_t semilla = 1, int dias = 5, int horas = 6);

// A data-set file opened as the window opens it, in a session of its own
// (a program folder of its own under `programa`).
struct Apertura {
  bool abierto = false;
  std::string datos;   // the data-set file's bytes
  std::string imagen;  // ImagenAjustesDeDatos of the settings it opened with
  std::string dia0;    // its first day's name
  // The names of its days and the labels of its hours (UTF-8), as the
  // timetables show them.
  std::vector<std::string> dias, horas;
  // The weekday of each day (0 Monday, -1 none) and the identity of each
  // hour the settings it opened with give them.
  std::vector<int> diasSemana, identHoras;
  std::string cfg;  // the bytes of its settings file (empty: none)
  std::vector<std::string> mensajes, preguntas;
};
Apertura AbrirComoVentana(const fs::path& dat, const fs::path& programa);
// Whether `a` shows the week `dias` (the weekday of each day) and `idents`
// (the identity of each hour) of its data set, each day and hour with the
// text one of the settings files `cfgs` (bytes; empty: none, the defaults)
// gives its weekday or hour, its defaults where that one has none: never
// the text of another day or hour, as settings laid by place would show.
// Empty when so; else what is wrong.
std::string SemanaMostrada(const Apertura& a, const std::vector<int>& dias, const std::vector<int>& idents,
                           const std::vector<std::string>& cfgs);

// The settings image of a data set opened without a settings file.
std::string ImagenPorDefecto(int horas);

// The week edits a school makes in the structure editor, applied to the
// open data set `m` with its settings `c`: 0 Wednesday deleted and a day
// inserted at the fifth place; 1 an hour inserted before the first and the
// last one deleted; 2 the first day deleted; 3 a day inserted first; 4 an
// hour inserted; 5 the first hour deleted. False when the week's size left
// no room for it (nothing changed).
inline constexpr int NUM_CAMBIOS_SEMANA = 6;
bool CambiarSemana(Modelo& m, Configuracion& c, int cual);

// The headless tools, and a run of one: its exit status (-SIGNAL when a
// signal ended it), killed at system call `matarEn` (0: never).
const char* BinVardesGen();
const char* BinVardesDat();
int Ejecutar(const std::vector<std::string>& args, long matarEn = 0, std::string* salida = nullptr);

// A writer of the pair.
struct Escritor {
  std::string nombre;
  // Puts the files there before the write into the empty folder `dir`; the
  // data-set file whose pair the write replaces or makes.
  std::function<fs::path(const fs::path& dir)> preparar;
  // A writer of this process: opens and changes what it writes (nothing on
  // disk) and returns the write.
  std::function<std::function<void()>(const fs::path& dir)> abrir;
  // A headless writer: its command line.
  std::function<std::vector<std::string>(const fs::path& dir)> orden;
};
// Salvar, Salvar como, the kept state, the automatic backup, the merge's
// result, vardes-gen -o, vardes-dat resave.
std::vector<Escritor> Escritores();

struct ResultadoMatar {
  std::string escritor;
  int muertes = 0;                  // kills tried
  int reabiertas = 0;               // reopened with the school's own settings
  std::vector<std::string> fallos;  // what a kill left wrong
};
// Kills the writer at each system call of its write in turn, and after each
// kill reopens the file as the window does: the data set there must be the
// old or the new one, whole, with the school's own settings, old or new,
// never the defaults, and no settings file gone. With `ultimas` > 0 a short
// run: a headless writer is killed at its last `ultimas` calls only (where
// it writes the pair), and each kill is looked at through the settings the
// window's reader takes and the data set's bytes, without reading the data
// set again. `trabajo` is an empty folder.
ResultadoMatar MatarEnCadaLlamada(const Escritor& e, const fs::path& trabajo, int ultimas = 0);

struct ResultadoPaseo {
  int pasos = 0;
  std::map<std::string, int> cuenta;  // steps by kind
  std::vector<std::string> fallos;
};
// A seeded walk of `pasos` steps over a school's files in `trabajo` (an empty
// folder): copy, rename, move to another folder, restore an older data set
// or settings file, drop one of the two, change letter case, make them
// read-only, open with the window's reader and the headless tools, save,
// reopen. After every step each school there must open with a data set the
// user saved and its own settings (the defaults where it never had any), and
// nothing was deleted. `herramientas` false leaves the headless tools out.
ResultadoPaseo Pasear(uint64_t semilla, int pasos, const fs::path& trabajo, bool herramientas = true);

}  // namespace vardes::archivos
