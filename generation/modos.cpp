// The dispatcher of "&Generar" and the seven mode drivers: the block walk of
// the placing modes, the move walk, the single-session drivers, the review
// phases of a full run and the end of a run.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "core/colocacion.h"
#include "core/preferencias.h"
#include "core/regenerar.h"
#include "core/respaldo.h"
#include "generation/anillo.h"
#include "generation/cache.h"
#include "generation/generador.h"
#include "generation/solucion_guardada.h"
#include "platform/text.h"

namespace vardes {

namespace {

enum Seleccion { SelNoColocadas, SelDesplazadas };

}  // namespace

// ---------------------------------------------------------------------------
// Dispatcher

void Generador::BGenerarClick() {
  // "&Generar" shows again while a stopped search unwinds; a second run must
  // not start inside the first.
  if (enMarcha_ || Estado.Terminada || Estado.Cerrada) return;
  enMarcha_ = true;
  Estado.HoraParada = 0;
  Estado.ParadaDefinitiva = 0;
  BotonesEnMarcha();
  Estado.SesionEnCurso = Estado.SesionReanudar;
  RefrescarCuadritos();
  if (Estado.EstadoGeneracion == GenEnMarcha) Estado.SesionEnCurso = M.UltimaSesion;
  if (Ajustes.ModoGeneracion == ModoPonerTodas) {
    if (Estado.EstadoGeneracion == GenEnMarcha)
      PonerTodas();
    else
      ContinuarPonerTodas();
    enMarcha_ = false;
    return;
  }
  if (Estado.EstadoGeneracion == GenEnMarcha) {
    if (!ReorganizarSolucion()) {
      BSalirClick();
      enMarcha_ = false;
      return;
    }
    Estado.Comenzada = true;
    // The reorganisation rebuilt the sessions: the walk starts at the last
    // of them, not at the last of those there were before (none, in a data
    // set never generated).
    Estado.SesionEnCurso = M.UltimaSesion;
  }
  if (Ajustes.ModoGeneracion == ModoPonerNoColocadas)
    PonerNoColocadas();
  else if (Ajustes.ModoGeneracion == ModoPonerEditada)
    PonerEditada(EditadaAlAbrir);
  else if (Ajustes.ModoGeneracion == ModoPonerDesplazadas)
    PonerDesplazadas();
  else if (Ajustes.ModoGeneracion == ModoMoverNoCondic)
    MoverNoCondic();
  else if (Ajustes.ModoGeneracion == ModoMoverMarcadas)
    MoverMarcadas();
  else if (Ajustes.ModoGeneracion == ModoMoverEditada)
    MoverEditada(EditadaAlAbrir);
  enMarcha_ = false;
}

int Generador::ReorganizarSolucion() {
  Reorganizando = 1;
  if (!M.HaySolucion) {
    Mensaje(IconoGeneracion::Exclamacion, "SNoHaySoluc", "No hay soluci\xC3\xB3n en memoria.");
    return 0;
  }
  if (M.NumAsig < 1) {
    Mensaje(IconoGeneracion::Parada, "SNoHayAsig", "No hay asignaturas para colocar.");
    return 0;
  }
  if (Ajustes.ModoGeneracion == ModoPonerNoColocadas || Ajustes.ModoGeneracion == ModoPonerTodas) {
    bool hayTextos = false;
    for (int i = 0; i < MaxTextosCelda && !hayTextos; ++i) hayTextos = M.ListaTextosCelda[i].Posicion != -1;
    if (hayTextos) {
      const Respuesta r = Anfitrion.Preguntar("SHayTextosLibres", Tr("SAdvertencia", "Advertencia"),
                                              Tr("SHayTextosLibres",
                                                 "Esta soluci\xC3\xB3n contiene textos libres. \xC2\xBF"
                                                 "Conservarlos?"),
                                              BotonesPregunta::SiNoCancelar, IconoGeneracion::Pregunta);
      if (r == Respuesta::Cancelar) return 0;
      if (r == Respuesta::No)
        for (int i = 0; i < MaxTextosCelda; ++i) {
          TTextoCelda& t = M.ListaTextosCelda[i];
          std::memset(&t, 0, sizeof t);
          t.Posicion = -1;
        }
    }
  }
  // The placed sessions of each line before the rebuild: those the rebuild
  // leaves out (they clashed, or no longer fit the data) are told apart from
  // those the run never searched.
  // Counted in cells: a change of the half hours rebuilds the line's hours
  // as twice as many half hours (or the other way), in the same cells.
  std::map<int32_t, int> colocadas;
  for (int i = 0; i <= M.UltimaSesion; ++i)
    if (SesionReal(M.ListaSesiones[i]) && M.ListaSesiones[i].Inicio >= 0)
      colocadas[M.ListaSesiones[i].IndAsig] += std::max<int>(1, M.ListaSesiones[i].Duracion);
  // The blocks the last hand change displaced, each as its session and what
  // makes another block of the line like it: the rebuild numbers the
  // sessions anew, and gives the placements of a line to its sessions in
  // their order, so a displaced one may come back under another index. The
  // block's length and the cell the session begins at in it are kept in
  // cells, which a change of the session unit leaves as they were: the
  // session that holds that cell stands for the block.
  struct Desplazada {
    int32_t sesion;
    SesionRecordada forma;
  };
  std::vector<Desplazada> desplazadas;
  for (std::size_t k = 0; k < std::min<std::size_t>(Ajustes.SesionesDesplazadas.size(), 200); ++k) {
    const int32_t e = Ajustes.SesionesDesplazadas[k];
    if (e < 0) break;
    if (e > M.UltimaSesion || !SesionReal(M.ListaSesiones[e])) continue;
    const TSesion& x = M.ListaSesiones[e];
    desplazadas.push_back({e, {x.IndAsig, x.LongBloque * x.Duracion, x.PosBloque * x.Duracion}});
  }
  // The sessions the run was opened on (the edited one, the current one),
  // to be found again under their new indices: a placed one by its line and
  // cell, an unplaced one as the timetable keeps a session aside.
  struct Senalada {
    int32_t linea = -1, inicio = -1;
    SesionRecordada aparte;
  };
  auto senalar = [&](int s) {
    Senalada r;
    if (s >= 0 && s <= M.UltimaSesion && SesionReal(M.ListaSesiones[s]))
      r = {M.ListaSesiones[s].IndAsig, M.ListaSesiones[s].Inicio, RecordarSesion(M, s)};
    return r;
  };
  const Senalada editada = senalar(EditadaAlAbrir), enModelo = senalar(M.SesionEditada),
                 actual = senalar(M.SesionActual);
  const int32_t automat = M.ReorganizarAutomat;
  M.ReorganizarAutomat = 0;
  int r = 1;
  if (Servicios.Regenerar) r = Servicios.Regenerar(M) ? 1 : 0;
  M.ReorganizarAutomat = automat;
  InvalidarCaches();
  Estado.QuitadasAlReorganizar.clear();
  if (!r) return r;
  if (!desplazadas.empty()) {
    // Each displaced block is an unplaced block of its line and length again:
    // under its own index when that still is one, else the first other one.
    std::vector<int32_t> nuevas;
    auto como = [&](const Desplazada& d, int i) {
      const TSesion& x = M.ListaSesiones[i];
      return SesionReal(x) && DeLaForma(x, d.forma) &&
             std::none_of(nuevas.begin(), nuevas.end(), [&](int32_t n) { return MismoBloque(M, n, i); });
    };
    for (const Desplazada& d : desplazadas) {
      int elegida = d.sesion <= M.UltimaSesion && como(d, d.sesion) ? d.sesion : -1;
      for (int i = 0; i <= M.UltimaSesion && elegida < 0; ++i)
        if (como(d, i)) elegida = i;
      if (elegida >= 0) nuevas.push_back(elegida);
    }
    nuevas.resize(std::max(Ajustes.SesionesDesplazadas.size(), nuevas.size() + 1), -1);
    Ajustes.SesionesDesplazadas = std::move(nuevas);
  }
  auto hallar = [&](const Senalada& x, int antes) {
    if (x.linea < 0) return antes;
    if (x.inicio < 0) return static_cast<int>(SesionRecordadaAhora(M, x.aparte));
    for (int i = 0; i <= M.UltimaSesion; ++i)
      if (SesionReal(M.ListaSesiones[i]) && M.ListaSesiones[i].IndAsig == x.linea &&
          M.ListaSesiones[i].Inicio == x.inicio)
        return i;
    return -1;
  };
  EditadaAlAbrir = hallar(editada, EditadaAlAbrir);
  M.SesionEditada = hallar(enModelo, M.SesionEditada);
  M.SesionActual = hallar(actual, M.SesionActual);
  for (int i = 0; i <= M.UltimaSesion; ++i)
    if (SesionReal(M.ListaSesiones[i]) && M.ListaSesiones[i].Inicio >= 0)
      colocadas[M.ListaSesiones[i].IndAsig] -= std::max<int>(1, M.ListaSesiones[i].Duracion);
  // Of a line that lost k cells of placements, its first unplaced sessions
  // that hold them.
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    const TSesion& x = M.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio >= 0) continue;
    auto it = colocadas.find(x.IndAsig);
    if (it == colocadas.end() || it->second <= 0) continue;
    it->second -= std::max<int>(1, x.Duracion);
    Estado.QuitadasAlReorganizar.push_back(i);
  }
  return r;
}

// ---------------------------------------------------------------------------
// Full run

void Generador::PonerTodas() {
  if (M.SolucionModificada) {
    const Respuesta r =
        Anfitrion.Preguntar("SSolucActModif", Tr("SAdvertencia", "Advertencia"),
                            Tr("SSolucActModif", "Soluci\xC3\xB3n actual ha sido modificada. \xC2\xBFSalvar?"),
                            BotonesPregunta::SiNoCancelar, IconoGeneracion::Exclamacion);
    if (r == Respuesta::Cancelar) {
      BotonesEnEspera();
      return;
    }
    if (r == Respuesta::Si) Anfitrion.GuardarDatos();
  }
  Reorganizando = 0;
  FaseRepaso = 0;
  if (M.MediasHoras) {
    Ajustes.Parametros.ContiguidadDesde = 2;
    Ajustes.Parametros.ContiguidadHasta = 0;
  }
  // The old solution is kept until the sessions are rebuilt: a failing step
  // puts it back.
  const SolucionGuardada anterior(M);
  auto fallo = [&]() {
    anterior.Restaurar(M);
    M.ClavesPendientes = 1;
    InvalidarCaches();
    BotonesEnEspera();
    Estado.Comenzada = false;
  };
  M.ClavesPendientes = 1;
  LimpiarSesiones(M, 1);
  Estado.Comenzada = true;
  // The run says why it stops, even when the data frame said it already.
  M.RechazoClavesDicho.clear();
  if (!Servicios.AsignaClav || !Servicios.AsignaClav(M)) {
    fallo();
    return;
  }
  M.ClavesPendientes = 0;
  if (!Servicios.Numerar || !Servicios.Numerar(M)) {
    fallo();
    BSalirClick();
    Anfitrion.AbrirMarcoDatos();
    return;
  }
  if (!Servicios.Apila || !Servicios.Apila(M)) {
    fallo();
    BSalirClick();
    return;
  }
  M.HaySolucion = 1;
  Anfitrion.ActualizarTitulo();
  M.SesionesAlDia = 1;
  InvalidarCaches();
  Estado.SesionEnCurso = M.UltimaSesion;
  ContinuarPonerTodas();
  M.ClavesPendientes = 1;
}

void Generador::ContinuarPonerTodas() {
  if (RecorridoBloques(SelNoColocadas)) {
    Repasar();
    FinGeneracion();
  }
}

void Generador::PonerNoColocadas() {
  if (RecorridoBloques(SelNoColocadas) && FaseRepaso == 0) FinGeneracion();
}

void Generador::PonerDesplazadas() {
  // The walk starts at the last session, which may itself be displaced: only
  // an empty list leaves nothing to do.
  if (Ajustes.SesionesDesplazadas.empty() || Ajustes.SesionesDesplazadas[0] == -1) {
    BotonesEnEspera();
    return;
  }
  if (RecorridoBloques(SelDesplazadas)) FinGeneracion();
}

// The block walk: 1 when it passed index 0, 0 when it returned on a stop.
int Generador::RecorridoBloques(int seleccion) {
  TSesion* ses = M.ListaSesiones.get();
  Estado.Poniendo = 1;
  Estado.EstadoGeneracion = GenEnMarcha;
  auto desplazada = [&](int s) {
    const int n = std::min<int>(int(Ajustes.SesionesDesplazadas.size()), 200);
    for (int k = 0; k < n && Ajustes.SesionesDesplazadas[std::size_t(k)] != -1; ++k) {
      const int e = Ajustes.SesionesDesplazadas[std::size_t(k)];
      if (e == s || MismoBloque(M, e, s)) return true;
    }
    return false;
  };
  while (Estado.SesionEnCurso >= 0) {
    while (Estado.SesionEnCurso >= 0 && !SesionReal(ses[Estado.SesionEnCurso])) --Estado.SesionEnCurso;
    if (Estado.SesionEnCurso < 0) break;
    Estado.SesionReanudar = Estado.SesionEnCurso;
    bool elegida;
    if (seleccion == SelNoColocadas) {
      elegida = !(ses[Estado.SesionEnCurso].Marcas & MARCA_FIJA) && ses[Estado.SesionEnCurso].Inicio < 0;
    } else {
      while (Estado.SesionEnCurso > 0 && ses[Estado.SesionEnCurso].Inicio >= 0) --Estado.SesionEnCurso;
      elegida = ses[Estado.SesionEnCurso].Inicio < 0 && SesionReal(ses[Estado.SesionEnCurso]) &&
                !(ses[Estado.SesionEnCurso].Marcas & MARCA_FIJA) && desplazada(Estado.SesionEnCurso);
    }
    if (!elegida) {
      Estado.SesionEnCurso = BloqueAnterior(M, Estado.SesionEnCurso);
      continue;
    }
    if (Estado.BloqueIntentado >= 0 && Estado.BloqueIntentado <= M.UltimaSesion &&
        BloquesEquivalentes(M, Estado.BloqueIntentado, Estado.SesionEnCurso) &&
        ses[Estado.BloqueIntentado].Inicio < 0) {
      Estado.SesionEnCurso = BloqueAnterior(M, Estado.SesionEnCurso);
      continue;
    }
    Estado.BloqueIntentado = Estado.SesionEnCurso;
    MostrarProgresoSesion(Estado.SesionEnCurso);
    ColocaSesion(Estado.SesionEnCurso, -1);
    if (!SeguirRecorrido(false)) return 0;
  }
  return 1;
}

bool Generador::SeguirRecorrido(bool moviendo) {
  // A review phase goes on past every block until a stop for good.
  if (FaseRepaso != 0) {
    if (Estado.ParadaDefinitiva) {
      Estado.ParadaDefinitiva = 0;
      Estado.RepasoDetenido = true;
      return false;
    }
    Estado.SesionEnCurso = BloqueAnterior(M, Estado.SesionReanudar);
    Estado.EstadoGeneracion = GenEnMarcha;
    return true;
  }
  switch (Estado.EstadoGeneracion) {
    case GenParada:
      AvisarNoColocada(Estado.BloqueIntentado);
      Estado.SesionEnCurso = BloqueAnterior(M, Estado.BloqueIntentado);
      if (moviendo) Estado.SesionReanudar = Estado.SesionEnCurso;
      return false;
    case GenSaltarSesion:
      if (Estado.SesionEnCurso <= 0) return false;
      Estado.SesionEnCurso = BloqueAnterior(M, Estado.SesionEnCurso);
      if (moviendo) Estado.SesionReanudar = Estado.SesionEnCurso;
      Estado.EstadoGeneracion = GenEnMarcha;
      return true;
    case GenPararTrasSesion:
      Estado.SesionEnCurso = BloqueAnterior(M, Estado.BloqueIntentado);
      return false;
    case GenEnMarcha:
      break;
  }
  Estado.SesionEnCurso = BloqueAnterior(M, Estado.SesionEnCurso);
  return true;
}

// ---------------------------------------------------------------------------
// Moving modes

bool Generador::MoverBloque(int s) {
  TSesion* ses = M.ListaSesiones.get();
  Estado.BloqueIntentado = s;
  MostrarProgresoSesion(s);
  const int ancla = CeldaAncla(s);
  anillo::Recorrer(M, s, [&](int i) {
    ses[i].IndAulaGuardada = ses[i].IndAulaElegida;
    ses[i].IndProfeGuardado = ses[i].IndProfeElegido;
  });
  QuitarSesion(M, s);
  RefrescarCuadritos();
  ColocaSesion(s, ancla);
  if (ses[s].Inicio >= 0) return true;
  if (ancla >= 0) {
    anillo::Recorrer(M, s, [&](int i) {
      ses[i].IndAulaElegida = ses[i].IndAulaGuardada;
      ses[i].IndProfeElegido = ses[i].IndProfeGuardado;
    });
    Reponer(s, ancla);
    RefrescarCuadritos();
  }
  return false;
}

void Generador::RecorridoMover(bool marcadas) {
  TSesion* ses = M.ListaSesiones.get();
  Estado.Poniendo = 0;
  Estado.EstadoGeneracion = GenEnMarcha;
  // A timetable never generated has no session to move: the run says so
  // rather than end as if it had moved what there was.
  bool colocada = false;
  for (int i = 0; i <= M.UltimaSesion && !colocada; ++i) colocada = SesionReal(ses[i]) && ses[i].Inicio >= 0;
  if (FaseRepaso == 0 && !colocada)
    Mensaje(IconoGeneracion::Exclamacion, "SNadaQueMover",
            "No hay ninguna sesi\xC3\xB3n colocada que mover: genere antes el horario (\"Todas las sesiones\").");
  while (Estado.SesionEnCurso >= 0) {
    while (Estado.SesionEnCurso >= 0 && !SesionReal(ses[Estado.SesionEnCurso])) --Estado.SesionEnCurso;
    if (Estado.SesionEnCurso < 0) break;
    Estado.SesionReanudar = Estado.SesionEnCurso;
    const int s = Estado.SesionEnCurso;
    bool elegida;
    if (marcadas) {
      elegida = (ses[s].Marcas & MARCA_MARCADA) != 0;
    } else {
      const int x = CeldaAncla(s);
      elegida = x >= 0 && !(ses[s].Marcas & MARCA_FIJA) &&
                ComprobarPreferencias(s, x, Ajustes.Parametros.PreferenciasDesde) != 2;
      if (elegida && !Ajustes.Parametros.GeneracionAvanzada) {
        const bool cumple = ComprobarPonderacion(s, x, Ajustes.Parametros.PonderacionDesde) &&
                            EstadoAlternancia(M, ses[s], x, Ajustes.Parametros.AlternanciaHasta) >=
                                Ajustes.Parametros.AlternanciaHasta &&
                            ComprobarContiguidad(s, x, 100) &&
                            ComprobarPreferencias(s, x, Ajustes.Parametros.PreferenciasDesde) &&
                            ComprobarMinimoSesiones(-1, s, x, Ajustes.Parametros.MinimoSesionesProf);
        if (cumple) elegida = false;
      }
    }
    if (!elegida) {
      --Estado.SesionEnCurso;
      continue;
    }
    MoverBloque(s);
    if (!SeguirRecorrido(true)) return;
  }
  if (FaseRepaso == 0) FinGeneracion();
}

void Generador::MoverNoCondic() {
  RecorridoMover(false);
}
void Generador::MoverMarcadas() {
  RecorridoMover(true);
}

void Generador::PonerEditada(int s) {
  Estado.Poniendo = 1;
  TSesion* ses = M.ListaSesiones.get();
  if (s < 0 || s > M.UltimaSesion) {
    Mensaje(IconoGeneracion::Exclamacion, "SNoSesEdit", "No hay sesi\xC3\xB3n editada");
    BPararClick();
    return;
  }
  if (ses[s].Inicio >= 0 && SesionReal(ses[s]))
    for (int32_t k : SesionesDeLinea(ses[s].IndAsig))
      if (ses[k].Inicio < 0) {
        s = k;
        break;
      }
  if (ses[s].Inicio >= 0) {
    Mensaje(IconoGeneracion::Exclamacion, "SSesEditColoc", "La sesi\xC3\xB3n editada ya est\xC3\xA1 colocada");
    BPararClick();
    return;
  }
  // The search runs anew each time: "&Generar" after a stop searches again.
  Estado.EstadoGeneracion = GenEnMarcha;
  MostrarProgresoSesion(s);
  ColocaSesion(s, -1);
  FinSesionSola(s, ses[s].Inicio >= 0);
}

void Generador::FinSesionSola(int s, bool hecha) {
  // Placed (or moved) is the end of the run, even when a stop came as the
  // search found the place.
  if (hecha || Estado.EstadoGeneracion != GenParada) {
    FinGeneracion();
    return;
  }
  // Stopped by the user or a time limit: the run stands stopped.
  const bool detenida = Estado.ParadaDefinitiva != 0;
  Estado.ParadaDefinitiva = 1;
  AvisarNoColocada(s);
  if (detenida) return;
  // The one session found no place: there is nothing else to search, so the
  // run is over, with the failure banner and its reason left in view.
  Estado.SinSitio = true;
  CerrarEjecucion();
}

void Generador::MoverEditada(int s) {
  Estado.Poniendo = 0;
  if (s < 0 || s > M.UltimaSesion) {
    Mensaje(IconoGeneracion::Exclamacion, "SNoSesEdit", "No hay sesi\xC3\xB3n editada");
    BPararClick();
    return;
  }
  if (M.ListaSesiones[s].Inicio < 0) {
    Mensaje(IconoGeneracion::Exclamacion, "SSesEditnoColoc", "La sesi\xC3\xB3n editada no est\xC3\xA1 colocada");
    BPararClick();
    return;
  }
  Estado.EstadoGeneracion = GenEnMarcha;
  MostrarProgresoSesion(s);
  FinSesionSola(s, MoverBloque(s));
}

// ---------------------------------------------------------------------------
// Review phases and end of run

void Generador::Repasar() {
  if (ContarNoColocadas() > M.UltimaSesion / 10) return;
  MostrarBotones(false, false, true, false);
  const uint8_t potencia = Ajustes.Parametros.Potencia;
  Estado.SesionEnCurso = M.UltimaSesion;
  FaseRepaso = 1;
  Ajustes.Parametros.Potencia = 1;
  PonerNoColocadas();
  Ajustes.Parametros.Potencia = potencia;
  FaseRepaso = 0;

  MostrarBotones(false, false, true, false);
  const int32_t avanzada = Ajustes.Parametros.GeneracionAvanzada;
  const uint8_t desde = Ajustes.Parametros.ContiguidadDesde, hasta = Ajustes.Parametros.ContiguidadHasta;
  const std::string modo = Ajustes.ModoGeneracion;
  Ajustes.Parametros.Potencia = 1;
  Estado.SesionEnCurso = M.UltimaSesion;
  FaseRepaso = 2;
  Ajustes.ModoGeneracion = std::string(ModoMoverNoCondic);
  MoverNoCondic();
  Ajustes.Parametros.Potencia = potencia;
  FaseRepaso = 0;
  Ajustes.ModoGeneracion = modo;
  Ajustes.Parametros.ContiguidadDesde = desde;
  Ajustes.Parametros.ContiguidadHasta = hasta;
  Ajustes.Parametros.GeneracionAvanzada = avanzada;
  Estado.Poniendo = 1;
}

void Generador::FinGeneracion() {
  Anfitrion.Sonar(SonidoGeneracion::Eureka);
  Anfitrion.Sonar(SonidoGeneracion::Eureka);
  // A stop that cut the review short is said with the end.
  CerrarEjecucion(" \n* * *   F I N   * * * " +
                  (Estado.RepasoDetenido ? Tr("SRepasoDetenido", "\n(repaso detenido antes de acabar)") : ""));
}

void Generador::CerrarEjecucion(const std::optional<std::string>& banner) {
  TSesion* ses = M.ListaSesiones.get();
  for (int i = 0; i <= M.UltimaSesion; ++i) {
    TSesion& z = ses[i];
    if (!SesionReal(z) || z.Inicio >= 0) continue;
    if (z.IndAula == VARIOS) z.IndAulaElegida = VACIO;
    if (z.IndProfe == VARIOS) z.IndProfeElegido = VACIO;
  }
  RecontarMiembros();
  // No session is searched any more.
  Anfitrion.Progreso(Cuentas(-1));
  if (banner) Anfitrion.Banner(*banner);
  Estado.HoraParada = 0;
  M.HaySolucion = 1;
  M.SolucionModificada = 1;
  EscribirRespaldo();
  M.SolucionModificada = 1;
  M.HaySolucion = 1;
  MostrarBotones(false, true, false, false);
  Estado.Terminada = true;
}

bool Generador::EscribirRespaldo() {
  // The backup is a copy: the new solution still counts as unsaved.
  const uint8_t datosModificados = M.DatosModificados;
  std::filesystem::path carpeta = Ajustes.CarpetaRespaldo;
  if (carpeta.empty()) {
    std::error_code ec;
    carpeta = std::filesystem::current_path(ec);
  }
  std::string error;
  const bool escrito = Anfitrion.GuardarRespaldo(RutaRespaldo(carpeta, Ajustes.NombreRespaldo), &error);
  if (!escrito) Anfitrion.Mensaje(Tr("SAtencion", "Atenci\xC3\xB3n"), error, IconoGeneracion::Parada);
  M.DatosModificados = datosModificados;
  return escrito;
}

}  // namespace vardes
