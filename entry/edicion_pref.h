#pragma once
// The editing model behind the preference panel: four sections (subject line,
// teacher, group, room), each with its own availability string as loaded from
// the record, the string its grid shows and edits, its preference code painted
// on a blank string, and its preference text. Edits go straight into the model
// records; the panel only draws what this holds and forwards keys, clicks and
// texts. Texts here are Windows-1252, except titles and counts (UTF-8, shown
// as they stand).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/incumplimientos.h"
#include "core/modelo.h"

namespace vardes {

// The sections in the order of their keys.
enum class SeccionPref : int { Asig = 0, Prof = 1, Grup = 2, Aula = 3 };
inline constexpr int kNumSeccionesPref = 4;
inline constexpr std::array<SeccionPref, 4> kSeccionesPref = {SeccionPref::Asig, SeccionPref::Prof, SeccionPref::Grup,
                                                              SeccionPref::Aula};

// Cell of grid row r (1..Horas) and column c (1..2 x Dias): day (c - 1) div 2,
// half (c - 1) mod 2.
inline int IndiceCelda(int fila, int columna, int horas) {
  const int dia = (columna - 1) / 2, medio = (columna - 1) % 2;
  return dia * horas * 2 + (fila - 1) * 2 + medio;
}

// The codes of a section, in the order a space cycles through them: rooms add
// their capacities "1" to "9".
std::string_view CicloCodigos(SeccionPref s);
// True when the code belongs to the section's alphabet.
bool CodigoValido(SeccionPref s, char c);

// What the panel shows and edits of one section.
struct SeccionBuffers {
  std::string Nombre;        // the key (ASIG of the line, ABREV of the entity); empty hides it
  int Slot = -1;             // the entity's record, whatever other record shares its code; -1 none
  std::string Texto;         // the preference text in display form
  char Propio[MAX_CELDAS];   // the entity's own availability as loaded and edited
  char Edicion[MAX_CELDAS];  // what the grid shows (line: the codes typed since the refresh)
  char Pref[MAX_CELDAS];     // the preference code painted on a blank string
  bool Visible = false;
  std::string Titulo;    // UTF-8
  std::string Recuento;  // UTF-8
};

class EdicionPref {
 public:
  explicit EdicionPref(Modelo& m);

  // --- Loading (what the data frame does before Actualizar).
  // No section, no line, empty keys and texts, own strings all ".".
  void Vaciar();
  // The entity section of the kind with the key `abrev` (cp1252); when the key
  // names one record, its text and availability string come with it.
  void CargarRecurso(TipoRecurso tipo, std::string_view abrev);
  // The entity section of the record in `slot` (a record page's current
  // record): that record, even when another shares its code.
  void CargarRegistro(TipoRecurso tipo, int slot);
  // The line in slot `slot` (nothing when it is not a used slot): its section,
  // and those of its group, teacher and room. `aula` picks AULA0..AULA4 as the
  // room shown (0 unless several rooms per line are allowed).
  void CargarLinea(int slot, int aula = 0);

  // --- Refresh: the grids' strings, visibility, titles and counts.
  void Actualizar();

  // --- Editing.
  // Asked when an edit of a record (a cell, the text, a cut or a paste)
  // leaves placed sessions newly breaking a rule (a class on a cell now
  // forbidden, a clause it now breaks): true keeps the edit, false takes it
  // back whole. Unset: every edit stays.
  std::function<bool(const std::vector<Incumplimiento>&)> ConfirmarIncumplidas;
  // The section that has, or last had, the focus; -1 for none (after a load).
  int TipoPref = -1;
  // A key typed on cell `celda` of the section: returns the code stored in the
  // grid's string (a space cycles; capitals become small), or 0 when the key
  // is no code of the section, which changes nothing. Nothing is written to
  // the record yet.
  char Tecla(SeccionPref s, int celda, char tecla);
  // Sets the code of a cell directly (painting with the mouse), then ends the
  // edit as TerminarEdicion does. False when the cell did not take the code
  // (a clause of the text covers it, or no section is loaded).
  bool Pintar(SeccionPref s, int celda, char codigo);
  // End of the edit of cell `celda`: a cell not covered by a clause of the
  // text takes the grid's code into the own string (with half hours off, both
  // halves of the hour); a covered one shows the clause's code again. Then the
  // own string is written into the record and the line's combined view
  // recomputed. False when the cell kept the clause's code.
  bool TerminarEdicion(SeccionPref s, int celda);
  // The text of a section committed: normalised through the grammar (lines
  // lose "Alt", rooms their capacity clauses), stored as the record's code,
  // then a refresh.
  void ConfirmarTexto(SeccionPref s, std::string texto);
  // The panel's clipboard of one availability string and one text, shared by
  // the four sections.
  void Copiar(SeccionPref s);
  void Cortar(SeccionPref s);
  void Pegar(SeccionPref s);
  bool HayPortapapeles() const { return hayPorta_; }

  // --- What the panel draws.
  const SeccionBuffers& Seccion(SeccionPref s) const { return sec_[static_cast<std::size_t>(s)]; }
  SeccionBuffers& Seccion(SeccionPref s) { return sec_[static_cast<std::size_t>(s)]; }
  // The code shown on a cell: the line's combined view, the others' Edicion.
  char CodigoMostrado(SeccionPref s, int celda) const;
  int AsigPref = -1;  // the line shown, -1 none
  char CuadroCombinado[MAX_CELDAS];
  bool PrefCargada = false;
  int AnchoLeyenda = 0;  // 0, 82 or 186
  const Modelo& Datos() const { return m_; }

 private:
  // The record a section writes to: the line, or the single entity of the key.
  TRecurso* Registro(SeccionPref s);
  // The slot of the record a section shows; -1 none.
  int SlotDe(SeccionPref s) const;
  // Runs an edit of section s; when it leaves placed sessions newly breaking
  // a rule and ConfirmarIncumplidas says no, the record and the section come
  // back as they were (false). Edits inside an edit are judged with it.
  bool Vigilar(SeccionPref s, const std::function<void()>& cambio);
  bool vigilando_ = false;
  void EscribirCuadro(SeccionPref s);
  // The text of a section written into its record, then a refresh.
  void EscribirTexto(SeccionPref s, std::string texto);
  void Recuentos();

  Modelo& m_;
  std::array<SeccionBuffers, 4> sec_{};
  char portaCuadro_[MAX_CELDAS];
  std::string portaTexto_;
  bool hayPorta_ = false;
};

// The preference text normalised for a section: "alt" struck from a line's
// text, capacity clauses from a room's, then read and printed back through the
// grammar (at most 80 characters). `codigo` receives the code (41 bytes).
std::string NormalizarTextoPref(SeccionPref s, std::string texto, char* codigo, int dias, int horas);

}  // namespace vardes
