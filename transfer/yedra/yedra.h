#pragma once
// The Yedra tool's two directions: "exportar" turns a Yedra XML file into the
// exchange tables, "importar" turns the generator's solution and those tables
// into the teachers' regular timetables in a Yedra XML file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "transfer/common/interlocutor.h"
#include "transfer/common/marco.h"

namespace vardes::transfer::yedra {

// A day plan of the file, as the plan dialog shows it (Windows-1252).
struct PlanYedra {
  std::string clave;                // key as written (the dialog lists it so)
  std::string nombre, inicio, fin;  // name, first and last date
  std::vector<std::string> horas;   // names of the plan's periods
};

class InterlocutorYedra : public Interlocutor {
 public:
  // The file holds two or more day plans: the user picks one ("Plantillas
  // Horarias"). The key chosen, without surrounding blanks.
  virtual std::string ElegirPlan(const std::vector<PlanYedra>& planes) = 0;
  // Some teacher lacks X_EMPLEADO or F_TOMAPOS: the user completes the table
  // `proft` ("Control de Profesores"). True when every row was complete when
  // the user left.
  virtual bool CompletarProfesores(const std::filesystem::path& proft) = 0;
};

// "NIVELCAN.DBF", the level table delivered with the tool: beside the
// program's file, else in the program folder.
std::optional<std::filesystem::path> BuscarNivelcan();

// Reads `xml` and replaces the exchange tables with what it holds. Every
// table is written first into a temporary folder and moved into the exchange
// folder only when all are whole: a refused file changes nothing.
Resultado ExportarYedra(const std::filesystem::path& xml, InterlocutorYedra& io);

// Writes the solution as regular timetables into ArchivoResultado(xml).
Resultado ImportarYedra(const std::filesystem::path& xml, InterlocutorYedra& io);

// "D:/Yedra/horario.xml" -> "D:/Yedra/ResultadoVardeshorario.xml".
std::filesystem::path ArchivoResultado(const std::filesystem::path& xml);

// Minutes after midnight as "HH:MM" (510 -> "08:30").
std::string MinutosAHora(long long minutos);
// The session pattern of a number of weekly hours: one digit per session,
// at most 14 sessions ("1111" for 4; 16 -> "3" followed by thirteen "1").
std::string PatronSesiones(long long horas);

}  // namespace vardes::transfer::yedra
