/*
 * Builds the weekly timetable of one subject and delivers it as a table file or as a printed list.
 * ConstruirHorarioAsignatura gathers the sessions into a grid of hour rows and seven days, and the
 * two other functions work from that grid alone. Its texts stay in Windows-1252, with each entry
 * closed by a line break; the report converts them to UTF-8 and splits them at those breaks.
 */
#include "reports/horario_asignatura.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/colocacion.h"
#include "core/semana.h"
#include "generation/edicion.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "reports/fuentes.h"

namespace vardes::informes {

namespace {

constexpr double kAnchoHoraPx = 72;
constexpr double kAltoEntradaPx = 10;
constexpr double kSangriaPx = 6;  // the lines an entry goes on over

template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return std::string(text::trimRight(text::fieldView(c)));
}

// Gives "Name (1A-B2)" with group and room, "Name (1A)" with just one of them and the bare name
// with neither. An index out of range counts as a missing part.
std::string Entrada(const Modelo& m, const TSesion& x) {
  const int p = ProfesorEfectivo(x), g = GrupoEfectivo(x), a = AulaEfectiva(x);
  std::string t = p >= 0 && p < m.NumProfes ? Campo(m.ListaProfes[p].Nombre) : "";
  const std::string grupo = g >= 0 && g < m.NumGrupos ? Campo(m.ListaGrupos[g].Abrev) : "";
  const std::string aula = a >= 0 && a < m.NumAulas ? Campo(m.ListaAulas[a].Abrev) : "";
  if (!grupo.empty() && !aula.empty())
    t += " (" + grupo + "-" + aula + ")";
  else if (!grupo.empty() || !aula.empty())
    t += " (" + grupo + aula + ")";
  return t;
}

}  // namespace

HorarioAsignatura ConstruirHorarioAsignatura(const Modelo& m, const Configuracion& cfg, int materia) {
  HorarioAsignatura h;
  // An unknown subject gives a timetable without rows.
  if (materia < 0 || materia >= m.NumNomAsg) return h;
  h.Nombre = Campo(m.ListaNomAsg[materia].Nombre);
  const int paso = m.MediasHoras ? 1 : 2;
  const int porDia = m.CeldasDia();
  std::vector<int> filaDe(static_cast<std::size_t>(porDia), -1);
  // Without half hours only the even half-slots get a row: 0, 2 and 4 become rows 0, 1 and 2, and
  // the odd ones keep -1 in filaDe.
  for (int s = 0; s < porDia && s < NUM_TEXTOS_HORAS; s += paso) {
    filaDe[static_cast<std::size_t>(s)] = static_cast<int>(h.Filas.size());
    h.Filas.push_back({s, Campo(cfg.TextosHoras[s].Etiqueta), {}});
  }
  std::vector<int> cuenta(h.Filas.size() * 7, 0);
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    // The test of porDia protects the division and remainder below from a zero.
    if (x.IndNomAsg != materia || x.Inicio < 0 || porDia <= 0) continue;
    // With 24 half-slots a day, a start of 52 is day 2, half-slot 4, which is row 2 when there are
    // no half hours.
    const int dia = x.Inicio / porDia, fila = filaDe[static_cast<std::size_t>(x.Inicio % porDia)];
    // Starts on a half-slot without a row are left out, as are days past the seventh, for which
    // the grid has no place.
    if (fila < 0 || dia >= 7) continue;
    h.Filas[static_cast<std::size_t>(fila)].Dias[static_cast<std::size_t>(dia)] += Entrada(m, x) + "\r\n";
    int& c = cuenta[static_cast<std::size_t>(fila) * 7 + static_cast<std::size_t>(dia)];
    // MaxCelda counts entries, not printed lines, over all seven days; the report takes it as the
    // least height of a row.
    h.MaxCelda = std::max(h.MaxCelda, ++c);
  }
  return h;
}

bool EscribirTablaHorarioAsig(const std::filesystem::path& carpeta, const HorarioAsignatura& h, std::string* error) {
  try {
    const std::filesystem::path ruta = carpeta / kTablaHorarioAsig;
    // The table is made anew each time, so no rows of an earlier timetable remain. A failure after
    // this point does not bring the old one back.
    dbf::Table::remove(ruta);
    std::vector<dbf::FieldDef> campos = {dbf::smallIntField("N"), dbf::charField("Hora", 30)};
    for (int d = 1; d <= 7; ++d) campos.push_back(dbf::memoField("Dia" + std::to_string(d)));
    dbf::Table::create(ruta, campos, {dbf::tag("N")});
    dbf::Table t(ruta);
    t.setTag("N");
    for (const FilaHorarioAsig& f : h.Filas) {
      t.append();
      t.field("N").setInt(f.N);
      t.field("Hora").setString(f.Hora);
      for (int d = 0; d < 7; ++d) t.field("Dia" + std::to_string(d + 1)).setString(f.Dias[static_cast<std::size_t>(d)]);
      // A refused row is thrown as an exception, so that it reaches the caller through the same
      // message and false as the other failures.
      if (!t.post()) throw std::runtime_error("no se pudo escribir una fila");
    }
    return true;
  } catch (const std::exception& ex) {
    if (error) *error = std::string("No se pudo escribir ") + kTablaHorarioAsig + ": " + ex.what();
    return false;
  }
}

Documento InformeHorarioAsignatura(const Configuracion& cfg, const EntornoInforme& e, const HorarioAsignatura& h,
                                   int dias) {
  // The limits matter below: the width is divided by dias, and each row holds seven day texts.
  dias = std::clamp(dias, 1, 7);
  const std::string titulo =
      text::cp1252ToUtf8(Campo(cfg.TitulosImpresion[TituloHorario])) + " - " + text::cp1252ToUtf8(h.Nombre);
  Listado l(e, GeometriaListado({false, Orientacion::Apaisada}), titulo);
  const Geometria& geo = l.Pag().Geo();
  const double ancho = PxDeMm(geo.AnchoUtil());
  // A usable width of 1000 pixels and five days give floor(928 / 5) = 185 per day, of which the
  // text takes 182 and 3 stay as a gap.
  const double anchoDia = std::floor((ancho - kAnchoHoraPx) / dias);
  l.AnadirColumna("", 0, kAnchoHoraPx);
  for (int d = 0; d < dias; ++d) l.AnadirColumna(NombreDia(cfg, d), kAnchoHoraPx + d * anchoDia, anchoDia - 3);
  const FuenteInforme pequena = ConPuntos(l.Fuente(), PuntosDeAltoPx(8));
  // Each entry on lines of its own, a long one going on over more lines (set
  // in a little): every row as high as the fullest day of the table, as the
  // rows have room for as many entries as the fullest cell.
  struct Renglon {
    std::string texto;
    bool sigue = false;  // the rest of an entry
  };
  std::vector<FilaDatos> datos;
  std::vector<std::vector<std::vector<Renglon>>> lineas;  // row, day, line
  // All rows share this height, and a wrapped entry in any of them can still raise it. That is why
  // every text is split first and the bands are built in a second loop.
  std::size_t alto = static_cast<std::size_t>(std::max(h.MaxCelda, 0));
  for (const FilaHorarioAsig& f : h.Filas) {
    FilaDatos& fila = datos.emplace_back(FilaDatos{TipoFila::Detalle, {text::cp1252ToUtf8(f.Hora)}});
    auto& porDia = lineas.emplace_back(static_cast<std::size_t>(dias));
    for (int d = 0; d < dias; ++d) {
      std::string texto = text::cp1252ToUtf8(f.Dias[static_cast<std::size_t>(d)]);
      // Only line feeds remain as separators, and dropping the trailing ones avoids a blank line
      // after the last entry.
      texto.erase(std::remove(texto.begin(), texto.end(), '\r'), texto.end());
      while (!texto.empty() && texto.back() == '\n') texto.pop_back();
      fila.Celdas.push_back(texto);
      std::vector<Renglon>& dia = porDia[static_cast<std::size_t>(d)];
      // For "AB\nCD" the pieces start at 0 and 3; the last one ends at the text's size, 5, and i
      // becomes 6, which ends the loop. An empty day adds no lines.
      for (std::size_t i = 0; !texto.empty() && i <= texto.size();) {
        const std::size_t fin = std::min(texto.find('\n', i), texto.size());
        // The width and indent given here must match the label boxes drawn below, or the split
        // lines would not fit them.
        const std::vector<std::string> partes =
            PartirEnLineas(*e.Medidor, pequena, texto.substr(i, fin - i), anchoDia - 3, kSangriaPx);
        for (std::size_t k = 0; k < partes.size(); ++k) dia.push_back({partes[k], k > 0});
        i = fin + 1;
      }
      alto = std::max(alto, dia.size());
    }
  }
  // A row taller than a page goes on over the next ones.
  const std::size_t porBanda = static_cast<std::size_t>(
      std::max(1.0, std::floor((PxDeMm(geo.AltoUtil()) - Listado::kAltoCabeceraPx - 1) / kAltoEntradaPx)));
  for (std::size_t r = 0; r < datos.size(); ++r) {
    // A row of 130 lines with room for 60 per band gives bands of 60, 60 and 10. The test for 0
    // lets a row without any lines still print its hour.
    for (std::size_t desde = 0; desde == 0 || desde < alto; desde += porBanda) {
      const std::size_t n = std::min(porBanda, alto - desde);
      const double altoBanda = kAltoEntradaPx * static_cast<double>(n);
      Banda b;
      b.Alto = MmDePx(altoBanda + 1);
      // Added to each band of the row, so the hour also heads the parts that go on over another
      // page.
      Texto hora = l.Etiqueta(datos[r].Celdas[0], 0, 0, kAnchoHoraPx);
      hora.Caja.alto = MmDePx(std::max(altoBanda, 1.0));
      b.Anadir(hora);
      for (std::size_t d = 0; d < lineas[r].size(); ++d) {
        const std::vector<Renglon>& dia = lineas[r][d];
        for (std::size_t k = desde; k < desde + n && k < dia.size(); ++k) {
          const double sangria = dia[k].sigue ? kSangriaPx : 0;
          Texto t;
          // The top is counted from desde, so each band starts again at 0.
          t.Caja = {MmDePx(kAnchoHoraPx + static_cast<double>(d) * anchoDia + sangria),
                    MmDePx(static_cast<double>(k - desde) * kAltoEntradaPx), MmDePx(anchoDia - 3 - sangria),
                    MmDePx(kAltoEntradaPx)};
          t.Cadena = dia[k].texto;
          t.Fuente = pequena;
          b.Anadir(t);
        }
      }
      // The row's data goes to the list with its first band only; the bands that continue it are
      // added straight to the pages.
      if (desde == 0)
        l.OtraBanda(b, datos[r]);
      else
        l.Pag().Anadir(b);
      if (alto == 0) break;
    }
  }
  return l.Terminar();
}

}  // namespace vardes::informes
