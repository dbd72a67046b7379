#pragma once
// The words printed on and around timetables, as the printed-words editor edits
// them: the four title words (timetable, teacher, group, room), the seven day
// names, the labels of the half-hour rows of a day (text, start time, minutes) and
// the label of every cell of the week.
//
// The editor works on copies of the data set's words, as its settings spell
// them: opening it changes nothing, and neither does OK with nothing edited.
// Accepting puts every copy into the settings; the words are the school's and
// never go into the language file, which every school shares (a language
// change then leaves a school's own words as they are). Cancelling changes
// nothing.
//
// Texts in and out are UTF-8; the settings keep them in Windows-1252. Each kind of
// text has its longest length in characters; longer input is cut to it.
#include <array>
#include <string>
#include <string_view>

#include "core/configuracion.h"

namespace vardes::informes {

// Longest texts, in characters.
inline constexpr int kMaxTitulo = 20;
inline constexpr int kMaxDia = 20;
inline constexpr int kMaxTextoHora = 15;
inline constexpr int kMaxInicioHora = 5;
inline constexpr int kMaxMinutosHora = 3;
inline constexpr int kMaxTextoCelda = 15;

// The language-file key of each title word, by TituloImpresion, and of each day.
std::string_view ClaveTitulo(TituloImpresion t);
std::string_view ClaveDia(int dia);

class PalabrasImpresion {
 public:
  // Copies the words of the settings. `mediasHoras`: whether the data set uses
  // half hours (else only the rows of whole hours are edited).
  PalabrasImpresion(Configuracion& config, bool mediasHoras);

  std::string Titulo(TituloImpresion t) const;
  void SetTitulo(TituloImpresion t, std::string_view texto);  // cut at 20 characters

  std::string Dia(int dia) const;  // 0 = Monday
  void SetDia(int dia, std::string_view texto);

  // The half-hour rows of a day, 0 to 39.
  bool FilaEditable(int fila) const { return mediasHoras_ || fila % 2 == 0; }
  std::string NumeroHora(int fila) const;
  std::string TextoHora(int fila) const;
  std::string InicioHora(int fila) const;
  std::string MinutosHora(int fila) const;
  void SetTextoHora(int fila, std::string_view texto);
  void SetInicioHora(int fila, std::string_view texto);
  void SetMinutosHora(int fila, std::string_view texto);

  std::string TextoCelda(int dia, int fila) const;
  void SetTextoCelda(int dia, int fila, std::string_view texto);

  // OK: the settings take every word. Nothing is written to a file: the
  // settings are saved with the data set. Always true (`error` is for a
  // caller that checks).
  bool Aceptar(std::string* error = nullptr);

 private:
  Configuracion& config_;
  bool mediasHoras_;
  char titulos_[4][LON_TITULO_IMPRESION];
  char dias_[7][LON_NOMBRE_DIA];
  TTextoHora horas_[NUM_TEXTOS_HORAS];
  char celdas_[7][NUM_TEXTOS_HORAS][LON_TEXTO_CELDA_CONF];
};

}  // namespace vardes::informes
