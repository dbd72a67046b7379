#pragma once
// What the subject-line grids of the data-entry frame accept: the key filter
// (digits only in the number columns; a double quote typed in an hours or
// pattern column becomes "½") and the input masks that a whole entry must
// match before it is stored. Texts are UTF-8.
#include <string>
#include <string_view>

namespace vardes {

// The character a key gives in a column (by field name): the key itself, "½"
// (U+00BD) for a double quote in NHORAS, SESI and SESICON, or 0 when the
// column drops it. Backspace (U+0008) always passes.
char32_t FiltrarTecla(std::string_view campo, char32_t tecla);

// Whether a whole entry fits the column's mask (an empty entry always does):
// NALUM, NCON, NCONFLEX one to three digits; NHORAS up to three digits or "½";
// SESI up to 28 digits, "½" or "."; SESICON up to 28 digits, "(", ")", "½" or
// ".". Any other column takes anything.
bool CumpleMascara(std::string_view campo, std::string_view texto);

// What the column's mask accepts, in words ("" for a column without a mask).
std::string DescripcionMascara(std::string_view campo);

}  // namespace vardes
