// The check of the subjects-of-teachers rows: each row on its own, then the
// summary pass that compares each row's group counts with the lines of the
// indeterminate teacher that it serves.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/comprobaciones_previas.h"
#include "core/traduccion.h"
#include "entry/comprobacion_datos.h"
#include "entry/indices_comprobacion.h"

namespace vardes {

using comprobacion::Campo;
using comprobacion::ClaveAsignatura;
using comprobacion::Recortar;

namespace {

// The widths 5 and 3 are given by hand. Keys built from these texts are looked up with a row's own
// Nivel and Curso, so both sides must read the same or nothing matches.
std::string_view NivelGrupo(const TRecurso& g) {
  return Campo(g.Nivel(), 5);
}
std::string_view CursoGrupo(const TRecurso& g) {
  return Campo(g.Curso(), 3);
}

// Tests the first character alone, so "*" and any longer text that begins with it count, while a
// line with an empty teacher does not.
bool ProfIndeterminado(const TAsig& a) {
  return a.Prof[0] == '*';
}

}  // namespace

// Built once per check and then only read, so a row costs a few lookups instead of a scan of all
// lines. Groups, names or lines changed after construction are not seen.
struct ComprobacionDatos::IndiceAsigProf {
  explicit IndiceAsigProf(const Modelo& m) : nombres(m), grupos(m, TipoRecurso::Grupo), profes(m, TipoRecurso::Profe) {
    const int ng = std::clamp(m.NumGrupos, 0, MaxGrupos);
    for (int g = 0; g < ng; ++g)
      if (m.ListaGrupos[g].Id != VACIO)
        nivelesCursos.insert(ClaveAsignatura({}, NivelGrupo(m.ListaGrupos[g]), CursoGrupo(m.ListaGrupos[g])));
    // Lines of the indeterminate teacher, by subject and by the level and
    // course of their group (the first group with the line's abbreviation).
    const int na = std::clamp(m.NumAsig, 0, MaxAsig);
    for (int i = 0; i < na; ++i) {
      const TAsig& a = m.ListaAsig[i];
      if (a.Id == VACIO || !ProfIndeterminado(a)) continue;
      const int g = grupos.Primero(Campo(a.Grup));
      // Without a group there is no level or course to file the line under, so it enters neither
      // map and counts towards no row.
      if (g == VACIO) continue;
      const std::string k = ClaveAsignatura(Campo(a.Asig), NivelGrupo(m.ListaGrupos[g]), CursoGrupo(m.ListaGrupos[g]));
      lineas[k].push_back(i);
      // Three lines with the same key and NCon 7 leave conexiones[k][7] at 3. Lines with no
      // connection number are left out.
      if (a.NCon != static_cast<int16_t>(VACIO)) ++conexiones[k][a.NCon];
    }
  }

  comprobacion::NombresAsignaturas nombres;
  comprobacion::NombresRecursos grupos;
  comprobacion::NombresRecursos profes;
  std::unordered_set<std::string> nivelesCursos;                   // "", NIVEL, CURSO of every group
  std::unordered_map<std::string, std::vector<int>> lineas;        // subject, level, course
  std::unordered_map<std::string, std::map<int, int>> conexiones;  // ... -> connection -> lines
};

int ComprobacionDatos::ComprobarAsigProf() {
  if (!m_.ComprobacionActiva) return 0;
  Guardia guardia(*this);
  // Must come before the rows are checked: it refreshes OrdenAsigProf, from which both passes take
  // the line numbers they report.
  Cabecera(TablaComprobada::AsigProf, TABLA_ASIGPROF, Mensaje("SErrAsigProf", "EN ASIGNATURAS DE PROFESORES"));
  const int n = std::clamp(m_.NumAsigProf, 0, MaxAsigProf);
  const IndiceAsigProf indice(m_);
  int fallos = 0;
  // This pass also trims Asig, Nivel and Curso in place, and the summary pass builds its keys from
  // the trimmed fields.
  for (int i = 0; i < n; ++i) fallos += ComprobarRegAsigProf(i, indice);

  // Summary pass: each line of the indeterminate teacher is served by the
  // first row of its subject, level and course.
  std::vector<int> puestos(static_cast<std::size_t>(n), 0);
  // try_emplace keeps the lowest slot, so a repeated row is served no lines. With two equal rows
  // of 2 groups each and 4 lines, the first is compared as 2 against 4 and the second as 2 against
  // 0, and both get a fault.
  std::unordered_map<std::string, int> primeraFila;
  for (int i = 0; i < n; ++i) {
    const TAsigProf& f = m_.ListaAsigProf[i];
    if (f.Id != VACIO) primeraFila.try_emplace(ClaveAsignatura(Campo(f.Asig), Campo(f.Nivel), Campo(f.Curso)), i);
  }
  for (const auto& [clave, lineas] : indice.lineas)
    if (const auto it = primeraFila.find(clave); it != primeraFila.end())
      puestos[static_cast<std::size_t>(it->second)] += static_cast<int>(lineas.size());
  for (int i = 0; i < n; ++i) {
    const TAsigProf& f = m_.ListaAsigProf[i];
    if (f.Id == VACIO) continue;
    const int p = m_.OrdenAsigProf[i] - 1;
    auto fallo = [&](const char* clave, const char* defecto, std::initializer_list<ArgumentoMensaje> v, int item) {
      fallos += Fallo(FormatearMensaje(Mensaje(clave, defecto), v), TABLA_ASIGPROF, p, item);
      m_.ProfIndet = 1;
    };
    int suma = 0;
    for (int c = 1; c <= NUM_PR; ++c) {
      suma += f.NGr[c - 1];
      if (f.NGr[c - 1] <= 0) continue;
      const std::string_view prof = Campo(f.Pr[c - 1]);
      if (prof.empty())
        fallo("SErrSinProfCol", "Sin profesor en columna %d, línea %d.", {c, p + 1}, 0);
      else if (!indice.profes.Conocido(prof))
        fallo("SErrProfDescCol", "Profesor desconocido en columna %d línea %d.", {c, p + 1}, 1);
    }
    // The names cross over in the message: its "puestos" is suma, the groups entered in the row,
    // and its "en asignaturas" is the count held in the puestos vector.
    if (puestos[static_cast<std::size_t>(i)] != suma)
      fallo("SErrSimGrupIncorr", "Suma de grupos en línea %d incorrecto (puestos: %d; en asignaturas:%d)",
            {p + 1, suma, puestos[static_cast<std::size_t>(i)]}, 0);
  }
  if (m_.ProfIndet) enlace_->MostrarAsigProf();
  return fallos > 0 ? 1 : 0;
}

// Checks a single row against a freshly built index. It neither refreshes the display order nor
// runs the summary pass, so the position is that of the last refresh and a wrong sum of groups
// goes unreported.
int ComprobacionDatos::ComprobarRegAsigProf(int slot) {
  if (!m_.ComprobacionActiva || slot < 0 || slot >= MaxAsigProf) return 0;
  Guardia guardia(*this);
  const IndiceAsigProf indice(m_);
  return ComprobarRegAsigProf(slot, indice);
}

int ComprobacionDatos::ComprobarRegAsigProf(int slot, const IndiceAsigProf& indice) {
  TAsigProf& f = m_.ListaAsigProf[slot];
  if (f.Id == VACIO) return 0;
  Recortar(f.Asig);
  Recortar(f.Nivel);
  Recortar(f.Curso);
  const int linea = m_.OrdenAsigProf[slot] - 1;
  int fallos = 0;
  auto fallo = [&](const char* clave, const char* defecto, int item) {
    fallos += Fallo(FormatearMensaje(Mensaje(clave, defecto), {linea + 1}), TABLA_ASIGPROF, linea, item);
    m_.ProfIndet = 1;
  };
  const std::string_view asig = Campo(f.Asig), nivel = Campo(f.Nivel), curso = Campo(f.Curso);
  if (asig.empty()) fallo("SErrSinAsig", "Sin asignatura en línea nº %d", 0);
  if (nivel.empty()) fallo("SErrSinNivel", "Sin nivel en línea nº %d", 1);
  if (curso.empty()) fallo("SErrSinCurso", "Sin curso en línea nº %d", 2);
  if (!asig.empty() && indice.nombres.Buscar(asig) == VACIO)
    fallo("SErrNoExistAsig", "No existe asignatura de línea nº %d", 0);
  // An empty level or course is looked up like any other, so such a row gets this fault as well,
  // unless some group has the same field empty.
  if (!indice.nivelesCursos.count(ClaveAsignatura({}, nivel, curso)))
    fallo("SErrNoExistNivCur", "No existe Nivel/Curso de línea nº %d", 1);
  // profes counts the filled teacher columns, whether or not they have groups, and the same
  // teacher entered twice counts as 2.
  int grupos = 0, profes = 0;
  for (int c = 0; c < NUM_PR; ++c) {
    grupos += f.NGr[c];
    profes += Campo(f.Pr[c]).empty() ? 0 : 1;
  }
  if (grupos <= 0) fallo("SErrSinNGrup", "No se ha asignado ningún Nº de grupos en línea nº %d", 0);
  if (profes == 0) fallo("SErrSinProf", "No se ha asignado ningún profesor en línea nº %d", 0);
  // More lines of a connection than teachers to share them out.
  if (const auto it = indice.conexiones.find(ClaveAsignatura(asig, nivel, curso)); it != indice.conexiones.end()) {
    // With 2 teachers, a connection with 3 lines gives a fault and one with 2 does not. The
    // ordered map lists the faults by rising connection number.
    const std::string texto = Mensaje("SNoSufProfes", "No hay suficientes profesores para la conexión");
    for (const auto& [conexion, lineas] : it->second)
      if (lineas > profes) fallos += Fallo(texto + " " + std::to_string(conexion) + ".", TABLA_ASIGPROF, linea, 0);
  }
  return fallos > 0 ? 1 : 0;
}

}  // namespace vardes
