// The recursive displacement search: a tree of node blocks, each holding up to
// ten blocks that must all find a cell; a block that can only go where others
// stand gets a child node block with those, to be re-placed one level deeper.
// Whatever a failed branch did is undone exactly.
#include <algorithm>
#include <cstring>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/cache.h"
#include "generation/generador.h"

namespace vardes {

BloqueNodos* Generador::NuevoBloqueNodos() {
  BloqueNodos* b;
  if (!libresNodos_.empty()) {
    b = libresNodos_.back();
    libresNodos_.pop_back();
  } else {
    reservaNodos_.push_back(std::make_unique<BloqueNodos>());
    b = reservaNodos_.back().get();
  }
  *b = BloqueNodos{};
  Estado.BloquesNodos += 200;
  return b;
}

void Generador::AnotarNodo(NodoBusqueda& n, int s) {
  n.Sesion = s;
  if (s >= 0) anillo::Recorrer(M, s, [&](int i) { ++enArbol_[std::size_t(i)]; });
}

void Generador::LiberarNodos(BloqueNodos* b) {
  if (!b) return;
  for (auto& n : b->Nodo) {
    LiberarNodos(n.Hijo);
    n.Hijo = nullptr;
    if (n.Sesion >= 0)
      anillo::Recorrer(M, n.Sesion, [&](int i) {
        if (enArbol_[std::size_t(i)] > 0) --enArbol_[std::size_t(i)];
      });
  }
  Estado.BloquesNodos -= 200;
  libresNodos_.push_back(b);
}

void Generador::MarcarBloqueado(int s) {
  anillo::Recorrer(M, s, [&](int i) {
    if (SesionReal(M.ListaSesiones[i])) M.ListaSesiones[i].Marcas |= MARCA_BUSQUEDA;
  });
}

void Generador::DesmarcarBloqueado(int s) {
  anillo::Recorrer(M, s, [&](int i) {
    if (SesionReal(M.ListaSesiones[i])) M.ListaSesiones[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);
  });
}

bool Generador::BloqueEnArbol(const BloqueNodos* b, int x) {
  if (!b) return false;
  for (const auto& n : b->Nodo) {
    if (x != -1 && MismoBloque(M, n.Sesion, x)) {
      BloqueYaEnArbol = 1;
      return true;
    }
    if (BloqueEnArbol(n.Hijo, x)) return true;
  }
  return false;
}

void Generador::QuitarRama(BloqueNodos* b) {
  if (!b) return;
  for (auto& n : b->Nodo)
    if (n.Sesion >= 0 && n.Encontrada >= 0) {
      QuitarSesion(M, n.Sesion);
      RefrescarCuadritos();
    }
  for (auto& n : b->Nodo) QuitarRama(n.Hijo);
}

void Generador::ReponerRama(BloqueNodos* b) {
  if (!b) return;
  TSesion* ses = M.ListaSesiones.get();
  for (auto& n : b->Nodo)
    if (n.Sesion >= 0 && n.Desde >= 0) {
      anillo::Recorrer(M, n.Sesion, [&](int i) {
        if (!SesionReal(ses[i])) return;
        ses[i].IndAulaElegida = ses[i].IndAulaGuardada;
        ses[i].IndProfeElegido = ses[i].IndProfeGuardado;
      });
      Reponer(n.Sesion, n.Desde);
      DesmarcarBloqueado(n.Sesion);
      RefrescarCuadritos();
    }
  for (auto& n : b->Nodo) ReponerRama(n.Hijo);
}

void Generador::DeshacerRama(BloqueNodos* b) {
  QuitarRama(b);
  ReponerRama(b);
}

int Generador::DiaMenosCargado(int si) {
  const TSesion& s = M.ListaSesiones[si];
  int32_t t = VACIO;
  if (IndiceReal(s.IndProfeReasig, MaxProfes))
    t = s.IndProfeReasig;
  else if (IndiceReal(s.IndProfe, MaxProfes))
    t = s.IndProfe;
  else if (IndiceReal(s.IndProfeElegido, MaxProfes))
    t = s.IndProfeElegido;
  if (t == VACIO) return 0;
  const int32_t* rej = M.ListaProfes[t].Ocupacion;
  const int d = M.CeldasDia();
  int mejor = 0, menor = d;
  for (int dia = 0; dia < M.Dias; ++dia) {
    int n = 0;
    for (int c = dia * d; c < (dia + 1) * d; ++c)
      if (rej[c] >= 0) ++n;
    if (n < menor) {
      menor = n;
      mejor = dia;
    }
  }
  return mejor;
}

void Generador::OrdenarHuecosCandidatos(int si, int32_t* lista) {
  const int semana = M.CeldasSemana();
  std::fill_n(lista, semana, -1);
  if (si < 0 || si > M.UltimaSesion) return;
  const TSesion* ses = M.ListaSesiones.get();
  const TSesion& s = ses[si];
  if (!SesionReal(s)) return;
  const char* cuadro = CuadroCandidatosLinea(s.IndAsig);
  int inicio = DiaMenosCargado(si);
  if (const TClaveAsig* clave = DameClaveAsig(M, s.IndAsig)) {
    const int n = clave->SesionesSemana;
    if ((n == 2 && M.Dias == 3) || (n == 3 && M.Dias == 5) || (n == 4 && M.Dias == 7)) inicio = 0;
  }
  const int u = M.UnidadSesion();
  const int d = M.CeldasDia();
  const int lon = LongitudComprobada(M, s);
  const int paso = M.MediasHoras == 0 ? 2 : ((M.SesionesMitadHora || (lon & 1)) ? 1 : 2);

  // A start p fits the day when every real member fits from it.
  int necesita = 0;
  anillo::Recorrer(M, si, [&](int i) {
    const TSesion& z = ses[i];
    if (!SesionReal(z)) return;
    const int n = z.IdBloque == int16_t(VACIO) ? z.Duracion : u * (z.LongBloque + z.ColBloque);
    necesita = std::max(necesita, n);
  });

  int n = 0;
  bool tomada[MAX_CELDAS] = {};
  bool visitado[MAX_DIAS] = {};
  auto anadir = [&](int dia, int p, char codigo) {
    const int c = dia * d + p;
    if (tomada[c] || cuadro[c] != codigo) return;
    tomada[c] = true;
    if (p + necesita <= d) lista[n++] = c;
  };
  // A code the day does not hold adds nothing: its pass is left out (the
  // random start of the free cells is drawn all the same).
  const auto& codigos = C->codigosDiaLinea[std::size_t(s.IndAsig)];
  auto dia = [&](int dd) {
    if (visitado[dd]) return;
    visitado[dd] = true;
    const uint8_t hay = codigos[std::size_t(dd)];
    if (hay & BitCodigoCandidato('o'))
      for (int p = 0; p < d; p += paso) anadir(dd, p, 'o');
    int r = Azar(d);
    if (r & 1) --r;
    if (hay & BitCodigoCandidato('.'))
      for (int p = r; p < d + r; p += paso) anadir(dd, p % d, '.');
    if (hay & BitCodigoCandidato('a'))
      for (int p = 0; p < d; p += paso) anadir(dd, p, 'a');
    if (hay & BitCodigoCandidato('d'))
      for (int p = d - u; p >= 0; p -= paso) anadir(dd, p, 'd');
    if (hay & BitCodigoCandidato('p'))
      for (int p = 0; p < d; p += paso) anadir(dd, p, 'p');
    if (hay & BitCodigoCandidato('x'))
      for (int p = 0; p < d; p += paso) anadir(dd, p, 'x');
  };
  for (int h = inicio; h < inicio + 2 * M.Dias; h += 2) dia(h % M.Dias);
  if (M.Dias % 2 == 0)
    for (int h = inicio + 1; h < inicio + 1 + 2 * M.Dias; h += 2) dia(h % M.Dias);
}

// The steps of one call of the displacement search (Recurre) over one node
// block: each node's block tries the cells in order until one takes it, either
// free or by displacing the blocks in the way one level deeper. The steps are
// forced inline: this is the search's inner loop.
struct Generador::PasosRecurre {
  Generador& g;
  BloqueNodos* const b;
  const int profundidad, pond, alter, contig, pref;
  const int semana;
  int32_t* const lista;  // the cells to try, -1 for none
  const bool avanzada;   // the advanced search: the ways at the top are scored, not kept
  const bool cima;       // the top level of the pass
  bool raiz = false;     // the root node block: its refusals are counted
  ListaDesplazadas desplazadas;

  PasosRecurre(Generador& gen, BloqueNodos* bloque, int prof, int pd, int al, int co, int pr)
      : g(gen),
        b(bloque),
        profundidad(prof),
        pond(pd),
        alter(al),
        contig(co),
        pref(pr),
        semana(gen.M.CeldasSemana()),
        lista(gen.listasCandidatos_[std::size_t(prof)].data()),
        avanzada(gen.Ajustes.Parametros.GeneracionAvanzada != 0),
        cima(prof == gen.PotenciaActual) {}

  // The node's candidate cells, without the cell its block came from.
  [[gnu::always_inline]] void PrepararCeldas(const NodoBusqueda& nodo) {
    g.OrdenarHuecosCandidatos(nodo.Sesion, lista);
    raiz = b == g.RaizBusqueda;
    bool hayCeldas = false;
    for (int k = 0; k < semana; ++k) {
      if (lista[k] == nodo.Desde) lista[k] = -1;
      hayCeldas = hayCeldas || lista[k] >= 0;
    }
    if (raiz && !hayCeldas) g.AnotarCausa(CausaSinCeldas);
  }

  // The feasibility of the cell (how many blocks must leave, or NoViable), with
  // a block that is already in the tree refused.
  [[gnu::always_inline]] int Viabilidad(const NodoBusqueda& nodo, int celda) {
    // At the last level below the root only a free cell is of use, and no
    // refusal is counted there.
    g.RechazoRapido = profundidad == 0 && !raiz;
    int v = g.ViabilidadColocacion(nodo.Sesion, celda, pond, alter, contig, pref, desplazadas);
    g.RechazoRapido = false;
    if (raiz && v == NoViable) g.AnotarCausa(g.causa_);
    if (v >= 1 && v <= 10) {
      for (int e = 0; e < 10 && desplazadas[std::size_t(e)] != -1; ++e)
        if (g.enArbol_[std::size_t(desplazadas[std::size_t(e)])] > 0) {
          v = NoViable;
          if (raiz) g.AnotarCausa(CausaYaEnArbol);
          break;
        }
    }
    if (raiz && v > 0 && v <= 10 && profundidad == 0) g.AnotarCausa(CausaProfundidad);
    return v;
  }

  // Whether the cell is passed over: not feasible, displacing at the last
  // level, or the advanced search's record full.
  [[gnu::always_inline]] bool Descartada(int v) const {
    return v > 10 || (v > 0 && profundidad == 0) || (avanzada && g.Estado.NumCombinaciones >= MAX_COMBINACIONES);
  }

  // A free cell: the block goes in (at the top of an advanced pass, it is
  // scored and taken out again). True when the node is done.
  [[gnu::always_inline]] bool ColocarLibre(NodoBusqueda& nodo, int celda) {
    nodo.Encontrada = celda;
    if (avanzada && cima) {
      if (PonerSesion(g.M, nodo.Sesion, celda)) {
        g.PuntuacionAlternativa(b);
        QuitarSesion(g.M, nodo.Sesion);
      }
      return false;
    }
    if (!PonerSesion(g.M, nodo.Sesion, celda)) {
      nodo.Encontrada = -1;
      return false;
    }
    g.RefrescarCuadritos();
    g.MarcarBloqueado(nodo.Sesion);
    return true;
  }

  // The node's child node block with the blocks in the way, taken out of the
  // timetable with their chosen rooms and teachers kept for a later undo.
  [[gnu::always_inline]] BloqueNodos* HijoConDesplazadas(NodoBusqueda& nodo) {
    BloqueNodos* hijo = g.NuevoBloqueNodos();
    g.Estado.Metricas.PicoBloquesNodos = std::max(g.Estado.Metricas.PicoBloquesNodos, g.Estado.BloquesNodos);
    nodo.Hijo = hijo;
    TSesion* ses = g.M.ListaSesiones.get();
    for (int i = 0; i < NODOS_POR_BLOQUE; ++i) {
      NodoBusqueda& h = hijo->Nodo[i];
      g.AnotarNodo(h, i < LON_LISTA_DESPLAZADAS ? desplazadas[std::size_t(i)] : -1);
      h.Padre = b;
      if (h.Sesion < 0) continue;
      h.Desde = QuitarSesion(g.M, h.Sesion);
      g.RefrescarCuadritos();
      anillo::Recorrer(g.M, h.Sesion, [&](int q) {
        if (!SesionReal(ses[q])) return;
        ses[q].IndAulaGuardada = ses[q].IndAulaElegida;
        ses[q].IndProfeGuardado = ses[q].IndProfeElegido;
      });
    }
    return hijo;
  }

  // Others must leave: the block goes in over them and they search one level
  // deeper; a failed branch is undone exactly. True when the node is done.
  [[gnu::always_inline]] bool ColocarDesplazando(NodoBusqueda& nodo, int celda) {
    BloqueNodos* hijo = HijoConDesplazadas(nodo);
    int r = 0;
    if (PonerSesion(g.M, nodo.Sesion, celda)) {
      g.RefrescarCuadritos();
      g.MarcarBloqueado(nodo.Sesion);
      nodo.Encontrada = celda;
      r = g.Recurre(hijo, profundidad - 1, pond, alter, contig, pref);
      if (avanzada && cima && r == 1) {
        g.PuntuacionAlternativa(b);
        r = 0;
      }
    }
    if (r == 1) return true;
    if (raiz && !(avanzada && cima)) g.AnotarCausa(CausaRamaFallida);
    QuitarSesion(g.M, nodo.Sesion);
    g.DesmarcarBloqueado(nodo.Sesion);
    g.RefrescarCuadritos();
    g.DeshacerRama(hijo);
    g.LiberarNodos(hijo);
    nodo.Hijo = nullptr;
    nodo.Encontrada = -1;
    return false;
  }

  // The node's block over its candidate cells until one takes it.
  [[gnu::always_inline]] bool ColocarNodo(NodoBusqueda& nodo) {
    PrepararCeldas(nodo);
    for (int k = 0; k < semana; ++k) {
      if (g.Estado.EstadoGeneracion != GenEnMarcha) break;
      const int celda = lista[k];
      if (celda < 0) continue;
      const int v = Viabilidad(nodo, celda);
      if (Descartada(v)) continue;
      if (v == 0 ? ColocarLibre(nodo, celda) : ColocarDesplazando(nodo, celda)) return true;
    }
    return false;
  }
};

int Generador::Recurre(BloqueNodos* b, int profundidad, int pond, int alter, int contig, int pref) {
  ++Estado.Metricas.LlamadasRecurre;
  if (Estado.EstadoGeneracion == GenParada) Estado.SesionEnCurso = SESION_PARADA;
  PasosRecurre p(*this, b, profundidad, pond, alter, contig, pref);
  Estado.BloquesNodos += int64_t{2} * p.semana;
  Estado.Metricas.PicoBloquesNodos = std::max(Estado.Metricas.PicoBloquesNodos, Estado.BloquesNodos);
  bool todos = true;
  for (int j = 0; j < NODOS_POR_BLOQUE && todos; ++j)
    if (b->Nodo[j].Sesion >= 0) todos = p.ColocarNodo(b->Nodo[j]);
  Estado.BloquesNodos -= int64_t{2} * p.semana;
  return todos ? 1 : 0;
}

}  // namespace vardes
