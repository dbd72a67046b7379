/*
 * Tells which weekday stands in each day place of a week and which identity each hour carries, and
 * uses both to carry names, texts and cells over when days or hours are added, removed or
 * reordered. The settings hold weekdays and identities in a short form, zeros for a week never
 * changed, which the readers here expand and the writers restore where they can. A week cut out of
 * the settings as SemanaDatos can then be compared with another: days match by weekday, hours by
 * identity, and a cell by both plus its half hour. Texts still equal to their place's default are
 * not carried but replaced by the new place's default.
 */
#include "core/semana.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/nombres_dias.h"
#include "platform/text.h"

namespace vardes {

// Gives 0 to 6 for each of the first `dias` places and -1 for the rest. Stored weekdays win;
// otherwise the names are read, and if one of them fails the test all the places fall back to
// their position.
std::array<int, 7> DiasDeLaSemana(const Configuracion& c, int dias) {
  std::array<int, 7> r;
  r.fill(-1);
  dias = std::clamp(dias, 0, 7);
  if (SemanaCambiada(c)) {
    for (int d = 0; d < dias; ++d) {
      const uint8_t w = c.DiasSemana[d];
      r[static_cast<std::size_t>(d)] = w >= 1 && w <= 7 ? w - 1 : -1;
    }
    return r;
  }
  // Each name a later weekday than the one before, the week going round at
  // most once ("Domingo", "Lunes", ... starts on Sunday).
  const NombresSemana idioma = NombresDelIdioma();
  bool porNombre = true;
  int vuelta = 0;
  for (int d = 0; d < dias && porNombre; ++d) {
    const int w = DiaDeLaSemana(text::fieldView(c.NombresDias[d]), idioma);
    // Steps forward add up: weekdays 6, 0, 1 add 1 and 1 and pass, while 0, 2, 1 add 2 and 6,
    // reach 8 and fail. A repeated weekday adds 0, so the next line has to refuse it separately.
    if (w >= 0 && d > 0) vuelta += (w - r[static_cast<std::size_t>(d - 1)] + 7) % 7;
    porNombre = w >= 0 && (d == 0 || (w != r[static_cast<std::size_t>(d - 1)] && vuelta < 7));
    r[static_cast<std::size_t>(d)] = w;
  }
  for (int d = 0; d < dias && !porNombre; ++d) r[static_cast<std::size_t>(d)] = d;
  return r;
}

bool SemanaCambiada(const Configuracion& c) {
  return std::any_of(std::begin(c.DiasSemana), std::end(c.DiasSemana), [](uint8_t w) { return w != 0; });
}

// The names must already be in `c`: with the stored weekdays cleared, DiasDeLaSemana reads the
// names, and that reading decides whether anything needs storing. It never yields -1 for a place
// in use, so a week with a day that is no weekday is stored explicitly.
void PonerDiasDeLaSemana(Configuracion& c, const std::array<int, 7>& semana) {
  // A week that is what a week never changed would be taken for is kept as
  // one: the file stays as the program always wrote it.
  // It must be so for a week of any number of days: names read as weekdays
  // over fewer days ("Martes" to "Sábado" in five) would read another week.
  std::fill(std::begin(c.DiasSemana), std::end(c.DiasSemana), uint8_t{0});
  bool comoSinCambiar = true;
  for (int n = 1; n <= 7 && comoSinCambiar; ++n) {
    const std::array<int, 7> leida = DiasDeLaSemana(c, n);
    comoSinCambiar = std::equal(leida.begin(), leida.begin() + n, semana.begin());
  }
  if (comoSinCambiar) return;
  for (std::size_t d = 0; d < semana.size(); ++d)
    c.DiasSemana[d] = semana[d] >= 0 && semana[d] < 7 ? static_cast<uint8_t>(semana[d] + 1) : DIA_SIN_SEMANA;
}

// Keeps the first `dias` places and their names, and gives the others a weekday and a name.
void CompletarSemana(Configuracion& c, std::array<int, 7> semana, int dias) {
  dias = std::clamp(dias, 0, 7);
  // Old weekdays past the end are cleared first, so that DiaSemanaNuevo sees only the days kept
  // and those chosen before it in the loop.
  for (int d = dias; d < 7; ++d) semana[static_cast<std::size_t>(d)] = -1;
  for (int d = dias; d < 7; ++d) {
    const int w = DiaSemanaNuevo(semana, d);
    semana[static_cast<std::size_t>(d)] = w;
    text::copyToField(c.NombresDias[d], NombreDeDia(w, d));
  }
  PonerDiasDeLaSemana(c, semana);
}

// Takes one or two digits, a colon and two digits: "8:05" gives 485 and "23:59" gives 1439, while
// "8:5" and "24:00" give nothing.
std::optional<int> MinutoDelDia(std::string_view texto) {
  const std::string_view t = text::trim(texto);
  const auto dosPuntos = t.find(':');
  if (dosPuntos == std::string_view::npos || dosPuntos == 0 || dosPuntos > 2 || t.size() != dosPuntos + 3)
    return std::nullopt;
  long long h = 0, m = 0;
  if (!text::parseInt(t.substr(0, dosPuntos), h) || !text::parseInt(t.substr(dosPuntos + 1), m)) return std::nullopt;
  if (h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
  return static_cast<int>(h * 60 + m);
}

// Gives nothing for a row out of range, for a start still equal to the row's default, and for one
// that is not a time; a caller cannot tell these apart.
std::optional<int> InicioPropio(const Configuracion& c, int fila) {
  if (fila < 0 || fila >= NUM_TEXTOS_HORAS) return std::nullopt;
  const std::string_view inicio = text::fieldView(c.TextosHoras[fila].Inicio);
  if (inicio == text::fieldView(TextoHoraPorDefecto(fila).Inicio)) return std::nullopt;
  return MinutoDelDia(inicio);
}

namespace {

// The text counts as the user's own when it differs from the default of the place it leaves. The
// comparison is by text but the copy takes all N bytes, so `destino` must not overlap its source.
template <std::size_t N>
void CampoMovido(char (&destino)[N], const char (&antes)[N], const char (&defectoAntes)[N],
                 const char (&defectoNuevo)[N]) {
  const bool propio = text::fieldView(antes) != text::fieldView(defectoAntes);
  std::memcpy(destino, propio ? antes : defectoNuevo, N);
}

}  // namespace

TTextoHora TextoHoraMovido(const TTextoHora& x, int filaAntes, int filaNueva) {
  const TTextoHora da = TextoHoraPorDefecto(filaAntes), dn = TextoHoraPorDefecto(filaNueva);
  // Starting from the new row's defaults leaves a field not moved below with the new place's
  // value.
  TTextoHora r = dn;
  CampoMovido(r.Hora, x.Hora, da.Hora, dn.Hora);
  CampoMovido(r.Etiqueta, x.Etiqueta, da.Etiqueta, dn.Etiqueta);
  CampoMovido(r.Inicio, x.Inicio, da.Inicio, dn.Inicio);
  CampoMovido(r.Minutos, x.Minutos, da.Minutos, dn.Minutos);
  // The lengths are counted again because either text may have come from the old row or from the
  // new default.
  r.LonInicio = static_cast<uint8_t>(strnlen(r.Inicio, sizeof r.Inicio));
  r.LonMinutos = static_cast<uint8_t>(strnlen(r.Minutos, sizeof r.Minutos));
  return r;
}

void TextoCeldaMovido(char (&destino)[LON_TEXTO_CELDA_CONF], const char (&antes)[LON_TEXTO_CELDA_CONF], int diaAntes,
                      int filaAntes, int diaNuevo, int filaNueva) {
  char defecto[LON_TEXTO_CELDA_CONF], defectoNuevo[LON_TEXTO_CELDA_CONF];
  TextoCeldaPorDefecto(defecto, diaAntes, filaAntes);
  TextoCeldaPorDefecto(defectoNuevo, diaNuevo, filaNueva);
  CampoMovido(destino, antes, defecto, defectoNuevo);
}

// A stored 0 stands for the hour's number, so hour 3 reads as 4. The result 0 is kept for an hour
// out of range.
int IdentHora(const Configuracion& c, int hora) {
  if (hora < 0 || hora >= NUM_HORAS_CONF) return 0;
  return c.IdentHoras[hora] ? c.IdentHoras[hora] : hora + 1;
}

// Inserting pushes the later hours one place on and drops the last; removing pulls them back and
// leaves the last place to a new identity. With 1, 2, 3, 4, inserting at place 2 gives 1, 2, new,
// 3.
void MoverIdentHoras(Configuracion& c, int hora, bool insertar) {
  int antes[NUM_HORAS_CONF];
  // Starts at NUM_HORAS_CONF or more because identities that were never stored already use the
  // numbers up to it. A dropped hour's identity is counted too, so the next new hour does not take
  // it.
  int ultima = std::max<int>(c.UltimaIdentHora, NUM_HORAS_CONF);
  for (int h = 0; h < NUM_HORAS_CONF; ++h) {
    // All identities are read before the second loop overwrites them in place.
    antes[h] = IdentHora(c, h);
    ultima = std::max(ultima, antes[h]);
  }
  for (int h = 0; h < NUM_HORAS_CONF; ++h) {
    int desde = h;  // the hour that comes to place h
    if (insertar && h == hora) desde = -1;
    if (insertar && h > hora) desde = h - 1;
    if (!insertar && h >= hora) desde = h + 1 < NUM_HORAS_CONF ? h + 1 : -1;
    // Identities run out only after some 65,000 inserted hours; then the
    // numbering starts again past the hours' numbers.
    if (desde < 0 && ++ultima > UINT16_MAX) ultima = 2 * NUM_HORAS_CONF + 1;
    c.IdentHoras[h] = static_cast<uint16_t>(desde < 0 ? ultima : antes[desde]);
  }
  c.UltimaIdentHora = static_cast<uint16_t>(ultima);
}

// `d` counts from 0 and serves only when the name is blank: 2 gives "día 3".
std::string DiaNombrado(const std::string& nombre, int d) {
  const std::string_view n = text::trim(nombre);
  return n.empty() ? "día " + std::to_string(d + 1) : std::string(n);
}

std::string NombreDia(const Configuracion& c, int d) {
  return DiaNombrado(
      d >= 0 && d < 7 ? text::cp1252ToUtf8(text::trim(text::fieldView(c.NombresDias[d]))) : std::string(), d);
}

std::string NombreDiaHora(const Configuracion& c, int dia, int hora) {
  std::string r = NombreDia(c, dia);
  r += ", hora " + std::to_string(hora + 1);
  // Each hour has two half-hour rows; the label comes from the first, so hour 3 reads row 6.
  const int fila = 2 * hora;
  if (fila >= 0 && fila < NUM_TEXTOS_HORAS) {
    const std::string_view etiqueta = text::trim(text::fieldView(c.TextosHoras[fila].Etiqueta));
    if (!etiqueta.empty() && etiqueta != text::fieldView(TextoHoraPorDefecto(fila).Etiqueta))
      r += " (" + text::cp1252ToUtf8(etiqueta) + ")";
  }
  return r;
}

// Places past the week's size hold -1 and 0, so whole arrays can be compared. The weekdays are
// read for `s.Dias` days, since the same names may read otherwise over another number.
SemanaDatos SemanaDeAjustes(const Configuracion& c, int dias, int horas) {
  SemanaDatos s;
  s.Conocida = true;
  s.Dias = std::clamp(dias, 0, MAX_DIAS);
  s.Horas = std::clamp(horas, 0, NUM_HORAS_CONF);
  const std::array<int, 7> semana = DiasDeLaSemana(c, s.Dias);
  for (int d = 0; d < MAX_DIAS; ++d)
    s.DiaSemana[static_cast<std::size_t>(d)] = d < s.Dias ? semana[static_cast<std::size_t>(d)] : -1;
  for (int h = 0; h < NUM_HORAS_CONF; ++h)
    s.Ident[static_cast<std::size_t>(h)] = h < s.Horas ? static_cast<uint16_t>(IdentHora(c, h)) : 0;
  return s;
}

// Matches what settings with no stored identities give for the hours: identity 1 for hour 0, and
// so on.
SemanaDatos SemanaPorDefecto(int dias, int horas) {
  SemanaDatos s;
  s.Conocida = true;
  s.Dias = std::clamp(dias, 0, MAX_DIAS);
  s.Horas = std::clamp(horas, 0, NUM_HORAS_CONF);
  for (int d = 0; d < MAX_DIAS; ++d) s.DiaSemana[static_cast<std::size_t>(d)] = d < s.Dias ? d : -1;
  for (int h = 0; h < NUM_HORAS_CONF; ++h)
    s.Ident[static_cast<std::size_t>(h)] = static_cast<uint16_t>(h < s.Horas ? h + 1 : 0);
  return s;
}

// The settings are read at the size of `s`, so only weekdays and identities decide the answer, not
// the settings' own number of days.
bool SemanaDeAjustesEs(const Configuracion& c, const SemanaDatos& s) {
  const SemanaDatos a = SemanaDeAjustes(c, s.Dias, s.Horas);
  return a.DiaSemana == s.DiaSemana && a.Ident == s.Ident;
}

// Rewrites names, texts, identities and weekdays of `c` to fit `s`. The result gives, for each new
// place, the settings' place it came from, or -1 when there was none.
SemanaReubicada AjustarASemana(Configuracion& c, const SemanaDatos& s) {
  // Reads below go to this copy, because `c` is overwritten place by place and a later place may
  // need a day or hour already replaced.
  const auto antes = std::make_unique<Configuracion>(c);
  const Configuracion& a = *antes;
  const int dias = std::clamp(s.Dias, 0, MAX_DIAS), horas = std::clamp(s.Horas, 0, NUM_HORAS_CONF);
  SemanaReubicada r;

  // The days: the weekday of each place of the new week, the places past it
  // as CompletarSemana gives them; each takes the settings' place of its
  // weekday (a place of the settings' own week first), the days that are no
  // weekday those that are none, in order.
  // The settings' own days are read as a week of their number of days
  // reads them; the places past it as the seven.
  const int diasAjustes = std::clamp<int>(a.Dias, 0, 7);
  std::array<int, 7> deAjustes = DiasDeLaSemana(a, 7);
  const std::array<int, 7> propios = DiasDeLaSemana(a, diasAjustes);
  std::copy(propios.begin(), propios.begin() + diasAjustes, deAjustes.begin());
  std::array<int, 7> semana;
  semana.fill(-1);
  for (int d = 0; d < dias; ++d) semana[static_cast<std::size_t>(d)] = s.DiaSemana[static_cast<std::size_t>(d)];
  for (int d = dias; d < 7; ++d) semana[static_cast<std::size_t>(d)] = DiaSemanaNuevo(semana, d);
  // Each source serves once, so several days that are no weekday pair up in order instead of all
  // taking the first. With settings 0 to 4 and a new week 1, 2, 3, the sources are places 1, 2 and
  // 3.
  std::array<bool, 7> tomado{};
  for (int d = 0; d < 7; ++d) {
    int fuente = -1;
    for (int vuelta = 0; vuelta < 2 && fuente < 0; ++vuelta)
      for (int q = vuelta == 0 ? 0 : diasAjustes; q < (vuelta == 0 ? diasAjustes : 7) && fuente < 0; ++q)
        if (!tomado[static_cast<std::size_t>(q)] &&
            deAjustes[static_cast<std::size_t>(q)] == semana[static_cast<std::size_t>(d)])
          fuente = q;
    r.Dias[static_cast<std::size_t>(d)] = fuente;
    if (fuente >= 0) tomado[static_cast<std::size_t>(fuente)] = true;
  }

  // The hours: each of the new week's takes the settings' hour of its
  // identity; the places past it the settings' other hours in order, then
  // new identities.
  std::array<int, NUM_HORAS_CONF> ident{};
  int ultima = std::max<int>(a.UltimaIdentHora, NUM_HORAS_CONF);
  for (int h = 0; h < NUM_HORAS_CONF; ++h) ultima = std::max(ultima, IdentHora(a, h));
  // The week's own identities count as given: a later new hour gets one
  // past them, and the settings file keeps them.
  for (int h = 0; h < horas; ++h) {
    ident[static_cast<std::size_t>(h)] = s.Ident[static_cast<std::size_t>(h)];
    ultima = std::max<int>(ultima, s.Ident[static_cast<std::size_t>(h)]);
  }
  // With settings 1, 2, 3, 4 and a week of hours 1 and 3, the place after them takes 2 and the
  // next takes 4, so an hour left out keeps its texts past the week's end.
  int siguiente = 0;
  for (int h = horas; h < NUM_HORAS_CONF; ++h) {
    auto usado = [&](int x) { return std::find(ident.begin(), ident.begin() + h, x) != ident.begin() + h; };
    while (siguiente < NUM_HORAS_CONF && usado(IdentHora(a, siguiente))) ++siguiente;
    ident[static_cast<std::size_t>(h)] = siguiente < NUM_HORAS_CONF ? IdentHora(a, siguiente++) : ++ultima;
  }
  for (int h = 0; h < NUM_HORAS_CONF; ++h) {
    int fuente = -1;
    for (int q = 0; q < NUM_HORAS_CONF && fuente < 0; ++q)
      if (IdentHora(a, q) == ident[static_cast<std::size_t>(h)]) fuente = q;
    r.Horas[static_cast<std::size_t>(h)] = fuente;
  }

  for (int d = 0; d < 7; ++d) {
    const int p = r.Dias[static_cast<std::size_t>(d)];
    if (p >= 0)
      std::memcpy(c.NombresDias[d], a.NombresDias[p], LON_NOMBRE_DIA);
    else
      text::copyToField(c.NombresDias[d], NombreDeDia(semana[static_cast<std::size_t>(d)], d));
  }
  for (int fila = 0; fila < NUM_TEXTOS_HORAS; ++fila) {
    const int q = r.Horas[static_cast<std::size_t>(fila / 2)];
    // The half is kept: new hour 2 taken from hour 4 fills rows 4 and 5 from rows 8 and 9.
    const int filaAntes = q < 0 ? -1 : 2 * q + fila % 2;
    c.TextosHoras[fila] =
        q < 0 ? TextoHoraPorDefecto(fila) : TextoHoraMovido(a.TextosHoras[filaAntes], filaAntes, fila);
    for (int d = 0; d < 7; ++d) {
      const int p = r.Dias[static_cast<std::size_t>(d)];
      // A cell text survives only if both its day and its hour have a source.
      if (p >= 0 && q >= 0)
        TextoCeldaMovido(c.TextosCeldas[d][fila], a.TextosCeldas[p][filaAntes], p, filaAntes, d, fila);
      else
        TextoCeldaPorDefecto(c.TextosCeldas[d][fila], d, fila);
    }
  }
  // Identities 1, 2, 3... in order go back to zeros, which IdentHora reads the same way.
  bool porNumero = true;
  for (int h = 0; h < NUM_HORAS_CONF; ++h) porNumero = porNumero && ident[static_cast<std::size_t>(h)] == h + 1;
  for (int h = 0; h < NUM_HORAS_CONF; ++h)
    c.IdentHoras[h] = porNumero ? uint16_t{0} : static_cast<uint16_t>(ident[static_cast<std::size_t>(h)]);
  c.UltimaIdentHora = porNumero ? a.UltimaIdentHora : static_cast<uint16_t>(std::min(ultima, int{UINT16_MAX}));
  // Must follow the writing of the names, which this call reads.
  PonerDiasDeLaSemana(c, semana);
  return r;
}

// Days that are no weekday match only at the same place, as they have nothing else to tell them
// apart. From weekdays 0 to 4 to 1 to 5, day 0 gives -1 and day 1 gives 0.
int DiaEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int dia) {
  if (dia < 0 || dia >= std::min(de.Dias, MAX_DIAS)) return -1;
  const int semana = de.DiaSemana[static_cast<std::size_t>(dia)];
  for (int k = 0; k < std::min(a.Dias, MAX_DIAS); ++k)
    if (a.DiaSemana[static_cast<std::size_t>(k)] == semana && (semana >= 0 || k == dia)) return k;
  return -1;
}

// An hour is followed by its identity: from 1, 2, 3, 4 to 1, 3, 4, hour 2 becomes hour 1.
int HoraEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int hora) {
  if (hora < 0 || hora >= std::min(de.Horas, MAX_HORAS)) return -1;
  for (int k = 0; k < std::min(a.Horas, MAX_HORAS); ++k)
    if (a.Ident[static_cast<std::size_t>(k)] == de.Ident[static_cast<std::size_t>(hora)]) return k;
  return -1;
}

// With 6 hours a day, cell 17 is day 1, hour 2, second half. If the other week has 5 hours, with
// that day at place 1 and that hour at place 1, the result is 10 + 2 + 1 = 13.
int CeldaEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, int celda) {
  const int porDia = 2 * de.Horas;
  if (porDia <= 0 || de.Horas > MAX_HORAS || de.Dias > MAX_DIAS || celda < 0 || celda >= de.Dias * porDia) return -1;
  const int dia = DiaEnOtraSemana(de, a, celda / porDia), nueva = HoraEnOtraSemana(de, a, celda % porDia / 2);
  if (dia < 0 || nueva < 0) return -1;
  return dia * 2 * a.Horas + 2 * nueva + celda % 2;
}

// `cuadro` holds one character per cell and is rewritten in place, hence the copy. Cells with no
// counterpart are lost, and new ones hold '.'.
void CuadroEnOtraSemana(const SemanaDatos& de, const SemanaDatos& a, char* cuadro, int tam) {
  if (tam <= 0 || de == a) return;
  const std::string antes(cuadro, static_cast<std::size_t>(tam));
  std::fill(cuadro, cuadro + tam, '.');
  for (int c = 0; c < tam; ++c)
    if (const int n = CeldaEnOtraSemana(de, a, c); n >= 0 && n < tam) cuadro[n] = antes[static_cast<std::size_t>(c)];
}

std::string NombreCelda(const Configuracion& c, int horas, int celda) {
  const int porDia = 2 * horas;
  if (porDia <= 0 || celda < 0 || celda / porDia >= MAX_DIAS) return std::string();
  return DiaYHoraCelda(NombreDia(c, celda / porDia), celda, porDia);
}

// Hours count from 1 in halves: with 12 cells a day, cell 17 is offset 5, so (5 + 2) * 0.5 gives
// "3.5".
std::string DiaYHoraCelda(const std::string& dia, int celda, int porDia) {
  return DiaNombrado(dia, porDia > 0 ? celda / porDia : 0) + " (" + text::formatFixed((celda % porDia + 2) * 0.5, 1) +
         ")";
}

}  // namespace vardes
