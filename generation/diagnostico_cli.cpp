/*
 * Runs the diagnosis of the manual editor from the command line and prints its messages and moves
 * as text. The command checks its options, loads the data set, prepares the key records and turns
 * day and hour into a cell; the text function then builds an engine and an editor over that model,
 * lifts the session if it is placed, and lays out what the diagnosis left in the dialog and the
 * working move list. Nothing here writes the data set back. The exit code is 0 on success, 1 when
 * memory or the data set fails and 2 for wrong arguments.
 */
#include "generation/diagnostico_cli.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/claves.h"
#include "core/colocacion.h"
#include "core/configuracion.h"
#include "generation/anillo.h"
#include "generation/bloques.h"
#include "generation/edicion.h"
#include "generation/generador.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"
#include "platform/text.h"

namespace vardes {

namespace {

namespace fs = std::filesystem;
using manual::Abrev;
using manual::U8;

// The terminal stands in for the windows: no clock, no language file.
struct AnfitrionDiagnostico : AnfitrionGeneracion {
  double Ahora() override { return 0; }
};

// A UTF-8 text padded with blanks to `ancho` characters.
std::string Columna(const std::string& t, std::size_t ancho) {
  std::size_t n = 0;
  // Counts characters, not bytes: UTF-8 continuation bytes are skipped, so "Nº" is 3 bytes but 2
  // characters and gets 2 blanks in a column of 4.
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  // A text that fills its column still gets one blank, so it does not run into the next.
  return n >= ancho ? t + " " : t + std::string(ancho - n, ' ');
}

// One cell as the change dialog shows it: "MARTES(3.0)", empty for -1.
std::string CeldaTexto(const Modelo& m, const std::array<std::string, MAX_DIAS>& dias, int celda) {
  if (celda < 0) return {};
  return U8(dias[std::size_t(manual::DiaCelda(m, celda) % MAX_DIAS)]) + "(" + manual::HoraCelda(m, celda) + ")";
}

}  // namespace

// Changes the model on the way: the session leaves the grid, and chosen rooms and search marks are
// cleared. Pass a model whose former state is no longer needed. `s` must be a valid session index;
// it is not checked here.
std::string TextoDiagnostico(Modelo& m, const std::array<std::string, MAX_DIAS>& nombresDias, int s, int celda) {
  AnfitrionDiagnostico h;
  Generador g(m, h);
  DialogosManual d;
  // The room dialog answered "Cualquiera": any free room, when there is one.
  d.SeleccionarAula = [](const PeticionAula& p) {
    RespuestaAula r;
    // The first room offered is taken, so the same question gets the same answer on each run.
    if (!p.SoloCancelar && !p.Aulas.empty()) r = RespuestaAula{1, p.Aulas.front(), true};
    return r;
  };
  EdicionManual ed(m, g, d);
  ed.NombresDias = nombresDias;
  g.BorrarListaMovimientos(1);
  TSesion* ses = m.ListaSesiones.get();

  // As a drag does: the block leaves its cell first, and that is the first move.
  if (ses[s].Inicio >= 0) {
    Combinacion& c = g.Combinaciones[COMB_TRABAJO];
    // Noted while the session is still placed, because its old cell is asked for here. The lifting
    // itself is needed too: DiagnosticoCelda refuses a session whose Inicio is not -1.
    c.Movimientos[c.NumMovimientos++] = Movimiento{UltimaDelBloque(m, s), -1, g.CeldaAncla(s)};
    QuitarSesion(m, s);
    DescontarAnillo(m, s);
  }
  // The rooms chosen for the old cell are forgotten in the whole ring, so they do not count as
  // chosen for the new one.
  anillo::Recorrer(m, s, [&](int i) { ses[i].IndAulaElegida = VACIO; });
  for (int i = 0; i <= m.UltimaSesion; ++i) ses[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);

  ed.SesionMostrada = s;
  MensajesCambios dialogo;
  int imposible = 0, aviso = 0;
  ListaDesplazadas lista;
  // -1 marks an unused place, which the report of displaced sessions skips.
  lista.fill(-1);
  ed.DiagnosticoCelda(dialogo, celda, imposible, aviso, lista);
  if (imposible)
    ed.AnadirMensajeCambios(dialogo, h.Traducir("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));

  std::string out;
  for (const std::string& l : dialogo.LineasMensaje) out += l + "\n";

  // The moves, in the columns of the change dialog's move table.
  const int anchos[] = {4, 6, 6, 6, 6, 5, 4, 6, 16, 16};
  const std::string titulos[] = {h.Traducir("SNum", "Nº"),         h.Traducir("SAsig", "Asig"),
                                 h.Traducir("SGrup", "Grup"),       h.Traducir("SProf", "Prof"),
                                 h.Traducir("SAula", "Aula"),       h.Traducir("SSes", "Ses"),
                                 h.Traducir("STip", "Tip"),         h.Traducir("SConex", "Conex"),
                                 h.Traducir("SOrigen", "Origen"),   h.Traducir("SDestino", "Destino")};
  // The parameter is a reference to an array of exactly ten, so a row with another number of
  // columns does not compile. Blanks at the end of a row are cut.
  auto fila = [&](const std::string (&campos)[10]) {
    std::string l;
    for (int k = 0; k < 10; ++k) l += Columna(campos[k], std::size_t(anchos[k]));
    while (!l.empty() && l.back() == ' ') l.pop_back();
    out += l + "\n";
  };
  out += "\n";
  fila(titulos);
  const Combinacion& c = g.Combinaciones[COMB_TRABAJO];
  int n = 0;
  for (int k = 0; k < c.NumMovimientos; ++k) {
    const Movimiento& mv = c.Movimientos[k];
    // A session of -1 ends the list; text moves and indices outside the session range are just
    // passed over.
    if (mv.Sesion == -1) break;
    if (mv.Sesion == MOVIMIENTO_TEXTO || mv.Sesion < 0 || mv.Sesion > m.UltimaSesion) continue;
    anillo::Recorrer(m, mv.Sesion, [&](int i) {
      const TSesion& x = ses[i];
      // One row for each real block of the ring, so a move of a connection with three lines gives
      // three rows with the same cells.
      if (!SesionReal(x) || x.PosBloque > 0) return;
      char num[16];
      // Numbers the rows, not the moves: the count goes on through all the rings.
      std::snprintf(num, sizeof num, "%3d", ++n);
      // A length in half-hour cells: 3 is shown as 1.5.
      const int lon = LongitudComprobada(m, x);
      std::string campos[10] = {num,
                                U8(manual::AbrevMateria(m, x.IndNomAsg)),
                                U8(Abrev(m.ListaGrupos.get(), GrupoEfectivo(x), MaxGrupos)),
                                U8(Abrev(m.ListaProfes.get(), ProfesorEfectivo(x), MaxProfes)),
                                U8(Abrev(m.ListaAulas.get(), AulaEfectiva(x), MaxAulas)),
                                lon > 0 ? text::formatFixed(lon * 0.5, 1) : std::string{},
                                x.Tipo && x.Tipo != ' ' ? U8(std::string(1, x.Tipo)) : std::string{},
                                x.NCon != int16_t(VACIO) ? std::to_string(x.NCon) : std::string{},
                                CeldaTexto(m, nombresDias, mv.Antigua),
                                CeldaTexto(m, nombresDias, mv.Nueva)};
      fila(campos);
    });
  }
  return out;
}

int EjecutarDiagnostico(int argc, char** argv) {
  // Returns the exit code, so that each check can report and leave in one statement.
  auto uso = [](const std::string& motivo) {
    std::fprintf(stderr, "vardes-gen diagnose: %s\n", motivo.c_str());
    std::fprintf(stderr, "usage: vardes-gen diagnose FILE.DAT --session N --day D --hour H\n");
    return 2;
  };
  fs::path archivo;
  long long sesion = -1, dia = -1;
  double hora = -1;
  bool haySesion = false, hayDia = false, hayHora = false;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    // Null when the option is the last argument; each option tests it before parsing.
    const char* v = k + 1 < argc ? argv[k + 1] : nullptr;
    if (a == "--session") {
      if (!v || !text::parseInt(v, sesion) || sesion < 0) return uso("--session needs a session index");
      haySesion = true;
      ++k;
    } else if (a == "--day") {
      if (!v || !text::parseInt(v, dia) || dia < 1) return uso("--day needs a day from 1");
      hayDia = true;
      ++k;
    } else if (a == "--hour") {
      if (!v || !text::parseNumber(v, hora)) return uso("--hour needs an hour such as 1 or 1.5");
      hayHora = true;
      ++k;
    } else if (!a.empty() && a[0] == '-') {
      return uso("unknown option " + a);
    } else if (archivo.empty()) {
      archivo = a;
    } else {
      return uso("one data set only");
    }
  }
  if (archivo.empty()) return uso("no data set given");
  if (!haySesion || !hayDia || !hayHora) return uso("--session, --day and --hour are needed");

  std::string sinMemoria;
  auto mp = NuevoModelo(&sinMemoria);
  if (!mp) {
    std::fprintf(stderr, "vardes-gen diagnose: %s\n", sinMemoria.c_str());
    return 1;
  }
  Modelo& m = *mp;
  const ResultadoLectura leido = LeerArchivoDatos(archivo, m);
  if (!leido.ok()) {
    std::fprintf(stderr, "vardes-gen diagnose: %s: %s\n", archivo.string().c_str(), leido.detalle.c_str());
    return 1;
  }
  // The key records (weekly sessions of a subject, for the alternation).
  Preparacion prep;
  AsignaClav(m, prep);

  // The upper bound is known once the data set is loaded. It is tested first, so the index is
  // within the list when the session is looked at; the option parser has already refused negative
  // numbers.
  if (sesion > m.UltimaSesion || !SesionReal(m.ListaSesiones[sesion]))
    return uso("the data set has no session " + std::to_string(sesion));
  if (dia > m.Dias) return uso("the week has " + std::to_string(m.Dias) + " days");
  // Half-hour cells counted from 0: hour 1 gives 0 and 2.5 gives 3, while 1.25 gives 0.5 and is
  // refused as not whole. The tests come before the conversion to int, which would drop the
  // fraction.
  const double franja = (hora - 1) * 2;
  if (franja < 0 || franja != std::floor(franja) || franja >= m.CeldasDia())
    return uso("the day has hours 1 to " + std::to_string(m.Horas) + " (a half hour as .5)");

  Configuracion config;
  LeerConfig(config, 2, RutaConfigDatos(archivo), DimensionesVentana{});
  std::array<std::string, MAX_DIAS> dias;
  for (int d = 0; d < MAX_DIAS; ++d) dias[std::size_t(d)] = std::string(text::fieldView(config.NombresDias[d]));

  // Cells run on from day to day: with 12 cells a day, day 2 at hour 3 is 1 * 12 + 4 = 16.
  const int celda = int(dia - 1) * m.CeldasDia() + int(franja);
  std::fputs(TextoDiagnostico(m, dias, int(sesion), celda).c_str(), stdout);
  return 0;
}

}  // namespace vardes
