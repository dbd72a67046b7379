#pragma once
// Swapping two bands of the week: everything placed in one day/hour band for
// the teachers, groups and rooms that match three patterns changes place
// with what is placed in the other band, through the manual placement checks
// and the change dialog. A band is a day and an hour, every day at an hour,
// or every hour of a day. A refused or impossible swap puts everything back.
#include <string>
#include <vector>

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

// Two classes (subject, group and teacher abbreviations, Windows-1252) whose
// teachers change place: the sessions of the first get the second's teacher
// and the reverse, without moving; the placed ones go through the checks at
// their own cells. Only the classes' own sessions and subject lines change.
struct ClasesIntercambio {
  std::string Asig1, Grupo1, Prof1;
  std::string Asig2, Grupo2, Prof2;
};

// Swaps the teachers. Returns -1 when a class names nothing (after the
// message of the unknown name, or "SPrimAsig1"/"SPrimAsig2" when it has no
// session), 2 when refused or impossible (everything back), otherwise 0 or
// the dialog's answer as IntercambiarHoras. `lineas` receives the subject
// lines whose teacher changed (the working table follows them).
int IntercambiarClases(Modelo& m, EdicionManual& ed, const ClasesIntercambio& c, std::vector<int>* lineas = nullptr);

}  // namespace vardes
