/*
 * Turns the model's lists into rows of UTF-8 text and builds editable combo boxes that show such
 * rows in several columns. FilasNomAsg and FilasRecurso produce the rows, abbreviation first, and
 * ListaConsulta puts them into an item model shown by a tree view. The rows are copies, so later
 * changes to the model do not reach a box already built.
 */
#include "solution/ui/lista_consulta.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>

#include "platform/text.h"
#include "solution/filas.h"

namespace vardes::ui {

namespace {

QString U8(std::string_view cp1252) {
  return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}

}  // namespace

std::vector<QStringList> FilasNomAsg(const Modelo& m) {
  std::vector<QStringList> filas;
  for (int i = 0; i < m.NumNomAsg; ++i) {
    const TNomAsg& a = m.ListaNomAsg[i];
    // Slots whose Id is VACIO hold no subject and give no row.
    if (a.Id != VACIO) filas.push_back({U8(text::fieldView(a.Abrev)), U8(text::fieldView(a.Nombre))});
  }
  return filas;
}

std::vector<QStringList> FilasRecurso(const Modelo& m, TipoRecurso tipo, ColumnasGrupo grupos) {
  std::vector<QStringList> filas;
  const TRecurso* lista = m.Lista(tipo);
  for (const FilaEntidad& f : FilasDelModelo(m, tipo)) {
    QStringList fila{U8(f.Abrev)};
    const TRecurso* r = nullptr;
    // The display rows carry an id, not a slot, so the record is searched for by id, stopping at
    // the first match. Without a match the row keeps just its abbreviation.
    for (int i = 0; i < m.NumRecursos(tipo) && !r; ++i)
      if (lista[i].Id == f.Id) r = &lista[i];
    if (r && tipo == TipoRecurso::Grupo) {
      if (grupos == ColumnasGrupo::TurnoNivelCursoGrupo) fila << U8(text::fieldView(r->Turno(), TRecurso::LON_TURNO));
      fila << U8(text::fieldView(r->Nivel(), TRecurso::LON_NIVEL_G))
           << U8(text::fieldView(r->Curso(), TRecurso::LON_CURSO_G))
           << U8(text::fieldView(r->Grupo(), TRecurso::LON_GRUPO));
    } else if (r) {
      fila << U8(text::fieldView(r->Nombre));
    }
    filas.push_back(fila);
  }
  return filas;
}

QComboBox* ListaConsulta(QWidget* padre, const char* nombre, const QString& titulo, const QString& primera,
                         const std::vector<QStringList>& filas) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->setToolTip(titulo);
  int columnas = 1;
  // The longest row sets the column count: group rows have four columns, or five with the shift.
  // Without rows one column remains, for `primera`.
  for (const QStringList& f : filas) columnas = std::max(columnas, static_cast<int>(f.size()));
  auto* modelo = new QStandardItemModel(0, columnas, c);
  modelo->appendRow(new QStandardItem(primera));
  for (const QStringList& f : filas) {
    QList<QStandardItem*> fila;
    for (const QString& t : f) fila << new QStandardItem(t);
    modelo->appendRow(fila);
  }
  auto* vista = new QTreeView(c);
  vista->setHeaderHidden(true);
  vista->setRootIsDecorated(false);
  vista->setAllColumnsShowFocus(true);
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  vista->setUniformRowHeights(true);
  c->setModel(modelo);
  c->setView(vista);
  c->setModelColumn(0);
  // The drop-down is as wide as its columns.
  vista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  vista->header()->setStretchLastSection(false);
  int ancho = 30;
  for (int k = 0; k < columnas; ++k) {
    // The view must already have its model for the columns to be measured, so this comes after
    // setView(). Columns of 60 and 100 pixels give 30 + 60 + 100 = 190.
    vista->resizeColumnToContents(k);
    ancho += vista->columnWidth(k);
  }
  vista->setMinimumWidth(ancho);
  c->setCurrentIndex(0);
  return c;
}

}  // namespace vardes::ui
