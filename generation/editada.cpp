// Placing the edited session or free cell text into a cell: diagnosis, the
// user's consent in the change dialog, then the change itself. A refused or
// impossible change leaves the model exactly as the caller left it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/manual.h"
#include "generation/manual_texto.h"

namespace vardes {

namespace {

bool EntidadEnUso(const Modelo& m, const EntidadVista& v) {
  switch (v.Tipo) {
    case TipoRecurso::Grupo:
    case TipoRecurso::Profe:
    case TipoRecurso::Aula:
      return v.Indice >= 0 && v.Indice < Modelo::MaxRecursos(v.Tipo) && m.Lista(v.Tipo)[v.Indice].Id != VACIO;
  }
  return false;
}

// A text owned by the shown entity only.
void PropietarioVista(const Modelo& m, const EntidadVista& v, TTextoCelda& t) {
  t.IndProfe = t.IndGrupo = t.IndAula = VACIO;
  const int32_t id = m.Lista(v.Tipo)[v.Indice].Id;
  switch (v.Tipo) {
    case TipoRecurso::Grupo: t.IndGrupo = id; break;
    case TipoRecurso::Profe: t.IndProfe = id; break;
    case TipoRecurso::Aula: t.IndAula = id; break;
  }
}

}  // namespace

int EdicionManual::ColocarEditada(int dia, int franja, const EntidadVista& vista) {
  const int celda = dia >= 0 && dia < M.Dias && franja >= 0 && franja < M.CeldasDia() ? dia * M.CeldasDia() + franja : -1;
  TSesion* ses = M.ListaSesiones.get();
  const bool sesion = SesionMostrada >= 0 && SesionMostrada <= M.UltimaSesion;
  const bool texto = SesionMostrada < 0 && TextoMostrado.Posicion != -1;
  if (!sesion && !texto) return 1;
  if (texto) {
    // The text goes into the shown timetable: the texts it replaces and the
    // cell codes it meets are that entity's. A text without lines, or with no
    // timetable to go to, is nothing to place.
    if (!EntidadEnUso(M, vista) || TextoVacio(TextoMostrado)) return 1;
    PropietarioVista(M, vista, TextoMostrado);
  }
  if (celda < 0) return 2;

  if (sesion && ses[SesionMostrada].Inicio >= 0) {
    const TSesion& e = ses[SesionMostrada];
    int otra = -1;
    for (int i = 0; i <= M.UltimaSesion && otra < 0; ++i) {
      const TSesion& y = ses[i];
      if (!SesionReal(y) || y.Inicio >= 0) continue;
      if (e.NCon != int16_t(VACIO) ? y.NCon == e.NCon : y.IndAsig == e.IndAsig) otra = i;
    }
    if (otra < 0) {
      Aviso(IconoGeneracion::Exclamacion,
            Tr("STodasColoc", "Todas las sesiones idénticas a la editada\n o de la misma conexión están colocadas"));
      return 0;
    }
    SesionMostrada = otra;
  }

  Copia antes;
  Tomar(M, antes);
  if (sesion) anillo::Recorrer(M, SesionMostrada, [&](int i) { ses[i].IndAulaElegida = VACIO; });
  if (Dialogos.Trabajando) Dialogos.Trabajando(Tr("STrabajando", " - Trabajando . . ."));
  ListaDesplazadas lista;
  lista.fill(-1);
  MensajesCambios dialogo;
  for (int i = 0; i <= M.UltimaSesion; ++i) ses[i].Marcas &= uint8_t(~MARCA_BUSQUEDA);

  int imposible = 0, aviso = 0;
  DiagnosticoCelda(dialogo, celda, imposible, aviso, lista);
  if (imposible) AnadirMensajeCambios(dialogo, Tr("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
  int resultado = 0;
  if (aviso || imposible) resultado = VerCambios(dialogo);
  if (Dialogos.Trabajando) Dialogos.Trabajando("");
  if (imposible || resultado == 2) {
    Restaurar(M, antes);
    antesDiagnostico_.tomada = false;
    return 2;
  }
  antesDiagnostico_.tomada = false;

  if (sesion) {
    const int s = SesionMostrada;
    // The members chosen by the diagnosis are counted once the ring stands,
    // not when they were chosen.
    for (int r = 0; r < MaxAsigProf; ++r)
      std::copy(antes.usados[std::size_t(r)].begin(), antes.usados[std::size_t(r)].end(),
                std::begin(M.ListaAsigProf[r].NGrUsados));
    std::vector<std::pair<int32_t, int>> quitadas;
    for (int32_t e : lista) {
      if (e < 0 || e > M.UltimaSesion) continue;
      const int ancla = G.CeldaAncla(e);
      QuitarSesion(M, e);
      DescontarAnillo(M, e);
      quitadas.push_back({e, ancla});
    }
    if (!PonerSesion(M, s, celda)) {
      // The diagnosis let it through but the grids refuse it: everything goes
      // back rather than leaving the displaced blocks out for nothing.
      for (auto it = quitadas.rbegin(); it != quitadas.rend(); ++it)
        if (it->second >= 0) PonerSesion(M, it->first, it->second);
      Restaurar(M, antes);
      Aviso(IconoGeneracion::Exclamacion, Tr("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
      return 2;
    }
    ContarAnillo(M, s);
    M.SolucionModificada = 1;
    return resultado;
  }

  for (int i = 0; i < MaxTextosCelda; ++i) {
    TTextoCelda& o = M.ListaTextosCelda[i];
    if (o.Posicion == celda && CompartenPropietario(o, TextoMostrado)) LimpiarTextoCelda(o);
  }
  const int k = NuevoTextoLibre(M);
  if (k < 0) {
    // Only possible when nothing was replaced: no record was freed above.
    Aviso(IconoGeneracion::Exclamacion,
          manual::Formato(Tr("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
                          {std::to_string(MaxTextosCelda)}));
    return 2;
  }
  TTextoCelda& nuevo = M.ListaTextosCelda[k];
  nuevo = TextoMostrado;
  nuevo.Posicion = static_cast<int16_t>(celda);
  PropietarioVista(M, vista, nuevo);
  M.SolucionModificada = 1;
  return resultado;
}

}  // namespace vardes
