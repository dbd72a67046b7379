#pragma once
// The clause composer of the preference wizard: what "Añadir" appends to the
// sample text, normalised through the preference grammar. Texts are
// Windows-1252 ("½" is one byte).
#include <array>
#include <string>

namespace vardes {

// The codes of the wizard's kinds of clause, items 0 to 5.
inline constexpr char kCodigosAsistente[] = "zxpado";
// The grammar's day letters, Monday to Sunday.
inline constexpr char kLetrasDias[] = "LMXJVSD";

// The choices of the wizard's controls.
struct OpcionesAsistente {
  int tipo = 1;             // item of the kind list, -1 none
  std::string desde = "0";  // hour bounds as typed
  std::string hasta;
  bool todosDias = true;  // one clause for every day
  bool numDias = false;   // one clause for a number of days
  std::string textoNumDias = "6";
  std::array<bool, 7> dias{};  // one clause per checked day
};

// The sample after one press of "Añadir". `completo` is false when the
// grammar would have dropped some of the text (a clause beyond ten or beyond
// 80 characters, a clause it cannot read): the sample is then left as it was.
struct ResultadoAsistente {
  std::string texto;
  bool completo = true;
};
ResultadoAsistente AnadirClausulas(const std::string& muestra, const OpcionesAsistente& o, int dias, int horas);

// The clauses of a text as the grammar reads it (its normalised text), so that
// the wizard can tell whether a text keeps all it says.
int ClausulasTexto(const std::string& texto, int dias, int horas);

}  // namespace vardes
