/*
 * Changes the teacher, group or room of an unplaced block, and works out which rooms a placed
 * block could move to. ReasignarSesion handles the three kinds one after the other, and for each
 * it asks all its questions before it writes to any other session of the ring. The room list is a
 * chain: AulasLibresBloque strikes the full rooms, FilasAulasLibres turns the result into ordered
 * rows, and EscribirAulasLibres stores them in the working table. Only ReasignarSesion modifies
 * the model.
 */
#include "solution/reasignar.h"

#include <algorithm>
#include <vector>

#include "core/cuadros.h"
#include "platform/text.h"
#include "solution/reconstruir.h"

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/manual_texto.h"

namespace vardes {

namespace {

std::string Ab(const TRecurso* l, int32_t i, int32_t max) {
  const std::string a = manual::U8(manual::Abrev(l, i, max));
  return a.empty() ? "----" : a;
}

}  // namespace

bool ReasignarSesion(Modelo& m, int s, const std::array<PeticionReasignar, 3>& peticion,
                     const std::function<bool(const std::string&)>& preguntar,
                     const std::function<std::string(const char*, const char*)>& tr,
                     const std::function<void(const std::string&)>& avisar) {
  // UltimaSesion is itself a valid index. These cases return before anything is touched.
  if (s < 0 || s > m.UltimaSesion || m.ListaSesiones[s].Inicio >= 0) return false;
  TSesion* ses = m.ListaSesiones.get();
  const TipoRecurso tipos[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
  const char* desconocido[][2] = {
      {"SProfDesc", "Profesor desconocido"}, {"SGrupDesc", "Grupo desconocido"}, {"SAulaDesc", "Aula desconocida"}};
  bool todo = true;
  for (int k = 0; k < 3; ++k) {
    TSesion& x = ses[s];
    int32_t& propia = k == 0 ? x.IndProfeReasig : k == 1 ? x.IndGrupoReasig : x.IndAulaReasig;
    const int32_t antes = propia;
    // Cleared before the request is looked at, so each path that must keep the old value has to
    // put `antes` back.
    propia = VACIO;
    if (!peticion[static_cast<std::size_t>(k)].cambiar) continue;  // the own value: only this session loses it
    const std::string& abrev = peticion[static_cast<std::size_t>(k)].abrev;
    int32_t v = abrev.empty() ? VACIO : BuscarRecurso(m, tipos[k], abrev, -1);
    // A typed name that resolves to VARIOS therefore ends up in the unknown-name branch below. An
    // empty name also gives VACIO but passes, and removes the reassignment from the block.
    if (v == VARIOS) v = VACIO;
    if (!abrev.empty() && v == VACIO) {
      // An unknown name changes nothing of its kind, named; the other boxes
      // are still read.
      propia = antes;
      if (avisar) avisar(tr(desconocido[k][0], desconocido[k][1]) + ": " + manual::U8(abrev));
      todo = false;
      continue;
    }
    for (int i : anillo::Miembros(m, s)) {
      if (i == s) continue;
      const TSesion& y = ses[i];
      std::string pregunta;
      const std::string asig = manual::U8(manual::AbrevMateria(m, y.IndNomAsg));
      // These two values only feed the wording of the questions. A reassigned value below VARIOS
      // comes before the session's own, and a teacher of VARIOS is replaced by the chosen one.
      const int32_t grupo = y.IndGrupoReasig < VARIOS ? y.IndGrupoReasig : y.IndGrupo;
      const int32_t profe = y.IndProfeReasig < VARIOS ? y.IndProfeReasig
                            : y.IndProfe == VARIOS    ? y.IndProfeElegido
                                                      : y.IndProfe;
      // A member is asked about when the new value is its own or chosen one, unless it is already
      // reassigned to that same value.
      if (k == 0 && SesionReal(y) && y.IndProfeReasig != v && (y.IndProfe == v || y.IndProfeElegido == v))
        pregunta = manual::Formato(
            tr("SProfReasig",
               "El profesor reasignado tiene %s del grupo %s en esa misma sesión.\n ¿Efectuar el cambio?."),
            {asig, Ab(m.ListaGrupos.get(), grupo, MaxGrupos)});
      else if (k == 1 && y.IndGrupoReasig != v && y.IndGrupo == v)
        pregunta = manual::Formato(
            tr("SGrupReasig",
               "El grupo reasignado tiene %s del profesor %s en esa misma sesión.\n ¿Efectuar el cambio?."),
            {asig, Ab(m.ListaProfes.get(), profe, MaxProfes)});
      else if (k == 2 && y.IndAulaReasig != v && (y.IndAula == v || y.IndAulaElegida == v))
        pregunta = manual::Formato(
            tr("SAulaReasig",
               "El aula reasignada tiene %s del profesor %s grupo %s en esa misma sesión.\n ¿Efectuar el cambio?."),
            {asig, Ab(m.ListaProfes.get(), profe, MaxProfes), Ab(m.ListaGrupos.get(), grupo, MaxGrupos)});
      // Kinds finished in earlier rounds stay written: a No about the room does not undo a teacher
      // already changed in this call.
      if (!pregunta.empty() && !preguntar(pregunta)) {
        propia = antes;  // No: the session keeps what it had
        return false;
      }
    }
    // Read after the teacher's round, so the room round compares teachers as that round left them.
    const int profeS = ProfesorEfectivo(x);
    for (int i : anillo::Miembros(m, s)) {
      TSesion& y = ses[i];
      if (y.IndAsig == VACIO) continue;
      // A session without a block stands alone; otherwise all ring members with the same IdBloque
      // change together. A room also goes to members of other blocks that share the teacher.
      const bool bloque = x.IdBloque == int16_t(VACIO) ? i == s : y.IdBloque == x.IdBloque;
      const bool mismoProfe = k == 2 && ProfesorEfectivo(y) == profeS;
      if (!bloque && !mismoProfe) continue;
      (k == 0 ? y.IndProfeReasig : k == 1 ? y.IndGrupoReasig : y.IndAulaReasig) = v;
    }
    m.SolucionModificada = 1;
  }
  return todo;
}

std::vector<int32_t> AulasLibresBloque(const Modelo& m, int s) {
  // Unused slots are skipped, so a position in this list is not a slot number; the loop below
  // finds each room by its id.
  std::vector<int32_t> libres;
  for (int a = 0; a < m.NumAulas && a < MaxAulas; ++a) {
    const TRecurso& r = m.ListaAulas[a];
    if (r.Id == VACIO) continue;
    libres.push_back(BuscarRecurso(m, TipoRecurso::Aula, text::fieldView(r.Abrev), -1));
  }
  if (s < 0 || s > m.UltimaSesion || m.ListaSesiones[s].Inicio < 0) return libres;
  const TSesion& x = m.ListaSesiones[s];
  // Counts the cells from this session to the end of its block: with LongBloque 3, PosBloque 1 and
  // a UnidadSesion() of 2 there are 4.
  const int tramo = (x.LongBloque - x.PosBloque) * m.UnidadSesion();
  for (int32_t& id : libres) {
    if (id < 0 || id >= MaxAulas) continue;
    const TRecurso& r = m.ListaAulas[id];
    // The capacity is taken over the cells of s alone and then applied to the whole stretch.
    const int capas = CapacidadAula(r, x.Inicio, x.Duracion);
    bool llena = capas <= 0;
    for (int k = 0; k < tramo && !llena; ++k) {
      const int celda = x.Inicio + k;
      if (celda >= MAX_CELDAS) break;
      bool todas = true;
      // Each layer occupies MAX_CELDAS consecutive entries, and a value of 0 or more is a session.
      // With 2 layers, one negative entry at the cell is enough to keep the room free there.
      for (int q = 0; q < capas && todas; ++q) todas = r.Ocupacion[q * MAX_CELDAS + celda] >= 0;
      llena = todas;
    }
    if (llena) id = -1;
  }
  return libres;
}

std::vector<FilaAulaLibre> FilasAulasLibres(const Modelo& m, int s) {
  const std::vector<int32_t> libres = AulasLibresBloque(m, s);
  std::vector<FilaAulaLibre> filas;
  for (int a = 0; a < m.NumAulas && a < MaxAulas; ++a) {
    const TRecurso& r = m.ListaAulas[a];
    if (r.Id < 0 || r.Id >= MaxAulas) continue;
    FilaAulaLibre f;
    // Numbered before the partition, so the numbers keep slot order while the rows move: if only
    // the first of three rooms is full, the list reads 2, 3, 1.
    f.N = static_cast<int>(filas.size()) + 1;
    f.Id = r.Id;
    // Struck rooms appear as -1 in `libres`, so their id is no longer found.
    f.Ocupada = std::find(libres.begin(), libres.end(), r.Id) == libres.end();
    f.Abrev = std::string(text::fieldView(r.Abrev));
    f.Nombre = std::string(text::fieldView(r.Nombre));
    filas.push_back(std::move(f));
  }
  std::stable_partition(filas.begin(), filas.end(), [](const FilaAulaLibre& f) { return !f.Ocupada; });
  return filas;
}

void EscribirAulasLibres(TDataMod& dm, const std::vector<FilaAulaLibre>& filas) {
  // The rows are captured by reference, which holds because ReconstruirTabla runs the callback
  // before it returns.
  ReconstruirTabla(
      dm, dm.TablaSTOcup, tablas::STOcup(),
      [&](dbf::Table& t) {
        for (const FilaAulaLibre& f : filas) {
          t.append();
          t.field("N").setInt(f.N);
          t.field("ID").setInt(f.Id);
          t.field("OCUP").setString(f.Ocupada ? "X" : "");
          t.field("ABREV").setString(f.Abrev);
          t.field("NOMBRE").setString(f.Nombre);
          t.post();
        }
      },
      "OCUP");
}

}  // namespace vardes
