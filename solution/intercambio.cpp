#include "solution/intercambio.h"

#include <vector>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/cambio_bloques.h"

namespace vardes {

namespace {

bool Coincide(const std::string& patron, const TRecurso* lista, int32_t e, int32_t max) {
  if (e < 0 || e >= max || e >= VARIOS) return true;  // unset: nothing to match
  return CoincideComodin(patron, text::fieldView(lista[e].Abrev)) != 0;
}

// Every teacher, group and room the session has matches its pattern.
bool Seleccionada(const Modelo& m, const TSesion& x, const BandasIntercambio& b) {
  for (int32_t p : {x.IndProfeReasig, x.IndProfe, x.IndProfeElegido})
    if (!Coincide(b.Prof, m.ListaProfes.get(), p, MaxProfes)) return false;
  for (int32_t g : {x.IndGrupoReasig, x.IndGrupo})
    if (!Coincide(b.Grupo, m.ListaGrupos.get(), g, MaxGrupos)) return false;
  for (int32_t a : {x.IndAulaReasig, x.IndAula, x.IndAulaElegida})
    if (!Coincide(b.Aula, m.ListaAulas.get(), a, MaxAulas)) return false;
  return true;
}

bool EnBanda(const Modelo& m, int inicio, int dia, int franja) {
  const int j = inicio / m.CeldasDia(), h = inicio % m.CeldasDia();
  if (franja < 0) return j == dia;
  const bool hora = h == franja || h == franja + 1;
  return dia < 0 ? hora : j == dia && hora;
}

// Where a start in one band goes in the other (a start in the second half of
// the band's hour goes to the start of the other hour).
int Destino(const Modelo& m, int inicio, int dia, int franja) {
  const int j = inicio / m.CeldasDia(), h = inicio % m.CeldasDia();
  if (franja < 0) return dia * m.CeldasDia() + h;
  return (dia < 0 ? j : dia) * m.CeldasDia() + franja;
}

struct Entrada {
  int sesion;   // the member in the band
  int destino;  // the ring's new start
};

// Puts every block at its new start, taking out first what each one meets
// (left for "PonerDesplazadas"); false when one does not fit.
bool PonerTodas(Modelo& m, EdicionManual& ed, CambioBloques& cambio, const std::vector<Entrada>& entradas) {
  for (const Entrada& e : entradas) {
    ed.EleccionAula = -1;
    for (int k : anillo::Miembros(m, e.sesion)) {
      if (m.ListaSesiones[k].PosBloque > 0 || !SesionReal(m.ListaSesiones[k])) continue;
      ListaDesplazadas lista;
      lista.fill(-1);
      ed.ComprobarColocacion(k, e.destino, lista);
      for (int32_t d : lista)
        if (d >= 0 && d <= m.UltimaSesion && m.ListaSesiones[d].Inicio >= 0) cambio.Sacar(d);
    }
    if (!PonerSesion(m, e.sesion, e.destino)) return false;
    ContarAnillo(m, e.sesion);
  }
  return true;
}

// The dialog after the diagnoses (when they warned or found it impossible)
// and the change kept or undone: 2 when undone, else the dialog's answer or 0.
int Decidir(Modelo& m, EdicionManual& ed, CambioBloques& cambio, MensajesCambios& dialogo, int imposible, int aviso,
            const std::vector<Entrada>& entradas) {
  if (imposible)
    ed.AnadirMensajeCambios(dialogo, ed.G.Anfitrion.Traducir("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
  dialogo.Imposible = imposible;
  const int r = aviso || imposible ? ed.VerCambios(dialogo) : 0;
  if (imposible || r == 2 || !PonerTodas(m, ed, cambio, entradas)) {
    ed.DeshacerDiagnostico();
    cambio.Deshacer();
    return 2;
  }
  m.SolucionModificada = 1;
  return r;
}

}  // namespace

bool BandasValidas(const Modelo& m, const BandasIntercambio& b) {
  if (b.Dia1 == b.Dia2 && b.Hora1 == b.Hora2) return false;
  if (b.Dia1 >= m.Dias || b.Dia2 >= m.Dias || b.Hora1 >= m.Horas || b.Hora2 >= m.Horas) return false;
  if ((b.Dia1 < 0) != (b.Dia2 < 0) || (b.Hora1 < 0) != (b.Hora2 < 0)) return false;
  return !(b.Dia1 < 0 && b.Hora1 < 0);  // the whole week with the whole week
}

int IntercambiarHoras(Modelo& m, EdicionManual& ed, const BandasIntercambio& b) {
  if (!BandasValidas(m, b)) return 0;
  const int f1 = b.Hora1 < 0 ? -1 : b.Hora1 * 2, f2 = b.Hora2 < 0 ? -1 : b.Hora2 * 2;
  Generador& g = ed.G;
  // Each ring once, in the band of the member met first walking down.
  std::vector<Entrada> banda1, banda2;
  std::vector<char> visto(static_cast<std::size_t>(m.UltimaSesion + 1), 0);
  for (int i = m.UltimaSesion; i >= 0;) {
    const TSesion& x = m.ListaSesiones[i];
    if (visto[static_cast<std::size_t>(i)] || x.Inicio < 0 || !SesionReal(x) || !Seleccionada(m, x, b)) {
      --i;
      continue;
    }
    // The ring goes with the band its start lies in; a ring that starts
    // before both bands, with the band of the session met.
    const int ancla = g.CeldaAncla(i);
    const int banda = EnBanda(m, ancla, b.Dia2, f2)      ? 2
                      : EnBanda(m, ancla, b.Dia1, f1)    ? 1
                      : EnBanda(m, x.Inicio, b.Dia2, f2) ? 2
                      : EnBanda(m, x.Inicio, b.Dia1, f1) ? 1
                                                         : 0;
    if (banda == 0) {
      --i;
      continue;
    }
    const int dia = banda == 1 ? b.Dia1 : b.Dia2, franja = banda == 1 ? f1 : f2;
    const int diaOtro = banda == 1 ? b.Dia2 : b.Dia1, franjaOtra = banda == 1 ? f2 : f1;
    // A ring that starts in the band starts at the other band's hour; one
    // that starts before it moves as far as the bands lie apart, so that its
    // hour in the band lands on the other band's hour.
    const int destino = EnBanda(m, ancla, dia, franja)
                            ? Destino(m, ancla, diaOtro, franjaOtra)
                            : ancla + Destino(m, x.Inicio, diaOtro, franjaOtra) - Destino(m, x.Inicio, dia, franja);
    (banda == 1 ? banda1 : banda2).push_back({i, destino});
    anillo::Recorrer(m, i, [&](int k) { visto[static_cast<std::size_t>(k)] = 1; });
    i = PrimeraSesionTramo(m, i);
  }
  if (banda1.empty() && banda2.empty()) return 0;

  MensajesCambios dialogo;
  for (int i = 0; i <= m.UltimaSesion; ++i) m.ListaSesiones[i].Marcas &= uint8_t(MARCA_FIJA | MARCA_MARCADA);
  CambioBloques cambio(m, g);
  std::vector<Entrada> todas(banda1);
  todas.insert(todas.end(), banda2.begin(), banda2.end());
  for (const Entrada& e : todas) cambio.Sacar(e.sesion);
  int imposible = 0, aviso = 0;
  for (const Entrada& e : todas) {
    ed.SesionMostrada = e.sesion;
    LimpiarTextoCelda(ed.TextoMostrado);
    ListaDesplazadas lista;
    lista.fill(-1);
    ed.DiagnosticoCelda(dialogo, e.destino, imposible, aviso, lista);
    if (imposible) break;
  }
  return Decidir(m, ed, cambio, dialogo, imposible, aviso, todas);
}

int IntercambiarClases(Modelo& m, EdicionManual& ed, const ClasesIntercambio& c, std::vector<int>* lineas) {
  Generador& g = ed.G;
  int32_t clase[2][3];  // subject, group, teacher
  const std::string* textos[2][3] = {{&c.Asig1, &c.Grupo1, &c.Prof1}, {&c.Asig2, &c.Grupo2, &c.Prof2}};
  for (int k = 0; k < 2; ++k) {
    TCamposSesion& cs = ed.CamposSesion;
    text::copyToField(cs.Asig, *textos[k][0]);
    text::copyToField(cs.Grup, *textos[k][1]);
    text::copyToField(cs.Prof, *textos[k][2]);
    cs.Aula[0] = 0;
    int32_t aula = VACIO;
    if (ed.LeerCamposSesion(clase[k][0], clase[k][1], clase[k][2], aula)) return -1;
  }
  std::vector<int> sesiones[2];
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x)) continue;
    for (int k = 0; k < 2; ++k)
      if (x.IndNomAsg == clase[k][0] && x.IndGrupo == clase[k][1] && x.IndProfe == clase[k][2]) {
        sesiones[k].push_back(i);
        break;
      }
  }
  // A class needs sessions and a single teacher of its own.
  for (int k = 0; k < 2; ++k)
    if (sesiones[k].empty() || clase[k][2] < 0 || clase[k][2] >= MaxProfes) {
      const char* clave = k == 0 ? "SPrimAsig1" : "SPrimAsig2";
      g.Anfitrion.Mensaje(g.Anfitrion.Traducir("SAtencion", "Atención"),
                          g.Anfitrion.Traducir(clave, "La primera asignatura, no existe o no tiene profesor fijo"),
                          IconoGeneracion::Parada);
      return -1;
    }

  MensajesCambios dialogo;
  for (int i = 0; i <= m.UltimaSesion; ++i) m.ListaSesiones[i].Marcas &= uint8_t(MARCA_FIJA | MARCA_MARCADA);
  CambioBloques cambio(m, g);
  std::vector<std::pair<int, int>> colocadas;  // session, ring start
  for (int k = 0; k < 2; ++k)
    for (int i : sesiones[k]) {
      const int inicio = g.CeldaAncla(i);
      if (inicio >= 0) {
        colocadas.push_back({i, inicio});
        cambio.Sacar(i);
      }
    }
  // Only the classes' own sessions take the other teacher.
  std::vector<std::pair<int, int32_t>> antes;
  for (int k = 0; k < 2; ++k)
    for (int i : sesiones[k]) {
      antes.push_back({i, m.ListaSesiones[i].IndProfe});
      m.ListaSesiones[i].IndProfe = clase[1 - k][2];
    }
  int imposible = 0, aviso = 0;
  for (const auto& [i, inicio] : colocadas) {
    ed.SesionMostrada = i;
    LimpiarTextoCelda(ed.TextoMostrado);
    ListaDesplazadas lista;
    lista.fill(-1);
    ed.DiagnosticoCelda(dialogo, inicio, imposible, aviso, lista);
    if (imposible) break;
  }
  std::vector<Entrada> entradas;
  for (const auto& [i, inicio] : colocadas) entradas.push_back({i, inicio});
  const int r = Decidir(m, ed, cambio, dialogo, imposible, aviso, entradas);
  if (r == 2) {
    for (const auto& [i, profe] : antes) m.ListaSesiones[i].IndProfe = profe;
    return 2;
  }
  // The subject lines of the classes name their new teacher.
  for (int k = 0; k < 2; ++k)
    for (int i : sesiones[k]) {
      TAsig& a = m.ListaAsig[m.ListaSesiones[i].IndAsig];
      if (a.IndProfe == clase[1 - k][2]) continue;
      a.IndProfe = clase[1 - k][2];
      text::copyToField(a.Prof, text::fieldView(m.ListaProfes[clase[1 - k][2]].Abrev));
      if (lineas) lineas->push_back(m.ListaSesiones[i].IndAsig);
    }
  m.DatosModificados = 1;
  m.SolucionModificada = 1;
  return r;
}

}  // namespace vardes
