#pragma once
// The week timetable of one subject: for every hour (half hour with half hours)
// and every day, who teaches the subject then, to which group and in which room.
// It is built from the current solution into the table horarioasig.dbf of the
// program folder (one row per hour row, a memo field per day holding its entries
// one a line) and printed from it on a landscape A4 sheet.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "reports/listados.h"
#include "reports/pagina.h"

namespace vardes::informes {

inline constexpr const char* kTablaHorarioAsig = "horarioasig.dbf";

struct FilaHorarioAsig {
  int N = 0;                        // half-hour row of the day
  std::string Hora;                 // its label (Windows-1252)
  std::array<std::string, 7> Dias;  // the entries of each day, each ended by CR LF (Windows-1252)
};

struct HorarioAsignatura {
  std::string Nombre;  // the subject's name (Windows-1252)
  std::vector<FilaHorarioAsig> Filas;
  int MaxCelda = 0;  // most entries in one cell
};

// The subject's timetable from the placed sessions; `materia` a subject index.
// An entry is the teacher's name, then " (group-room)", " (group)" or " (room)"
// as the session has them (its effective teacher, group and room).
HorarioAsignatura ConstruirHorarioAsignatura(const Modelo& m, const Configuracion& cfg, int materia);

// Deletes and creates horarioasig.dbf in the folder and writes the rows. False
// with `error` when it cannot be written.
bool EscribirTablaHorarioAsig(const std::filesystem::path& carpeta, const HorarioAsignatura& h,
                              std::string* error = nullptr);

// The report: title "<timetable word> - <subject name>", a column per day of the
// week (every day of the data set), a row per hour row, each row high enough for
// the fullest cell.
Documento InformeHorarioAsignatura(const Configuracion& cfg, const EntornoInforme& e, const HorarioAsignatura& h,
                                   int dias);

}  // namespace vardes::informes
