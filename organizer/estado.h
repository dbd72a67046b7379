#pragma once
// The organizer's shared state, held by its main window for the program's
// lifetime and read by every other window: the folders, the wizard's step and
// the current course. Texts from the tables are kept as stored (Windows-1252).
#include <filesystem>
#include <string>

#include "organizer/organizador_datos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

struct CursoActual {
  std::string Turno, Nivel, Curso, TNC;
};

// The wizard's steps.
enum Paso : int {
  PasoIntroduccion = 0,
  PasoDatos = 1,
  PasoCursos = 2,
  PasoAlumnos = 3,
  PasoAsigCur = 4,
  PasoTipos = 5,
  PasoAlumnos2 = 6,
  PasoExportar = 7,
  PasoNomAsg = 20,
  PasoProfes = 21,
  PasoGrupos = 22,
  PasoAulas = 23,
  PasoListados = 24,
};

struct EstadoGrupos {
  fs::path CarpetaPrograma;  // the current folder when the program started
  fs::path CarpetaDatos;     // empty while no data folder is open
  std::string TextoCarpeta;  // the data folder as the window titles show it
  int Paso = PasoIntroduccion;
  CursoActual Curso;

  bool HayCarpeta() const { return !CarpetaDatos.empty(); }
  bool HayCurso() const { return !Curso.TNC.empty(); }
  // Opens a data folder: the path and its display text.
  void AbrirCarpeta(const fs::path& carpeta);
  void CerrarCarpeta();
};

// "&Siguiente": 5 from the export and the side windows, else the next step.
int PasoSiguiente(int paso);
// "&Anterior": 5 from the introduction and the side windows, else the step before.
int PasoAnterior(int paso);

// Which guards a step checks when the "Ir a ..." menu opens it.
struct Guardas {
  bool Carpeta = false;
  bool Curso = false;
};
Guardas GuardasDelMenu(int paso);

// Where navigation ends after the guards: step 1 when the data-folder guard fails
// (it passes on step 1 itself), else step 2 when a course is needed and missing,
// else the step asked for.
enum class GuardaFallida { Ninguna, Carpeta, Curso };
struct Destino {
  int Paso;
  GuardaFallida Fallo;
};
Destino AplicarGuardas(int paso, Guardas guardas, const EstadoGrupos& estado);
// The guards of "&Siguiente" and "&Anterior": the folder always, the course above step 2.
Destino GuardasNavegacion(int paso, const EstadoGrupos& estado);

}  // namespace vardes::grupos
