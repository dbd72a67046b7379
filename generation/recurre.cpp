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
  BloquesNodos += 200;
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
  BloquesNodos -= 200;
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
  if (IndiceReal(s.IndProfeReasig, MaxProfes)) t = s.IndProfeReasig;
  else if (IndiceReal(s.IndProfe, MaxProfes)) t = s.IndProfe;
  else if (IndiceReal(s.IndProfeElegido, MaxProfes)) t = s.IndProfeElegido;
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
  auto dia = [&](int dd) {
    if (visitado[dd]) return;
    visitado[dd] = true;
    for (int p = 0; p < d; p += paso) anadir(dd, p, 'o');
    int r = Azar(d);
    if (r & 1) --r;
    for (int p = r; p < d + r; p += paso) anadir(dd, p % d, '.');
    for (int p = 0; p < d; p += paso) anadir(dd, p, 'a');
    for (int p = d - u; p >= 0; p -= paso) anadir(dd, p, 'd');
    for (int p = 0; p < d; p += paso) anadir(dd, p, 'p');
    for (int p = 0; p < d; p += paso) anadir(dd, p, 'x');
  };
  for (int h = inicio; h < inicio + 2 * M.Dias; h += 2) dia(h % M.Dias);
  if (M.Dias % 2 == 0)
    for (int h = inicio + 1; h < inicio + 1 + 2 * M.Dias; h += 2) dia(h % M.Dias);
}

int Generador::Recurre(BloqueNodos* b, int profundidad, int pond, int alter, int contig, int pref) {
  ++Metricas.LlamadasRecurre;
  if (EstadoGeneracion == GenParada) SesionEnCurso = SESION_PARADA;
  const int semana = M.CeldasSemana();
  BloquesNodos += 2 * semana;
  Metricas.PicoBloquesNodos = std::max(Metricas.PicoBloquesNodos, BloquesNodos);
  int32_t* lista = listasCandidatos_[std::size_t(profundidad)].data();
  const bool avanzada = Parametros.GeneracionAvanzada != 0;
  const bool cima = profundidad == PotenciaActual;
  ListaDesplazadas desplazadas;

  bool todos = true;
  for (int j = 0; j < NODOS_POR_BLOQUE && todos; ++j) {
    NodoBusqueda& nodo = b->Nodo[j];
    if (nodo.Sesion < 0) continue;
    OrdenarHuecosCandidatos(nodo.Sesion, lista);
    const bool raiz = b == RaizBusqueda;
    bool hayCeldas = false;
    for (int k = 0; k < semana; ++k) {
      if (lista[k] == nodo.Desde) lista[k] = -1;
      hayCeldas = hayCeldas || lista[k] >= 0;
    }
    if (raiz && !hayCeldas) AnotarCausa(CausaSinCeldas);
    bool exito = false;
    for (int k = 0; k < semana && !exito; ++k) {
      if (EstadoGeneracion != GenEnMarcha) break;
      const int celda = lista[k];
      if (celda < 0) continue;
      int v = ViabilidadColocacion(nodo.Sesion, celda, pond, alter, contig, pref, desplazadas);
      if (raiz && v == NoViable) AnotarCausa(causa_);
      if (v >= 1 && v <= 10) {
        for (int e = 0; e < 10 && desplazadas[std::size_t(e)] != -1; ++e)
          if (enArbol_[std::size_t(desplazadas[std::size_t(e)])] > 0) {
            v = NoViable;
            if (raiz) AnotarCausa(CausaYaEnArbol);
            break;
          }
      }
      if (raiz && v > 0 && v <= 10 && profundidad == 0) AnotarCausa(CausaProfundidad);
      if (v > 10 || (v > 0 && profundidad == 0) || (avanzada && NumCombinaciones >= MAX_COMBINACIONES))
        continue;
      if (v == 0) {
        nodo.Encontrada = celda;
        if (avanzada && cima) {
          if (PonerSesion(M, nodo.Sesion, celda)) {
            PuntuacionAlternativa(b);
            QuitarSesion(M, nodo.Sesion);
          }
          continue;
        }
        if (!PonerSesion(M, nodo.Sesion, celda)) {
          nodo.Encontrada = -1;
          continue;
        }
        RefrescarCuadritos();
        MarcarBloqueado(nodo.Sesion);
        exito = true;
        continue;
      }
      // Others must leave: a child node block with the blocks in the way.
      BloqueNodos* hijo = NuevoBloqueNodos();
      Metricas.PicoBloquesNodos = std::max(Metricas.PicoBloquesNodos, BloquesNodos);
      nodo.Hijo = hijo;
      TSesion* ses = M.ListaSesiones.get();
      for (int i = 0; i < NODOS_POR_BLOQUE; ++i) {
        NodoBusqueda& h = hijo->Nodo[i];
        AnotarNodo(h, i < LON_LISTA_DESPLAZADAS ? desplazadas[std::size_t(i)] : -1);
        h.Padre = b;
        if (h.Sesion < 0) continue;
        h.Desde = QuitarSesion(M, h.Sesion);
        RefrescarCuadritos();
        anillo::Recorrer(M, h.Sesion, [&](int q) {
          if (!SesionReal(ses[q])) return;
          ses[q].IndAulaGuardada = ses[q].IndAulaElegida;
          ses[q].IndProfeGuardado = ses[q].IndProfeElegido;
        });
      }
      int r = 0;
      if (PonerSesion(M, nodo.Sesion, celda)) {
        RefrescarCuadritos();
        MarcarBloqueado(nodo.Sesion);
        nodo.Encontrada = celda;
        r = Recurre(hijo, profundidad - 1, pond, alter, contig, pref);
        if (avanzada && cima && r == 1) {
          PuntuacionAlternativa(b);
          r = 0;
        }
      }
      if (r == 1) {
        exito = true;
        continue;
      }
      if (raiz && !(avanzada && cima)) AnotarCausa(CausaRamaFallida);
      QuitarSesion(M, nodo.Sesion);
      DesmarcarBloqueado(nodo.Sesion);
      RefrescarCuadritos();
      DeshacerRama(hijo);
      LiberarNodos(hijo);
      nodo.Hijo = nullptr;
      nodo.Encontrada = -1;
    }
    if (!exito) todos = false;
  }
  BloquesNodos -= 2 * semana;
  return todos ? 1 : 0;
}

}  // namespace vardes
