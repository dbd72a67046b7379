#include "entry/ui/reglas_celda.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QWidget>
#include <memory>

#include "entry/parametros.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/rejilla_datos.h"
#include "tables/marco_tablas.h"

namespace vardes::ui {

using namespace marco;

void ConectarReglasCelda(QWidget& marco, MarcoDatosTablas& tablas) {
  // The subject-line grids (the page's and the lower grids of the teacher,
  // group, room and connection pages) apply both rules; the
  // subjects-of-teachers grid only the first.
  const std::pair<const char*, bool> rejillas[] = {{"DBGridAsig", true},     {"DBGridAsigProf", true},
                                                   {"DBGridAsigGrup", true}, {"DBGridAsigAula", true},
                                                   {"DBGridConex", true},    {"DBGridAsigDeProf", false}};
  for (const auto& [nombre, lineas] : rejillas) {
    auto* r = marco.findChild<RejillaDatos*>(nombre);
    if (!r) continue;
    const bool reglaPatron = lineas;
    // The record the cursor stood on at the last move: rows shift when lines
    // are inserted, so the record tells whether the move stayed in the row.
    auto registro = std::make_shared<long>(-1);
    // The cell the user last typed into (record and field): the "." a new
    // line gets by default is not the user's, and stays until it is typed.
    struct Tecleado {
      long registro = -1;
      std::string campo;
    };
    auto tecleado = std::make_shared<Tecleado>();
    QObject::connect(r->itemDelegate(), &QAbstractItemDelegate::commitData, r, [r, tecleado] {
      if (!r->Tabla().isOpen()) return;
      tecleado->registro = r->Tabla().recordNumber();
      tecleado->campo = r->Modelo().CampoDe(r->currentIndex().column());
    });
    QObject::connect(
        r->selectionModel(), &QItemSelectionModel::currentChanged, r,
        [&tablas, r, reglaPatron, registro, tecleado](const QModelIndex& i, const QModelIndex& antes) {
          TDataMod& dm = tablas.DM();
          dbf::Table& t = r->Tabla();
          if (dm.CopiandoTablas || !i.isValid() || !t.isOpen()) return;
          if (!tablas.TablaActual || &tablas.TablaActual->T() != &t) return;
          if (reglaPatron) tablas.Enlace().ActualizarPref();
          // The rules follow the user leaving a cell of the row; a
          // row the cursor arrives at (a line just inserted, still
          // marked ".") is left as it is.
          const long antesRegistro = *registro;
          *registro = t.recordNumber();
          if (!antes.isValid() || antes.row() != i.row() || antesRegistro != t.recordNumber()) return;
          if (r->CursorDelPrograma) return;
          const dbf::RowView fila = t.rowAt(i.row());
          if (!fila.valid()) return;
          const std::string asig = fila.asString("ASIG");
          const std::string nhoras = reglaPatron ? fila.asString("NHORAS") : std::string();
          const std::string sesi = reglaPatron ? fila.asString("SESI") : std::string();
          // The rules look at the cell just left: the subject the
          // user typed for the dash, the hours or the pattern for
          // the default pattern.
          const std::string dejado = r->Modelo().CampoDe(antes.column());
          const bool enAsig = dejado == "ASIG" && tecleado->campo == "ASIG" && tecleado->registro == t.recordNumber();
          const bool enHoras = dejado == "NHORAS" || dejado == "SESI";
          const auto cambio = ReglaCelda(asig, nhoras, sesi, reglaPatron);
          if (!cambio || (cambio->Campo == "ASIG" ? !enAsig : (!enAsig && !enHoras))) return;
          if (cambio->Campo == "SESI" && cambio->Valor == sesi) return;
          const int columna = r->Modelo().ColumnaDe(cambio->Campo);
          if (columna < 0) return;
          // Through the grid, as a user's edit: the row rules and
          // the copy into the model follow.
          r->Modelo().setData(r->Modelo().index(i.row(), columna), DesdeTabla(cambio->Valor), Qt::EditRole);
        });
  }
}

}  // namespace vardes::ui
