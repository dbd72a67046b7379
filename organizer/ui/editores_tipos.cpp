/*
 * Runs the two table editors, both built on a base dialog that holds its own table cursor, a
 * chooser and a grid. The base constructor opens the table but makes no grid. Each derived
 * constructor then attaches its editing rules to `tabla_` and calls `Preparar`, which builds the
 * grid, fills the chooser and shows the first entry. From then on a choice passes through
 * `MostrarEntrada`: it changes the table's filter, refreshes the grid and lets the derived class
 * react in `EntradaElegida`.
 */
#include "organizer/ui/editores_tipos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <set>

#include "organizer/colocar_alumnos.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/reglas_editores.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

namespace {

// A subject cell is chosen among the course's subjects.
class DelegadoAsignatura : public QStyledItemDelegate {
 public:
  DelegadoAsignatura(QStringList asignaturas, QObject* padre)
      : QStyledItemDelegate(padre), asignaturas_(std::move(asignaturas)) {}
  // The list is editable and starts with an empty entry, so a cell can be cleared or given a text
  // that is not in the list; any check of that text has to come from the table's rules, not from
  // here.
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* c = new QComboBox(padre);
    c->setEditable(true);
    c->addItem(QString());
    c->addItems(asignaturas_);
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    // In an editable box this puts the text in the edit line even when the list lacks it, so
    // opening and closing the editor does not lose such a subject.
    static_cast<QComboBox*>(editor)->setCurrentText(i.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
    m->setData(i, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  QStringList asignaturas_;
};

const QColor kPlata(0xC0, 0xC0, 0xC0);

}  // namespace

// `rejilla_` stays null until `Preparar` runs, so `MostrarEntrada` must not be called before it.
EditorTipos::EditorTipos(QWidget* padre, ControlGrupos& control, const char* nombre, const char* tabla,
                         const char* campo, const QString& etiqueta, const QRect& donde)
    : QDialog(padre), control_(control), campo_(campo) {
  setObjectName(nombre);
  setWindowTitle("Edición de tipos en grupos");
  AbrirTabla(tabla_, control.Estado().CarpetaDatos, tabla);
  tabla_.setTag("N");
  auto* capa = new QVBoxLayout(this);
  auto* panel = new QHBoxLayout;
  panel->addWidget(new QLabel(etiqueta, this));
  elegir_ = new QComboBox(this);
  elegir_->setMinimumContentsLength(40);
  panel->addWidget(elegir_, 1);
  auto* cerrar = new QPushButton("&Cerrar edición", this);
  cerrar->setObjectName("BCerrar");
  // Keeps Enter from pressing this button, which would close the editor while the user works in
  // the grid.
  cerrar->setAutoDefault(false);
  panel->addWidget(cerrar);
  capa->addLayout(panel);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
  if (donde.isValid()) setGeometry(donde);
}

EditorTipos::~EditorTipos() {
  // The row commands stop pointing at the grid, which goes before its table.
  control_.EntrarRejilla(nullptr);
  // Left to Qt, the grid would be deleted with the other children in the base destructor, after
  // `tabla_` is already destroyed. Deleting it here keeps the order right, and also removes it
  // from the dialog's children.
  delete rejilla_;
}

// Must run in the derived constructor's body: from the base constructor, the call to
// `EntradaElegida` inside `MostrarEntrada` would not reach the override. It reads the table before
// a filter is set, so the chooser gets the values of the whole table.
void EditorTipos::Preparar(std::vector<ColumnaRejilla> columnas, const char* rejilla, const std::string& mostrado) {
  std::vector<std::string> valores;
  std::set<std::string> vistos;
  for (tabla_.first(); !tabla_.eof(); tabla_.next()) {
    std::string v = tabla_.row().asString(campo_);
    // `second` is true just the first time a value is seen, so rows A, B, A give the entries A, B
    // in the table's order.
    if (vistos.insert(v).second) valores.push_back(v);
  }
  rejilla_ = new RejillaGrupos(tabla_, std::move(columnas), rejilla, this);
  rejilla_->setAlternatingRowColors(true);
  rejilla_->PonerMenuFilas(control_.MenuFilas());
  connect(rejilla_, &RejillaGrupos::Entrada, this, [this] { control_.EntrarRejilla(rejilla_); });
  rejilla_->Modelo().AlFallar = [this](const QString& texto) { Atencion(control_.Dialogos(), this, texto); };
  layout()->addWidget(rejilla_);
  elegir_->addItem("Todos");
  for (const std::string& v : valores) elegir_->addItem(DesdeTabla(v));
  const int actual = elegir_->findText(DesdeTabla(mostrado));
  elegir_->setCurrentIndex(actual >= 0 ? actual : 0);
  // The first display is asked for directly and the signal connected afterwards, so filling the
  // chooser does not trigger a filter change for each step.
  MostrarEntrada(elegir_->currentText());
  connect(elegir_, &QComboBox::currentTextChanged, this, [this](const QString& t) { MostrarEntrada(t); });
}

void EditorTipos::MostrarEntrada(const QString& entrada) {
  if (entrada == "Todos") {
    tabla_.clearFilter();
  } else {
    const int campo = tabla_.fieldIndex(campo_);
    const std::string valor = ParaTabla(entrada);
    // The filter outlives this call, so it captures the field's index and the value by copy. The
    // value is converted to the table's encoding first, as the comparison is made on stored text.
    tabla_.setFilter([campo, valor](const dbf::RowView& f) { return f.asString(campo) == valor; });
  }
  tabla_.first();
  rejilla_->Modelo().Refrescar();
  // When no row passes the filter this index is invalid, which leaves the grid without a current
  // cell.
  rejilla_->setCurrentIndex(rejilla_->model()->index(0, 0));
  EntradaElegida();
}

TEdiTiposForm2::TEdiTiposForm2(QWidget* padre, ControlGrupos& control, const std::string& asigs,
                               ContadoresTipos& contadores, const QRect& donde)
    : EditorTipos(padre, control, "TEdiTiposForm2", TIPOS2, "ASIGS", "Mostrar Tipo:", donde), contadores_(contadores) {
  const EstadoGrupos& e = control.Estado();
  elegir_->setObjectName("CBBloques");
  QStringList asignaturas;
  AbrirTabla(asigcur_, e.CarpetaDatos, ASIGCUR);
  asigcur_.setTag("ASIG");
  FiltrarCurso(asigcur_, e.Curso.TNC);
  for (asigcur_.first(); !asigcur_.eof(); asigcur_.next()) asignaturas << DesdeTabla(asigcur_.row().asString("ASIG"));
  std::vector<ColumnaRejilla> columnas = {{"NALUM", 5, "Alum."}, {"OPCION", 2, "Op"}, {"REPITE", 3, "Rep"}};
  for (int k = 1; k <= NUM_ASIG; ++k) columnas.push_back({Campo("ASIG", k), 6, "ASIGNATURAS~" + QString::number(k)});
  // A type counts no student the course does not have: a row that would count
  // its kind for more active students than the course has is not stored.
  ReglasEditorTipos(
      tabla_, e.CarpetaDatos, e.Curso.TNC, contadores_, [this] { return tipoMostrado_; },
      [this](const std::string& aviso) { Atencion(control_.Dialogos(), this, QString::fromStdString(aviso)); });
  // Showing the first entry also sets `tipoMostrado_`. The rules above get it through a function,
  // so they see the value of the latest choice and not a copy from construction.
  Preparar(columnas, "wwDBGridTipos", asigs);
  auto* delegado = new DelegadoAsignatura(asignaturas, rejilla_);
  // Three fixed columns (0 to 2) come first, so subject 1 is column 3. A column added before the
  // subjects must change this offset. The grid does not own its delegates; this one is freed with
  // it as its child.
  for (int k = 1; k <= NUM_ASIG; ++k) rejilla_->setItemDelegateForColumn(2 + k, delegado);
}

void TEdiTiposForm2::EntradaElegida() {
  tabla_.first();
  tipoMostrado_ = tabla_.eof() ? std::string() : tabla_.row().asString("ASIGS");
}

TEdiTipGrupForm2::TEdiTipGrupForm2(QWidget* padre, ControlGrupos& control, const std::string& grupo,
                                   ContadoresTipos& contadores, const QRect& donde)
    : EditorTipos(padre, control, "TEdiTipGrupForm2", TIPGRUP2, "GRUPO", "Mostrar grupo:", donde) {
  elegir_->setObjectName("CBGrupos");
  std::vector<ColumnaRejilla> columnas = {
      {"NALUM", 5, "Alum.", true}, {"GRUPO", 4, "Gru", true}, {"OPCION", 2, "Op", true}, {"REPITE", 3, "Rep", true}};
  // Four fixed columns and then three per subject: subject 1 has columns 4 to 6, subject 2 has 7
  // to 9. Only the division and the connection lack the `true` flag, as they are the ones edited.
  for (int k = 1; k <= NUM_ASIG; ++k) {
    columnas.push_back({Campo("ASIG", k), 5, "ASIGNATURA - DIVISIÓN - CONEXIÓN~As" + QString::number(k), true, kPlata});
    columnas.push_back({Campo("DIV", k), 2, "~d"});
    columnas.push_back({Campo("CON", k), 2, "~c"});
  }
  // Rows may be deleted here, and put back ("Recuperar línea"), not added;
  // what the course's subjects, divisions and connections do not allow is
  // refused by name.
  ReglasEditorTiposEnGrupos(
      tabla_, control.Estado().CarpetaDatos, control.Estado().Curso.TNC, contadores,
      [&control] { return control.Ordenes().Recuperando(); },
      [this](const std::string& aviso) { Atencion(control_.Dialogos(), this, QString::fromStdString(aviso)); });
  Preparar(columnas, "wwDBGridTipGrup", grupo);
}

}  // namespace vardes::grupos::ui
