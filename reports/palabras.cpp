/*
 * Keeps editable copies of the printed words in the same field layout as the settings. The
 * constructor copies the words in, getters and setters work on the copies, converting to and from
 * UTF-8, and Aceptar copies them back; until then the settings stay untouched. The settings object
 * is held by reference and must outlive this one.
 */
#include "reports/palabras.h"

#include <algorithm>
#include <cstring>

#include "core/traduccion.h"
#include "platform/text.h"

namespace vardes::informes {

namespace {

// Index: TituloImpresion.
constexpr const TextoIdioma (&kTitulos)[4] = TITULOS_IMPRESION;

// UTF-8 text as Windows-1252 of at most `max` characters, in a field.
void Poner(char* campo, std::size_t tam, std::string_view utf8, int max) {
  // Converted before cutting: in Windows-1252 a character is one byte, so max counts characters
  // and the cut cannot split one.
  std::string s = text::utf8ToCp1252(utf8);
  if (s.size() > static_cast<std::size_t>(max)) s.resize(static_cast<std::size_t>(max));
  text::copyToField(campo, tam, s);
}

std::string Leer(const char* campo, std::size_t tam) {
  return text::cp1252ToUtf8(text::fieldView(campo, tam));
}

// A counted text of a row label: length byte and zero-terminated bytes.
void PonerContado(std::uint8_t& lon, char* campo, std::size_t tam, std::string_view utf8, int max) {
  Poner(campo, tam, utf8, max);
  // Counted from the field after the cut: "10:30:15" with a maximum of 5 stores "10:30" and length
  // 5.
  lon = static_cast<std::uint8_t>(std::strlen(campo));
}

bool Dentro(int i, int n) {
  return i >= 0 && i < n;
}

}  // namespace

std::string_view ClaveTitulo(TituloImpresion t) {
  // Not range-checked, so the title must be 0 to 3.
  return kTitulos[t].clave;
}
std::string_view ClaveDia(int dia) {
  // Not range-checked either: the day must be 0 to 6.
  return DIAS_SEMANA[dia].clave;
}

PalabrasImpresion::PalabrasImpresion(Configuracion& config, bool mediasHoras)
    : config_(config), mediasHoras_(mediasHoras) {
  // Whole blocks are copied byte for byte, so the copies must keep the types and dimensions of the
  // settings' arrays.
  std::memcpy(titulos_, config.TitulosImpresion, sizeof titulos_);
  std::memcpy(dias_, config.NombresDias, sizeof dias_);
  std::memcpy(horas_, config.TextosHoras, sizeof horas_);
  std::memcpy(celdas_, config.TextosCeldas, sizeof celdas_);
}

std::string PalabrasImpresion::Titulo(TituloImpresion t) const {
  return Leer(titulos_[t], LON_TITULO_IMPRESION);
}
void PalabrasImpresion::SetTitulo(TituloImpresion t, std::string_view texto) {
  Poner(titulos_[t], LON_TITULO_IMPRESION, texto, kMaxTitulo);
}

std::string PalabrasImpresion::Dia(int dia) const {
  return Dentro(dia, 7) ? Leer(dias_[dia], LON_NOMBRE_DIA) : std::string();
}
void PalabrasImpresion::SetDia(int dia, std::string_view texto) {
  if (Dentro(dia, 7)) Poner(dias_[dia], LON_NOMBRE_DIA, texto, kMaxDia);
}

std::string PalabrasImpresion::NumeroHora(int fila) const {
  // The hour number has no setter here; Aceptar returns it as it was copied.
  return Dentro(fila, NUM_TEXTOS_HORAS) ? Leer(horas_[fila].Hora, sizeof horas_[fila].Hora) : std::string();
}
std::string PalabrasImpresion::TextoHora(int fila) const {
  return Dentro(fila, NUM_TEXTOS_HORAS) ? Leer(horas_[fila].Etiqueta, sizeof horas_[fila].Etiqueta) : std::string();
}
std::string PalabrasImpresion::InicioHora(int fila) const {
  if (!Dentro(fila, NUM_TEXTOS_HORAS)) return {};
  const TTextoHora& h = horas_[fila];
  // The start time is read by its stored length, held to the field's size so that a larger count
  // in the settings cannot read past it.
  return Leer(h.Inicio, std::min<std::size_t>(h.LonInicio, sizeof h.Inicio));
}
std::string PalabrasImpresion::MinutosHora(int fila) const {
  if (!Dentro(fila, NUM_TEXTOS_HORAS)) return {};
  const TTextoHora& h = horas_[fila];
  return Leer(h.Minutos, std::min<std::size_t>(h.LonMinutos, sizeof h.Minutos));
}
void PalabrasImpresion::SetTextoHora(int fila, std::string_view texto) {
  // FilaEditable is not consulted: a row in range is written even when half hours are off, so the
  // caller decides which rows to offer.
  if (Dentro(fila, NUM_TEXTOS_HORAS)) Poner(horas_[fila].Etiqueta, sizeof horas_[fila].Etiqueta, texto, kMaxTextoHora);
}
void PalabrasImpresion::SetInicioHora(int fila, std::string_view texto) {
  if (!Dentro(fila, NUM_TEXTOS_HORAS)) return;
  TTextoHora& h = horas_[fila];
  // Goes through PonerContado because the length byte must change with the text; InicioHora reads
  // no further than that length.
  PonerContado(h.LonInicio, h.Inicio, sizeof h.Inicio, texto, kMaxInicioHora);
}
void PalabrasImpresion::SetMinutosHora(int fila, std::string_view texto) {
  if (!Dentro(fila, NUM_TEXTOS_HORAS)) return;
  TTextoHora& h = horas_[fila];
  PonerContado(h.LonMinutos, h.Minutos, sizeof h.Minutos, texto, kMaxMinutosHora);
}

std::string PalabrasImpresion::TextoCelda(int dia, int fila) const {
  // Day and row are both checked; outside the week the answer is empty, and SetTextoCelda ignores
  // the call.
  if (!Dentro(dia, 7) || !Dentro(fila, NUM_TEXTOS_HORAS)) return {};
  return Leer(celdas_[dia][fila], LON_TEXTO_CELDA_CONF);
}
void PalabrasImpresion::SetTextoCelda(int dia, int fila, std::string_view texto) {
  if (Dentro(dia, 7) && Dentro(fila, NUM_TEXTOS_HORAS))
    Poner(celdas_[dia][fila], LON_TEXTO_CELDA_CONF, texto, kMaxTextoCelda);
}

// The words are the data set's own: the language file is the language's,
// shared by every school, and keeps what it has (a school's title words
// written there would come back to another school at a language change, and
// to this one in place of its own).
bool PalabrasImpresion::Aceptar(std::string*) {
  // Replaces the four blocks whole, so changes made to these words in the settings since the
  // constructor ran are overwritten.
  std::memcpy(config_.TitulosImpresion, titulos_, sizeof titulos_);
  std::memcpy(config_.NombresDias, dias_, sizeof dias_);
  std::memcpy(config_.TextosHoras, horas_, sizeof horas_);
  std::memcpy(config_.TextosCeldas, celdas_, sizeof celdas_);
  return true;
}

}  // namespace vardes::informes
