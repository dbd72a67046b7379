/*
 * Turns the state of a generation run, or the rows of the checks that stopped it, into the text
 * the command prints. Both reports have the same shape: readable lines first, then one JSON line
 * at the end with the same facts for programs. InformeEjecucion scores the timetable, walks the
 * sessions for those without a place, counts the placed ones that break a condition, and joins the
 * pieces. InformeFaltas and MotivoParada work only from the two lists of rows they are given.
 * Texts of the model are Windows-1252 and are converted to UTF-8 before they enter either part.
 */
#include "apps/vardes-gen/informe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "apps/comun/linea_ordenes.h"
#include "core/colocacion.h"
#include "generation/bloques.h"
#include "generation/manual.h"
#include "platform/text.h"
#include "solution/listas.h"

namespace vardes {

namespace {

using Json = nlohmann::ordered_json;

// Seconds and scores with three decimals.
double Redondeado(double v) {
  // Scales, rounds to a whole number and scales back: 12.34567 becomes 12345.67, then 12346, then
  // 12.346.
  return std::round(v * 1000) / 1000;
}

// Rows with a negative Linea are left out, and an empty list still gives [] because the value
// starts as an array, not as null.
Json FilasJson(const std::vector<FilaError>& filas) {
  Json lista = Json::array();
  for (const FilaError& f : filas)
    if (f.Linea >= 0) lista.push_back({{"table", f.Tabla}, {"row", f.Linea}, {"item", f.Item}, {"text", f.Texto}});
  return lista;
}

// Unlike FilasJson this prints rows with a negative Linea too, so the text can have more rows than
// the JSON.
std::string LineasFilas(const std::vector<FilaError>& filas) {
  std::string r;
  char linea[64];
  for (const FilaError& f : filas) {
    // Only the fixed columns go through the buffer; the row's text is appended afterwards, so its
    // length is not bound by the 64 bytes.
    std::snprintf(linea, sizeof linea, "%-8s %5d %3d  ", f.Tabla.c_str(), f.Linea, f.Item);
    r += linea + f.Texto + "\n";
  }
  return r;
}

// The counters of the causes (and the line's incident) as they stand.
Json CausasJson(const Generador& g, int s, const std::map<int, std::string>& incidencias) {
  Json r = Json::object();
  const TSesion& x = g.M.ListaSesiones[s];
  if (auto it = incidencias.find(x.IndAsig); it != incidencias.end()) r["incident"] = it->second;
  // A null pointer means there are no counters for the session, and the two branches below tell
  // why. With counters, only those above or below zero are written, so a cause that is missing
  // from the object counted nothing.
  if (const CuentaCausas* c = g.CausasDe(s)) {
    for (int k = 0; k < NUM_CAUSAS; ++k)
      if ((*c)[std::size_t(k)]) r[NombreCausa(k)] = (*c)[std::size_t(k)];
  } else if (g.QuitadaAlReorganizar(s)) {
    r["removed_when_reorganising"] = true;
  } else {
    r["not_searched"] = true;
  }
  return r;
}

std::string TextoSesionUtf8(const Modelo& m, int s, const AnchosTextoSesion& anchos) {
  return text::cp1252ToUtf8(text::trimRight(TextoSesion(m, s, anchos)));
}

Json Puntuacion(const Combinacion& p) {
  return {{"gaps", Redondeado(p.Huecos)},
          {"undesired", Redondeado(p.Indeseadas)},
          {"prohibited", Redondeado(p.Prohibidas)},
          {"special_clauses", Redondeado(p.Especiales)},
          {"minimum_sessions", Redondeado(p.MinimoSesiones)},
          {"ponderation", Redondeado(p.Ponderacion)},
          {"alternation", Redondeado(p.Alternancia)},
          {"total", Redondeado(p.Total)}};
}

// How many placed sessions the solution window's lists "No cumplen prohib.",
// "No cumplen prefer." and "No cumplen alter." name, as they count them.
Json NoCumplen(Generador& g) {
  // The two functions below hold this object by reference, so it has to live until the last list
  // is counted.
  EdicionManual ed(g.M, g);
  const ComprobarProhibicionesFn prohibiciones = [&ed](int s, int inicio) {
    return ed.ComprobarProhibiciones(s, inicio);
  };
  const ClausulaRotaFn clausulas = [&ed](int s, int inicio) { return ed.ClausulaRotaEn(s, inicio); };
  Json r = Json::object();
  const std::pair<const char*, ListaSoluc> listas[] = {{"prohibitions", ListaSoluc::NoProhib},
                                                       {"preferences", ListaSoluc::NoPref},
                                                       {"alternation", ListaSoluc::NoAlter}};
  // The lists are counted independently: a session that breaks a prohibition and a preference adds
  // one to each.
  for (const auto& [nombre, lista] : listas) {
    int n = 0;
    for (int s = 0; s <= g.M.UltimaSesion && s < MaxSesiones; ++s)
      n += SesionEnLista(g.M, lista, s, prohibiciones, clausulas) ? 1 : 0;
    r[nombre] = n;
  }
  return r;
}

}  // namespace

std::string InformeFaltas(const FaltasDatos& f, const std::string& modo, uint64_t semilla) {
  const Json j = {{"mode", modo},
                  {"seed", semilla},
                  {"data_errors", FilasJson(f.errores)},
                  {"warnings", FilasJson(f.advertencias)}};
  return LineasFilas(f.errores) + LineasFilas(f.advertencias) + ordenes::LineaJson(j) + "\n";
}

std::string MotivoParada(const FaltasDatos& f) {
  auto hay = [](const std::vector<FilaError>& filas) {
    return std::any_of(filas.begin(), filas.end(), [](const FilaError& r) { return r.Linea >= 0; });
  };
  // Only rows with Linea >= 0 count. With no such row in either list the errors message is chosen;
  // with 0 errors and 3 warnings this is false and the last message is returned.
  const bool errores = hay(f.errores) || !hay(f.advertencias);
  if (errores && hay(f.advertencias))
    return "los datos tienen errores y las comprobaciones previas dieron advertencias; no se genera";
  if (errores) return "los datos tienen errores; no se genera";
  return "las comprobaciones previas dieron advertencias; no se genera (con --no-warnings se genera sin ellas)";
}

std::string ExplicacionNoColocada(const Generador& g, int s, const std::map<int, std::string>& incidencias) {
  std::string r;
  // Incidents are keyed by the line (IndAsig), not by the session, so every unplaced session of a
  // line repeats the same one before its own causes.
  if (auto it = incidencias.find(g.M.ListaSesiones[s].IndAsig); it != incidencias.end()) r = it->second + " ";
  return r + g.ExplicacionCausas(s);
}

std::string InformeEjecucion(Generador& g, const DatosInforme& d) {
  // Stands in for a null `incidencias`; static, so the reference below stays valid.
  static const std::map<int, std::string> ninguna;
  const std::map<int, std::string>& incidencias = d.incidencias ? *d.incidencias : ninguna;
  const Modelo& m = g.M;
  // Keep this before the reading of COMB_ACTUAL for the score further down.
  g.PuntuacionHorario();
  const CuentaSesiones cuenta = ContarSesiones(m);

  std::string texto;
  Json sinColocar = Json::array();
  const AnchosTextoSesion anchos = AnchosSesion(m);
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    // Skips the placeholders and the sessions that have a start cell; 0 is a valid cell, so only a
    // negative Inicio means unplaced.
    if (!SesionReal(x) || x.Inicio >= 0) continue;
    const std::string explicacion = ExplicacionNoColocada(g, i, incidencias);
    const std::string sesion = TextoSesionUtf8(m, i, anchos);
    texto += "sin colocar: " + sesion + ": " + explicacion + "\n";
    sinColocar.push_back({{"session", i},
                          {"line", x.IndAsig},
                          {"text", sesion},
                          {"reason", CausasJson(g, i, incidencias)},
                          {"explanation", explicacion}});
  }
  // `d.terminada` covers the run that never started because the change by hand displaced nothing:
  // the engine's own flag was not set by a search there.
  const bool terminada = g.Estado.Terminada || d.terminada;
  const Json noCumplen = NoCumplen(g);
  // Goes in front of the unplaced sessions already gathered, and only when some count is not zero;
  // the JSON carries the three counts in either case.
  if (noCumplen["prohibitions"] != 0 || noCumplen["preferences"] != 0 || noCumplen["alternation"] != 0)
    texto = "no cumplen prohib.: " + noCumplen["prohibitions"].dump() +
            ", no cumplen prefer.: " + noCumplen["preferences"].dump() +
            ", no cumplen alter.: " + noCumplen["alternation"].dump() + "\n" + texto;
  char resumen[160];
  // The order of the cases matters: a signal is named before the time limit, and the limit before
  // a finished run, so only one note appears.
  std::snprintf(resumen, sizeof resumen, "%s: %d sesiones, %d colocadas en %.3f s%s\n", d.modo.c_str(), cuenta.Sesiones,
                cuenta.Colocadas, d.segundos,
                d.interrumpida             ? " (detenida por una señal)"
                : g.Estado.LimiteAlcanzado ? " (límite de tiempo alcanzado)"
                : terminada                ? ""
                                           : " (detenida)");
  Json j = {{"mode", d.modo},
            {"seed", d.semilla},
            {"sessions", cuenta.Sesiones},
            {"placed", cuenta.Colocadas},
            {"unplaced", cuenta.Sesiones - cuenta.Colocadas},
            {"seconds", Redondeado(d.segundos)},
            {"finished", terminada},
            {"time_limit_reached", g.Estado.LimiteAlcanzado},
            {"interrupted", d.interrumpida},
            {"searches", g.Estado.Metricas.LlamadasRecurre},
            {"search_passes", g.Estado.Metricas.PasadasRecurre},
            {"feasibility_tests", g.Estado.Metricas.PruebasViabilidad},
            {"resumes", g.Estado.Metricas.Reanudaciones},
            {"failed_blocks", g.Estado.Metricas.BloquesFallidos},
            {"score", Puntuacion(g.Estado.Combinaciones[COMB_ACTUAL])},
            {"not_meeting", noCumplen},
            {"unplaced_sessions", sinColocar}};
  // These keys are absent when they do not apply. An empty `displaced_sessions` therefore says
  // that the change displaced nothing, while a missing one says that the mode was another.
  if (d.sesion) j["session"] = *d.sesion;
  if (d.desplazadas) j["displaced_sessions"] = *d.desplazadas;
  j["messages"] = d.mensajes ? *d.mensajes : std::vector<std::string>{};
  return resumen + texto + ordenes::LineaJson(j) + "\n";
}

}  // namespace vardes
