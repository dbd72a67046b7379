#pragma once
// What an export left in the exchange folder against what the data folder's
// tables say, course by course: for each course of cursos.dbf its row of
// CURSOST, the hours of its subjects in ASIGCURT, its students' groups,
// subjects and divisions in ALUMNOST, and, for a course with types in groups,
// its groups in GRUPOST and its rows of TIPGRUP.DBF and CONEX.DBF (none there
// for a course without). A difference the export named (classes or rows it
// left, tables missing, courses kept from another export) is no fault; a
// course of this folder named as another folder's is one. Codes go through
// the whole codes CODIGOS.DBF carries. Each fault is a line naming the course.
#include <filesystem>
#include <string>
#include <vector>

#include "organizer/exportar.h"

namespace vardes::grupos::prueba {

namespace fs = std::filesystem;

std::vector<std::string> CompararIntercambio(const fs::path& carpetaDatos, const fs::path& intercambio,
                                             const ResultadoExportacion& r);

}  // namespace vardes::grupos::prueba
