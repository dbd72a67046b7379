// The checks behind a manual placement: the conflicts of a session at a cell
// (penalty bits and the blocks to displace, with the room choice), and the
// first prohibition, unwanted cell or unmet preference there.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/cuadros.h"
#include "core/incumplimientos.h"
#include "core/preferencias.h"
#include "core/reglas.h"
#include "generation/anillo.h"
#include "generation/bloques.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"

namespace vardes {

using manual::Abrev;
using manual::Formato;
using manual::U8;

namespace {

constexpr int kMaxAulasLibres = 400;

bool Sostenida(const TSesion& s) {
  return (s.Marcas & (MARCA_FIJA | MARCA_BUSQUEDA)) != 0;
}

// An availability string with the entity's preference code written over it.
void CuadroConPref(const Modelo& m, const TRecurso& r, char* cuadro) {
  std::memcpy(cuadro, r.Cuadro, MAX_CELDAS);
  AplicarPref(m, cuadro, r.Pref, 1);
}

bool Prohibida(char c) {
  return static_cast<unsigned char>(c) >= static_cast<unsigned char>('x');
}

}  // namespace

void EdicionManual::AsignarAula(int si, int32_t aula) {
  TSesion& z = M.ListaSesiones[si];
  const int32_t t = z.IndProfe == VARIOS ? z.IndProfeElegido : z.IndProfe;
  z.IndAulaElegida = aula;
  if (!IndiceReal(t, MaxProfes)) return;
  anillo::Recorrer(M, si, [&](int k) {
    TSesion& y = M.ListaSesiones[k];
    if (SesionReal(y) && (y.IndProfe == t || y.IndProfeElegido == t)) y.IndAulaElegida = aula;
  });
}

void EdicionManual::EleccionAulaDe(int si, int inicio, int lon, int& p, bool& terminar) {
  const TSesion& z = M.ListaSesiones[si];
  const int fin = std::min(inicio + lon, M.CeldasSemana());
  auto capaLibre = [&](int32_t aula) {
    for (int c = inicio; c < fin; ++c)
      if (M.ListaAulas[aula].Ocupacion[c] >= 0) return false;
    return true;
  };
  if (IndiceReal(z.IndAulaElegida, MaxAulas) && capaLibre(z.IndAulaElegida)) return;

  const TAsig& linea = M.ListaAsig[z.IndAsig];
  const std::string materia = U8(manual::AbrevMateria(M, z.IndNomAsg));
  std::string primera;
  if (IndiceReal(z.IndAulaElegida, MaxAulas))
    primera = Formato(Tr("SAulaXOcup", "El aula %s está ocupada."),
                      {U8(Abrev(M.ListaAulas.get(), z.IndAulaElegida, MaxAulas))});
  else
    primera =
        Formato(Tr("SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n"),
                {U8(text::fieldView(linea.Asig)), U8(text::fieldView(linea.Grup)), U8(text::fieldView(linea.Prof))});
  int32_t buf[kMaxAulasLibres];
  G.AulasLibres(si, inicio, lon, buf);
  std::vector<int32_t> libres;
  for (int32_t r : buf)
    if (IndiceReal(r, MaxAulas)) libres.push_back(r);
  std::string segunda = Formato(Tr("SPuedeIntentar", "Puede intentar poner %s en una de las siguientes:\n"), {materia});
  std::vector<std::string> nombres;
  for (int32_t r : libres) {
    nombres.push_back(U8(Abrev(M.ListaAulas.get(), r, MaxAulas)));
    segunda += nombres.back() + ", ";
  }

  std::string nombre;
  bool tomado = false;
  if (EleccionAula != 1) {
    PeticionAula pet;
    pet.AulaActual = primera;
    pet.Aulas = nombres;
    pet.Cualquiera = EleccionAula != 0;
    if (libres.empty()) {
      pet.AulasDisp = Formato(Tr("SAEsaHora", "A esa hora, no hay aula disponible para la asignatura %s"), {materia});
      pet.SoloCancelar = true;
    } else {
      pet.AulasDisp = segunda;
    }
    const RespuestaAula r = Dialogos.SeleccionarAula ? Dialogos.SeleccionarAula(pet) : RespuestaAula{};
    if (r.Resultado == 1 && !pet.SoloCancelar) {
      nombre = std::string(text::trimRight(text::utf8ToCp1252(r.Aula)));
      tomado = true;
      EleccionAula = r.Cualquiera ? 1 : 0;
    } else {
      p |= PenParteNoCabe;
    }
  }
  if (EleccionAula == 0 && tomado) {
    const int32_t aula = BuscarRecurso(M, TipoRecurso::Aula, nombre, -1);
    if (!IndiceReal(aula, MaxAulas)) {
      p |= PenParteNoCabe;
    } else {
      AsignarAula(si, aula);
      if (!capaLibre(aula)) p |= PenParteNoCabe;
    }
  }
  if (EleccionAula == 1) {
    if (libres.empty()) {
      p |= PenParteNoCabe;
      terminar = true;
    } else {
      AsignarAula(si, libres.front());
    }
  }
}

// The checks of putting one session at a cell (ComprobarColocacion), in order.
// Warnings gather in P; each step answers Sigue, or the result when the check
// ends there.
struct EdicionManual::PasosComprobacion {
  static constexpr int Sigue = -1;
  EdicionManual& ed;
  const Modelo& M;
  TSesion* const ses;
  const int si;
  // The session's indices as the check starts; only a teacher-set member
  // chosen on the way is taken in (CeldaProfe).
  TSesion x;
  ListaDesplazadas& lista;
  const int D, semana, u;
  const int S;       // the session's first cell
  const int D0;      // the block's day
  const int franja;  // the session's start in the day
  const int L;       // its length in cells
  const int32_t* const rejGrupo;
  int P = 0;
  int32_t profe = -1;
  int H = 0;  // half-slots freed for the teacher
  bool terminar = false;

  PasosComprobacion(EdicionManual& e, int sesion, int celda, ListaDesplazadas& l)
      : ed(e),
        M(e.M),
        ses(e.M.ListaSesiones.get()),
        si(sesion),
        x(ses[sesion]),
        lista(l),
        D(M.CeldasDia()),
        semana(M.CeldasSemana()),
        u(M.UnidadSesion()),
        S(celda + x.ColBloque * u),
        D0(celda / D),
        franja(S % D),
        L(LongitudComprobada(M, x)),
        rejGrupo(GrupoDe(M, x)) {}

  static const int32_t* GrupoDe(const Modelo& m, const TSesion& z) {
    const int32_t g = IndiceReal(z.IndGrupoReasig, MaxGrupos) ? z.IndGrupoReasig : z.IndGrupo;
    return IndiceReal(g, MaxGrupos) ? m.ListaGrupos[g].Ocupacion : nullptr;
  }
  // The teacher whose timetable a session takes.
  static int32_t ProfeDe(const TSesion& z) {
    if (IndiceReal(z.IndProfeReasig, MaxProfes)) return z.IndProfeReasig;
    if (IndiceReal(z.IndProfe, MaxProfes)) return z.IndProfe;
    if (z.IndProfe == VARIOS && IndiceReal(z.IndProfeElegido, MaxProfes)) return z.IndProfeElegido;
    return -1;
  }
  bool Valida(int32_t v) const { return v >= 0 && v <= M.UltimaSesion; }
  // A held occupant stops the check.
  int Fija(int32_t v) {
    ed.BloqueoSesion = v;
    return (P | PenSesionFija) * 256;
  }

  // 1. The same subject for the same group on that day (seen on the group's
  // grid, else the teacher's or the room's; none of them: nothing to check).
  // A class with no subject has none to repeat.
  int MismaMateria() {
    if (x.Tipo == 'G' || x.IndNomAsg == VACIO) return Sigue;
    const int32_t* rej = rejGrupo;
    int capas = 1;
    if (!rej) {
      if (IndiceReal(x.IndProfe, MaxProfes)) {
        if (IndiceReal(x.IndProfeReasig, MaxProfes)) return 0;
        rej = M.ListaProfes[x.IndProfe].Ocupacion;
      } else if (IndiceReal(x.IndAula, MaxAulas)) {
        if (IndiceReal(x.IndAulaReasig, MaxAulas)) return 0;
        rej = M.ListaAulas[x.IndAula].Ocupacion;
        capas = CAPAS_AULA;
      } else {
        return 0;
      }
    }
    // Every block met, so that the warning can name each one: the rule
    // breaks for them too.
    std::vector<int>& halladas = ed.MismaMateriaEnElDia;
    for (int capa = 0; capa < capas; ++capa)
      for (int c = D0 * D; c < D0 * D + D; ++c) {
        const int32_t v = rej[capa * MAX_CELDAS + c];
        if (!Valida(v)) continue;
        bool nuevo = true;
        for (int h : halladas) nuevo = nuevo && !MismoBloque(M, h, v);
        if (!nuevo) continue;
        int hallada = -1;
        anillo::Recorrer(M, v, [&](int k) {
          const TSesion& y = ses[k];
          // Classes meet in the group each is given to (reassigned or own).
          if (hallada < 0 && y.IndNomAsg == x.IndNomAsg && GrupoEfectivo(y) == GrupoEfectivo(x) &&
              MateriaRepetidaChoca(x.Tipo, y.Tipo))
            hallada = k;
        });
        if (hallada >= 0) halladas.push_back(hallada);
      }
    if (!halladas.empty()) P |= PenYaExiste;
    return Sigue;
  }

  // 2. Inside the day.
  int DentroDelDia() {
    if (franja + L > D || S / D > D0) P |= PenParteNoCabe;
    return Sigue;
  }

  // 3. Across a cut (unless the block is longer than every part of the day).
  int SobreCorte() {
    if (CruzaCorte(M.Cortes, M.Horas, franja, L)) P |= PenSobreCorte;
    return Sigue;
  }

  // Whether the timetable has a session in another building right before or
  // right after the block.
  bool CambiaEdificio(const int32_t* rej) const {
    if (franja > 0 && S - 1 >= 0) {
      const int32_t v = rej[S - 1];
      if (Valida(v) && ses[v].Edificio != 0 && ses[v].Edificio != x.Edificio) return true;
    }
    const int n = S + x.LongBloque * u;
    if (n / D == D0 && n < semana) {
      const int32_t v = rej[n];
      if (Valida(v) && ses[v].Edificio != 0 && ses[v].Edificio != x.Edificio) return true;
    }
    return false;
  }

  // 4. Building changes of the teacher and of the group next to the block.
  int CambioEdificio() {
    if (x.Edificio == 0) return Sigue;
    int32_t t = VACIO;
    if (IndiceReal(x.IndProfeReasig, MaxProfes))
      t = x.IndProfeReasig;
    else if (IndiceReal(x.IndProfeElegido, MaxProfes))
      t = x.IndProfeElegido;
    else if (IndiceReal(x.IndProfe, MaxProfes))
      t = x.IndProfe;
    if (IndiceReal(t, MaxProfes) && CambiaEdificio(M.ListaProfes[t].Ocupacion)) P |= PenCambioEdifProf;
    if (rejGrupo && CambiaEdificio(rejGrupo)) P |= PenCambioEdifGrup;
    return Sigue;
  }

  // 5.1 The group's occupant of cell c must leave.
  int CeldaGrupo(int c) {
    if (!rejGrupo) return Sigue;
    const int32_t v = rejGrupo[c];
    if (!Valida(v)) return Sigue;
    if (Sostenida(ses[v])) return Fija(v);
    ed.G.AnadirDesplazada(lista, v);
    return Sigue;
  }

  // The teacher's occupant of cell c must leave; false when it is held.
  bool PruebaProfe(int c, bool& hayProfe, bool& anadidaG) {
    if (profe < 0) return true;
    const int32_t v = M.ListaProfes[profe].Ocupacion[c];
    if (!Valida(v)) return true;
    hayProfe = true;
    if (Sostenida(ses[v])) return false;
    if (ed.G.AnadirDesplazada(lista, v)) {
      if (ses[v].Tipo != 'G')
        H += ses[v].Duracion;
      else
        anadidaG = true;
    }
    return true;
  }

  // 5.2 The teacher at cell c; 5.3 members chosen for the ring's teacher sets
  // (the session's own member is its teacher from here on); a set with no
  // member by the span's last cell has too few teachers.
  int CeldaProfe(int c, bool ultima) {
    bool hayProfe = false, anadidaG = false;
    if (!PruebaProfe(c, hayProfe, anadidaG)) return Fija(M.ListaProfes[profe].Ocupacion[c]);
    if (!anadidaG) {
      anillo::Recorrer(M, si, [&](int k) {
        const TSesion& y = ses[k];
        if (SesionReal(y) && ProfeSinElegir(y)) ed.G.ElegirProfesoresConjunto(k, 0);
      });
      if (profe < 0 && x.IndProfe == VARIOS && IndiceReal(ses[si].IndProfeElegido, MaxProfes)) {
        x.IndProfeElegido = ses[si].IndProfeElegido;
        profe = ProfeDe(x);
        if (!PruebaProfe(c, hayProfe, anadidaG)) return Fija(M.ListaProfes[profe].Ocupacion[c]);
      }
    }
    if (!hayProfe && ultima && ProfeSinElegir(x)) return (P | PenNoSufProfes) * 256;
    return Sigue;
  }

  // 5.4 The room's layers at cell c: held in every usable layer, the session
  // cannot go; every layer taken, the occupant of the smallest ring leaves.
  int CapasDeAula(int c, int32_t aula) {
    if (aula < 0) return Sigue;
    const TRecurso& r = M.ListaAulas[aula];
    const int cap = CapacidadAula(r, S, L);
    if (cap <= 0) {
      ed.BloqueoAula = aula;
      return (P | PenSesionFija) * 256;
    }
    bool intocables = true, ocupadas = true;
    int primera = -1, mejor = -1, menor = INT_MAX, sostenida = -1;
    for (int capa = 0; capa < cap; ++capa) {
      const int32_t v = r.Ocupacion[capa * MAX_CELDAS + c];
      if (!Valida(v)) {
        intocables = ocupadas = false;
        continue;
      }
      if (Sostenida(ses[v])) {
        sostenida = v;
        continue;
      }
      intocables = false;
      if (primera < 0) primera = capa;
      const int n = int(anillo::Miembros(M, v).size());
      if (n < 10 && n < menor) {
        menor = n;
        mejor = capa;
      }
    }
    if (intocables) return Fija(sostenida);
    if (ocupadas) ed.G.AnadirDesplazada(lista, r.Ocupacion[(mejor >= 0 ? mejor : primera) * MAX_CELDAS + c]);
    return Sigue;
  }

  // 5. The occupants over the span, cell by cell; 5.5 at the last cell, the
  // room of a list is chosen.
  int Ocupantes() {
    profe = ProfeDe(x);
    const int32_t aula = AulaEfectiva(x);
    for (int c = S; c < S + L && !terminar; ++c) {
      if (c / D > D0 || c >= semana) continue;
      const bool ultima = c == S + L - 1;
      int r = CeldaGrupo(c);
      if (r == Sigue) r = CeldaProfe(c, ultima);
      if (r == Sigue) r = CapasDeAula(c, aula);
      if (r != Sigue) return r;
      if (x.IndAula == VARIOS && !IndiceReal(x.IndAulaReasig, MaxAulas) && ultima)
        ed.EleccionAulaDe(si, S, L, P, terminar);
    }
    return Sigue;
  }

  // 6. The teacher's hours of the day, counting out the displaced blocks.
  int HorasProfe() {
    if (!IndiceReal(x.IndProfe, MaxProfes) || x.Tipo == 'G') return Sigue;
    const int32_t t = IndiceReal(x.IndProfeReasig, MaxProfes) ? x.IndProfeReasig : x.IndProfe;
    const TRecurso& p = M.ListaProfes[t];
    const int n = MediasDelDia(M, p.Ocupacion, D0);
    if (SuperaMaximoDia(p, n + L - H)) P |= PenMasHorasProf;
    return Sigue;
  }
};

int EdicionManual::ComprobarColocacion(int si, int celda, ListaDesplazadas& lista) {
  BloqueoSesion = BloqueoAula = -1;
  MismaMateriaEnElDia.clear();
  if (si < 0 || si > M.UltimaSesion || M.CeldasDia() <= 0) return 0;
  if (celda < 0 || celda >= M.CeldasSemana()) return PenParteNoCabe * 256;
  PasosComprobacion p(*this, si, celda, lista);
  int r = p.MismaMateria();
  if (r == p.Sigue) r = p.DentroDelDia();
  if (r == p.Sigue) r = p.SobreCorte();
  if (r == p.Sigue) r = p.CambioEdificio();
  if (r == p.Sigue) r = p.Ocupantes();
  if (r == p.Sigue) r = p.HorasProfe();
  return r == p.Sigue ? p.P * 256 + LongitudLista(lista) : r;
}

int EdicionManual::ComprobarProhibiciones(int si, int celda) {
  if (si < 0 || si > M.UltimaSesion) return ProhibicionNinguna;
  const TSesion& x = M.ListaSesiones[si];
  if (!SesionReal(x)) return ProhibicionNinguna;
  const int S = celda + x.ColBloque * M.UnidadSesion();
  const int fin = std::min(S + LongitudComprobada(M, x), M.CeldasSemana());
  if (S < 0) return ProhibicionNinguna;
  const TAsig& asig = M.ListaAsig[x.IndAsig];
  char linea[MAX_CELDAS];
  std::memcpy(linea, asig.Cuadro, MAX_CELDAS);
  MezclarPref(M, linea, asig.Pref, 0);
  const int32_t g = GrupoEfectivo(x), p = ProfesorEfectivo(x), a = AulaEfectiva(x);
  char cg[MAX_CELDAS], cp[MAX_CELDAS], ca[MAX_CELDAS];
  if (g >= 0) CuadroConPref(M, M.ListaGrupos[g], cg);
  if (p >= 0) CuadroConPref(M, M.ListaProfes[p], cp);
  if (a >= 0) CuadroConPref(M, M.ListaAulas[a], ca);

  for (int c = S; c < fin; ++c) {
    if (g >= 0 && Prohibida(cg[c])) return CeldaProhibGrupo;
    if (p >= 0 && Prohibida(cp[c])) return CeldaProhibProfe;
    if (a >= 0 && Prohibida(ca[c])) return CeldaProhibAula;
    if (Prohibida(linea[c])) return CeldaProhibAsig;
    if (linea[c] == 'p') return CeldaNoDeseAsig;
  }
  // The special clauses over the whole span: a block is judged on every cell
  // it covers.
  const int L = fin - S;
  if (L > 0) {
    if (g >= 0 && EvaluarPref(M, M.ListaGrupos[g].Ocupacion, M.ListaGrupos[g].Pref, S, 'p', L) > 0) return NoPrefGrup;
    if (p >= 0 && EvaluarPref(M, M.ListaProfes[p].Ocupacion, M.ListaProfes[p].Pref, S, 'p', L) > 0) return NoPrefProf;
    if (a >= 0 && EvaluarPref(M, M.ListaAulas[a].Ocupacion, M.ListaAulas[a].Pref, S, 'p', L) > 0) return NoPrefAula;
    if (EvaluarPrefSesion(M, x, asig.Pref, S, 'p', L) > 0) return NoPrefAsig;
  }
  for (int c = S; c < fin; ++c) {
    if (g >= 0 && cg[c] == 'p') return CeldaNoDeseGrupo;
    if (p >= 0 && cp[c] == 'p') return CeldaNoDeseProfe;
    if (a >= 0 && ca[c] == 'p') return CeldaNoDeseAula;
  }
  return ProhibicionNinguna;
}

int EdicionManual::ClausulaRotaEn(int si, int celda) {
  if (si < 0 || si > M.UltimaSesion) return 0;
  const TSesion& x = M.ListaSesiones[si];
  if (!SesionReal(x)) return 0;
  const int S = celda + x.ColBloque * M.UnidadSesion();
  return ClausulaRotaEnSpan(M, x, S, std::min(S + LongitudComprobada(M, x), M.CeldasSemana()) - S);
}

int EdicionManual::ComprobarProhibicionesTexto(int celda) {
  if (celda < 0 || celda >= M.CeldasSemana()) return ProhibicionNinguna;
  const TTextoCelda& t = TextoMostrado;
  char cg[MAX_CELDAS], cp[MAX_CELDAS], ca[MAX_CELDAS];
  const bool g = IndiceReal(t.IndGrupo, MaxGrupos), p = IndiceReal(t.IndProfe, MaxProfes),
             a = IndiceReal(t.IndAula, MaxAulas);
  if (g) CuadroConPref(M, M.ListaGrupos[t.IndGrupo], cg);
  if (p) CuadroConPref(M, M.ListaProfes[t.IndProfe], cp);
  if (a) CuadroConPref(M, M.ListaAulas[t.IndAula], ca);
  if (g && Prohibida(cg[celda])) return CeldaProhibGrupo;
  if (p && Prohibida(cp[celda])) return CeldaProhibProfe;
  if (a && Prohibida(ca[celda])) return CeldaProhibAula;
  if (g && cg[celda] == 'p') return CeldaNoDeseGrupo;
  if (p && cp[celda] == 'p') return CeldaNoDeseProfe;
  if (a && ca[celda] == 'p') return CeldaNoDeseAula;
  return ProhibicionNinguna;
}

}  // namespace vardes
