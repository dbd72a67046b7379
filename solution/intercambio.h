#pragma once
// Swapping two bands of the week: everything placed in one day/hour band for
// the teachers, groups and rooms that match three patterns changes place
// with what is placed in the other band, through the manual placement checks
// and the change dialog. A band is a day and an hour, every day at an hour,
// or every hour of a day. A refused or impossible swap puts everything back.
#include <string>

#include "generation/manual.h"

namespace vardes {

struct BandasIntercambio {
  // Days and hours from 0; a negative value means every day / every hour.
  int Dia1 = -1, Hora1 = -1, Dia2 = -1, Hora2 = -1;
  // Patterns of the teacher, group and room abbreviations (Windows-1252):
  // "*" any, "X*" a prefix, "*X" a substring, else the exact text.
  std::string Prof = "*", Grupo = "*", Aula = "*";
};

// 1 when the bands name a swap this command makes: two different bands
// inside the week, both with a day or both every day, both with an hour or
// both every hour.
bool BandasValidas(const Modelo& m, const BandasIntercambio& b);

// Swaps the bands. Returns 0 when there is nothing to swap or the swap went
// through without a dialog, 2 when it was impossible or refused (everything
// back as it was), otherwise the dialog's answer (200 placed, 6 placed and the
// blocks it displaced are to be generated).
int IntercambiarHoras(Modelo& m, EdicionManual& ed, const BandasIntercambio& b);

}  // namespace vardes
