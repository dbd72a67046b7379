// Placement feasibility: whether a block may start at a cell under the current
// levels and which blocks would have to leave, with the room choice for
// sessions whose room is a list.
#include <algorithm>
#include <cstring>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/preferencias.h"
#include "core/reglas.h"
#include "generation/anillo.h"
#include "generation/cache.h"
#include "generation/generador.h"
#include "platform/text.h"

namespace vardes {

namespace {

using U = unsigned char;
constexpr int kMaxAulasLibres = 400;

int32_t* Rejilla(TRecurso* lista, int32_t i, int32_t max) {
  return IndiceReal(i, max) ? lista[i].Ocupacion : nullptr;
}

}  // namespace

const std::vector<int32_t>& Generador::SesionesDeLinea(int linea) {
  if (!C->sesionesHechas) {
    for (auto& v : C->sesionesLinea) v.clear();
    C->sesionesLinea.resize(MaxAsig);
    for (int i = 0; i <= M.UltimaSesion; ++i) {
      const TSesion& x = M.ListaSesiones[i];
      if (SesionReal(x)) C->sesionesLinea[std::size_t(x.IndAsig)].push_back(i);
    }
    C->sesionesHechas = true;
  }
  return C->sesionesLinea[std::size_t(linea)];
}

const std::vector<int32_t>& Generador::AulasDeLinea(int linea) {
  auto& v = C->aulasLinea[std::size_t(linea)];
  if (!C->hechoAulasLinea[std::size_t(linea)]) {
    v.clear();
    const TAsig& a = M.ListaAsig[linea];
    for (int r = 0; r < M.NumAulas && int(v.size()) < kMaxAulasLibres; ++r) {
      const TRecurso& aula = M.ListaAulas[r];
      if (aula.Id == VACIO) continue;
      const std::string_view abrev = text::fieldView(aula.Abrev);
      if (!AulaAdmitida(a, abrev)) continue;
      const int ind = BuscarRecurso(M, TipoRecurso::Aula, abrev, -1);
      if (IndiceReal(ind, MaxAulas)) v.push_back(ind);
    }
    C->hechoAulasLinea[std::size_t(linea)] = 1;
  }
  return v;
}

int Generador::AnclaBloque(int i) {
  if (!C->anclasActivas || i < 0 || i > M.UltimaSesion) return PrimeraDelBloque(M, i);
  const std::size_t k = std::size_t(i);
  if (k >= C->ancla.size()) {
    C->ancla.resize(std::size_t(M.UltimaSesion) + 1);
    C->selloAncla.resize(std::size_t(M.UltimaSesion) + 1, 0u);
  }
  if (C->selloAncla[k] != C->selloAnclas) {
    C->ancla[k] = PrimeraDelBloque(M, i);
    C->selloAncla[k] = C->selloAnclas;
  }
  return C->ancla[k];
}

int Generador::AnadirDesplazada(ListaDesplazadas& lista, int i) {
  // The anchor kept for this block when there is one, without the call.
  const std::size_t ki = std::size_t(i);
  const bool guardada = C->anclasActivas && i >= 0 && i <= M.UltimaSesion && ki < C->selloAncla.size() &&
                        C->selloAncla[ki] == C->selloAnclas;
  const int a = guardada ? C->ancla[ki] : AnclaBloque(i);
  bool ya = false;
  anillo::Recorrer(M, a, [&](int k) {
    for (int j = 0; j < 10 && !ya; ++j)
      if (lista[std::size_t(j)] == k) ya = true;
  });
  if (ya) return 0;
  for (auto& e : lista)
    if (e == -1) {
      e = a;
      return 1;
    }
  return 0;
}

bool Generador::OcupadaSinEleccion(int a, int x) {
  const TSesion* ses = M.ListaSesiones.get();
  const int d = M.CeldasDia(), semana = M.CeldasSemana(), u = M.UnidadSesion();
  if (d <= 0) return false;
  const int diaBloque = x / d;
  const int desde = std::max(diaBloque * d, 0), hasta = std::min((diaBloque + 1) * d, semana);
  bool eleccion = false, ocupada = false;
  anillo::Recorrer(M, a, [&](int mi) {
    const TSesion& m = ses[mi];
    if (eleccion || !SesionReal(m)) return;
    if (m.IndAula == VARIOS || m.IndAulaElegida != VACIO || ProfeSinElegir(m)) {
      eleccion = true;
      return;
    }
    if (ocupada) return;
    const int32_t* rejG = Rejilla(M.ListaGrupos.get(), GrupoSesion(m), MaxGrupos);
    const int32_t* rejT = Rejilla(M.ListaProfes.get(), ProfeSesion(m), MaxProfes);
    const int ini = x + (m.ColBloque + m.PosBloque) * u;
    const int fin = std::min(ini + LongitudComprobada(M, m), hasta);
    for (int c = std::max(ini, desde); c < fin && !ocupada; ++c)
      ocupada = (rejG && rejG[c] >= 0) || (rejT && rejT[c] >= 0);
  });
  return ocupada && !eleccion;
}

int Generador::ViabilidadColocacion(int a, int x, int pond, int alter, int contig, int pref, ListaDesplazadas& lista) {
  if (x == -1) return NoViable;
  ++Estado.Metricas.PruebasViabilidad;
  lista.fill(-1);
  ++C->selloBloque;  // every room's teacher column back to VACIO
  MostrarMemoria();
  TSesion* ses = M.ListaSesiones.get();
  // A refused cell needs no room table (no member has a room list), but the
  // students of each teacher are counted as for any placing test: the moving
  // walks that follow read the last count.
  const bool rechazada = RechazoRapido && OcupadaSinEleccion(a, x);

  if (Estado.Poniendo) {
    anillo::Recorrer(M, a, [&](int mi) {
      const TSesion& m = ses[mi];
      if (rechazada || !SesionReal(m) || !IndiceReal(m.IndAula, MaxAulas)) return;
      int32_t profe = VACIO;
      if (IndiceReal(m.IndProfe, MaxProfes))
        profe = m.IndProfe;
      else if (IndiceReal(m.IndProfeElegido, MaxProfes))
        profe = m.IndProfeElegido;
      if (profe != VACIO) {
        C->aulaProfe[std::size_t(m.IndAula)] = profe;
        C->selloAulaProfe[std::size_t(m.IndAula)] = C->selloBloque;
      }
      anillo::Recorrer(M, a, [&](int ni) {
        TSesion& n = ses[ni];
        if (!SesionReal(n) || n.IndAula != VARIOS) return;
        const bool mismoPropio = IndiceReal(n.IndProfe, MaxProfes) && n.IndProfe == m.IndProfe;
        const bool mismoElegido = IndiceReal(n.IndProfeElegido, MaxProfes) && n.IndProfeElegido == m.IndProfeElegido;
        if (mismoPropio || mismoElegido) n.IndAulaElegida = m.IndAula;
      });
    });
    for (int32_t t : C->alumnosTocados) C->alumnosProfe[std::size_t(t)] = 0;
    C->alumnosTocados.clear();
    anillo::Recorrer(M, a, [&](int mi) {
      const TSesion& m = ses[mi];
      if (!SesionReal(m)) return;
      int32_t profe = -1;
      if (IndiceReal(m.IndProfe, MaxProfes))
        profe = m.IndProfe;
      else if (IndiceReal(m.IndProfeElegido, MaxProfes))
        profe = m.IndProfeElegido;
      if (profe < 0) return;
      C->alumnosProfe[std::size_t(profe)] += m.NAlum;
      C->alumnosTocados.push_back(profe);
    });
  }

  if (rechazada) return NoViable;

  bool fallo = false;
  auto falla = [&](int causa) {
    fallo = true;
    causa_ = causa;
  };
  anillo::Recorrer(M, a, [&](int mi) {
    if (fallo || !SesionReal(ses[mi])) return;
    if (EstadoAlternancia(M, ses[mi], x, alter) < alter) {
      falla(CausaAlternancia);
    } else if (const int c = ComprobarConflictos(mi, x, lista, pref); c == ConfMismaSesion || c >= 10) {
      falla(c >= ConfMismaSesion && c <= ConfSinProfesor ? CausaMismaSesion + (c - ConfMismaSesion) : CausaDemasiadas);
    } else if (!ComprobarPonderacion(mi, x, pond)) {
      falla(CausaPonderacion);
    } else if (!ComprobarContiguidad(mi, x, contig)) {
      falla(CausaContiguidad);
    } else if (!ComprobarPreferencias(mi, x, pref)) {
      falla(CausaPreferencias);
    } else if (!ComprobarMinimoSesiones(-1, mi, x, NivelMinimoSesiones)) {
      falla(CausaMinimoSesiones);
    }
  });
  if (fallo) {
    if (!Ajustes.Parametros.GeneracionAvanzada)
      anillo::Recorrer(M, a, [&](int mi) {
        if (SesionReal(ses[mi])) ses[mi].IndAulaElegida = VACIO;
      });
    return NoViable;
  }
  return LongitudLista(lista);
}

// The checks of one session of a block at the block's cell, in order (the
// conflicts of ComprobarConflictos). Each step answers Sigue when the session
// passes it, having added the blocks in its way to the list, or the result.
// The steps are forced inline: they run for every session of every
// feasibility test.
struct Generador::PasosConflictos {
  static constexpr int Sigue = -1;
  Generador& g;
  const Modelo& M;
  TSesion* const ses;
  const int si;
  const TSesion& s;  // ElegirAula writes its chosen room
  ListaDesplazadas& lista;
  const int pref;
  const int d;          // cells of a day
  const int ini;        // the session's first cell
  const int lon;        // its length in cells
  const int diaBloque;  // the block's day
  const int dia, o;     // the session's day and its start in the day
  int32_t* const rejG;
  int32_t* const rejT;
  int32_t* rejA;            // set once a room of the list is chosen
  int capAula = -1;         // the room's usable layers over the span, taken once
  PartesDia partes;         // the parts of the day, taken once
  int desplazadaProfe = 0;  // cells of the teacher's displaced blocks

  PasosConflictos(Generador& gen, int sesion, int x, ListaDesplazadas& l, int pr)
      : g(gen),
        M(gen.M),
        ses(gen.M.ListaSesiones.get()),
        si(sesion),
        s(ses[sesion]),
        lista(l),
        pref(pr),
        d(M.CeldasDia()),
        ini(x + (s.ColBloque + s.PosBloque) * M.UnidadSesion()),
        lon(LongitudComprobada(M, s)),
        diaBloque(x / d),
        dia(ini / d),
        o(ini % d),
        rejG(Rejilla(M.ListaGrupos.get(), GrupoSesion(s), MaxGrupos)),
        rejT(Rejilla(M.ListaProfes.get(), ProfeSesion(s), MaxProfes)),
        rejA(Rejilla(M.ListaAulas.get(), AulaSesion(s), MaxAulas)) {}

  // The session starts inside the week.
  int EnLaSemana() const { return ini < 0 || ini >= M.CeldasSemana() ? ConfNoCabe : Sigue; }

  // An equivalent block already starts there (seen on the grid of the
  // session's own group, teacher or room). A session with no grid at all
  // meets no other block, but the day's cuts still hold for it.
  [[gnu::always_inline]] int MismaSesion() const {
    if (s.Tipo == 'G') return Sigue;
    const int32_t* vista = nullptr;
    if (IndiceReal(s.IndGrupo, MaxGrupos) && !IndiceReal(s.IndGrupoReasig, MaxGrupos))
      vista = M.ListaGrupos[s.IndGrupo].Ocupacion;
    else if (IndiceReal(s.IndProfe, MaxProfes) && !IndiceReal(s.IndProfeReasig, MaxProfes))
      vista = M.ListaProfes[s.IndProfe].Ocupacion;
    else if (IndiceReal(s.IndAula, MaxAulas) && !IndiceReal(s.IndAulaReasig, MaxAulas))
      vista = M.ListaAulas[s.IndAula].Ocupacion;
    // A session whose own group, teacher and room are reassigned or absent
    // still fills the grids it is given to: the checks below look at those.
    if (!vista) vista = rejG ? rejG : rejT ? rejT : rejA;
    if (!vista) return Sigue;
    for (const int32_t* r : {rejG, rejT, rejA})
      if (r && r[ini] >= 0) vista = r;
    const int32_t t = vista[ini];
    if (t >= 0 && t <= M.UltimaSesion && ses[t].PosBloque == s.PosBloque &&
        BloquesEquivalentes(M, s.Siguiente, ses[t].Siguiente))
      return ConfMismaSesion;
    return Sigue;
  }

  // It fits in the day, and inside a part of the day unless it is longer than
  // every part.
  [[gnu::always_inline]] int CabeEnElDia() {
    if (o + lon > d || dia > diaBloque) return ConfNoCabe;
    partes = PartesDia(M);
    return partes.Cruza(o, lon) ? ConfNoCabe : Sigue;
  }

  // With the building-change condition, the teacher's blocks in another
  // building in the same part of the day must leave.
  [[gnu::always_inline]] int CambioEdificio() {
    if (!g.Ajustes.Parametros.CambioEdificioCortes || s.IndAsig >= MaxAsig || !M.ListaAsig[s.IndAsig].Edificio ||
        !IndiceReal(s.IndProfe, MaxProfes) || IndiceReal(s.IndProfeReasig, MaxProfes))
      return Sigue;
    const char edificio = M.ListaAsig[s.IndAsig].Edificio;
    const int k = partes.Parte(o);
    const int32_t* rp = M.ListaProfes[s.IndProfe].Ocupacion;
    int32_t anterior = -1;
    for (int p = partes.limites[k]; p < partes.limites[k + 1]; ++p) {
      const int32_t occ = rp[dia * d + p];
      if (occ < 0 || occ > M.UltimaSesion || occ == anterior) continue;
      anterior = occ;
      char suyo = 0;
      anillo::Recorrer(M, occ, [&](int mi) {
        const TSesion& z = ses[mi];
        if (z.IndProfe == s.IndProfe && z.Edificio) suyo = z.Edificio;
      });
      if (suyo && suyo != edificio) {
        if (g.Sostenida(occ)) return ConfSesionFija;
        g.AnadirDesplazada(lista, occ);
      }
    }
    return Sigue;
  }

  // The same subject for the same group on the block's day: such blocks
  // must leave. A "B" block may share the day only with other "B"
  // blocks: a block of another kind forbids its subject a second time that
  // day, whichever of the two comes later. A class with no subject ("-")
  // has none to repeat.
  [[gnu::always_inline]] int MateriaRepetida() {
    const int32_t gMismo = IndiceReal(s.IndGrupoReasig, MaxGrupos) ? s.IndGrupoReasig : s.IndGrupo;
    const int32_t nomAsg = s.IndNomAsg;
    if (!IndiceReal(gMismo, MaxGrupos) || nomAsg == VACIO) return Sigue;
    const int32_t* rg = M.ListaGrupos[gMismo].Ocupacion;
    int32_t anterior = -1;
    for (int c = diaBloque * d; c < (diaBloque + 1) * d; ++c) {
      const int32_t occ = rg[c];
      if (occ < 0 || occ > M.UltimaSesion || occ == anterior) continue;
      anterior = occ;
      const bool conflicto = anillo::Alguno(M, occ, [&](int mi) {
        const TSesion& z = ses[mi];
        // In the group each class is given to: a session reassigned to
        // another group meets that group's classes.
        return z.IndNomAsg == nomAsg && MateriaRepetidaChoca(s.Tipo, z.Tipo) &&
               (IndiceReal(z.IndGrupoReasig, MaxGrupos) ? z.IndGrupoReasig : z.IndGrupo) == gMismo;
      });
      // Every such block leaves: a day may hold two already (two "B"
      // blocks, or a break the user let stand).
      if (conflicto) {
        if (g.Sostenida(occ)) return ConfSesionFija;
        g.AnadirDesplazada(lista, occ);
      }
    }
    return Sigue;
  }

  // The group's occupant of cell c must leave.
  [[gnu::always_inline]] int CeldaGrupo(int c) {
    if (!rejG || rejG[c] < 0) return Sigue;
    if (g.Sostenida(rejG[c])) return ConfSesionFija;
    g.AnadirDesplazada(lista, rejG[c]);
    return Sigue;
  }

  // The teacher's occupant of cell c must leave; a teacher set with no member
  // chosen by the span's last cell has too few teachers.
  [[gnu::always_inline]] int CeldaProfe(int c) {
    if (rejT && rejT[c] >= 0) {
      const int32_t t = rejT[c];
      if (g.Sostenida(t)) return ConfSesionFija;
      if (g.AnadirDesplazada(lista, t) && ses[t].Tipo != 'G') desplazadaProfe += ses[t].Duracion;
    } else if (c == ini + lon - 1 && ProfeSinElegir(s)) {
      g.Incidencia(si);
      return ConfSinProfesor;
    }
    return Sigue;
  }

  // The room's layers at cell c: held in every usable layer, the session
  // cannot go; every layer taken, the occupant of the smallest ring leaves.
  [[gnu::always_inline]] int CapasDeAula(int c) {
    if (!rejA) return Sigue;
    if (capAula < 0) capAula = CapacidadAula(M.ListaAulas[AulaSesion(s)], ini, lon);
    const int cap = capAula;
    if (cap == 0) return ConfSesionFija;
    int ocupadas = 0, sostenidas = 0;
    int elegida = -1, pesoElegida = 1 << 30, primeraLibre = -1;
    for (int k = 0; k < cap; ++k) {
      const int32_t occ = rejA[k * MAX_CELDAS + c];
      if (occ < 0) continue;
      ++ocupadas;
      if (g.Sostenida(occ)) {
        ++sostenidas;
        continue;
      }
      if (primeraLibre < 0) primeraLibre = k;
      int miembros = 0;
      anillo::Recorrer(M, occ, [&](int) { ++miembros; });
      if (10 * miembros < pesoElegida) {
        pesoElegida = 10 * miembros;
        elegida = k;
      }
    }
    if (sostenidas == cap) return ConfSesionFija;
    if (ocupadas == cap) {
      const int capa = pesoElegida < 100 ? elegida : primeraLibre;
      g.AnadirDesplazada(lista, rejA[capa * MAX_CELDAS + c]);
    }
    return Sigue;
  }

  // A room of a list with none chosen (nor reassigned) yet: one is chosen
  // over the span (the room checks of later sessions of the block then see
  // it).
  [[gnu::always_inline]] int AulaDeLista() {
    if (!AulaSinElegir(s)) return Sigue;
    if (g.ElegirAula(si, ini, lon, pref) < 0) return ConfSinAula;
    rejA = Rejilla(M.ListaAulas.get(), AulaSesion(s), MaxAulas);
    return Sigue;
  }

  // The occupants over the span of the block's day, cell by cell.
  [[gnu::always_inline]] int Ocupacion() {
    for (int c = ini; c < ini + lon; ++c) {
      if (c / d != diaBloque) continue;
      int r = CeldaGrupo(c);
      if (r == Sigue) r = CeldaProfe(c);
      if (r == Sigue) r = CapasDeAula(c);
      if (r == Sigue && c == ini + lon - 1) r = AulaDeLista();
      if (r != Sigue) return r;
    }
    return Sigue;
  }

  // The teacher's daily maximum, counting out the displaced blocks: the
  // teacher the session is given to (reassigned, own or chosen), whose grid
  // it fills.
  [[gnu::always_inline]] int MaxHorasProfe() const {
    if (s.Tipo == 'G') return Sigue;
    const int32_t profe = ProfeSesion(s);
    if (!IndiceReal(profe, MaxProfes)) return Sigue;
    const TRecurso& p = M.ListaProfes[profe];
    const int cuenta = MediasDelDia(M, p.Ocupacion, diaBloque);
    return SuperaMaximoDia(p, cuenta + lon - desplazadaProfe) ? ConfMaxHorasProf : Sigue;
  }
};

int Generador::ComprobarConflictos(int si, int x, ListaDesplazadas& lista, int pref) {
  PasosConflictos p(*this, si, x, lista, pref);
  int r = p.EnLaSemana();
  if (r == p.Sigue) r = p.MismaSesion();
  if (r == p.Sigue) r = p.CabeEnElDia();
  if (r == p.Sigue) r = p.CambioEdificio();
  if (r == p.Sigue) r = p.MateriaRepetida();
  if (r == p.Sigue) r = p.Ocupacion();
  if (r == p.Sigue) r = p.MaxHorasProfe();
  return r == p.Sigue ? LongitudLista(lista) : r;
}

void Generador::Incidencia(int si) {
  const TSesion& s = M.ListaSesiones[si];
  if (!SesionReal(s) || C->incidenciaLinea[std::size_t(s.IndAsig)]) return;
  C->incidenciaLinea[std::size_t(s.IndAsig)] = 1;
  std::string texto;
  if (s.NCon != int16_t(VACIO))
    texto = Tr("SNoSufProfes", "No hay suficientes profesores para la conexi\xC3\xB3n") + " " + std::to_string(s.NCon) +
            ".";
  else
    texto = "Compruebe si el profesor de la asignatura " + text::cp1252ToUtf8(TextoSesion(M, si)) + " es correcto.";
  Anfitrion.Incidencia(s.IndAsig, texto);
}

int Generador::CargaAulasConjunto(int si) {
  const TSesion& s = M.ListaSesiones[si];
  if (s.IndAula != VARIOS || !SesionReal(s)) return 0;
  for (int32_t i : SesionesDeLinea(s.IndAsig)) {
    const TSesion& z = M.ListaSesiones[i];
    if (z.Inicio >= 0 && IndiceReal(z.IndAulaElegida, MaxAulas)) {
      C->aulaCarga[std::size_t(z.IndAulaElegida)] = 0;
      C->selloAulaEleccion[std::size_t(z.IndAulaElegida)] = C->selloEleccion;
      C->aulaMargen[std::size_t(z.IndAulaElegida)] = 30000;
      return 1;
    }
  }
  const std::string_view patron = text::fieldView(M.ListaAsig[s.IndAsig].Aula[0]);
  const int semana = M.CeldasSemana();
  for (int r = 0; r < M.NumAulas; ++r) {
    const TRecurso& aula = M.ListaAulas[r];
    if (aula.Id == VACIO || patron.empty() || !CoincideComodin(patron, text::fieldView(aula.Abrev), 0)) continue;
    int n = 0;
    for (int c = 0; c < semana; ++c)
      if (aula.Ocupacion[c] >= 0) ++n;
    C->aulaCarga[std::size_t(r)] = n;
    C->aulaMargen[std::size_t(r)] = 30000;
    C->selloAulaEleccion[std::size_t(r)] = C->selloEleccion;
  }
  return 1;
}

int Generador::ElegirAula(int si, int ini, int lon, int pref) {
  TSesion* ses = M.ListaSesiones.get();
  TSesion& s = ses[si];
  ++C->selloEleccion;  // margins and loads back to 30000
  CargaAulasConjunto(si);
  int32_t candidatas[kMaxAulasLibres];
  AulasLibres(si, ini, lon, candidatas);
  auto margen = [&](int r) {
    return C->selloAulaEleccion[std::size_t(r)] == C->selloEleccion ? C->aulaMargen[std::size_t(r)] : 30000;
  };
  auto carga = [&](int r) {
    return C->selloAulaEleccion[std::size_t(r)] == C->selloEleccion ? C->aulaCarga[std::size_t(r)] : 30000;
  };
  for (int32_t r : candidatas) {
    if (r < 0) continue;
    const TRecurso& aula = M.ListaAulas[r];
    bool libre = true;
    const int cap = CapacidadAula(aula, ini, s.Duracion);
    for (int c = ini; c < ini + lon && libre; ++c) {
      bool capa = false;
      for (int k = 0; k < cap && !capa; ++k) capa = aula.Ocupacion[k * MAX_CELDAS + c] < 0;
      libre = capa;
    }
    if (!libre) continue;
    bool prohibida = false;
    for (int c = ini; c < ini + lon && !prohibida; ++c)
      prohibida = pref != 0 ? U(aula.Cuadro[c]) >= U('p') : U(aula.Cuadro[c]) > U('p');
    if (prohibida) continue;
    if (C->selloAulaProfe[std::size_t(r)] == C->selloBloque && C->aulaProfe[std::size_t(r)] != VACIO) continue;
    const int c0 = carga(r);
    C->aulaCarga[std::size_t(r)] = c0;
    C->selloAulaEleccion[std::size_t(r)] = C->selloEleccion;
    if (aula.MaxAlum() > 0 && IndiceReal(s.IndProfe, MaxProfes))
      C->aulaMargen[std::size_t(r)] = aula.MaxAlum() - C->alumnosProfe[std::size_t(s.IndProfe)];
    else
      C->aulaMargen[std::size_t(r)] = VACIO;
  }
  int elegida = -1, mejorMargen = 29999, mejorCarga = 30000;
  for (int r = 0; r < M.NumAulas; ++r) {
    if (M.ListaAulas[r].Id == VACIO) continue;
    const int mg = margen(r), cg = carga(r);
    if (mg >= 0 && mg <= 29999 && mg <= mejorMargen && cg <= mejorCarga) {
      elegida = r;
      mejorMargen = mg;
      mejorCarga = cg;
    }
  }
  if (elegida < 0) return -1;
  const int32_t profe = s.IndProfe == VARIOS ? s.IndProfeElegido : s.IndProfe;
  C->aulaProfe[std::size_t(elegida)] = profe;
  C->selloAulaProfe[std::size_t(elegida)] = C->selloBloque;
  s.IndAulaElegida = elegida;
  if (IndiceReal(profe, MaxProfes))
    anillo::Recorrer(M, si, [&](int mi) {
      TSesion& z = ses[mi];
      if (SesionReal(z) && (z.IndProfe == profe || z.IndProfeElegido == profe)) z.IndAulaElegida = elegida;
    });
  return elegida;
}

int Generador::AulasLibres(int si, int celda, int lon, int32_t* salida) {
  std::fill_n(salida, kMaxAulasLibres, -1);
  const TSesion* ses = M.ListaSesiones.get();
  const TSesion& s = ses[si];
  if (s.IndAula != VARIOS || !SesionReal(s)) return 0;
  int n = 0;
  for (int32_t i : SesionesDeLinea(s.IndAsig)) {
    const TSesion& z = ses[i];
    if (z.Inicio >= 0 && IndiceReal(z.IndAulaElegida, MaxAulas)) {
      salida[n++] = z.IndAulaElegida;
      break;
    }
  }
  for (int32_t r : AulasDeLinea(s.IndAsig)) {
    if (n >= kMaxAulasLibres) break;
    salida[n++] = r;
  }
  // A side's teacher: its own when real and in use, else its chosen one.
  auto profeDe = [&](const TSesion& z) -> int32_t {
    if (IndiceReal(z.IndProfe, MaxProfes) && M.ListaProfes[z.IndProfe].Id != VACIO) return z.IndProfe;
    return IndiceReal(z.IndProfeElegido, MaxProfes) ? z.IndProfeElegido : -1;
  };
  const int32_t profeS = profeDe(s);
  for (int k = 0; k < n; ++k) {
    const int32_t r = salida[k];
    if (r < 0) continue;
    if (k > 0 && r == salida[0]) {
      salida[k] = -1;
      continue;
    }
    bool usada = false;
    anillo::Recorrer(M, si, [&](int mi) {
      if (mi == si || usada) return;
      const TSesion& z = ses[mi];
      if (SesionReal(z) && z.IndAulaElegida == r) {
        const int32_t pz = profeDe(z);
        if (!(pz >= 0 && pz == profeS)) usada = true;
      }
    });
    if (usada) {
      salida[k] = -1;
      continue;
    }
    const TRecurso& aula = M.ListaAulas[r];
    for (int c = celda; c < celda + lon; ++c) {
      const int cap = CapacidadAula(aula, c, s.Duracion);
      bool capa = false;
      for (int q = 0; q < cap && !capa; ++q) capa = aula.Ocupacion[q * MAX_CELDAS + c] < 0;
      if (!capa) {
        salida[k] = -1;
        break;
      }
    }
  }
  return n;
}

}  // namespace vardes
