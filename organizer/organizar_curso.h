#pragma once
// The automatic organizer on a course of a data folder without the types
// window: the working copies are loaded (and the types computed when asked),
// the organizer runs, and a run that ended or was stopped is saved and
// followed by what the window does after it (the copies reloaded, the students
// placed into their groups and divisions, the connections counted). All of it
// happens on copies of the tables in a work folder: the tables that changed
// replace the stored ones together at the end, and a refused run changes
// nothing. Used by grupos-org, the benchmark and the tests.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "organizer/colocar_alumnos.h"
#include "organizer/organizador.h"
#include "organizer/tipos.h"

namespace vardes::grupos {

namespace fs = std::filesystem;

struct PeticionOrganizar {
  fs::path CarpetaDatos;
  std::string TNC;
  ModoOrganizar Modo = ModoOrganizar::Todos;
  OpcionesOrganizar Opciones;
  Numeracion Letras;           // read and written
  bool CalcularTipos = false;  // the types computed first from the students (the old ones deleted)
  std::vector<int> Seleccion;  // N of the types selected for "uno" (as loading numbers them)
};

struct InformeOrganizar {
  std::optional<std::string> Rechazo;  // the course could not be organized (UTF-8)
  ResultadoOrganizar Resultado;
  int Tipos = 0;  // types of the course
  bool Guardado = false;
  int AlumnosEnGrupo = 0;  // students of alum.dbf given a group afterwards
  int AlumnosMovidos = 0;  // ... that had one before and now have another group or other divisions, or none
};

// What the types window does after a saved run, in the data folder (or its
// copies) `carpeta`: the working copies loaded again, the type texts, the
// students placed into their groups and divisions as `modo` says, the
// connections counted.
struct DespuesDeOrganizar {
  ContadoresTipos Contadores;
  ListasTipos Listas;
  ColocacionAlumnos Colocacion;
};
DespuesDeOrganizar DespuesDeGuardar(const fs::path& carpeta, const std::string& tnc, Recolocar modo,
                                    const OpcionesTextos& textos);

// Marks SELEC on the types of tipos2.dbf numbered in `n`, and clears it on the others.
void MarcarSeleccion(const fs::path& carpetaDatos, const std::vector<int>& n);

// Tables refused (damaged, no regular file, alum.dbf or asigcur.dbf missing) are an ErrorGrupos naming them;
// tables that could not be written (read-only, a full disk) an ErrorEscritura.
// Either way the data folder is as it was.
InformeOrganizar OrganizarCurso(const PeticionOrganizar& p, AnfitrionOrganizador& anfitrion);

}  // namespace vardes::grupos
