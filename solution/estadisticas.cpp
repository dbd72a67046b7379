/*
 * Measures a teacher's, group's or room's timetable by walking its occupancy table, and turns the
 * figures into the text for a view. Counting is done in whole half-slots; only the text halves
 * them into hours. TextoEstadistica drives the rest: it takes spans, gaps and unplaced load from
 * EstadisticaHorario and a separate session count from SesionesReasignadas. The model is only
 * read, and both measures give nothing until its storage is reserved.
 */
#include "solution/estadisticas.h"

#include <algorithm>

#include "core/medidas.h"
#include "core/traduccion.h"
#include "platform/text.h"
#include "solution/vistas.h"

namespace vardes {

namespace {

// Break c lies after hour c, so half-slot 2 * c opens the next part. With c = 3, offset 0 matches
// k = 6, the first half-slot after the break, and offset -1 matches k = 5, the last before it.
// Entries below 1 are ignored.
bool EsCorte(const Modelo& m, int k, int desplazamiento) {
  for (int c : m.Cortes)
    if (c >= 1 && k == 2 * c + desplazamiento) return true;
  return false;
}

bool Indice(int32_t v) {
  return v >= 0 && v < VARIOS;
}

std::string Horas(int medias) {
  return text::formatFixed(medias * 0.5, 1);
}

}  // namespace

bool EstadisticaHorario(const Modelo& m, TipoRecurso tipo, int entidad, EstadisticaEntidad& e) {
  if (!m.Reservado() || entidad < 0 || entidad >= Modelo::MaxRecursos(tipo)) return false;
  const TRecurso& r = m.Lista(tipo)[entidad];
  if (r.Id == VACIO) return false;
  e = {};
  const int capas = tipo == TipoRecurso::Aula ? CAPAS_AULA : 1;
  const int franjas = std::min(m.CeldasDia(), MAX_CELDAS);
  const int dias = std::clamp<int>(m.Dias, 0, MAX_DIAS);
  for (int capa = 0; capa < capas; ++capa)
    for (int d = 0; d < dias; ++d) {
      // Layers lie MAX_CELDAS apart, but days inside a layer lie only CeldasDia() apart.
      const int32_t* o = r.Ocupacion + std::ptrdiff_t{capa} * MAX_CELDAS + std::ptrdiff_t{d} * m.CeldasDia();
      int primera = franjas + 1, ultima = -1, n = 0;
      for (int k = 0; k < franjas; ++k) {
        if (k == 0 || EsCorte(m, k, 0)) {
          primera = franjas + 1;
          ultima = -1;
          n = 0;
        }
        if (o[k] >= 0) {
          ++e.Puestas;
          ++n;
          primera = std::min(primera, k);
          ultima = std::max(ultima, k);
        }
        // A part with half-slots 0, 1 and 4 occupied spans 5 and adds 2 gaps. An empty part still
        // has ultima at -1 and adds nothing. Testing both ends in one condition counts a break at
        // the day's end once.
        if ((k == franjas - 1 || EsCorte(m, k, -1)) && ultima >= 0) {
          e.Huecos += ultima - primera + 1 - n;
          e.Permanencia += ultima - primera + 1;
          ultima = -1;
        }
      }
    }
  e.SinPoner = std::max(0, HorasRecurso(m, static_cast<int>(tipo), entidad) - e.Puestas);
  return true;
}

int SesionesReasignadas(const Modelo& m, TipoRecurso tipo, int entidad) {
  if (!m.Reservado()) return 0;
  int n = 0;
  for (int i = 0; i <= m.UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = m.ListaSesiones[i];
    switch (tipo) {
      case TipoRecurso::Profe:
        // The condition adds 0 or 1, so a session whose own and chosen teacher are both this one
        // counts once.
        n += (s.IndProfe == entidad || s.IndProfeElegido == entidad) && Indice(s.IndProfeReasig);
        break;
      case TipoRecurso::Grupo:
        n += s.IndGrupo == entidad && Indice(s.IndGrupoReasig);
        break;
      case TipoRecurso::Aula:
        n += (s.IndAula == entidad || s.IndAulaElegida == entidad) && Indice(s.IndAulaReasig);
        break;
    }
  }
  return n;
}

std::optional<std::string> TextoEstadistica(const Modelo& m, int vista, int entidad) {
  if (!VistaHorario(vista) || !m.Reservado()) return std::nullopt;
  const TipoRecurso tipo = TipoDeVista(vista);
  if (!VistaGeneral(vista) && m.NumRecursos(tipo) <= 0) return std::nullopt;
  EstadisticaEntidad e;
  int reasignadas = 0;
  std::string nombre;
  if (entidad >= 0 && entidad < Modelo::MaxRecursos(tipo)) {
    // The result can be ignored: for a free slot e keeps its initial zeros.
    EstadisticaHorario(m, tipo, entidad, e);
    reasignadas = SesionesReasignadas(m, tipo, entidad);
    const TRecurso& r = m.Lista(tipo)[entidad];
    nombre = text::cp1252ToUtf8(tipo == TipoRecurso::Profe ? text::fieldView(r.Nombre) : text::fieldView(r.Abrev));
  }
  // Reassignments are counted in sessions, so unlike the other figures they are not halved.
  const std::string puestas = Mensaje("SPuestas", "Puestas"), sinPoner = Mensaje("SSinPoner", "Sin poner"),
                    reasig = Mensaje("SReasig", "Reasig"), reasignadasTexto = text::formatFixed(reasignadas, 1);
  if (tipo == TipoRecurso::Profe) {
    const bool general = VistaGeneral(vista);
    std::string t = Mensaje("SProfesor", "Profesor") + ": " + nombre + "\n";
    t += puestas + ": " + Horas(e.Puestas) + " " + "   " + sinPoner + (general ? " :" : ": ") + Horas(e.SinPoner) +
         " " + "\n";
    t += Mensaje("SHuecos", "Huecos") + ": " + Horas(e.Huecos) + " " + "   " + reasig + " : " + reasignadasTexto + " ";
    const std::string permanencia = Mensaje("SPermanencia", "Permanencia");
    if (general)
      t += permanencia + " :" + Horas(e.Permanencia) + " " + "\n";
    else
      t += "\n" + permanencia + ": " + Horas(e.Permanencia) + " ";
    return t;
  }
  std::string t = tipo == TipoRecurso::Grupo ? Mensaje("SGrupo", "Grupo") : Mensaje("SAula", "Aula");
  t += ": " + nombre + "\n";
  t += puestas + ": " + Horas(e.Puestas) + " " + "\n";
  t += sinPoner + ": " + Horas(e.SinPoner) + " " + "\n";
  t += reasig + ": " + reasignadasTexto + " ";
  return t;
}

}  // namespace vardes
