// The organizer's placement search: a batch goes into the first group where every
// option block of its subjects finds divisions and connection values (a direct
// proposal); when none exists, students placed before are taken out of a group
// (those of one type, the whole group, or those of one subject), the batch goes
// there and the displaced students are placed again directly. Every tried
// placement that fails is undone.
#include <algorithm>
#include <array>
#include <functional>

#include "organizer/organizador.h"

namespace vardes::grupos {

namespace {

// Nodes of a candidate list (the last is the end marker).
constexpr int NODOS_CANDIDATOS = 201;
// The last entry of a 201-node list is the end marker, so loops over a candidate list stop at
// index 199 and the ok array of BuscarColocacion has one flag per usable node.
constexpr int MAX_NODOS = 200;

// n! in 64 bits; blocks of more than 12 subjects try the orders of 12 only.
long long Factorial(int n) {
  // The cap also bounds the result: 12! is 479001600, which still fits the int in which Posiciones
  // keeps an order number. Values of n below 2 give 1.
  long long f = 1;
  for (int i = 2; i <= std::min(n, 12); ++i) f *= i;
  return f;
}

}  // namespace

// Division -1 means "none tried yet", because the search starts one past the stored value, that is
// at division 0. The displacement strategies call this whenever they move on to another group,
// type or subject.
void Organizador::Posiciones::Reiniciar(int ranuras) {
  UltimaDiv.assign(static_cast<std::size_t>(ranuras), -1);
  Permutacion.assign(static_cast<std::size_t>(ranuras), 0);
  Hecha = false;
}

// Fills the positions from the last to the first: k divided by p! picks one of the values still
// free and the remainder carries on. For n = 3, k = 0 gives {2, 1, 0}, k = 3 gives {0, 2, 1} and k
// = 5 gives {0, 1, 2}. An n of zero or less gives an empty list.
std::vector<int> Organizador::PermutacionBloque(int n, long long k) {
  std::vector<int> orden(static_cast<std::size_t>(std::max(n, 0)));
  std::vector<int> libres;
  for (int v = 0; v < n; ++v) libres.push_back(v);
  for (int p = n - 1; p >= 0; --p) {
    if (libres.size() > 2) {
      long long f = 1;
      for (int i = 2; i <= p; ++i) f *= i;
      // The clamp keeps the index inside the free values when k is beyond the last order.
      const std::size_t i =
          static_cast<std::size_t>(std::min<long long>(k / f, static_cast<long long>(libres.size()) - 1));
      orden[static_cast<std::size_t>(p)] = libres[i];
      libres.erase(libres.begin() + static_cast<long>(i));
      k %= f;
    } else if (libres.size() == 2) {
      // With two values left, k is the remainder modulo 2! (or the caller's own k when n is 2), so
      // both remaining positions are settled at once.
      const bool primero = k == 0;
      orden[1] = primero ? libres[0] : libres[1];
      orden[0] = primero ? libres[1] : libres[0];
      break;
    } else {
      // Reached with a single free value, which happens just when n is 1.
      orden[0] = libres[0];
    }
  }
  return orden;
}

// ---------------------------------------------------------------- tree levels

NivelArbol Organizador::CreaArbol(int nodos) const {
  // A caller that needs r nodes must ask for r + 1, as the last one becomes the end marker. The
  // size is capped at 201, and nodos must be at least 1 because back() is used on the result.
  NivelArbol nivel(static_cast<std::size_t>(std::min(nodos, NODOS_CANDIDATOS)));
  for (NodoArbol& n : nivel) n.R.assign(static_cast<std::size_t>(d_.Ranuras) + 1, RanuraNodo{});
  nivel.back().Tipo = FIN_NIVEL;
  return nivel;
}

// The row serves as the pattern for the whole batch: type, option, repeater flag and subjects come
// from it, while the count is the size of the batch. No group or division is chosen here.
NodoArbol Organizador::NodoDeLote(int fila, int lote) const {
  const FilaAlumno& f = d_.Filas[static_cast<std::size_t>(fila)];
  NodoArbol n;
  n.Tipo = f.Tipo;
  n.Cuenta = lote;
  n.OPCION = f.OPCION;
  n.REPITE = f.REPITE;
  n.R.assign(static_cast<std::size_t>(d_.Ranuras) + 1, RanuraNodo{});
  for (int q = 0; q < d_.Ranuras; ++q) n.R[static_cast<std::size_t>(q)].Asig = f.R[static_cast<std::size_t>(q)].Asig;
  return n;
}

// Places the nodes of a level in order and returns true when none failed. At depth 0 a node gets a
// direct proposal; at a greater depth it is placed by displacing others, whose nodes form a child
// level searched with one depth less. On failure the nodes of this level already placed stay where
// they are: the caller one level up undoes them with ReponerArbol.
bool Organizador::BuscarColocacion(NivelArbol& nivel, int i, int j, int k, int profundidad) {
  if (filaActual_ < 0) {
    estado_ = 1;
    return false;
  }
  MostrarMemoria();
  NivelArbol candidatos = CreaArbol(NODOS_CANDIDATOS);
  // The budget is charged for this level's candidate list while the level is being searched and
  // given back before returning, so nested levels add up. With 10 slots the charge is 201 * (28 +
  // 8 * 11) = 23316. A return added between the two steps would lose that amount.
  const long coste = long{NODOS_CANDIDATOS} * (28 + 8 * (long{d_.Ranuras} + 1));
  presupuesto_ -= coste;
  std::array<char, MAX_NODOS> ok;
  ok.fill(1);
  for (std::size_t n = 0; n < nivel.size() && n < MAX_NODOS && nivel[n].Cuenta != 0; ++n) {
    NodoArbol& nodo = nivel[n];
    // One failure dooms the level, so the nodes after it are marked as failed without being tried.
    if (n > 0 && !ok[n - 1]) {
      ok[n] = 0;
      continue;
    }
    // True for the node's first proposal alone; later ones must resume where the last stopped, or
    // the same displacement would come back endlessly.
    bool reinicio = true, colocado = false;
    while (estado_ == 0) {
      // The answer is -1 when nothing is left to propose, 0 for a direct placement, and otherwise
      // the number of nodes in candidatos that have to leave.
      const int r = ElegirEstrategia(nodo, i, j, k, profundidad, candidatos, reinicio);
      reinicio = false;
      if (r == -1) break;
      if (r == 0) {
        ColocarNodo(nodo, false);
        colocado = true;
        break;
      }
      if (profundidad == 0) break;
      // The displaced students go to a level of their own, out of their place.
      nodo.Hijo.assign(1, CreaArbol(r + 1));
      NivelArbol& hijo = nodo.Hijo.front();
      for (int x = 0; x < r; ++x) {
        // A copy is needed because candidatos is cleared and refilled by the next proposal, while
        // the child level must still know the old places if it has to be undone.
        hijo[static_cast<std::size_t>(x)] = candidatos[static_cast<std::size_t>(x)];
        hijo[static_cast<std::size_t>(x)].Hijo.clear();
      }
      // The proposal was checked with these students out of their places, so they have to leave
      // before the node goes in.
      for (int x = 0; x < r; ++x)
        if (hijo[static_cast<std::size_t>(x)].Cuenta) QuitarNodo(hijo[static_cast<std::size_t>(x)], true);
      ColocarNodo(nodo, false);
      if (BuscarColocacion(hijo, i, j, k, profundidad - 1)) {
        colocado = true;
        break;
      }
      // Undoing runs in the reverse order: the node leaves first, then the child level gives up
      // its new places and returns to its old ones. A stop during the child search comes through
      // here too, unless all its nodes were already placed, so no half-made displacement remains.
      QuitarNodo(nodo, false);
      ReponerArbol(hijo);
      nodo.Hijo.clear();
    }
    ok[n] = colocado;
  }
  presupuesto_ += coste;
  // Flags of positions that were not visited are still 1, so a short level is judged by its own
  // nodes.
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c == 1; });
}

int Organizador::ElegirEstrategia(NodoArbol& nodo, int i, int j, int k, int profundidad, NivelArbol& candidatos,
                                  bool reinicio) {
  // Returning here leaves the strategy members untouched, so a search at depth 0 does not disturb
  // the position from which its parent goes on.
  if (profundidad == 0) return ProponerDirecta(nodo, i, j, k);
  if (reinicio) {
    estrategia_ = 1;
    reinicioEstrategia_ = true;
  }
  // The strategies in turn: the students of one type, those of a whole group,
  // those of one subject. (A switch, not a table of member pointers: g++'s
  // bounds check misreads an index into such a table as out of bounds.)
  auto proponer = [&](int estrategia) {
    switch (estrategia) {
      case 1:
        return DesplazarTipo(nodo, i, j, k, candidatos, reinicioEstrategia_);
      case 2:
        return DesplazarGrupo(nodo, i, j, k, candidatos, reinicioEstrategia_);
      default:
        return DesplazarAsignatura(nodo, i, j, k, candidatos, reinicioEstrategia_);
    }
  };
  // A strategy is kept as long as it yields proposals; when it runs out, the next one starts from
  // its beginning.
  while (estrategia_ <= 3) {
    // Displacing whole groups or subjects is tried only with every check relaxed.
    if (estrategia_ > 1 && (i == 0 || j == 0 || k == 0)) return -1;
    const int r = proponer(estrategia_);
    if (r > 0) {
      // The strategy stays selected and is told to resume, because the caller asks again if the
      // displaced students cannot be placed.
      reinicioEstrategia_ = false;
      return r;
    }
    ++estrategia_;
    reinicioEstrategia_ = true;
  }
  return -1;
}

// ---------------------------------------------------------------- proposals

void Organizador::ReiniciarTrabajo() {
  // Trabajo is the scratch copy of the connections in Fijada. Just the subjects flagged in
  // TrabajoDistinto are copied, which saves going through all of them for each proposal, so a
  // change to either array has to be reported through that flag.
  for (std::size_t s = 0; s < d_.Clav.size(); ++s) {
    if (!d_.TrabajoDistinto[s]) continue;
    ClavAsig& c = d_.Clav[s];
    std::copy(c.Fijada.begin(), c.Fijada.end(), c.Trabajo.begin());
    d_.TrabajoDistinto[s] = 0;
  }
}

void Organizador::AdoptarPropuesta(NodoArbol& nodo, int g, const std::vector<int>& div,
                                   const std::vector<int>& con) const {
  // Writes the proposal into the node alone; students and counters change later, in ColocarNodo.
  // Both vectors must be at least as long as nodo.R.
  nodo.GrupoNuevo = g;
  for (std::size_t q = 0; q < nodo.R.size(); ++q) {
    nodo.R[q].NuevaDiv = div[q];
    nodo.R[q].NuevaCon = con[q];
  }
}

// Returns 0 with the proposal stored in the node, or -1. Groups are tried by index and the first
// that passes wins, with no comparison between groups.
int Organizador::ProponerDirecta(NodoArbol& nodo, int i, int j, int k) {
  ReiniciarTrabajo();
  std::vector<int> div(nodo.R.size(), -1), con(nodo.R.size(), -1);
  for (int g = 0; g < d_.NGRUP(); ++g) {
    if (estado_ != 0) return -1;
    // The two tests on the whole group come before the far longer search over divisions. The full
    // count of the node is tested, since a batch is not split between groups.
    if (!CabeEnGrupo(d_, g, k, nodo.Cuenta) || !ComprobarOpcion(d_, g, nodo.OPCION, opciones_.SepararOpciones, k))
      continue;
    if (ProponerGrupo(nodo, g, i, j, k, nullptr, nullptr, div, con)) {
      AdoptarPropuesta(nodo, g, div, con);
      return 0;
    }
  }
  return -1;
}

// Every option block of the node's subjects, in slot order, in group g.
bool Organizador::ProponerGrupo(NodoArbol& nodo, int g, int i, int j, int k, const Posiciones* inicio,
                                Posiciones* alcanzado, std::vector<int>& div, std::vector<int>& con) {
  // The vectors still hold what a rejected group left in them, and a division of 0 or more would
  // make the loop below take a slot as already settled.
  std::fill(div.begin(), div.end(), -1);
  std::fill(con.begin(), con.end(), -1);
  bool bloques = false;
  for (std::size_t q = 0; q < nodo.R.size(); ++q) {
    const int s = nodo.R[q].Asig;
    // A slot that already has a division was settled together with an earlier slot of its block.
    if (s < 0 || div[q] >= 0) continue;
    // The block is made of the slots whose subjects share the same BLOPT. If one block fails the
    // group is rejected: choices made for earlier blocks are not revised.
    std::vector<int> bloque;
    for (std::size_t p = 0; p < nodo.R.size(); ++p)
      if (nodo.R[p].Asig >= 0 && d_.A(nodo.R[p].Asig).BLOPT == d_.A(s).BLOPT) bloque.push_back(static_cast<int>(p));
    if (!ProponerBloque(nodo, g, bloque, i, j, k, inicio, alcanzado, div, con)) return false;
    bloques = true;
  }
  // Each displacing proposal goes on from where the last stopped; with no block
  // to move on, the group's one proposal is made once (else the same displacement
  // is tried again and again and the run never ends).
  if (!bloques && alcanzado) {
    if (inicio && inicio->Hecha) return false;
    alcanzado->Hecha = true;
  }
  return true;
}

// The block's slots in each order in turn, each given the first division and
// connection value that pass. A displacing proposal starts from the positions
// where the last one stopped (`inicio`) and records where it stops (`alcanzado`).
bool Organizador::ProponerBloque(NodoArbol& nodo, int g, const std::vector<int>& bloque, int i, int j, int k,
                                 const Posiciones* inicio, Posiciones* alcanzado, std::vector<int>& div,
                                 std::vector<int>& con) {
  const int nb = static_cast<int>(bloque.size());
  // The first subject of the block sets the number of connection values tried for all its
  // subjects.
  const int nasalum = d_.A(nodo.R[static_cast<std::size_t>(bloque[0])].Asig).NASALUM;
  const long long ordenes = Factorial(nb);
  // All slots of a block store the same order number, so reading the first is enough. A resumed
  // search begins with the order that succeeded last time, not with the one after it.
  long long p = inicio ? inicio->Permutacion[static_cast<std::size_t>(bloque[0])] : 0;
  for (; p < ordenes && estado_ == 0; ++p) {
    const std::vector<int> orden = PermutacionBloque(nb, p);
    // Each order starts clean: divisions and connections tentatively given under the previous
    // order are dropped, and Trabajo returns to the connections of the students already placed.
    for (int x : bloque) {
      div[static_cast<std::size_t>(x)] = con[static_cast<std::size_t>(x)] = -1;
      ClavAsig& c = d_.C(nodo.R[static_cast<std::size_t>(x)].Asig);
      std::copy(c.Fijada.begin(), c.Fijada.end(), c.Trabajo.begin());
    }
    bool todas = true;
    for (int t = 0; t < nb && todas; ++t) {
      // The order says which slot chooses first: in a block of three, order 0 is {2, 1, 0}, so the
      // third slot chooses before the others.
      const int q = bloque[static_cast<std::size_t>(orden[static_cast<std::size_t>(t)])];
      const int s = nodo.R[static_cast<std::size_t>(q)].Asig;
      // All slots move on together. If the last proposal used divisions 0 and 1 for two slots,
      // this one looks from 1 for the first and from 2 for the second.
      const int primera = inicio ? inicio->UltimaDiv[static_cast<std::size_t>(q)] + 1 : 0;
      const int dv = BuscarDivision(nodo, s, g, i, j, k, primera, inicio != nullptr, nasalum, div, con, q);
      if (alcanzado) alcanzado->UltimaDiv[static_cast<std::size_t>(q)] = dv >= 0 ? dv : d_.C(s).Utiles;
      todas = dv >= 0;
    }
    if (todas) break;
  }
  // After a success p is the order that worked; after exhausting them it equals the number of
  // orders, which the return value below reports as failure.
  if (alcanzado)
    for (int x : bloque) alcanzado->Permutacion[static_cast<std::size_t>(x)] = static_cast<int>(std::min(p, ordenes));
  return p < ordenes && estado_ == 0;
}

// Finds the first division of subject s, from primera on, that passes with some connection value,
// stores both at ranura and returns the division, or -1. The levels a and b are the outer loops,
// so every division is tried at one strictness before it is relaxed: a direct proposal with i = j
// = 1 goes through (0,0), (0,1), (1,0) and (1,1). The value k is passed on as it is.
int Organizador::BuscarDivision(NodoArbol& nodo, int s, int g, int i, int j, int k, int primera, bool desplazando,
                                int nasalum, std::vector<int>& div, std::vector<int>& con, int ranura) {
  // A direct proposal tries the stricter forms of the checks first; a displacing one only i and j.
  for (int a = desplazando ? i : 0; a <= i; ++a)
    for (int b = desplazando ? j : 0; b <= j; ++b)
      for (int dv = primera; dv < d_.C(s).Utiles; ++dv) {
        MostrarMemoria();
        // Tested for every division, so a stop ends even a long search quickly; the -1 then counts
        // as a failed slot in ProponerBloque.
        if (estado_ != 0) return -1;
        if (SinLetraDeOtroGrupo(s, dv, g) || !DivisionDelGrupo(d_, s, dv, g, a) || !DivisionUnica(d_, s, dv, g, b) ||
            !CabeEnDivision(d_, s, dv, g, k, nodo.Cuenta) || !ComprobarBloque(d_, s, dv, g, a, b, k))
          continue;
        // The lowest connection value that passes both calls is taken; if none does, the search
        // goes on with the next division.
        for (int c = 0; c < nasalum; ++c)
          if (ComprobarConexion(d_, s, dv, g, c, a, b, k) && AsignarConexion(d_, nodo, div, con, s, dv, g, c) == 1) {
            div[static_cast<std::size_t>(ranura)] = dv;
            con[static_cast<std::size_t>(ranura)] = c;
            return dv;
          }
      }
  return -1;
}

// ---------------------------------------------------------------- displacements

int Organizador::AnadirDesplazado(const FilaAlumno& f, NivelArbol& candidatos, int cuenta) const {
  // Groups displaced rows into nodes and returns how many nodes are in use, not the index of the
  // one chosen. Used nodes are contiguous from the first, so meeting a free node means no earlier
  // one could take the row.
  for (std::size_t n = 0; n < MAX_NODOS; ++n) {
    NodoArbol& x = candidatos[n];
    if (x.Tipo == TIPO_LIBRE) {
      x.Tipo = f.Tipo;
      x.GrupoAnt = f.GRUPO;
      x.GrupoNuevo = -1;
      x.OPCION = f.OPCION;
      x.REPITE = f.REPITE;
      x.Cuenta = cuenta;
      for (std::size_t q = 0; q < x.R.size(); ++q) {
        const RanuraFila& r = f.R[q];
        // The old place is recorded so that the row can be put back, while the new one is left
        // open. A slot without a division gets no connection either.
        x.R[q] = {r.Asig, -1, -1, r.DIV, r.DIV < 0 ? -1 : r.CON};
      }
      return static_cast<int>(n) + 1;
    }
    // Rows of one node are of one type: putting them back takes rows of the node's type.
    if (x.Cuenta > 2 || x.Tipo != f.Tipo || x.GrupoAnt != f.GRUPO || x.OPCION != f.OPCION || x.REPITE != f.REPITE)
      continue;
    // The subjects and old divisions must match slot by slot. Connections are not compared: Fijada
    // holds one value per division and group, which the rows of a class share.
    bool igual = true;
    for (std::size_t q = 0; q < x.R.size() && igual; ++q)
      igual = x.R[q].Asig == f.R[q].Asig && x.R[q].AntDiv == f.R[q].DIV;
    if (!igual) continue;
    // Rows are added one at a time, so a node stops growing at three: seven equal rows become
    // nodes of 3, 3 and 1. Smaller nodes can be placed again in different groups.
    x.Cuenta += cuenta;
    std::size_t usados = n + 1;
    while (usados < MAX_NODOS && candidatos[usados].Tipo != TIPO_LIBRE) ++usados;
    // The row may have joined a node in the middle, so the used nodes after it are counted as
    // well.
    return static_cast<int>(usados);
  }
  // All 200 nodes are taken and none accepts the row: it is not listed, and therefore simply stays
  // in its place.
  return MAX_NODOS;
}

int Organizador::Candidatos(NivelArbol& candidatos, const std::vector<int>* filas,
                            const std::function<bool(const FilaAlumno&)>& elegida) const {
  // The list is filled from its first node: the nodes up to the first free one were in use.
  for (std::size_t n = 0; n < MAX_NODOS && candidatos[n].Tipo != TIPO_LIBRE; ++n) {
    // Freed nodes must lose their old values, as the list is reused for many proposals and Tipo
    // marks where its used part ends.
    NodoArbol& x = candidatos[n];
    x.Tipo = TIPO_LIBRE;
    x.Cuenta = 0;
    x.GrupoAnt = x.GrupoNuevo = -1;
    x.OPCION = 0;
    x.REPITE = false;
    std::fill(x.R.begin(), x.R.end(), RanuraNodo{});
  }
  int usados = 0;
  auto mirar = [&](const FilaAlumno& f) {
    // Fixed rows are not displaced, and unplaced ones have nothing to give up. Each call returns
    // the total so far, so the last value is the answer.
    if (!f.Fija && f.GRUPO >= 0 && f.Tipo >= 0 && elegida(f)) usados = AnadirDesplazado(f, candidatos, 1);
  };
  if (filas)
    for (int i : *filas) mirar(d_.Filas[static_cast<std::size_t>(i)]);
  else
    for (const FilaAlumno& f : d_.Filas) mirar(f);
  return usados;
}

// Goes through the pairs of group and type, displacing the rows of that type in that group and
// proposing the same group for the node. The members keep the current pair after a success, so the
// next call rebuilds its candidates and continues from posTipo_.
int Organizador::DesplazarTipo(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio) {
  if (reinicio) {
    grupoTipo_ = tipoTipo_ = 0;
    posTipo_.Reiniciar(static_cast<int>(nodo.R.size()));
  }
  const int tipos = static_cast<int>(d_.Tipos.size());
  for (; grupoTipo_ < d_.NGRUP(); ++grupoTipo_, tipoTipo_ = 0)
    for (; tipoTipo_ <= tipos; ++tipoTipo_) {
      if (estado_ != 0) return -1;
      const int numero = tipoTipo_ < tipos ? d_.Tipos[static_cast<std::size_t>(tipoTipo_)].NUMERO : -1;
      // Rows of the node's own type would need the same kind of place again, so exchanging them
      // gains nothing.
      if (numero == nodo.Tipo) continue;
      const int g = grupoTipo_;
      const int n = Candidatos(candidatos, &filasDeTipo_[static_cast<std::size_t>(tipoTipo_)],
                               [&](const FilaAlumno& f) { return f.Tipo == numero && f.GRUPO == g; });
      if (n > 0 && ProponerDesplazando(nodo, candidatos, g, posTipo_, i, j, k)) return n;
      // The pair is exhausted. Without this reset the next pair would begin at the division and
      // order where this one ended and miss the earlier ones.
      posTipo_.Reiniciar(static_cast<int>(nodo.R.size()));
    }
  return -1;
}

// Here the candidates are all the unfixed typed rows of one group, including those of the node's
// own type, as far as the 200 nodes hold them. A group with no such rows is passed over, since
// emptying nothing would repeat the direct proposal.
int Organizador::DesplazarGrupo(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio) {
  if (reinicio) {
    grupoGrupo_ = 0;
    posGrupo_.Reiniciar(static_cast<int>(nodo.R.size()));
  }
  for (; grupoGrupo_ < d_.NGRUP(); ++grupoGrupo_) {
    if (estado_ != 0) return -1;
    const int g = grupoGrupo_;
    const int n = Candidatos(candidatos, nullptr, [&](const FilaAlumno& f) { return f.GRUPO == g; });
    if (n > 0 && ProponerDesplazando(nodo, candidatos, g, posGrupo_, i, j, k)) return n;
    posGrupo_.Reiniciar(static_cast<int>(nodo.R.size()));
  }
  return -1;
}

// The candidates are the rows taking one subject in whatever group they are, although the node is
// proposed for a single group. Leaving other groups frees room in divisions shared between groups.
int Organizador::DesplazarAsignatura(NodoArbol& nodo, int i, int j, int k, NivelArbol& candidatos, bool reinicio) {
  if (reinicio) {
    asigAsig_ = 0;
    posAsig_.Reiniciar(static_cast<int>(nodo.R.size()));
  }
  // The group proposed: that of the last unfixed placed row.
  int g = -1;
  for (const FilaAlumno& f : d_.Filas)
    if (!f.Fija && f.GRUPO >= 0) g = f.GRUPO;
  for (; asigAsig_ < static_cast<int>(d_.Asignaturas.size()); ++asigAsig_) {
    if (estado_ != 0) return -1;
    const int x = asigAsig_;
    const int n = Candidatos(candidatos, nullptr, [&](const FilaAlumno& f) {
      // One matching slot is enough, and the row then leaves with all its subjects, not just this
      // one.
      return std::any_of(f.R.begin(), f.R.end(), [&](const RanuraFila& r) { return r.Asig == x; });
    });
    if (n > 0 && g >= 0 && ProponerDesplazando(nodo, candidatos, g, posAsig_, i, j, k)) return n;
    posAsig_.Reiniciar(static_cast<int>(nodo.R.size()));
  }
  return -1;
}

// A rehearsal: the candidates are taken out, the node is checked against group g without them, and
// they are put back whatever the result. BuscarColocacion then makes the displacement for real if
// the answer is true.
bool Organizador::ProponerDesplazando(NodoArbol& nodo, NivelArbol& candidatos, int g, Posiciones& pos, int i, int j,
                                      int k) {
  auto enUso = [&](auto&& f) {
    for (std::size_t n = 0; n < MAX_NODOS && candidatos[n].Tipo != TIPO_LIBRE; ++n)
      if (candidatos[n].Cuenta) f(candidatos[n]);
  };
  enUso([&](const NodoArbol& c) { QuitarNodo(c, true); });
  bool ok = false;
  std::vector<int> div(nodo.R.size(), -1), con(nodo.R.size(), -1);
  if (CabeEnGrupo(d_, g, k, nodo.Cuenta) && ComprobarOpcion(d_, g, nodo.OPCION, opciones_.SepararOpciones, k)) {
    // This has to follow the removal, because Quitar can release connections in Fijada and Trabajo
    // must start from those.
    ReiniciarTrabajo();
    // The start is a copy because pos is overwritten during the search, while all the orders tried
    // have to begin from the same positions.
    const Posiciones inicio = pos;
    ok = ProponerGrupo(nodo, g, i, j, k, &inicio, &pos, div, con);
  }
  // Needed after a success too: the caller takes these students out again by looking them up in
  // their old group.
  enUso([&](const NodoArbol& c) { ColocarNodo(c, true); });
  if (ok) AdoptarPropuesta(nodo, g, div, con);
  return ok;
}

// ---------------------------------------------------------------- applying and undoing

void Organizador::Colocar(FilaAlumno& f, int g, const std::vector<int>& div, const std::vector<int>& con) {
  // Adds the row to the counters of group, option, class and division; Quitar must subtract
  // exactly the same ones. Options 'A' to 'J' use columns 0 to 9, so 'C' is counted in column 2,
  // and other values are not counted.
  if (g >= 0) {
    f.GRUPO = g;
    d_.CCurso.AlumnosGrupo[static_cast<std::size_t>(g)] += f.NALUM;
    if (f.OPCION >= 'A' && f.OPCION <= 'J')
      d_.CCurso.Opciones[static_cast<std::size_t>(g)][static_cast<std::size_t>(f.OPCION - 'A')] += f.NALUM;
  }
  for (std::size_t q = 0; q < div.size() && q < f.R.size(); ++q) {
    RanuraFila& r = f.R[q];
    // Slots without a subject or with a division out of range are left as they were, with nothing
    // counted.
    if (r.Asig < 0 || div[q] < 0 || div[q] >= d_.NDIV(r.Asig)) continue;
    ClavAsig& c = d_.C(r.Asig);
    if (g >= 0) {
      c.Alumnos[static_cast<std::size_t>(c.Celda(div[q], g))] += f.NALUM;
      // One connection is kept per division and group, so this value applies to the whole class
      // and replaces the one stored before.
      c.Fijada[static_cast<std::size_t>(c.Celda(div[q], g))] = con[q];
    }
    c.PorDivision[static_cast<std::size_t>(div[q])] += f.NALUM;
    r.DIV = div[q];
    r.CON = con[q];
    d_.CambiaTrabajo(r.Asig);
  }
}

void Organizador::Quitar(FilaAlumno& f) {
  // The group is read first because all the subtractions depend on it; the row's own fields are
  // cleared last.
  const int g = f.GRUPO;
  if (g >= 0) {
    d_.CCurso.AlumnosGrupo[static_cast<std::size_t>(g)] -= f.NALUM;
    if (f.OPCION >= 'A' && f.OPCION <= 'J')
      d_.CCurso.Opciones[static_cast<std::size_t>(g)][static_cast<std::size_t>(f.OPCION - 'A')] -= f.NALUM;
  }
  for (RanuraFila& r : f.R) {
    if (r.Asig >= 0 && r.DIV >= 0 && r.DIV < d_.NDIV(r.Asig)) {
      ClavAsig& c = d_.C(r.Asig);
      if (g >= 0) {
        const std::size_t x = static_cast<std::size_t>(c.Celda(r.DIV, g));
        c.Alumnos[x] -= f.NALUM;
        // When the last student leaves, the class gives up its connection value, so a later batch
        // can choose another.
        if (c.Alumnos[x] == 0) c.Fijada[x] = -1;
        d_.CambiaTrabajo(r.Asig);
      }
      c.PorDivision[static_cast<std::size_t>(r.DIV)] -= f.NALUM;
    }
    r.DIV = r.CON = -1;
  }
  f.GRUPO = -1;
}

void Organizador::ColocarNodo(const NodoArbol& nodo, bool anterior) {
  // With anterior the node's old place is used, otherwise the proposed one; the same flag in
  // QuitarNodo takes the node out of that place.
  std::vector<int> div(nodo.R.size()), con(nodo.R.size());
  for (std::size_t q = 0; q < nodo.R.size(); ++q) {
    div[q] = anterior ? nodo.R[q].AntDiv : nodo.R[q].NuevaDiv;
    con[q] = anterior ? nodo.R[q].AntCon : nodo.R[q].NuevaCon;
  }
  const int g = anterior ? nodo.GrupoAnt : nodo.GrupoNuevo;
  int quedan = nodo.Cuenta;
  // The rows of the node's type, in row order.
  const std::size_t tipo = nodo.Tipo > 0 ? static_cast<std::size_t>(nodo.Tipo - 1) : d_.Tipos.size();
  // Type numbers start at 1, so type 3 uses list 2; a number of zero or less goes to the last
  // list. Rows are not remembered individually: the first unplaced ones with the node's type,
  // option and repeater flag are taken, up to its count.
  for (int i : filasDeTipo_[std::min(tipo, filasDeTipo_.size() - 1)]) {
    if (quedan <= 0) break;
    FilaAlumno& f = d_.Filas[static_cast<std::size_t>(i)];
    if (f.Fija || f.GRUPO >= 0 || f.Tipo != nodo.Tipo || f.OPCION != nodo.OPCION || f.REPITE != nodo.REPITE) continue;
    Colocar(f, g, div, con);
    // Colocar and Quitar do not touch grupoFila_, so their callers here keep it equal to the row's
    // group; QuitarNodo would otherwise overlook the row.
    grupoFila_[static_cast<std::size_t>(i)] = f.GRUPO;
    --quedan;
  }
}

// A row the node stands for: of its type (as ColocarNodo places them), so
// that a row taken out is the one put back.
bool Organizador::EsDelNodo(const FilaAlumno& f, const NodoArbol& nodo, bool anterior) const {
  if (f.Fija || f.GRUPO < 0 || f.GRUPO != (anterior ? nodo.GrupoAnt : nodo.GrupoNuevo) || f.Tipo != nodo.Tipo ||
      f.OPCION != nodo.OPCION || f.REPITE != nodo.REPITE)
    return false;
  for (std::size_t q = 0; q < nodo.R.size(); ++q) {
    const RanuraNodo& r = nodo.R[q];
    // Subjects must agree in all slots, and divisions wherever there is a subject; the connection
    // is not checked.
    if (f.R[q].Asig != r.Asig) return false;
    if (r.Asig >= 0 && f.R[q].DIV != (anterior ? r.AntDiv : r.NuevaDiv)) return false;
  }
  return true;
}

void Organizador::QuitarNodo(const NodoArbol& nodo, bool anterior) {
  // At most Cuenta matching rows are taken out, so others with the same place stay. For a node
  // whose group is -1 nothing happens, since EsDelNodo refuses rows without a group.
  int quedan = nodo.Cuenta;
  const int g = anterior ? nodo.GrupoAnt : nodo.GrupoNuevo;
  // The group of each row, side by side, is cheaper to scan than the rows.
  for (std::size_t i = 0; i < grupoFila_.size() && quedan > 0; ++i) {
    if (grupoFila_[i] != g) continue;
    FilaAlumno& f = d_.Filas[i];
    if (!EsDelNodo(f, nodo, anterior)) continue;
    Quitar(f);
    grupoFila_[i] = -1;
    --quedan;
  }
}

void Organizador::ReponerArbol(NivelArbol& nivel) {
  // The lambda receives itself as an argument in order to recurse, as it cannot name itself. A
  // level ends at its first node with a count of zero.
  auto recorrer = [](NivelArbol& n, auto&& accion, auto&& self) -> void {
    for (std::size_t x = 0; x < n.size() && x < MAX_NODOS && n[x].Cuenta != 0; ++x) {
      accion(n[x]);
      for (NivelArbol& hijo : n[x].Hijo) self(hijo, accion, self);
    }
  };
  // All new places are given up across the whole tree before any old one is restored. Mixed in one
  // pass, a node leaving its new group could take out equal rows that another node had just put
  // back there.
  recorrer(
      nivel,
      [this](NodoArbol& n) {
        // A node without an adopted proposal still has group -1 and was not placed, so there is
        // nothing to take out.
        if (n.GrupoNuevo >= 0) QuitarNodo(n, false);
      },
      recorrer);
  // By now the displaced students are all unplaced, which ColocarNodo requires, since it skips
  // rows that have a group.
  recorrer(
      nivel,
      [this](NodoArbol& n) {
        if (n.GrupoAnt >= 0) ColocarNodo(n, true);
      },
      recorrer);
}

}  // namespace vardes::grupos
