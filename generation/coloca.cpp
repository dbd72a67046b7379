// The block search: prepares a block, chooses member teachers for teacher
// sets, and runs the relaxation levels over the displacement search, or the
// advanced search that records every way of placing the block as a weighted
// alternative.
#include <algorithm>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/cache.h"
#include "generation/generador.h"
#include "platform/text.h"

namespace vardes {

int Generador::ColocaSegunModo(int s, int desde) {
  return Ajustes.Parametros.GeneracionAvanzada ? ColocaAvanzada(s, desde) : Coloca(s, desde);
}

// The steps of placing one block (ColocaSesion). The block in hand can change
// on the way: a teacher set's pass walks down the blocks of its line, and a
// regrouped connection starts over from the block where the pass stopped.
struct Generador::PasosColocaSesion {
  Generador& g;
  TSesion* const ses;
  int s;  // the block in hand
  const int desde;

  // The chosen rooms of the block's ring are cleared (and its chosen teachers
  // when placing).
  void LimpiarElecciones() {
    anillo::Recorrer(g.M, s, [&](int i) {
      if (!SesionReal(ses[i])) return;
      ses[i].IndAulaElegida = VACIO;
      if (g.Estado.Poniendo) ses[i].IndProfeElegido = VACIO;
    });
  }

  // The run stops at the block, and keeps why its last pass found no cell.
  void Fallo() {
    g.Estado.EstadoGeneracion = GenParada;
    (g.FaseRepaso == 0 ? g.Estado.CausasFallidas : g.Estado.CausasRepaso).push_back({s, g.CausasRaiz});
  }

  // Moving a placed block: one search, no teacher choice, no regrouping.
  int Mover() {
    const int r = g.ColocaSegunModo(s, desde);
    if (r == 0) Fallo();
    return r;
  }

  // Whether a member of the ring teaches by a teacher set with no member chosen.
  bool ConjuntoSinElegir() const {
    bool conjunto = false;
    anillo::Recorrer(g.M, s, [&](int i) {
      const TSesion& z = ses[i];
      if (SesionReal(z) && z.IndProfe == VARIOS && z.IndProfeElegido == VACIO &&
          !IndiceReal(z.IndProfeReasig, MaxProfes))
        conjunto = true;
    });
    return conjunto;
  }

  // The first placed block equivalent to this one, -1 none.
  int EquivalenteColocado() const {
    for (int i = 0; i <= g.M.UltimaSesion; ++i)
      if (ses[i].Inicio >= 0 && BloquesEquivalentes(g.M, s, i)) return i;
    return -1;
  }

  // The equivalent placed block lends its chosen members to the unplaced
  // sessions of the same lines.
  void PrestarEleccion(int equivalente) {
    anillo::Recorrer(g.M, equivalente, [&](int i) {
      const TSesion& z = ses[i];
      if (!SesionReal(z) || z.IndProfe != VARIOS || !IndiceReal(z.IndProfeElegido, MaxProfes)) return;
      for (int32_t k : g.SesionesDeLinea(z.IndAsig))
        if (k != i && ses[k].Inicio < 0) ses[k].IndProfeElegido = z.IndProfeElegido;
    });
  }

  // Whether the walk of a teacher set's pass takes block s too: a free block of
  // the same line (or equivalent to the first, in a flexible connection).
  bool SigueEnLaLinea(int s0, int linea0) const {
    // Placed or fixed blocks are not searched again (fixed ones never move).
    bool libre = true;
    anillo::Recorrer(g.M, s, [&](int i) {
      if (SesionReal(ses[i]) && (ses[i].Inicio >= 0 || (ses[i].Marcas & MARCA_FIJA))) libre = false;
    });
    if (!libre) return false;
    if (ses[s].NConFlex != int16_t(VACIO)) return BloquesEquivalentes(g.M, s, s0) != 0;
    bool mismaLinea = false;
    anillo::Recorrer(g.M, s, [&](int i) {
      if (SesionReal(ses[i]) && ses[i].IndAsig == linea0) mismaLinea = true;
    });
    return mismaLinea && s > 0;
  }

  // One pass over the blocks of the line from s0 down with one choice of
  // teachers; the blocks it placed are kept in `colocados`. 0 when a block
  // found no place (s is that block).
  int PasadaDelConjunto(int s0, int linea0, std::vector<int>& colocados) {
    colocados.clear();
    g.ElegirProfesoresConjunto(s0, 0);
    s = s0;
    for (;;) {
      g.MostrarProgresoSesion(s);
      const int r = g.ColocaSegunModo(s, desde);
      if (r == 0) return 0;
      colocados.push_back(s);
      s = BloqueAnterior(g.M, s);
      if (s < 0 || g.Estado.EstadoGeneracion != GenEnMarcha || !SigueEnLaLinea(s0, linea0)) return r;
    }
  }

  // The blocks of a teacher set's line in one pass; when the pass fails, its
  // blocks come out and once more from scratch. 1 placed (the walk goes on
  // above the last block taken), 0 failed.
  int ColocarConjunto() {
    const int s0 = s;
    const int linea0 = ses[s0].IndAsig;
    std::vector<int> colocados;
    for (int pasada = 0; pasada < 2; ++pasada) {
      if (PasadaDelConjunto(s0, linea0, colocados) != 0) {
        g.Estado.SesionEnCurso = BloqueSiguiente(g.M, s);
        return 1;
      }
      if (pasada == 1) break;
      // Every block placed in this pass comes out, and every member teacher
      // chosen for them is given back.
      for (auto it = colocados.rbegin(); it != colocados.rend(); ++it) QuitarSesion(g.M, *it);
      g.RecontarMiembros();
      g.RefrescarCuadritos();
    }
    g.RecontarMiembros();
    return 0;
  }

  // Placing an unplaced block, its teacher sets' members chosen on the way; a
  // failure regroups a flexible connection and starts over when it can.
  int Poner() {
    if (g.Servicios.ReiniciarReorganizar) g.Servicios.ReiniciarReorganizar(g.M);
    for (;;) {
      g.BotonesEnMarcha();
      bool pasadaFallida = false;  // the line's pass left the block in hand at its failed block
      int r;
      if (!ConjuntoSinElegir()) {
        r = g.ColocaSegunModo(s, desde);
      } else {
        // A teacher set: an equivalent block already placed lends its choice,
        // else the line goes in one pass.
        g.RecontarMiembros();
        if (const int equivalente = EquivalenteColocado(); equivalente >= 0) {
          PrestarEleccion(equivalente);
          r = g.ColocaSegunModo(s, desde);
        } else {
          if (ColocarConjunto()) return 1;
          pasadaFallida = true;
          r = 0;
        }
      }
      if (r != 0) return r;
      if (g.ReagruparConexion(s)) continue;
      Fallo();
      if (pasadaFallida) g.Estado.SesionEnCurso = s;
      return 0;
    }
  }
};

int Generador::ColocaSesion(int s, int desde) {
  IniciarRelojSesion();
  LeerParametros();
  // The block anchors are kept while this block is searched.
  C->NuevasAnclas();
  C->anclasActivas = true;
  struct FinAnclas {
    CachesGenerador& c;
    ~FinAnclas() { c.anclasActivas = false; }
  } finAnclas{*C};
  PasosColocaSesion p{*this, M.ListaSesiones.get(), s, desde};
  p.LimpiarElecciones();
  const int r = Estado.Poniendo ? p.Poner() : p.Mover();
  PararRelojSesion();
  return r;
}

void Generador::PasoDeBusqueda(int a, int desde) {
  for (int i = 0; i <= M.UltimaSesion; ++i) M.ListaSesiones[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);
  const int semana = M.CeldasSemana();
  for (int r = 0; r < M.NumAulas; ++r) {
    TRecurso& aula = M.ListaAulas[r];
    if (aula.Id == VACIO) continue;
    // Every negative mark becomes -1; written without a branch, so that the
    // sweep does not hang on the prediction of each cell.
    for (int c = 0; c < semana; ++c) aula.Ocupacion[c] = std::max(aula.Ocupacion[c], -1);
  }
  BloqueNodos* raiz = NuevoBloqueNodos();
  AnotarNodo(raiz->Nodo[0], PrimeraDelBloque(M, a));
  raiz->Nodo[0].Desde = desde;
  RaizBusqueda = raiz;
}

int Generador::Coloca(int a, int desde) {
  const int potencia = std::clamp<int>(Ajustes.Parametros.Potencia, 1, int(listasCandidatos_.size()));
  const ParametrosGeneracion& P = Ajustes.Parametros;
  for (int pond = P.PonderacionDesde; pond >= P.PonderacionHasta; --pond)
    for (int alter = P.AlternanciaDesde; alter >= P.AlternanciaHasta; --alter)
      for (int contig = P.ContiguidadDesde; contig >= P.ContiguidadHasta; --contig)
        for (int pref = P.PreferenciasDesde; pref >= P.PreferenciasHasta; --pref)
          for (int nms = P.MinimoSesionesProf; nms >= 0; --nms)
            for (int p = 0; p < potencia; ++p) {
              if (Estado.EstadoGeneracion != GenEnMarcha) {
                // Every further pass would end at its first step.
                if (Estado.EstadoGeneracion == GenParada) Estado.SesionEnCurso = SESION_PARADA;
                return Estado.SesionEnCurso <= SESION_PARADA ? 1 : 0;
              }
              NivelMinimoSesiones = nms;
              Anfitrion.Niveles({p + 1, pond, alter, contig, pref, P.RespetarProhibiciones});
              PasoDeBusqueda(a, desde);
              PotenciaActual = p;
              ++Estado.Metricas.PasadasRecurre;
              CausasRaiz.fill(0);
              const int r = Recurre(RaizBusqueda, p, pond, alter, contig, pref);
              LiberarArbol();
              if (r == 1) return 1;
            }
  return Estado.SesionEnCurso <= SESION_PARADA ? 1 : 0;
}

int Generador::ColocaAvanzada(int a, int desde) {
  PuntuacionHorario();
  BorrarListaMovimientos(0);
  RaizBusqueda = nullptr;
  NivelMinimoSesiones = 0;
  Ajustes.Parametros.AlternanciaDesde = Ajustes.Parametros.AlternanciaHasta = 0;
  Anfitrion.Niveles({0, -1, -1, -1, -1, -1});
  const int potencia = std::clamp<int>(Ajustes.Parametros.Potencia, 1, int(listasCandidatos_.size()));
  for (int p = 0; p < potencia; ++p) {
    if (Estado.EstadoGeneracion != GenEnMarcha) {
      if (Estado.EstadoGeneracion == GenParada) Estado.SesionEnCurso = SESION_PARADA;
      break;
    }
    Anfitrion.Niveles({p + 1, -1, -1, -1, -1, -1});
    PasoDeBusqueda(a, desde);
    PotenciaActual = p;
    ++Estado.Metricas.PasadasRecurre;
    CausasRaiz.fill(0);
    Recurre(RaizBusqueda, p, 0, 0, 0, 0);
    LiberarArbol();
  }
  const bool flexible = M.ListaSesiones[a].NConFlex != int16_t(VACIO);
  if (Estado.NumCombinaciones == 0) {
    if (!flexible) BotonesEnEspera();
    return 0;
  }
  OrdenarShell(
      Estado.NumCombinaciones, [&](int i, int j) { return CompararCombinaciones(i, j); },
      [&](int i, int j) { IntercambiarCombinaciones(i, j); });
  const bool editada = Ajustes.ModoGeneracion == ModoPonerEditada || Ajustes.ModoGeneracion == ModoMoverEditada;
  if (Ajustes.Parametros.MostrarCambiosGen) {
    const int c = Anfitrion.ElegirAlternativa(*this);
    if (c == 3) {
      BPararClick();
      return 0;
    }
    if (c == 2) {
      if (editada) BSalirClick();
      return 0;
    }
    const int k = std::clamp(-c, 0, Estado.NumCombinaciones - 1);
    RehacerMovimientos(k);
    if (editada) {
      BSalirClick();
      return 0;
    }
    if (Estado.EstadoGeneracion == GenParada) Estado.EstadoGeneracion = GenPararTrasSesion;
  } else {
    RehacerMovimientos(0);
  }
  if (!flexible) BotonesEnMarcha();
  return 1;
}

void Generador::AvisarNoColocada(int s) {
  if (s < 0) return;
  ++Estado.Metricas.BloquesFallidos;
  Anfitrion.Sonar(SonidoGeneracion::NoPuedo);
  if (FaseRepaso != 0) return;
  Estado.HoraParada = std::max(TiempoTotal(), 1e-9);
  std::string texto = Estado.Poniendo ? Tr("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                                      : Tr("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
  texto += " " + text::cp1252ToUtf8(TextoSesion(M, s)) + " *\n*";
  // The counters of the pause: the sessions as they stand, not as the
  // search of the block left them to be shown.
  Anfitrion.Progreso(Cuentas(s));
  Anfitrion.Banner(texto);
  Estado.UltimoMensaje = texto;
  Anfitrion.NoColocada(s);
  BotonesEnEspera();
}

}  // namespace vardes
