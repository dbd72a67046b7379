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
#include "core/preferencias.h"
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

bool Sostenida(const TSesion& s) { return (s.Marcas & (MARCA_FIJA | MARCA_BUSQUEDA)) != 0; }

// Cut positions of the day in half-slots (set entries inside the day), sorted.
std::vector<int> CortesDia(const Modelo& m) {
  std::vector<int> v;
  for (int32_t c : m.Cortes)
    if (c > 0 && c * 2 < m.CeldasDia()) v.push_back(c * 2);
  std::sort(v.begin(), v.end());
  return v;
}

// An availability string with the entity's preference code written over it.
void CuadroConPref(const Modelo& m, const TRecurso& r, char* cuadro) {
  std::memcpy(cuadro, r.Cuadro, MAX_CELDAS);
  AplicarPref(m, cuadro, r.Pref, 1);
}

bool Prohibida(char c) { return static_cast<unsigned char>(c) >= static_cast<unsigned char>('x'); }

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
    primera = Formato(Tr("SAsigXSinAula", "La asignatura %s %s %s no tiene aula:\n"),
                      {U8(text::fieldView(linea.Asig)), U8(text::fieldView(linea.Grup)),
                       U8(text::fieldView(linea.Prof))});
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

int EdicionManual::ComprobarColocacion(int si, int celda, ListaDesplazadas& lista) {
  BloqueoSesion = BloqueoAula = -1;
  const int D = M.CeldasDia(), semana = M.CeldasSemana();
  if (si < 0 || si > M.UltimaSesion || D <= 0) return 0;
  if (celda < 0 || celda >= semana) return PenParteNoCabe * 256;
  TSesion* ses = M.ListaSesiones.get();
  // The session's indices as the check starts; only a teacher-set member
  // chosen on the way is taken in (below).
  TSesion x = ses[si];
  const int u = M.UnidadSesion();
  const int S = celda + x.ColBloque * u;
  const int D0 = celda / D;
  const int franja = S % D;
  const int L = LongitudComprobada(M, x);
  const auto valida = [&](int32_t v) { return v >= 0 && v <= M.UltimaSesion; };
  const int32_t grupo = IndiceReal(x.IndGrupoReasig, MaxGrupos) ? x.IndGrupoReasig : x.IndGrupo;
  const int32_t* rejGrupo = IndiceReal(grupo, MaxGrupos) ? M.ListaGrupos[grupo].Ocupacion : nullptr;
  int P = 0;

  // 1. The same subject for the same group on that day.
  if (x.Tipo != 'G') {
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
    bool ya = false;
    for (int capa = 0; capa < capas && !ya; ++capa)
      for (int c = D0 * D; c < D0 * D + D && !ya; ++c) {
        const int32_t v = rej[capa * MAX_CELDAS + c];
        if (!valida(v)) continue;
        anillo::Recorrer(M, v, [&](int k) {
          const TSesion& y = ses[k];
          if (y.IndNomAsg == x.IndNomAsg && y.IndGrupo == x.IndGrupo && !(y.Tipo == 'B' && x.Tipo == 'B'))
            ya = true;
        });
      }
    if (ya) P |= PenYaExiste;
  }

  // 2. Inside the day.
  if (franja + L > D || S / D > D0) P |= PenParteNoCabe;

  // 3. Across a cut (unless the block is longer than every part of the day).
  {
    const std::vector<int> cortes = CortesDia(M);
    int mayor = 0, previo = 0;
    for (int c : cortes) {
      mayor = std::max(mayor, c - previo);
      previo = c;
    }
    mayor = std::max(mayor, D - previo);
    if (L <= mayor)
      for (int c : cortes)
        if (franja < c && c < franja + L) {
          P |= PenSobreCorte;
          break;
        }
  }

  // 4. Building changes next to the block.
  if (x.Edificio != 0) {
    auto cambia = [&](const int32_t* rej) {
      if (franja > 0 && S - 1 >= 0) {
        const int32_t v = rej[S - 1];
        if (valida(v) && ses[v].Edificio != 0 && ses[v].Edificio != x.Edificio) return true;
      }
      const int n = S + x.LongBloque * u;
      if (n / D == D0 && n < semana) {
        const int32_t v = rej[n];
        if (valida(v) && ses[v].Edificio != 0 && ses[v].Edificio != x.Edificio) return true;
      }
      return false;
    };
    int32_t t = VACIO;
    if (IndiceReal(x.IndProfeReasig, MaxProfes)) t = x.IndProfeReasig;
    else if (IndiceReal(x.IndProfeElegido, MaxProfes)) t = x.IndProfeElegido;
    else if (IndiceReal(x.IndProfe, MaxProfes)) t = x.IndProfe;
    if (IndiceReal(t, MaxProfes) && cambia(M.ListaProfes[t].Ocupacion)) P |= PenCambioEdifProf;
    if (rejGrupo && cambia(rejGrupo)) P |= PenCambioEdifGrup;
  }

  // 5. Occupants over the span.
  auto profeDe = [&](const TSesion& z) -> int32_t {
    if (IndiceReal(z.IndProfeReasig, MaxProfes)) return z.IndProfeReasig;
    if (IndiceReal(z.IndProfe, MaxProfes)) return z.IndProfe;
    if (z.IndProfe == VARIOS && IndiceReal(z.IndProfeElegido, MaxProfes)) return z.IndProfeElegido;
    return -1;
  };
  int32_t profe = profeDe(x);
  const int32_t aula = AulaEfectiva(x);
  int H = 0;   // half-slots freed for the teacher
  bool terminar = false;
  const auto fija = [&](int32_t v) {
    BloqueoSesion = v;
    return (P | PenSesionFija) * 256;
  };
  for (int c = S; c < S + L && !terminar; ++c) {
    if (c / D > D0 || c >= semana) continue;
    const bool ultima = c == S + L - 1;
    // 5.1 group
    if (rejGrupo) {
      const int32_t v = rejGrupo[c];
      if (valida(v)) {
        if (Sostenida(ses[v])) return fija(v);
        G.AnadirDesplazada(lista, v);
      }
    }
    // 5.2 teacher
    bool hayProfe = false, anadidaG = false;
    auto pruebaProfe = [&]() {
      if (profe < 0) return true;
      const int32_t v = M.ListaProfes[profe].Ocupacion[c];
      if (!valida(v)) return true;
      hayProfe = true;
      if (Sostenida(ses[v])) return false;
      if (G.AnadirDesplazada(lista, v)) {
        if (ses[v].Tipo != 'G') H += ses[v].Duracion;
        else anadidaG = true;
      }
      return true;
    };
    if (!pruebaProfe()) return fija(M.ListaProfes[profe].Ocupacion[c]);
    // 5.3 members of teacher sets
    if (!anadidaG) {
      anillo::Recorrer(M, si, [&](int k) {
        const TSesion& y = ses[k];
        if (SesionReal(y) && y.IndProfe == VARIOS && !IndiceReal(y.IndProfeElegido, MaxProfes) &&
            !IndiceReal(y.IndProfeReasig, MaxProfes))
          G.ElegirProfesoresConjunto(k, 0);
      });
      // The member chosen for the session itself is its teacher from here on:
      // its timetable is checked at this cell and the next ones.
      if (profe < 0 && x.IndProfe == VARIOS && IndiceReal(ses[si].IndProfeElegido, MaxProfes)) {
        x.IndProfeElegido = ses[si].IndProfeElegido;
        profe = profeDe(x);
        if (!pruebaProfe()) return fija(M.ListaProfes[profe].Ocupacion[c]);
      }
    }
    if (!hayProfe && ultima && x.IndProfe == VARIOS && !IndiceReal(x.IndProfeElegido, MaxProfes) &&
        !IndiceReal(x.IndProfeReasig, MaxProfes))
      return (P | PenNoSufProfes) * 256;
    // 5.4 room layers
    if (aula >= 0) {
      const TRecurso& r = M.ListaAulas[aula];
      const int cap = std::min(CapacidadCuadro(r.Cuadro, S, L), CAPAS_AULA);
      if (cap <= 0) {
        BloqueoAula = aula;
        return (P | PenSesionFija) * 256;
      }
      bool intocables = true, ocupadas = true;
      int primera = -1, mejor = -1, menor = INT_MAX, sostenida = -1;
      for (int capa = 0; capa < cap; ++capa) {
        const int32_t v = r.Ocupacion[capa * MAX_CELDAS + c];
        if (!valida(v)) {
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
      if (intocables) return fija(sostenida);
      if (ocupadas) G.AnadirDesplazada(lista, r.Ocupacion[(mejor >= 0 ? mejor : primera) * MAX_CELDAS + c]);
    }
    // 5.5 room of a list
    if (x.IndAula == VARIOS && !IndiceReal(x.IndAulaReasig, MaxAulas) && ultima) EleccionAulaDe(si, S, L, P, terminar);
  }

  // 6. The teacher's hours of the day.
  if (IndiceReal(x.IndProfe, MaxProfes) && x.Tipo != 'G') {
    const int32_t t = IndiceReal(x.IndProfeReasig, MaxProfes) ? x.IndProfeReasig : x.IndProfe;
    const TRecurso& p = M.ListaProfes[t];
    int n = 0;
    for (int c = D0 * D; c < D0 * D + D && c < semana; ++c) {
      const int32_t v = p.Ocupacion[c];
      if (valida(v) && ses[v].Tipo != 'G') ++n;
    }
    if (n + L - H > 2 * p.MaxHDia) P |= PenMasHorasProf;
  }
  return P * 256 + LongitudLista(lista);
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
  for (int c = S; c < fin; ++c) {
    if (g >= 0 && EvaluarPref(M, M.ListaGrupos[g].Ocupacion, M.ListaGrupos[g].Pref, c, 'p') > 0) return NoPrefGrup;
    if (p >= 0 && EvaluarPref(M, M.ListaProfes[p].Ocupacion, M.ListaProfes[p].Pref, c, 'p') > 0) return NoPrefProf;
    if (a >= 0 && EvaluarPref(M, M.ListaAulas[a].Ocupacion, M.ListaAulas[a].Pref, c, 'p') > 0) return NoPrefAula;
    if (EvaluarPrefSesion(M, x, asig.Pref, S, 'p') > 0) return NoPrefAsig;
  }
  for (int c = S; c < fin; ++c) {
    if (g >= 0 && cg[c] == 'p') return CeldaNoDeseGrupo;
    if (p >= 0 && cp[c] == 'p') return CeldaNoDeseProfe;
    if (a >= 0 && ca[c] == 'p') return CeldaNoDeseAula;
  }
  return ProhibicionNinguna;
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
