/*
 * Passes the calls of the pre-generation checks on to the data checks object, held by reference
 * and so required to outlive this one, and to three optional window callbacks. Only the
 * renumbering does work of its own: it closes the table components, rewrites asig.dbf through a
 * separate table object, runs the key assignment on the new numbers and then copies the resulting
 * order into the key records.
 */
#include "entry/entorno_previas.h"

#include <exception>
#include <vector>

#include "entry/indices_comprobacion.h"
#include "platform/dbf/table.h"
#include "tables/campos.h"

namespace vardes {

void EntornoPrevias::AnadirError(std::string_view texto, std::string_view tabla, int linea, int item) {
  datos_.Errores().AnadirError(texto, tabla, linea, item);
}

void EntornoPrevias::VaciarErrores() {
  datos_.Errores().VaciarErrores();
}

void EntornoPrevias::AjustarPaneles() {
  if (Paneles) Paneles();
}

int EntornoPrevias::RenumerarAsig(Modelo& m, const std::function<int()>& asignar, bool segunda) {
  MarcoDatosTablas* tablas = datos_.Tablas();
  if (!tablas) return EntornoComprobaciones::RenumerarAsig(m, asignar, segunda);
  TDataMod& dm = tablas->DM();
  TablaDatos& asig = dm.TablaAsig;
  TablaDatos& estruct = dm.TablaAsigEstruct;
  {
    auto comprobando = dm.EnComprobacion();
    campos::Volcar(estruct);
    campos::Volcar(asig);
  }
  const bool abiertaAsig = asig.Active(), abiertaEstruct = estruct.Active();
  asig.Close();
  estruct.Close();
  // Locals are destroyed in reverse order, so the table object `t` below goes first and the
  // components reopen after it, on the early return too. Open may throw, hence noexcept(false): a
  // destructor is noexcept by default and the throw would end the program.
  struct Reabrir {
    TablaDatos& t;
    bool abrir;
    ~Reabrir() noexcept(false) {
      if (!abrir) return;
      if (std::uncaught_exceptions() == 0) {
        t.Open();
        return;
      }
      try {  // the first error is the one to report
        t.Open();
      } catch (...) {
      }
    }
  } reabrirAsig{asig, abiertaAsig}, reabrirEstruct{estruct, abiertaEstruct};

  dbf::Table t(asig.Ruta());
  {
    // Positions in the page's order first: writing N2 and N moves rows in an
    // order by either of them.
    comprobacion::OrdenarPor(t, datos_.IndiceAsig);
    std::vector<dbf::Bookmark> filas;
    for (t.first(); !t.eof(); t.next()) filas.push_back(t.bookmark());
    dbf::Table::Batch lote(t);
    for (std::size_t k = 0; k < filas.size(); ++k) {
      t.gotoBookmark(filas[k]);
      t.edit();
      // k counts from 0, so the third row in page order gets 3 in both fields.
      t.field("N2").setInt(static_cast<long long>(k) + 1);
      t.field("N").setInt(static_cast<long long>(k) + 1);
      t.post();
    }
  }
  t.setTag("N");
  if (!asignar()) return 0;
  if (m.ListaClavesAsig) {
    int32_t n = 0;
    for (t.first(); !t.eof(); t.next()) {
      const long long id = t.row().asInt("ID");
      // A row whose ID falls outside the key array is skipped without using up a number: IDs 5,
      // -1, 9 give keys 5 and 9 the N values 1 and 2.
      if (id >= 0 && id < MaxAsig) m.ListaClavesAsig[id].N = ++n;
    }
  }
  return 1;
}

int EntornoPrevias::ComprobarNomAsg() {
  return datos_.ComprobarNomAsg();
}

int EntornoPrevias::ComprobarAsig() {
  return datos_.ComprobarAsig();
}

int EntornoPrevias::ComprobarAsigProf() {
  return datos_.ComprobarAsigProf();
}

int EntornoPrevias::ComprobarRecursos(std::string_view tipo) {
  return datos_.ComprobarRecursos(tipo, -1);
}

void EntornoPrevias::CompletarAsigProf() {
  vardes::CompletarAsigProf(datos_.Datos());
}

bool EntornoPrevias::PreguntarSiNo(std::string_view texto) {
  return Pregunta ? Pregunta(texto) : false;
}

std::string EntornoPrevias::NombreDia(int d) {
  return Dia ? Dia(d) : EntornoComprobaciones::NombreDia(d);
}

}  // namespace vardes
