/*
 * Lists the saved states of the session and lets the user bring one back or delete one or all. The
 * list is filled once, from the session's lines, and the text of a line is the only link to its
 * state: NumeroSeleccionado reads the number back out of it, and the buttons pass that number to
 * the session. After a deletion the rows are removed here without asking the session for its lines
 * again.
 */
#include "core/ui/form_estados.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/estados.h"
#include "core/sesion_archivos.h"

namespace vardes::ui {

TFormEstados::TFormEstados(QWidget* padre, SesionArchivos& sesion) : QDialog(padre), sesion_(sesion) {
  setObjectName("FormEstados");
  setWindowTitle("Estados anteriores");
  auto* LFechayhora = new QLabel("Fecha y hora de los archivos conservados", this);
  LFechayhora->setObjectName("LFechayhora");
  ListBoxEstados = new QListWidget(this);
  ListBoxEstados->setObjectName("ListBoxEstados");
  ListBoxEstados->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBoxEstados->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ListBoxEstados->setMinimumSize(320, 220);

  auto* BRecuperar = new QPushButton("Recuperar", this);
  BRecuperar->setObjectName("BRecuperar");
  BRecuperar->setDefault(true);
  auto* BCancelar = new QPushButton("Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  auto* BBorrar = new QPushButton("Borrar", this);
  BBorrar->setObjectName("BBorrar");
  auto* BBorrartodos = new QPushButton("Borrar todos", this);
  BBorrartodos->setObjectName("BBorrartodos");
  connect(BRecuperar, &QPushButton::clicked, this, &TFormEstados::BRecuperarClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BBorrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
  connect(BBorrartodos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);

  auto* botones = new QVBoxLayout;
  botones->addWidget(BRecuperar);
  botones->addWidget(BCancelar);
  botones->addSpacing(16);
  botones->addWidget(BBorrar);
  botones->addWidget(BBorrartodos);
  botones->addStretch(1);
  auto* lista = new QVBoxLayout;
  lista->addWidget(LFechayhora);
  lista->addWidget(ListBoxEstados, 1);
  auto* capa = new QHBoxLayout(this);
  capa->addLayout(lista, 1);
  capa->addLayout(botones);
  FormCreate();
}

void TFormEstados::FormCreate() {
  ListBoxEstados->clear();
  for (const std::string& l : sesion_.LineasEstados()) ListBoxEstados->addItem(QString::fromStdString(l));
  // The first line is the selected one, so "Recuperar" and "Borrar" act at once.
  SeleccionarActual();
}

// Current and selected are separate things in a Qt list. After filling, no row is current and row
// 0 is taken; after a deletion the row Qt made current is kept. ClearAndSelect makes that row the
// selected one as well. An empty list is left alone.
void TFormEstados::SeleccionarActual() {
  if (ListBoxEstados->count() == 0) return;
  const int fila = ListBoxEstados->currentRow() < 0 ? 0 : ListBoxEstados->currentRow();
  ListBoxEstados->setCurrentRow(fila, QItemSelectionModel::ClearAndSelect);
}

int TFormEstados::NumeroSeleccionado() const {
  QListWidgetItem* item = ListBoxEstados->currentItem();
  // A row can be current and yet not selected, and then it does not count; -1 stands for no
  // choice.
  if (!item || !item->isSelected()) return -1;
  return NumeroDeLineaEstado(item->text().toStdString());
}

void TFormEstados::BRecuperarClick() {
  const int n = NumeroSeleccionado();
  if (n < 1) return;
  sesion_.RecuperarEstado(n);
  accept();
}

void TFormEstados::BBorrarClick() {
  const int n = NumeroSeleccionado();
  // This check matters: -1, the value for no selection, is also what BBorrartodosClick passes to
  // delete every state.
  if (n < 1) return;
  sesion_.BorrarEstados(n);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ListBoxEstados->takeItem(ListBoxEstados->currentRow());
  SeleccionarActual();
}

void TFormEstados::BBorrartodosClick() {
  sesion_.BorrarEstados(-1);
  ListBoxEstados->clear();
}

}  // namespace vardes::ui
