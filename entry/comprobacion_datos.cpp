// The frame of the data checks: the display order of each table, the guard,
// the full check and the checks of subject names, groups, teachers and rooms.
#include "entry/comprobacion_datos.h"

#include <algorithm>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/comprobaciones_previas.h"
#include "core/traduccion.h"
#include "entry/indices_comprobacion.h"
#include "platform/dbf/guard.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tables/campos.h"

namespace vardes {

using comprobacion::Campo;
using comprobacion::Recortar;

// A null `enlace` is replaced by the member `ninguno_`, so the checks call enlace_ without testing
// it. `tablas` may stay null: the checks then work from the model's arrays alone. ordenAsig_ gets
// its full size here because Orden hands out its raw data.
ComprobacionDatos::ComprobacionDatos(Modelo& m, ListaErrores& errores, MarcoDatosTablas* tablas,
                                     EnlaceComprobacion* enlace)
    : m_(m), errores_(errores), tablas_(tablas), enlace_(enlace ? enlace : &ninguno_), ordenAsig_(MaxAsig, 0) {}

// Returns 1 so that a check can add the call straight to its count of failures.
int ComprobacionDatos::Fallo(std::string_view texto, std::string_view tabla, int linea, int item) {
  errores_.AnadirError(texto, tabla, linea, item);
  return 1;
}

// The order is rebuilt before the title goes in, because the lines reported under the title take
// their numbers from it. The title itself points to no record, hence -1 for line and item.
void ComprobacionDatos::Cabecera(TablaComprobada t, std::string_view etiqueta, const std::string& titulo) {
  RefrescarOrden(t);
  errores_.AnadirError(titulo, etiqueta, -1, -1);
}

// A reference, so that ComprobarDatos can both read and clear the counter: that of the tables when
// there are any, this object's own otherwise.
int32_t& ComprobacionDatos::Pendientes() {
  return tablas_ ? tablas_->CambiosPendientes : CambiosPendientes;
}

// Two codes that differ only in letter case, the record numbered `n` and the
// one numbered `otro`: every list and printout would take one for the other.
std::string ComprobacionDatos::MayusculasDe(int n, int otro) {
  return FormatearMensaje(Mensaje("SErrAbrevMayusculas",
                                  "Nº %d solo se distingue en mayúsculas o minúsculas del nº %d: se tomaría "
                                  "uno por otro"),
                          {n, otro});
}

// ---------------------------------------------------------------------------
// Display order

namespace {

// What the ordering needs of one table: the slots its array has, how many of them the model
// counts, and the component to read rows from. Loops clamp `cuenta` to `capacidad` before using it
// as a bound.
struct Tabla {
  int32_t capacidad;
  int32_t cuenta;
  TablaDatos* componente;  // null without tables
};

// A slot is free when its Id is VACIO. Asig leaves the switch and is answered by the last return,
// so every path gives a value.
bool Usado(const Modelo& m, TablaComprobada t, int i) {
  switch (t) {
    case TablaComprobada::NomAsg:
      return m.ListaNomAsg[i].Id != VACIO;
    case TablaComprobada::Grupos:
      return m.ListaGrupos[i].Id != VACIO;
    case TablaComprobada::Profes:
      return m.ListaProfes[i].Id != VACIO;
    case TablaComprobada::Aulas:
      return m.ListaAulas[i].Id != VACIO;
    case TablaComprobada::AsigProf:
      return m.ListaAsigProf[i].Id != VACIO;
    case TablaComprobada::Asig:
      break;
  }
  return m.ListaAsig[i].Id != VACIO;
}

Tabla DatosTabla(Modelo& m, MarcoDatosTablas* tablas, TablaComprobada t) {
  TDataMod* dm = tablas ? &tablas->DM() : nullptr;
  switch (t) {
    case TablaComprobada::NomAsg:
      return {MaxNomAsg, m.NumNomAsg, dm ? &dm->TablaNomAsg : nullptr};
    case TablaComprobada::Grupos:
      return {MaxGrupos, m.NumGrupos, dm ? &dm->TablaGrup : nullptr};
    case TablaComprobada::Profes:
      return {MaxProfes, m.NumProfes, dm ? &dm->TablaProf : nullptr};
    case TablaComprobada::Aulas:
      return {MaxAulas, m.NumAulas, dm ? &dm->TablaAula : nullptr};
    case TablaComprobada::AsigProf:
      return {MaxAsigProf, m.NumAsigProf, dm ? &dm->TablaAsigProf : nullptr};
    case TablaComprobada::Asig:
      break;
  }
  return {MaxAsig, m.NumAsig, dm ? &dm->TablaAsig : nullptr};
}

}  // namespace

// Entries are indexed by slot and hold positions from 1, with 0 for none. The order of Asig
// belongs to this object; the other five live in the model.
int32_t* ComprobacionDatos::Orden(TablaComprobada t) {
  switch (t) {
    case TablaComprobada::NomAsg:
      return m_.OrdenNomAsg;
    case TablaComprobada::Grupos:
      return m_.OrdenGrupos;
    case TablaComprobada::Profes:
      return m_.OrdenProfes;
    case TablaComprobada::Aulas:
      return m_.OrdenAulas;
    case TablaComprobada::AsigProf:
      return m_.OrdenAsigProf;
    case TablaComprobada::Asig:
      break;
  }
  return ordenAsig_.data();
}

// With tables, the rows are counted in the file, opened by its path, so Volcar runs on the
// component first. Without them, the used slots of the model are counted.
int ComprobacionDatos::Filas(TablaComprobada t) {
  const Tabla d = DatosTabla(m_, tablas_, t);
  if (d.componente) {
    campos::Volcar(*d.componente);
    return dbf::Table(d.componente->Ruta()).recordCount();
  }
  int filas = 0;
  for (int i = 0; i < std::clamp(d.cuenta, 0, d.capacidad); ++i) filas += Usado(m_, t, i) ? 1 : 0;
  return filas;
}

// Each row of the table in its order (without the component's filter, so that
// every row has its place in the order the page shows once the filter is off)
// gives its slot the next position; used slots without a row follow.
void ComprobacionDatos::RefrescarOrden(TablaComprobada t) {
  const Tabla d = DatosTabla(m_, tablas_, t);
  int32_t* orden = Orden(t);
  // Zero means "no position yet": the steps below rely on it to keep the first row of a repeated
  // ID and to find the slots that had no row.
  std::fill(orden, orden + d.capacidad, 0);
  int32_t n = 0;
  if (d.componente) {
    std::string indice = d.componente->Indice();
    campos::Volcar(*d.componente);
    dbf::Table tabla(d.componente->Ruta());
    if (t == TablaComprobada::Asig) {
      TDataMod& dm = tablas_->DM();
      campos::Volcar(dm.TablaAsigEstruct);
      if (tablas_->TablaActual == &dm.TablaAsigEstruct) {
        comprobacion::OrdenarPor(tabla, IndiceAsig);
        indice = tabla.activeTag();
        d.componente->SetIndice(indice);
      }
      // A line is named by the number it has on the subject-lines page, in
      // that page's order, whichever order a record page or a filter left
      // the table in: the page shows its lines numbered so, and the jump
      // from the list takes any filter off and numbers them so again.
      indice = IndiceAsig;
    }
    comprobacion::OrdenarPor(tabla, indice);
    for (tabla.first(); !tabla.eof(); tabla.next()) {
      const long long id = tabla.row().asInt("ID");
      if (id < 0 || id >= d.capacidad) continue;
      // A row with an ID outside the array takes no number. A repeated ID does take one, though
      // its slot keeps the first: IDs 5, 9, 5, 7 put slot 5 at 1, slot 9 at 2 and slot 7 at 4.
      ++n;
      if (orden[id] == 0) orden[id] = n;
    }
  }
  // Numbering goes on from the last row: after four rows, the first used slot without one gets 5.
  for (int i = 0; i < std::clamp(d.cuenta, 0, d.capacidad); ++i)
    if (orden[i] == 0 && Usado(m_, t, i)) orden[i] = ++n;
  if (t == TablaComprobada::Asig && m_.ListaClavesAsig)
    for (int i = 0; i < std::clamp(d.cuenta, 0, d.capacidad); ++i)
      if (Usado(m_, t, i)) m_.ListaClavesAsig[i].N = orden[i];
}

// Gives the position from the last RefrescarOrden of Asig; 0 stands both for a slot out of range
// and for one without a position.
int32_t ComprobacionDatos::PosicionAsig(int slot) const {
  return slot >= 0 && slot < MaxAsig ? ordenAsig_[static_cast<std::size_t>(slot)] : 0;
}

// ---------------------------------------------------------------------------
// The full check

int ComprobacionDatos::ComprobarDatos() {
  // The destructor ends the wait, so it ends on every way out of the check, an exception included.
  struct Espera {
    EnlaceComprobacion& e;
    explicit Espera(EnlaceComprobacion& x) : e(x) { e.Espera(true); }
    ~Espera() { e.Espera(false); }
  } espera(*enlace_);

  // The data set counts as changed by the checks only when edits were
  // pending or the checks changed what a save writes (blanks trimmed, codes
  // mended, rows of subjects of teachers added): checking a data set that was
  // only looked at asks nothing on exit.
  const bool pendientes = Pendientes() != 0;
  // Must be built before the first check, since the checks themselves trim fields and mend cells.
  const ImagenDatos imagen(m_);
  errores_.VaciarErrores();
  int suma = ComprobarNomAsg();
  suma += ComprobarRecursos("Prof", -1);
  suma += ComprobarRecursos("Grup", -1);
  suma += ComprobarRecursos("Aula", -1);
  suma += ComprobarAsig();
  // This object's own Prep goes before that of the tables; with neither, the step is skipped.
  if (Preparacion* p = Prep ? Prep : tablas_ ? tablas_->Prep : nullptr) AsignaClav(m_, *p);
  // Comes before ComprobarAsigProf, so that the rows it adds are checked as well.
  CompletarAsigProf(m_);
  suma += ComprobarAsigProf();
  if (suma != 0) {
    m_.HayErrores = 1;
    enlace_->AjustarPaneles();
  }
  // With errors the pending count stays as it was; only without them is it cleared.
  if (m_.HayErrores == 0) {
    Pendientes() = 0;
    if (pendientes || imagen.Cambiada(m_)) m_.DatosModificados = 1;
  }
  enlace_->RefrescarErrores();
  return m_.HayErrores;
}

// ---------------------------------------------------------------------------
// Subject names

int ComprobacionDatos::ComprobarNomAsg() {
  if (!m_.ComprobacionActiva) return 0;
  Guardia guardia(*this);
  Cabecera(TablaComprobada::NomAsg, TABLA_NOMASG, Mensaje("SErrNomAsig", "EN NOMBRES DE ASIGNATURAS"));
  const int n = std::clamp(m_.NumNomAsg, 0, MaxNomAsg);
  // One index of names serves the whole pass; the check of a single record has to build its own.
  const comprobacion::NombresAsignaturas nombres(m_);
  int fallos = 0;
  for (int i = 0; i < n; ++i) fallos += ComprobarRegNomAsg(i, nombres);
  // The result is 0 or 1, not the number of failures: those are in the list.
  return fallos > 0 ? 1 : 0;
}

// Checks one record against the names of the whole table. It adds no title and does not rebuild
// the order, so the line reported is the one the last refresh gave. A slot out of range gives 0.
int ComprobacionDatos::ComprobarRegNomAsg(int slot) {
  if (!m_.ComprobacionActiva || slot < 0 || slot >= MaxNomAsg) return 0;
  Guardia guardia(*this);
  const comprobacion::NombresAsignaturas nombres(m_);
  return ComprobarRegNomAsg(slot, nombres);
}

int ComprobacionDatos::ComprobarRegNomAsg(int slot, const comprobacion::NombresAsignaturas& nombres) {
  TNomAsg& a = m_.ListaNomAsg[slot];
  if (a.Id == VACIO) return 0;
  Recortar(a.Abrev);
  Recortar(a.Nombre);
  const int linea = m_.OrdenNomAsg[slot] - 1;
  auto texto = [&](const char* clave, const char* defecto) {
    return FormatearMensaje(Mensaje(clave, defecto), {linea + 1});
  };
  int fallos = 0;
  const std::string_view abrev = Campo(a.Abrev);
  // The abbreviation gives one message at most: empty, else repeated, else differing only in case.
  // The weight is tested apart, so a record can add two lines.
  if (abrev.empty())
    fallos += Fallo(texto("SErrSinNomAsig", "Sin abreviatura en línea nº %d"), TABLA_NOMASG, linea, 0);
  else if (nombres.Repetida(abrev))
    fallos += Fallo(texto("SErrAbrevRep", "Abreviatura repetida en nº %d"), TABLA_NOMASG, linea, 0);
  else if (const int otra = nombres.OtraMayuscula(abrev); otra >= 0)
    fallos += Fallo(MayusculasDe(linea + 1, m_.OrdenNomAsg[otra]), TABLA_NOMASG, linea, 0);
  if (a.Pond < 1 || a.Pond > 5)
    fallos += Fallo(texto("SErrPond", "Ponderación errónea en línea nº %d (entre 1 y 5)"), TABLA_NOMASG, linea, 2);
  return fallos > 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Groups, teachers and rooms

int ComprobacionDatos::ComprobarRecursos(std::string_view tipo, int slot) {
  struct Clase {
    const char* nombre;
    TipoRecurso t;
    TablaComprobada tabla;
    std::string_view etiqueta;
    const char* clave;
    const char* cabecera;
  };
  static const Clase clases[] = {
      {"Grup", TipoRecurso::Grupo, TablaComprobada::Grupos, TABLA_GRUPOS, "SErrGrup", "EN GRUPOS:"},
      {"Prof", TipoRecurso::Profe, TablaComprobada::Profes, TABLA_PROFES, "SErrProf", "EN PROFESORES:"},
      {"Aula", TipoRecurso::Aula, TablaComprobada::Aulas, TABLA_AULAS, "SErrAula", "EN AULAS:"}};
  const Clase* c = nullptr;
  for (const Clase& x : clases)
    if (text::equalsNoCase1252(tipo, x.nombre)) c = &x;
  // An unknown kind counts as a failure, even while the checks are off, because this test comes
  // first.
  if (!c) return 1;
  if (!m_.ComprobacionActiva) return 0;
  Guardia guardia(*this);
  // Tested before the title, so that an empty table leaves no heading in the list.
  if (Filas(c->tabla) == 0) return 0;
  Cabecera(c->tabla, c->etiqueta, Mensaje(c->clave, c->cabecera) + " ");

  TRecurso* lista = m_.Lista(c->t);
  const int n = std::clamp(m_.NumRecursos(c->t), 0, Modelo::MaxRecursos(c->t));
  // A negative slot means every record, otherwise the range holds just one: with n = 10, slot 4
  // gives 4 to 5, and slot 12 gives 12 to 10, which checks nothing.
  const int desde = slot < 0 ? 0 : slot, hasta = slot < 0 ? n : std::min(slot + 1, n);
  // Trimmed in a pass of its own, ahead of the index of names built next from the model.
  for (int i = desde; i < hasta; ++i)
    if (lista[i].Id != VACIO) Recortar(lista[i].Abrev);
  const comprobacion::NombresRecursos nombres(m_, c->t);
  const int32_t* orden = Orden(c->tabla);
  // Cells beyond those of the week are neither checked nor changed.
  const int celdas = std::clamp(m_.CeldasSemana(), 0, MAX_CELDAS);
  const bool esAula = c->t == TipoRecurso::Aula;
  int fallos = 0;
  for (int i = desde; i < hasta; ++i) {
    TRecurso& r = lista[i];
    if (r.Id == VACIO) continue;
    const int linea = orden[i] - 1;
    auto fallo = [&](const char* clave, const char* defecto) {
      fallos += Fallo(FormatearMensaje(Mensaje(clave, defecto), {linea + 1}), c->etiqueta, linea, -1);
    };
    const std::string_view abrev = Campo(r.Abrev);
    if (abrev.empty()) fallo("SErrSinAbrev", "Nº %d sin abreviatura");
    if (c->t == TipoRecurso::Grupo) {
      // Each missing part is reported separately, so one group can take three lines here.
      if (Campo(r.Nivel(), 5).empty()) fallo("SErrGrupSinNivel", "Grupo nº %d sin nivel");
      if (Campo(r.Curso(), 3).empty()) fallo("SErrGrupSinCurso", "Grupo nº %d sin curso");
      if (Campo(r.Grupo(), 1).empty()) fallo("SErrGrupSinGrupo", "Grupo nº %d sin grupo");
    }
    // A lone asterisk is refused with the message for repeats, even when a single record bears it.
    if (abrev == "*") fallo("SErrAbrevRep", "Abreviatura repetida en nº %d");
    if (!abrev.empty() && nombres.Todos(abrev).size() >= 2) fallo("SErrAbrevRep", "Abreviatura repetida en nº %d");
    if (const int otra = nombres.OtraMayuscula(abrev); otra >= 0)
      fallos += Fallo(MayusculasDe(linea + 1, orden[otra]), c->etiqueta, linea, -1);
    for (int k = 0; k < celdas; ++k) {
      const char x = r.Cuadro[k];
      // Digits are valid only in the timetable of a room.
      const bool valida = x == '.' || x == 'p' || x == 'x' || x == 'z' || x == 'o' || x == 'a' || x == 'd' ||
                          (esAula && x >= '0' && x <= '9');
      if (valida) continue;
      // The bad cell is blanked as well as reported, so a second check no longer finds it. Each
      // one adds its own message: three bad cells give three equal lines.
      r.Cuadro[k] = '.';
      fallo("SErrCaracIncorr", "Caracter incorrecto en el cuadro horario Nº %d");
    }
  }
  return fallos > 0 ? 1 : 0;
}

}  // namespace vardes
