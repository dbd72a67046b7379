// The diagnosis of a cell: what putting the edited session or cell text there
// would break and push out, as message lines of the change dialog and moves in
// the current change list (record 200 of Combinaciones).
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/colocacion.h"
#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/semana.h"
#include "generation/anillo.h"
#include "generation/bloques.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"

namespace vardes {

using manual::Abrev;
using manual::Formato;
using manual::TextoSesionU8;
using manual::U8;

namespace {

// The index must be real: two sessions that both lack a group, teacher or room hold equal values
// but share nothing.
bool Comparte(int32_t a, int32_t b, int32_t max) {
  return IndiceReal(a, max) && a == b;
}

// The break of the subject-a-day rule that each block of `sesiones` (one
// session each) takes part in, from its first cell.
std::vector<Incumplimiento> YaEnElDia(const Modelo& m, const std::vector<int>& sesiones) {
  std::vector<Incumplimiento> v;
  const int u = m.UnidadSesion();
  for (int k : sesiones) {
    const TSesion& x = m.ListaSesiones[k];
    const TSesion& a = m.ListaSesiones[PrimeraDelBloque(m, k)];
    // Steps back from the session's own cell to the start of its block: with Inicio 14, PosBloque
    // 1 and 2 cells a session, the block starts at 12.
    v.push_back({ReglaIncumplida::MateriaRepetida, DuenoRegla::Grupo, GrupoEfectivo(x), x.IndAsig,
                 a.Inicio - a.PosBloque * u, k, 0, x.IndNomAsg});
  }
  return v;
}

// The display text of a preference code on one line (line breaks as "-").
std::string PrefEnLinea(const char* codigo) {
  char buf[256];
  PrefATexto(codigo, buf, sizeof buf);
  // Compared as unsigned, since accented Windows-1252 bytes are negative in a signed char and
  // would be taken for control characters. A CR LF pair becomes "--".
  for (char* c = buf; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20) *c = '-';
  return U8(buf);
}

}  // namespace

// Lines past MAX_LINEAS are dropped without notice and longer texts are cut to MAX_CARACTERES.
// NumLineasMensaje follows the size of the list, so lines should be added through here.
void EdicionManual::AnadirMensajeCambios(MensajesCambios& dialogo, const std::string& texto) {
  if (dialogo.NumLineasMensaje >= MensajesCambios::MAX_LINEAS) return;
  dialogo.LineasMensaje.push_back(manual::Primeros(texto, MensajesCambios::MAX_CARACTERES));
  dialogo.NumLineasMensaje = int(dialogo.LineasMensaje.size());
}

// `nueva` and `antigua` are cells, -1 meaning no cell. The order of calls is the order of the
// moves, and SesionesDesplazadas depends on it to tell whether a session was moved again. A full
// list drops the move without notice.
void EdicionManual::AnadirMovimiento(int sesion, int nueva, int antigua) {
  Combinacion& c = G.Estado.Combinaciones[COMB_TRABAJO];
  if (c.NumMovimientos >= MAX_MOVIMIENTOS) return;
  c.Movimientos[c.NumMovimientos++] = Movimiento{sesion, nueva, antigua};
}

// Words one code from the check of prohibitions for session x. The names come from the effective
// group, teacher and room, so a reassignment shows the one that really counts. A code not in the
// switch gives an empty text.
std::string EdicionManual::LineaProhibicion(int codigo, const TSesion& x) {
  const std::string grupo = U8(Abrev(M.ListaGrupos.get(), GrupoEfectivo(x), MaxGrupos));
  const std::string profe = U8(Abrev(M.ListaProfes.get(), ProfesorEfectivo(x), MaxProfes));
  const std::string aula = U8(Abrev(M.ListaAulas.get(), AulaEfectiva(x), MaxAulas));
  const std::string materia = U8(manual::AbrevMateria(M, x.IndNomAsg));
  switch (codigo) {
    case CeldaProhibGrupo:
      return Tr("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + grupo;
    case CeldaProhibProfe:
      return Tr("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + profe;
    case CeldaProhibAula:
      return Tr("SCeldaProhibAula", "Celda prohibida para el aula") + " " + aula;
    case CeldaNoDeseGrupo:
      return Tr("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + grupo;
    case CeldaNoDeseProfe:
      return Tr("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + profe;
    case CeldaNoDeseAula:
      return Tr("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aula;
    case CeldaProhibAsig:
      return Tr("SCeldaProhibAsig", "Celda prohibida para la asignatura") + " " + materia;
    case CeldaNoDeseAsig:
      return Tr("SCeldaNoDeseAsig", "Celda no deseada para la asignatura") + " " + materia;
    case NoPrefGrup: {
      // Without a group the index is negative and must not reach the array; the preference is then
      // shown empty. The teacher and the room below are handled alike.
      const int32_t g = GrupoEfectivo(x);
      return Formato(Tr("SNoPrefGrup", "No se cumplen pref (%s) del grupo %s"),
                     {g >= 0 ? PrefEnLinea(M.ListaGrupos[g].Pref) : std::string{}, grupo});
    }
    case NoPrefProf: {
      const int32_t p = ProfesorEfectivo(x);
      return Formato(Tr("SNoPrefProf", "No se cumplen pref (%s) del profesor %s"),
                     {p >= 0 ? PrefEnLinea(M.ListaProfes[p].Pref) : std::string{}, profe});
    }
    case NoPrefAula: {
      const int32_t a = AulaEfectiva(x);
      return Formato(Tr("SNoPrefAula", "No se cumplen pref (%s) del aula %s"),
                     {a >= 0 ? PrefEnLinea(M.ListaAulas[a].Pref) : std::string{}, aula});
    }
    case NoPrefAsig:
      return Formato(Tr("SNoPrefAsig", "No se cumplen pref (%s) de la asignatura %s"),
                     {PrefEnLinea(M.ListaAsig[x.IndAsig].Pref), materia});
  }
  return {};
}

// Adds, for each session in `lista`, one move that takes its ring off the grid and one message
// line for each real block in that ring. Entries outside the session range, such as the -1 of
// unused places, are skipped.
void EdicionManual::InformarDesplazadas(MensajesCambios& dialogo, int& aviso, const ListaDesplazadas& lista) {
  const TSesion* ses = M.ListaSesiones.get();
  auto valida = [&](int32_t e) { return e >= 0 && e <= M.UltimaSesion; };
  // The heading appears just when some entry will be listed under it.
  if (std::any_of(lista.begin(), lista.end(), valida))
    AnadirMensajeCambios(dialogo, Tr("SNecDespl", "Es necesario desplazar:") + " ");
  for (int32_t e : lista) {
    if (!valida(e)) continue;
    // One walk of the ring finds both the lowest link of its real members, which picks the session
    // named in the move, and the earliest placed start, which is the old cell. Starts 8 and 10
    // give old cell 8.
    int k = e, inicio = INT_MAX;
    anillo::Recorrer(M, e, [&](int i) {
      if (SesionReal(ses[i])) k = std::min<int>(k, ses[i].Siguiente);
      if (ses[i].Inicio >= 0) inicio = std::min<int>(inicio, ses[i].Inicio);
    });
    // A ring without usable links falls back on the listed session itself.
    if (k < 0) k = e;
    AnadirMovimiento(UltimaDelBloque(M, k), -1, inicio == INT_MAX ? -1 : inicio);
    anillo::Recorrer(M, e, [&](int i) {
      // Later sessions of a block are passed over, so a block of three hours gives one line.
      if (SesionReal(ses[i]) && ses[i].PosBloque <= 0) {
        AnadirMensajeCambios(dialogo, " - " + TextoSesionU8(M, i));
        aviso = 1;
      }
    });
  }
}

// The diagnosis for a cell text instead of a session. Nothing here raises `imposible`: a forbidden
// cell, a text to be removed and displaced sessions are all warnings that the user may accept.
void EdicionManual::DiagnosticoTexto(MensajesCambios& dialogo, int celda, int& imposible, int& aviso,
                                     ListaDesplazadas& lista) {
  const TTextoCelda& t = TextoMostrado;
  const std::string grupo = U8(Abrev(M.ListaGrupos.get(), t.IndGrupo, MaxGrupos));
  const std::string profe = U8(Abrev(M.ListaProfes.get(), t.IndProfe, MaxProfes));
  const std::string aula = U8(Abrev(M.ListaAulas.get(), t.IndAula, MaxAulas));
  std::string linea;
  // The check gives one code, so at most one prohibition is named; a code outside the cases leaves
  // `linea` empty and adds no warning.
  switch (ComprobarProhibicionesTexto(celda)) {
    case CeldaProhibGrupo:
      linea = Tr("SCeldaProhibGrupo", "Celda prohibida para el grupo") + " " + grupo;
      break;
    case CeldaProhibProfe:
      linea = Tr("SCeldaProhibProfe", "Celda prohibida para el profesor") + " " + profe;
      break;
    case CeldaProhibAula:
      linea = Tr("SCeldaProhibAula", "Celda prohibida para el aula") + " " + aula;
      break;
    case CeldaNoDeseGrupo:
      linea = Tr("SCeldaNoDeseGrupo", "Celda no deseada por el grupo") + " " + grupo;
      break;
    case CeldaNoDeseProfe:
      linea = Tr("SCeldaNoDeseProfe", "Celda no deseada por el profesor") + " " + profe;
      break;
    case CeldaNoDeseAula:
      linea = Tr("SCeldaNoDeseAula", "Celda no deseada para el aula") + " " + aula;
      break;
    default:
      break;
  }
  if (!linea.empty()) {
    AnadirMensajeCambios(dialogo, linea);
    aviso = 1;
  }
  for (int i = 0; i < MaxTextosCelda; ++i) {
    const TTextoCelda& o = M.ListaTextosCelda[i];
    // Texts in the same cell that share an owner with the shown one have to make way, each with
    // its own line and move.
    if (o.Posicion != celda || !CompartenPropietario(o, t)) continue;
    AnadirMensajeCambios(
        dialogo,
        Formato(
            Tr("SElimTexto", "Se eliminará un texto del prof: %s grupo: %s y aula: %s. dia: %d hora: %1.1f"),
            {U8(Abrev(M.ListaProfes.get(), o.IndProfe, MaxProfes)),
             U8(Abrev(M.ListaGrupos.get(), o.IndGrupo, MaxGrupos)), U8(Abrev(M.ListaAulas.get(), o.IndAula, MaxAulas)),
             std::to_string(manual::DiaCelda(M, celda) + 1), manual::HoraCelda(M, celda)}));
    // MOVIMIENTO_TEXTO stands where a session index would be; SesionesDesplazadas skips such
    // moves.
    AnadirMovimiento(MOVIMIENTO_TEXTO, -1, celda);
    aviso = 1;
  }
  InformarDesplazadas(dialogo, aviso, lista);
  dialogo.Imposible = imposible;
}

// The steps of DiagnosticoCelda for one member of the ring of the edited session.
struct EdicionManual::PasosDiagnostico {
  // References to the arguments of DiagnosticoCelda, so a finding noted in any step is seen there
  // at once. The object must not outlive that call.
  EdicionManual& ed;
  MensajesCambios& dialogo;
  const int celda;
  int& imposible;
  int& aviso;

  // Sets the dialog's flag as well, because DiagnosticoCelda returns straight after its early
  // refusals and would not copy `imposible` over.
  void Rechazar(const char* clave, const char* defecto) {
    imposible = 1;
    ed.AnadirMensajeCambios(dialogo, ed.Tr(clave, defecto));
    dialogo.Imposible = 1;
  }

  void Avisar(const std::string& linea) {
    ed.AnadirMensajeCambios(dialogo, linea);
    aviso = 1;
  }

  // The fixed sessions in the way of member `x`, and what really stopped the
  // check: a room that takes no session in that cell, or the held session in
  // the way wherever it starts.
  void NombrarFijas(const TSesion& x) {
    const Modelo& mod = ed.M;
    imposible = 1;
    const std::string plantilla = ed.Tr("SDesplazarSesFija", "Es necesario desplazar una sesión fija: (%s)");
    // Set when the session that stopped the check was already listed by the loop, so that it is
    // not named twice.
    bool bloqueoNombrado = false;
    for (int k = 0; k <= mod.UltimaSesion; ++k) {
      const TSesion& y = mod.ListaSesiones[k];
      // The loop finds just the fixed sessions that start in this very cell; one that starts
      // earlier and reaches into it is named below through BloqueoSesion.
      if (y.Inicio != celda || !(y.Marcas & MARCA_FIJA)) continue;
      if (!Comparte(y.IndGrupo, x.IndGrupo, MaxGrupos) && !Comparte(y.IndProfe, x.IndProfe, MaxProfes) &&
          !Comparte(y.IndAula, x.IndAula, MaxAulas))
        continue;
      ed.AnadirMensajeCambios(dialogo, Formato(plantilla, {TextoSesionU8(mod, k)}));
      if (ed.BloqueoSesion >= 0 && MismoBloque(mod, k, ed.BloqueoSesion)) bloqueoNombrado = true;
    }
    // The room comes first: when a room stopped the check, the session in the way is not added.
    if (ed.BloqueoAula >= 0)
      ed.AnadirMensajeCambios(dialogo, ed.Tr("SCeldaProhibAula", "Celda prohibida para el aula") + " " +
                                           U8(Abrev(mod.ListaAulas.get(), ed.BloqueoAula, MaxAulas)));
    else if (ed.BloqueoSesion >= 0 && !bloqueoNombrado)
      ed.AnadirMensajeCambios(dialogo, Formato(plantilla, {TextoSesionU8(mod, ed.BloqueoSesion)}));
  }

  // The findings of member `m` that make the change impossible; `cuenta` the
  // displaced sessions, `p` the penalty bits.
  void Bloqueos(int m, const TSesion& x, int cuenta, int p) {
    // The tests do not exclude one another, so a member may get several reasons at once; from ten
    // displaced sessions on the change is refused.
    if (cuenta >= 10) Rechazar("SExcesoSesDespl", "Exceso de sesiones para desplazar.");
    if (p & PenParteNoCabe) Rechazar("SParteNoCabe", "Parte de la sesión no cabe.");
    if (p & PenSesionFija) NombrarFijas(x);
    if (p & PenNoSufProfes) {
      imposible = 1;
      if (x.NCon != int16_t(VACIO))
        ed.AnadirMensajeCambios(dialogo, ed.Tr("SNoSufProfes", "No hay suficientes profesores para la conexión") + " " +
                                             std::to_string(x.NCon) + ".");
      else
        ed.AnadirMensajeCambios(
            dialogo, "Compruebe si el profesor de la asignatura " + TextoSesionU8(ed.M, m) + " es correcto.");
    }
  }

  // The findings of member `m` that the user may accept.
  void Avisos(int m, const TSesion& x, bool real, int p) {
    const Modelo& mod = ed.M;
    // The subject's and the group's fields, as wide as their codes.
    const AnchosTextoSesion anchos = AnchosSesion(mod);
    // Cuts the session text after subject and group, so that the sentence can go on with ", ya
    // existe en ese día." and the like.
    const auto claseAncho = static_cast<std::size_t>(anchos.Asig + anchos.Grupo);
    const std::string clase = TextoSesionU8(mod, m, claseAncho);
    if (p & PenYaExiste) {
      Avisar(clase + ed.Tr("SYaExiste", ", ya existe en ese día."));
      // The blocks already there break the rule as well: each is named, as
      // an edit of the data names the breaks it leaves.
      auto dia = [&](int d) { return DiaNombrado(U8(ed.NombresDias[std::size_t(std::max(d, 0) % MAX_DIAS)]), d); };
      // The day function takes a negative day as 0 and wraps at MAX_DIAS, which keeps the lookup
      // inside NombresDias.
      for (const std::string& linea : LineasIncumplimientos(mod, YaEnElDia(mod, ed.MismaMateriaEnElDia), dia))
        Avisar(linea);
    }
    if (p & PenMasHorasProf) {
      // A real reassigned teacher goes before the assigned one, as it is that teacher's day that
      // gets longer.
      const int32_t t = IndiceReal(x.IndProfeReasig, MaxProfes) ? x.IndProfeReasig : x.IndProfe;
      Avisar(ed.Tr("SMasHosrasProf", "Más horas de las permitidas por profesor y día para ") + " " +
             U8(Abrev(mod.ListaProfes.get(), t, MaxProfes)));
    }
    if (p & PenSobreCorte) Avisar(clase + ed.Tr("SSobreCorte", ", se colocará sobre un corte."));
    if (p & PenCambioEdifProf) Avisar(clase + ed.Tr("SCambioEdifProf", ", cambiará de edificio el profesor."));
    if (p & PenCambioEdifGrup) Avisar(clase + ed.Tr("SCambioEdifGrup", ", cambiará de edificio el grupo."));
    // A placeholder was given p = 0 by DiagnosticoCelda, so it has produced no line above either;
    // the checks below need a real subject.
    if (!real) return;
    // Alternation is judged when the line already has a placed session; the first one has nothing
    // to alternate with.
    bool colocada = false;
    for (int k = 0; k <= mod.UltimaSesion && !colocada; ++k)
      colocada = mod.ListaSesiones[k].IndAsig == x.IndAsig && mod.ListaSesiones[k].Inicio >= 0;
    if (colocada && EstadoAlternancia(mod, x, celda, 2) < 2)
      Avisar(ed.Tr("SAterNoCumple", "La alternancia no se cumple para") + " " + TextoSesionU8(mod, m, claseAncho - 1));
    // Negative results are the codes that LineaProhibicion puts into words; others add nothing.
    const int prohibicion = ed.ComprobarProhibiciones(m, celda);
    if (prohibicion < 0) Avisar(ed.LineaProhibicion(prohibicion, x));
  }
};

// Diagnoses the shown text or, failing that, the shown session: notes its move, checks each block
// of its ring in turn, stops at the first one that makes the change impossible and ends with the
// displaced sessions. `imposible` and `aviso` are raised here but not cleared, so the caller
// starts them at 0, and `lista` with -1 in its places.
void EdicionManual::DiagnosticoCelda(MensajesCambios& dialogo, int celda, int& imposible, int& aviso,
                                     ListaDesplazadas& lista) {
  dialogo.Imposible = 0;
  Tomar(M, antesDiagnostico_);
  // The sessions or the data may have been rebuilt since the engine last looked.
  G.InvalidarCaches();
  if (SesionMostrada < 0 && TextoMostrado.Posicion != -1) {
    DiagnosticoTexto(dialogo, celda, imposible, aviso, lista);
    return;
  }
  PasosDiagnostico pasos{*this, dialogo, celda, imposible, aviso};
  if (SesionMostrada < 0 || SesionMostrada > M.UltimaSesion) return pasos.Rechazar("SSesDesc", "Sesión desconocida.");
  const int s = SesionMostrada;
  const TSesion* ses = M.ListaSesiones.get();
  // The edited session must have been taken off the grid before this call.
  if (ses[s].Inicio != -1) return pasos.Rechazar("SSesColoc", "Sesión ya colocada.");
  // Noted before any check, so it comes ahead of the displaced sessions and stays in the list even
  // when the change proves impossible.
  AnadirMovimiento(UltimaDelBloque(M, s), celda, -1);
  EleccionAula = -1;

  const int d = celda >= 0 ? manual::DiaCelda(M, celda) % MAX_DIAS : -1;
  const std::string dia = d >= 0 ? DiaNombrado(U8(NombresDias[std::size_t(d)]), d) : "";
  for (int m : anillo::Miembros(M, s)) {
    const TSesion& x = ses[m];
    // Later sessions of a block are not checked apart; the first one speaks for the block.
    if (x.PosBloque > 0) continue;
    const bool real = SesionReal(x);
    if (real && x.PosBloque == 0)
      AnadirMensajeCambios(dialogo, Tr("SParaPoner", "Para poner") + " " + TextoSesionU8(M, m) + " -> " + dia + "(" +
                                        manual::HoraCelda(M, celda) + ")");
    const int r = real ? ComprobarColocacion(m, celda, lista) : 0;
    // The result packs two values: the low byte counts displaced sessions and the rest holds the
    // penalty bits. 515 is 2 * 256 + 3, so 3 sessions and bits 2.
    pasos.Bloqueos(m, x, r % 256, r / 256);
    dialogo.Imposible = imposible;
    // Leaves before the displaced sessions are reported, so a refused change does not list them.
    if (imposible) return;
    pasos.Avisos(m, x, real, r / 256);
  }
  InformarDesplazadas(dialogo, aviso, lista);
}

// Collects the sessions that the working moves leave without a cell. With moves 5 to none, 7 to
// none and 5 to cell 12, just 7 remains, because 5 finds a place later.
void EdicionManual::SesionesDesplazadas() {
  std::vector<int32_t>& v = G.Ajustes.SesionesDesplazadas;
  v.assign(LON_SESIONES_DESPLAZADAS, -1);
  const Combinacion& c = G.Estado.Combinaciones[COMB_TRABAJO];
  int n = 0;
  for (int i = 0; i < c.NumMovimientos; ++i) {
    const Movimiento& mv = c.Movimientos[i];
    if (mv.Sesion < 0 || mv.Sesion == MOVIMIENTO_TEXTO || mv.Nueva != -1) continue;
    bool despues = false;
    for (int j = i + 1; j < c.NumMovimientos && !despues; ++j) despues = c.Movimientos[j].Sesion == mv.Sesion;
    // Stops one short of the length, so the list ends in -1 even when full.
    if (!despues && n < LON_SESIONES_DESPLAZADAS - 1) v[std::size_t(n++)] = mv.Sesion;
  }
  CombinacionActual = COMB_TRABAJO;
}

// Shows the changes and returns the answer. The dialog opens on COMB_TRABAJO, set by
// SesionesDesplazadas, and may choose another record; on answer 1 the result is that record's
// number, otherwise the answer itself.
int EdicionManual::VerCambios(const MensajesCambios& dialogo) {
  CombinacionActual = 0;
  SesionesDesplazadas();
  // Without a dialog the answer is 2, a refusal, so nothing is accepted unseen.
  int r = Dialogos.VerCambios ? Dialogos.VerCambios(dialogo) : 2;
  // An impossible change offers only refusing.
  if (dialogo.Imposible && (r == 1 || r == 6)) r = 2;
  return r == 1 ? CombinacionActual : r;
}

}  // namespace vardes
