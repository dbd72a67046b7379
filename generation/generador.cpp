/*
 * Runs everything around the walks: opening and closing the window, buttons, clocks, time limits,
 * automatic resumes and the account of what stayed unplaced. Ejecutar starts a walk through
 * BGenerarClick and resumes it after a pause. During the walk, MostrarMemoria lets the host act
 * from time to time and then ticks the timer. Buttons and timer do not break into the search; they
 * leave their request in Estado. FormCreate must come before a run, since it resets that state,
 * the caches and the total clock.
 */
#include "generation/generador.h"

#include <algorithm>

#include "core/colocacion.h"
#include "generation/cache.h"
#include "platform/text.h"

namespace vardes {

// The bound is tested before the element, so a full list without a closing -1 gives 20 and is not
// read past its end.
int LongitudLista(const ListaDesplazadas& l) {
  int n = 0;
  while (n < LON_LISTA_DESPLAZADAS && l[std::size_t(n)] != -1) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Caches

CachesGenerador::CachesGenerador()
    : prefLinea(new Semana[MaxAsig]),
      candLinea(new Semana[MaxAsig]),
      hechoPrefLinea(MaxAsig),
      hechoCandLinea(MaxAsig),
      codigosDiaLinea(MaxAsig),
      especLinea(MaxAsig),
      cargaProfe(MaxProfes),
      diasInutiles(MaxProfes),
      factorGrupo(MaxGrupos),
      aulasLinea(MaxAsig),
      hechoAulasLinea(MaxAsig),
      aulaProfe(MaxAulas),
      aulaMargen(MaxAulas),
      aulaCarga(MaxAulas),
      selloAulaProfe(MaxAulas),
      selloAulaEleccion(MaxAulas),
      alumnosProfe(MaxProfes),
      incidenciaLinea(MaxAsig) {
  const int32_t max[3] = {MaxGrupos, MaxProfes, MaxAulas};
  for (int k = 0; k < 3; ++k) {
    cuadroRec[std::size_t(k)].reset(new Semana[std::size_t(max[k])]);
    hechoRec[std::size_t(k)].resize(std::size_t(max[k]));
    especRec[std::size_t(k)].resize(std::size_t(max[k]));
  }
  // The vectors start at zero, but several need -1 as their empty mark, so the constructor ends
  // with the same reset as a later invalidation.
  Invalidar();
}

// Resets only the marks and the single values; the weekly tables keep their old contents, which
// count for nothing while their hecho flag is 0. incidenciaLinea is not touched, so it outlives an
// invalidation; FormCreate clears it for each window.
void CachesGenerador::Invalidar() {
  std::fill(hechoPrefLinea.begin(), hechoPrefLinea.end(), 0);
  std::fill(hechoCandLinea.begin(), hechoCandLinea.end(), 0);
  std::fill(especLinea.begin(), especLinea.end(), -1);
  for (int k = 0; k < 3; ++k) {
    std::fill(hechoRec[std::size_t(k)].begin(), hechoRec[std::size_t(k)].end(), 0);
    std::fill(especRec[std::size_t(k)].begin(), especRec[std::size_t(k)].end(), -1);
  }
  std::fill(cargaProfe.begin(), cargaProfe.end(), -1);
  std::fill(diasInutiles.begin(), diasInutiles.end(), -1);
  std::fill(factorGrupo.begin(), factorGrupo.end(), -1);
  sesionesHechas = false;
  std::fill(hechoAulasLinea.begin(), hechoAulasLinea.end(), 0);
}

void Generador::InvalidarCaches() {
  C->Invalidar();
}

// ---------------------------------------------------------------------------

Generador::Generador(Modelo& m, AnfitrionGeneracion& anfitrion, ServiciosNucleo servicios)
    : M(m),
      Anfitrion(anfitrion),
      Servicios(std::move(servicios)),
      C(std::make_unique<CachesGenerador>()),
      listasCandidatos_(8),
      enArbol_(MaxSesiones + RESERVA_LISTAS, 0) {}

Generador::~Generador() {
  if (RaizBusqueda) LiberarNodos(RaizBusqueda);
}

void Generador::IniciarAzar(uint64_t semilla) {
  // Folds the upper half into the lower, so large seeds that differ only above bit 31 still give
  // different sequences. A seed below 2^32 stays as it is.
  azar_.seed(static_cast<std::mt19937::result_type>(semilla ^ (semilla >> 32)));
}

// Gives 0 to n-1. With n at 0 or below it returns 0 without drawing, which avoids a division by
// zero and leaves the sequence where it was. Adding or removing a draw anywhere changes the rest
// of a seeded run.
int Generador::Azar(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(azar_() % static_cast<uint32_t>(n));
}

std::string Generador::Tr(const char* clave, const char* defecto) {
  return Anfitrion.Traducir(clave, defecto);
}

void Generador::Mensaje(IconoGeneracion icono, const char* clave, const char* defecto) {
  Anfitrion.Mensaje(Tr("SAtencion", "Atenci\xC3\xB3n"), Tr(clave, defecto), icono);
}

void Generador::MostrarBotones(bool generar, bool salir, bool parar, bool sigSes) {
  EstadoBotones b{generar, salir, parar, sigSes};
  // The host hears only of changes. FormCreate calls Anfitrion.Botones directly, so a new window
  // gets its buttons even when they equal the previous ones.
  if (b == Estado.Botones) return;
  Estado.Botones = b;
  Anfitrion.Botones(Estado.Botones);
}

double Generador::TiempoTotal() const {
  return Anfitrion.Ahora() - inicioTotal_;
}
double Generador::TiempoSesion() const {
  return relojSesion_ ? Anfitrion.Ahora() - inicioSesion_ : 0.0;
}
void Generador::IniciarRelojSesion() {
  inicioSesion_ = Anfitrion.Ahora();
  relojSesion_ = true;
}

bool Generador::Sostenida(int s) const {
  return (M.ListaSesiones[s].Marcas & (MARCA_FIJA | MARCA_BUSQUEDA)) != 0;
}

int Generador::CeldaAncla(int s) const {
  const TSesion& x = M.ListaSesiones[s];
  if (x.Inicio < 0) return -1;
  // Steps back from the member to the start of its ring. With Inicio 14, ColBloque 1, PosBloque 2
  // and a unit of 2 cells, the anchor is 14 - 3 * 2 = 8.
  return x.Inicio - (x.ColBloque + x.PosBloque) * M.UnidadSesion();
}

bool Generador::Reponer(int s, int celda) {
  // A negative cell means the block had no place before, so there is nothing to restore and that
  // counts as success.
  if (celda < 0) return true;
  if (PonerSesion(M, s, celda)) return true;
  ++Estado.Metricas.ReposicionesFallidas;
  const std::string texto =
      Tr("SNoReponer", "No se pudo devolver a su sitio la sesi\xC3\xB3n") + " " + text::cp1252ToUtf8(TextoSesion(M, s));
  Estado.Motivos.push_back({s, texto});
  Anfitrion.ReposicionFallida(s, texto);
  return false;
}

// ---------------------------------------------------------------------------
// Window

void Generador::LeerParametros() {
  // The qualified name is needed: inside the class, a plain LeerParametros would find this member
  // and not the free function.
  vardes::LeerParametros(Ajustes.Ventana, Ajustes.Parametros, Ajustes.PesosGenActuales, FaseRepaso,
                         Ajustes.ModoGeneracion, M.MediasHoras);
  M.SesionesMitadHora = Ajustes.Parametros.SesionesMitadHora;
}

void Generador::FormCreate() {
  Anfitrion.Banner("");
  if (!Ajustes.CarpetaPrograma.empty())
    for (const std::string& aviso : CargarArchivosVentana(Ajustes.Ventana, Ajustes.CarpetaPrograma))
      Anfitrion.Mensaje(Tr("SAtencion", "Atenci\xC3\xB3n"), aviso, IconoGeneracion::Exclamacion);
  // Here the half-hour setting goes from model to parameters, the reverse of LeerParametros.
  // Without it, the parameters would keep the value of an earlier model or run.
  Ajustes.Parametros.SesionesMitadHora = M.SesionesMitadHora;
  Ajustes.Ventana.Potencia = Ajustes.Parametros.Potencia;
  Ajustes.Ventana.GenAvanzada = Ajustes.Parametros.GeneracionAvanzada != 0;
  CargarCondiciones(Ajustes.Ventana, Ajustes.Parametros);
  Ajustes.Ventana.TiempoMaxSesion = Ajustes.Parametros.TiempoMaxSesion;
  Ajustes.Ventana.TiempoParada = Ajustes.Parametros.TiempoParada;
  Estado.Botones = EstadoBotones{};
  Anfitrion.Botones(Estado.Botones);
  Estado.EstadoGeneracion = GenEnMarcha;
  Estado.BloquesNodos = 0;
  FaseRepaso = 0;
  Estado.SesionEnCurso = Estado.SesionReanudar = M.UltimaSesion;
  EditadaAlAbrir = M.SesionEditada;
  ActualAlAbrir = M.SesionActual;
  Estado.HoraParada = 0;
  Estado.ParadaDefinitiva = 0;
  Estado.Terminada = Estado.Cerrada = Estado.LimiteAlcanzado = false;
  Estado.Comenzada = Estado.RepasoDetenido = Estado.SinSitio = false;
  Estado.QuitadasAlReorganizar.clear();
  std::fill(C->incidenciaLinea.begin(), C->incidenciaLinea.end(), 0);
  InvalidarCaches();
  // LimiteTotal is measured from here, so it also covers the pauses between resumes. The session
  // clock stays off until a session starts it.
  inicioTotal_ = Anfitrion.Ahora();
  relojSesion_ = false;
}

void Generador::FormClose() {
  LeerParametros();
  PararRelojSesion();
  M.ClavesPendientes = 1;
}

// Clearing HoraParada and setting ParadaDefinitiva is what sets this apart from a pause after a
// failure: either one keeps Ejecutar from resuming.
void Generador::BPararClick() {
  Estado.HoraParada = 0;
  Estado.ParadaDefinitiva = 1;
  BotonesEnEspera();
  Estado.EstadoGeneracion = GenParada;
  PararRelojSesion();
}

void Generador::BSigSesClick() {
  BotonesEnEspera();
  Estado.EstadoGeneracion = GenSaltarSesion;
}

void Generador::BSalirClick() {
  // A second click does nothing, so the backup is not written twice nor the host told twice to
  // close.
  if (Estado.Cerrada) return;
  Estado.Cerrada = true;
  // Left before its end, the run's timetable is what memory holds now: it
  // counts as a changed solution and goes to the backup, as an ended run's.
  if (Estado.Comenzada && !Estado.Terminada) {
    M.HaySolucion = 1;
    M.SolucionModificada = 1;
    EscribirRespaldo();
  }
  FormClose();
  Anfitrion.Cerrar();
}

void Generador::Timer1Timer() {
  // TiempoMaxSesion is in minutes, so 2 allows 120 seconds; 0 turns the limit off. Requiring
  // GenEnMarcha keeps a timeout from replacing a stop already asked for with a mere skip.
  if (Ajustes.Parametros.TiempoMaxSesion > 0 && relojSesion_ && Estado.EstadoGeneracion == GenEnMarcha &&
      TiempoSesion() > Ajustes.Parametros.TiempoMaxSesion * 60.0)
    BSigSesClick();
  // This limit is in seconds. It comes second so that it can turn a skip requested just above into
  // a stop. LimiteAlcanzado is set even if the walk has already stopped, which prevents a resume.
  if (Ajustes.LimiteTotal > 0 && TiempoTotal() > Ajustes.LimiteTotal) {
    Estado.LimiteAlcanzado = true;
    if (Estado.EstadoGeneracion == GenEnMarcha || Estado.EstadoGeneracion == GenSaltarSesion) BPararClick();
  }
}

void Generador::MostrarMemoria() {
  Estado.Metricas.PicoBloquesNodos = std::max(Estado.Metricas.PicoBloquesNodos, Estado.BloquesNodos);
  // Every IntervaloBombeo-th test counted from the start (the remainder is
  // taken again when the interval changes).
  ++cuentaBombeo_;
  // Keeps the remainder by counting instead of dividing on each call. With 64, calls 64 and 128
  // pump; if the interval becomes 10 at call 65, the remainder restarts at 5 and call 70 pumps.
  // The minimum of 1 avoids a division by zero and pumps on every call.
  const uint64_t intervalo = static_cast<uint64_t>(std::max(Ajustes.IntervaloBombeo, 1));
  if (intervalo != intervaloBombeo_) {
    intervaloBombeo_ = intervalo;
    restoBombeo_ = cuentaBombeo_ % intervalo;
  } else if (++restoBombeo_ == intervalo) {
    restoBombeo_ = 0;
  }
  if (restoBombeo_ != 0) return;
  ++Estado.Metricas.Bombeos;
  // The host goes first, so the timer already sees a button pressed during the pump.
  Anfitrion.Bombear(*this);
  Timer1Timer();
}

const CuentaCausas* Generador::CausasDe(int s) const {
  // Reads each list backwards to find the latest failure, trying the block itself over the whole
  // list before any equivalent. An equivalent in the first list still wins over the block's own
  // entry in the second. The pointer leads into Estado's vectors, so do not keep it while entries
  // are being added.
  for (const auto* lista : {&Estado.CausasFallidas, &Estado.CausasRepaso}) {
    for (auto it = lista->rbegin(); it != lista->rend(); ++it)
      if (it->first == s || MismoBloque(M, it->first, s)) return &it->second;
    for (auto it = lista->rbegin(); it != lista->rend(); ++it)
      if (BloquesEquivalentes(M, it->first, s)) return &it->second;
  }
  return nullptr;
}

bool Generador::QuitadaAlReorganizar(int s) const {
  const std::vector<int32_t>& q = Estado.QuitadasAlReorganizar;
  return std::find(q.begin(), q.end(), s) != q.end();
}

std::string Generador::ExplicacionCausas(int s) const {
  const CuentaCausas* c = CausasDe(s);
  // Recorded refusals take precedence: a session taken out by the reorganisation and then searched
  // in vain is explained by its search.
  if (!c && QuitadaAlReorganizar(s))
    return "Se quitó al reorganizar la solución: chocaba con otra sesión colocada o ya no cabía en los datos.";
  if (!c) return "No se llegó a buscarle sitio.";
  std::vector<std::pair<uint32_t, int>> causas;
  for (int k = 0; k < NUM_CAUSAS; ++k)
    if ((*c)[std::size_t(k)]) causas.push_back({(*c)[std::size_t(k)], k});
  if (causas.empty()) return "No encontró sitio.";
  // The stable sort keeps equal counts in CausaRechazo order, so the text is the same for the same
  // counts.
  std::stable_sort(causas.begin(), causas.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::string r = "Celdas rechazadas: ";
  for (std::size_t i = 0; i < causas.size(); ++i)
    r += (i ? "; " : "") + std::string(TextoCausa(causas[i].second)) + " (" + std::to_string(causas[i].first) + ")";
  return r + ".";
}

int Generador::ContarNoColocadas() const {
  int n = 0;
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    const TSesion& x = M.ListaSesiones[i];
    if (SesionReal(x) && x.Inicio < 0) ++n;
  }
  return n;
}

void Generador::MostrarProgresoSesion(int s) {
  Anfitrion.Combinaciones(0);
  Anfitrion.Progreso(Cuentas(s));
  std::string cabeza;
  if (FaseRepaso == 1)
    cabeza = Tr("SRepasando1", "*\n * *   R E P A S A N D O   1  * *\n");
  else if (FaseRepaso == 2)
    cabeza = Tr("SRepasando2", "*\n * *   R E P A S A N D O   2  * *\n");
  else if (Reorganizando)
    cabeza = Tr("SRegenerando", "*\n * *   R E G E N E R A N D O   * *\n");
  else
    cabeza = Tr("Sgenerando", "*\n * *     G E N E R A N D O     * *\n");
  // s can be negative, as SESION_PARADA is, and would index before the list; session 0 is named
  // instead.
  Anfitrion.Banner(cabeza + "* " + text::cp1252ToUtf8(TextoSesion(M, std::max(s, 0))) + "  *\n*");
}

ProgresoSesion Generador::Cuentas(int s) const {
  // "Total:" is the number of real sessions (UltimaSesion is an index, and
  // the placeholders of connections are no sessions); "Colocadas:" and "Sin
  // colocar:" split them as they stand (in a full run every session below
  // the one searched is unplaced). The session searched is named by its
  // number among them, never above "Total:".
  ProgresoSesion p;
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    const TSesion& x = M.ListaSesiones[i];
    if (!SesionReal(x)) continue;
    ++p.Total;
    if (x.Inicio < 0) ++p.SinColocar;
    // Counts real sessions up to s, not indices. With indices 0 to 5, index 2 a placeholder and s
    // at 4, Actual is 4 and Total 5.
    if (i <= s) ++p.Actual;
  }
  p.Colocadas = p.Total - p.SinColocar;
  if (s == SESION_PARADA) p.Actual = 1;
  return p;
}

void Generador::Ejecutar(int maxReanudaciones) {
  BGenerarClick();
  int hechas = 0;
  // A nonzero HoraParada marks a walk paused by a failure. If it is 0 when the walk returns, there
  // is nothing to resume.
  while (!Estado.Terminada && !Estado.Cerrada && !Estado.ParadaDefinitiva && !Estado.LimiteAlcanzado &&
         Estado.HoraParada != 0) {
    if (maxReanudaciones >= 0 && hechas >= maxReanudaciones) break;
    const double espera = Estado.Poniendo ? Ajustes.Parametros.TiempoParada : 1.0;
    // Only the rest of the pause is waited. Paused at 100 with a wait of 5 and the clock at 102, 3
    // seconds remain; a negative result resumes at once.
    const double falta = Estado.HoraParada + espera - TiempoTotal();
    if (falta > 0 && !Anfitrion.Esperar(*this, falta)) break;
    // Checked again because the host receives this object while waiting and may have stopped or
    // closed the run.
    if (Estado.ParadaDefinitiva || Estado.Cerrada) break;
    // Cleared before resuming, or a walk that then ended without a failure would still look
    // paused.
    Estado.HoraParada = 0;
    Estado.EstadoGeneracion = GenParada;
    ++hechas;
    ++Estado.Metricas.Reanudaciones;
    BGenerarClick();
  }
}

}  // namespace vardes

namespace vardes {

namespace {

// Entries are found by position, so a new cause needs its row at the same place as in the enum. A
// missing row would still compile and leave null pointers at the end.
struct DescripcionCausa {
  const char* nombre;
  const char* texto;
};

// In the order of CausaRechazo.
constexpr DescripcionCausa kCausas[NUM_CAUSAS] = {
    {"alternation", "la alternancia no se cumple"},
    {"same_block", "ya hay un bloque igual en la celda"},
    {"does_not_fit", "parte de la sesión no cabe (fin del día o un corte)"},
    {"held_block", "es necesario desplazar una sesión fija"},
    {"teacher_daily_max", "más horas de las permitidas por profesor y día"},
    {"no_room", "no hay aula libre de su lista de aulas"},
    {"no_teacher", "no hay suficientes profesores (compruebe si el profesor de la asignatura es correcto)"},
    {"too_many_to_displace", "exceso de sesiones para desplazar"},
    {"ponderation", "no se cumple la ponderación"},
    {"contiguity", "no se cumple la contigüidad"},
    {"preferences", "celda prohibida o no deseada (preferencias)"},
    {"minimum_sessions", "no se cumple el mínimo de sesiones del profesor"},
    {"displaced_in_tree", "habría que desplazar una sesión ya movida en esta búsqueda"},
    {"displacement_at_depth_0", "habría que desplazar otras sesiones y la potencia no da para más"},
    {"displacement_failed", "las sesiones desplazadas no encontraron otro sitio"},
    {"no_candidate_cell", "no hay celdas candidatas"}};

}  // namespace

const char* NombreCausa(int causa) {
  // NUM_CAUSAS itself is out of range, as are negative values; they get a fixed text instead of a
  // read outside the table.
  return causa >= 0 && causa < NUM_CAUSAS ? kCausas[causa].nombre : "unknown";
}

const char* TextoCausa(int causa) {
  return causa >= 0 && causa < NUM_CAUSAS ? kCausas[causa].texto : "causa desconocida";
}

}  // namespace vardes
