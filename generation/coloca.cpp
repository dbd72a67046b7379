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
  return Parametros.GeneracionAvanzada ? ColocaAvanzada(s, desde) : Coloca(s, desde);
}

int Generador::ColocaSesion(int s, int desde) {
  IniciarRelojSesion();
  LeerParametros();
  TSesion* ses = M.ListaSesiones.get();
  anillo::Recorrer(M, s, [&](int i) {
    if (!SesionReal(ses[i])) return;
    ses[i].IndAulaElegida = VACIO;
    if (Poniendo) ses[i].IndProfeElegido = VACIO;
  });
  if (!Poniendo) {
    const int r = ColocaSegunModo(s, desde);
    if (r == 0) {
      EstadoGeneracion = GenParada;
      CausasFallidas.push_back({s, CausasRaiz});
    }
    PararRelojSesion();
    return r;
  }
  if (Servicios.ReiniciarReorganizar) Servicios.ReiniciarReorganizar(M);

  for (;;) {
    BotonesEnMarcha();
    bool conjunto = false;
    anillo::Recorrer(M, s, [&](int i) {
      const TSesion& z = ses[i];
      if (SesionReal(z) && z.IndProfe == VARIOS && z.IndProfeElegido == VACIO &&
          !IndiceReal(z.IndProfeReasig, MaxProfes))
        conjunto = true;
    });
    if (!conjunto) {
      const int r = ColocaSegunModo(s, desde);
      if (r == 0 && ReagruparConexion(s)) continue;
      if (r == 0) {
        EstadoGeneracion = GenParada;
        CausasFallidas.push_back({s, CausasRaiz});
      }
      PararRelojSesion();
      return r;
    }

    // A teacher set: an equivalent block already placed lends its choice.
    RecontarMiembros();
    int equivalente = -1;
    for (int i = 0; i <= M.UltimaSesion && equivalente < 0; ++i)
      if (ses[i].Inicio >= 0 && BloquesEquivalentes(M, s, i)) equivalente = i;
    if (equivalente >= 0) {
      anillo::Recorrer(M, equivalente, [&](int i) {
        const TSesion& z = ses[i];
        if (!SesionReal(z) || z.IndProfe != VARIOS || !IndiceReal(z.IndProfeElegido, MaxProfes)) return;
        for (int32_t k : SesionesDeLinea(z.IndAsig))
          if (k != i && ses[k].Inicio < 0) ses[k].IndProfeElegido = z.IndProfeElegido;
      });
      const int r = ColocaSegunModo(s, desde);
      if (r == 0) {
        if (ReagruparConexion(s)) continue;
        EstadoGeneracion = GenParada;
        CausasFallidas.push_back({s, CausasRaiz});
      }
      PararRelojSesion();
      return r;
    }

    // The blocks of the line (or of its flexible connection) in one pass with
    // one choice of teachers; when the pass fails, once more from scratch.
    const int s0 = s;
    const int linea0 = ses[s0].IndAsig;
    bool final = false;
    std::vector<int> colocados;
    int r = 0;
    for (;;) {
      colocados.clear();
      ElegirProfesoresConjunto(s0, 0);
      s = s0;
      for (;;) {
        MostrarProgresoSesion(s);
        r = ColocaSegunModo(s, desde);
        if (r == 0) break;
        colocados.push_back(s);
        s = BloqueAnterior(M, s);
        if (s < 0 || EstadoGeneracion != GenEnMarcha) break;
        // Placed or fixed blocks are not searched again (fixed ones never move).
        bool libre = true;
        anillo::Recorrer(M, s, [&](int i) {
          if (SesionReal(ses[i]) && (ses[i].Inicio >= 0 || (ses[i].Marcas & MARCA_FIJA))) libre = false;
        });
        if (!libre) break;
        bool sigue;
        if (ses[s].NConFlex == int16_t(VACIO)) {
          bool mismaLinea = false;
          anillo::Recorrer(M, s, [&](int i) {
            if (SesionReal(ses[i]) && ses[i].IndAsig == linea0) mismaLinea = true;
          });
          sigue = mismaLinea && s > 0;
        } else {
          sigue = BloquesEquivalentes(M, s, s0) != 0;
        }
        if (!sigue) break;
      }
      if (r != 0) {
        SesionEnCurso = BloqueSiguiente(M, s);
        PararRelojSesion();
        return 1;
      }
      if (final) break;
      // Every block placed in this pass comes out, and every member teacher
      // chosen for them is given back.
      for (auto it = colocados.rbegin(); it != colocados.rend(); ++it) QuitarSesion(M, *it);
      RecontarMiembros();
      RefrescarCuadritos();
      final = true;
    }
    RecontarMiembros();
    if (ReagruparConexion(s)) continue;
    EstadoGeneracion = GenParada;
    CausasFallidas.push_back({s, CausasRaiz});
    SesionEnCurso = s;
    PararRelojSesion();
    return 0;
  }
}

void Generador::PasoDeBusqueda(int a, int desde) {
  for (int i = 0; i <= M.UltimaSesion; ++i) M.ListaSesiones[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);
  const int semana = M.CeldasSemana();
  for (int r = 0; r < M.NumAulas; ++r) {
    TRecurso& aula = M.ListaAulas[r];
    if (aula.Id == VACIO) continue;
    for (int c = 0; c < semana; ++c)
      if (aula.Ocupacion[c] < 0) aula.Ocupacion[c] = -1;
  }
  BloqueNodos* raiz = NuevoBloqueNodos();
  AnotarNodo(raiz->Nodo[0], PrimeraDelBloque(M, a));
  raiz->Nodo[0].Desde = desde;
  RaizBusqueda = raiz;
}

int Generador::Coloca(int a, int desde) {
  const int potencia = std::clamp<int>(Parametros.Potencia, 1, int(listasCandidatos_.size()));
  const ParametrosGeneracion& P = Parametros;
  for (int pond = P.PonderacionDesde; pond >= P.PonderacionHasta; --pond)
    for (int alter = P.AlternanciaDesde; alter >= P.AlternanciaHasta; --alter)
      for (int contig = P.ContiguidadDesde; contig >= P.ContiguidadHasta; --contig)
        for (int pref = P.PreferenciasDesde; pref >= P.PreferenciasHasta; --pref)
          for (int nms = P.MinimoSesionesProf; nms >= 0; --nms)
            for (int p = 0; p < potencia; ++p) {
              if (EstadoGeneracion != GenEnMarcha) {
                // Every further pass would end at its first step.
                if (EstadoGeneracion == GenParada) SesionEnCurso = SESION_PARADA;
                return SesionEnCurso <= SESION_PARADA ? 1 : 0;
              }
              NivelMinimoSesiones = nms;
              Anfitrion.Niveles({p + 1, pond, alter, contig, pref, P.RespetarProhibiciones});
              PasoDeBusqueda(a, desde);
              PotenciaActual = p;
              ++Metricas.PasadasRecurre;
              CausasRaiz.fill(0);
              const int r = Recurre(RaizBusqueda, p, pond, alter, contig, pref);
              LiberarNodos(RaizBusqueda);
              RaizBusqueda = nullptr;
              if (r == 1) return 1;
            }
  return SesionEnCurso <= SESION_PARADA ? 1 : 0;
}

int Generador::ColocaAvanzada(int a, int desde) {
  PuntuacionHorario();
  BorrarListaMovimientos(0);
  RaizBusqueda = nullptr;
  NivelMinimoSesiones = 0;
  Parametros.AlternanciaDesde = Parametros.AlternanciaHasta = 0;
  Anfitrion.Niveles({0, -1, -1, -1, -1, -1});
  const int potencia = std::clamp<int>(Parametros.Potencia, 1, int(listasCandidatos_.size()));
  for (int p = 0; p < potencia; ++p) {
    if (EstadoGeneracion != GenEnMarcha) {
      if (EstadoGeneracion == GenParada) SesionEnCurso = SESION_PARADA;
      break;
    }
    Anfitrion.Niveles({p + 1, -1, -1, -1, -1, -1});
    PasoDeBusqueda(a, desde);
    PotenciaActual = p;
    ++Metricas.PasadasRecurre;
    CausasRaiz.fill(0);
    Recurre(RaizBusqueda, p, 0, 0, 0, 0);
    LiberarNodos(RaizBusqueda);
    RaizBusqueda = nullptr;
  }
  const bool flexible = M.ListaSesiones[a].NConFlex != int16_t(VACIO);
  if (NumCombinaciones == 0) {
    if (!flexible) BotonesEnEspera();
    return 0;
  }
  OrdenarShell(
      NumCombinaciones, [&](int i, int j) { return CompararCombinaciones(i, j); },
      [&](int i, int j) { IntercambiarCombinaciones(i, j); });
  const bool editada = ModoGeneracion == ModoPonerEditada || ModoGeneracion == ModoMoverEditada;
  if (Parametros.MostrarCambiosGen) {
    const int c = Anfitrion.ElegirAlternativa(*this);
    if (c == 3) {
      BPararClick();
      return 0;
    }
    if (c == 2) {
      if (editada) BSalirClick();
      return 0;
    }
    const int k = std::clamp(-c, 0, NumCombinaciones - 1);
    RehacerMovimientos(k);
    if (editada) {
      BSalirClick();
      return 0;
    }
    if (EstadoGeneracion == GenParada) EstadoGeneracion = GenPararTrasSesion;
  } else {
    RehacerMovimientos(0);
  }
  if (!flexible) BotonesEnMarcha();
  return 1;
}

void Generador::AvisarNoColocada(int s) {
  if (s < 0) return;
  ++Metricas.BloquesFallidos;
  Anfitrion.Sonar(SonidoGeneracion::NoPuedo);
  if (FaseRepaso != 0) return;
  HoraParada = std::max(TiempoTotal(), 1e-9);
  std::string texto = Poniendo ? Tr("SNoPuedoColoc", "*\n* NO PUEDO COLOCAR *\n* ")
                               : Tr("SNoPuedoMover", "*\n* NO PUEDO MOVER *\n* ");
  texto += " " + text::cp1252ToUtf8(TextoSesion(M, s)) + " *\n*";
  Anfitrion.Banner(texto);
  UltimoMensaje = texto;
  BotonesEnEspera();
}

}  // namespace vardes
