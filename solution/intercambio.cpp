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
    const int ancla = g.CeldaAncla(i);
    const int desplazamiento = x.Inicio - ancla;
    if (EnBanda(m, x.Inicio, b.Dia2, f2)) banda2.push_back({i, Destino(m, x.Inicio, b.Dia1, f1) - desplazamiento});
    else if (EnBanda(m, x.Inicio, b.Dia1, f1)) banda1.push_back({i, Destino(m, x.Inicio, b.Dia2, f2) - desplazamiento});
    else {
      --i;
      continue;
    }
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
  const auto ponerTodas = [&]() {
    for (const Entrada& e : todas) {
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
  };
  if (imposible)
    ed.AnadirMensajeCambios(dialogo, g.Anfitrion.Traducir("SImposibleCambios", "¡¡¡Imposible efectuar cambios!!!."));
  dialogo.Imposible = imposible;
  const int r = aviso || imposible ? ed.VerCambios(dialogo) : 0;
  if (imposible || r == 2 || !ponerTodas()) {
    ed.DeshacerDiagnostico();
    cambio.Deshacer();
    return 2;
  }
  m.SolucionModificada = 1;
  return r;
}

}  // namespace vardes
