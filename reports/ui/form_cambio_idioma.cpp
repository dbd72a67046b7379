/*
 * Lets the user edit the words printed on timetables, working on a PalabrasImpresion that the
 * dialog owns. FormCreate copies the words into the boxes and tables, and from then on each
 * finished cell edit is passed back at once by the DoneEdit handlers. The four title boxes have no
 * such handler and are read in BOKClick, which then asks Aceptar to keep the whole set. The
 * llenando_ flag tells filling by the program from editing by the user.
 */
#include "reports/ui/form_cambio_idioma.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <map>

#include "core/semana.h"
#include "core/ui/dialogos.h"
#include "core/ui/traducir_form.h"
#include "reports/ui/botones.h"

namespace vardes::ui {

namespace {

using informes::PalabrasImpresion;

// Editors that take at most so many characters, by column.
class DelegadoLongitud : public QStyledItemDelegate {
 public:
  DelegadoLongitud(QObject* padre, std::map<int, int> maximos) : QStyledItemDelegate(padre), max_(std::move(maximos)) {}
  // The base class makes the editor, a QLineEdit for plain text cells, and this only adds the
  // limit. A column without an entry in the map, or an editor of another kind, is left as it came.
  QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
    auto it = max_.find(i.column());
    if (auto* e = qobject_cast<QLineEdit*>(w); e && it != max_.end()) e->setMaxLength(it->second);
    return w;
  }

 private:
  std::map<int, int> max_;
};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A grey cell that cannot be edited, for row numbers. The flag has to go because Tabla opens an
// editor on every trigger. The item belongs to the table once setItem takes it.
QTableWidgetItem* Fija(const QString& texto) {
  auto* i = new QTableWidgetItem(texto);
  i->setFlags(i->flags() & ~Qt::ItemIsEditable);
  i->setBackground(QColor(230, 230, 230));
  return i;
}

// The column count comes from the headings, so adding a heading adds a column. With
// AllEditTriggers a cell opens for editing as soon as it becomes current, without a double click.
QTableWidget* Tabla(QWidget* padre, const char* nombre, int filas, const QStringList& titulos) {
  auto* t = new QTableWidget(filas, static_cast<int>(titulos.size()), padre);
  t->setObjectName(nombre);
  t->setHorizontalHeaderLabels(titulos);
  t->verticalHeader()->hide();
  t->verticalHeader()->setDefaultSectionSize(22);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::AllEditTriggers);
  return t;
}

QLineEdit* Edicion(QWidget* padre, const char* nombre) {
  auto* e = new QLineEdit(padre);
  e->setObjectName(nombre);
  e->setMaxLength(informes::kMaxTitulo);
  return e;
}

}  // namespace

TFormCambioIdioma::TFormCambioIdioma(QWidget* padre, Configuracion& config, bool mediasHoras, Dialogos& dialogos)
    : QDialog(padre),
      palabras_(std::make_unique<PalabrasImpresion>(config, mediasHoras)),
      dialogos_(dialogos),
      mediasHoras_(mediasHoras) {
  setObjectName("FormCambioIdioma");
  setWindowTitle("Cambio de idioma");

  auto* titulos = new QGroupBox(this);
  auto* rejilla = new QGridLayout(titulos);
  const char* etiquetas[4][2] = {
      {"LHorario", "Horario:"}, {"LProf", "Profesor:"}, {"LGrup", "Grupo:"}, {"LAula", "Aula:"}};
  EdHorario = Edicion(titulos, "EdHorario");
  EdProf = Edicion(titulos, "EdProf");
  EdGrup = Edicion(titulos, "EdGrup");
  EdAula = Edicion(titulos, "EdAula");
  QLineEdit* ediciones[4] = {EdHorario, EdProf, EdGrup, EdAula};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(etiquetas[i][1], titulos);
    l->setObjectName(etiquetas[i][0]);
    rejilla->addWidget(l, 0, 2 * i);
    rejilla->addWidget(ediciones[i], 0, 2 * i + 1);
  }

  OvcTableDias = Tabla(this, "OvcTableDias", 7, {"Nº", "Texto"});
  // A view does not own its delegate, so the table is passed as parent to have it deleted along
  // with the table. Column 0 needs no limit because Fija makes it read-only.
  OvcTableDias->setItemDelegate(new DelegadoLongitud(OvcTableDias, {{1, informes::kMaxDia}}));
  OvcTableHoras = Tabla(this, "OvcTableHoras", NUM_TEXTOS_HORAS, {"Nº", "Texto", "Hora (hh:mm)", "Duración (mmm)"});
  OvcTableHoras->setItemDelegate(new DelegadoLongitud(
      OvcTableHoras, {{1, informes::kMaxTextoHora}, {2, informes::kMaxInicioHora}, {3, informes::kMaxMinutosHora}}));
  OvcTableDiasHoras = Tabla(this, "OvcTableDiasHoras", NUM_TEXTOS_HORAS, {"", "Lunes", "M", "X", "J", "V", "S", "D"});
  std::map<int, int> maximos;
  // Column 0 holds the hour number and columns 1 to 7 the days, all seven with the same limit.
  for (int c = 1; c <= 7; ++c) maximos[c] = informes::kMaxTextoCelda;
  OvcTableDiasHoras->setItemDelegate(new DelegadoLongitud(OvcTableDiasHoras, maximos));

  auto* dias = new QVBoxLayout;
  auto* lDias = new QLabel("DIAS", this);
  lDias->setObjectName("LTablaDias");
  dias->addWidget(lDias);
  dias->addWidget(OvcTableDias);
  auto* horas = new QVBoxLayout;
  auto* lHoras = new QLabel("HORAS", this);
  lHoras->setObjectName("LTablaHoras");
  horas->addWidget(lHoras);
  horas->addWidget(OvcTableHoras);
  auto* celdas = new QVBoxLayout;
  auto* filaDias = new QHBoxLayout;
  const char* nombres[7] = {"LLunes", "LMartes", "LMiercoles", "LJueves", "LViernes", "LSabado", "LDomingo"};
  filaDias->setSpacing(0);
  // The gap stands over the table's 40 pixel number column, and each label is 80 pixels wide like
  // the day columns set below. Change these widths together, or the names no longer stand above
  // their columns.
  filaDias->addSpacing(42);
  for (int d = 0; d < 7; ++d) {
    LDias[d] = new QLabel(this);
    LDias[d]->setObjectName(nombres[d]);
    LDias[d]->setFixedWidth(80);
    LDias[d]->setAlignment(Qt::AlignCenter);
    filaDias->addWidget(LDias[d]);
  }
  filaDias->addStretch();
  celdas->addLayout(filaDias);
  celdas->addWidget(OvcTableDiasHoras);
  OvcTableDias->setColumnWidth(0, 40);
  OvcTableDias->setColumnWidth(1, 140);
  const int anchosHoras[4] = {40, 120, 100, 110};
  for (int c = 0; c < 4; ++c) OvcTableHoras->setColumnWidth(c, anchosHoras[c]);
  OvcTableDiasHoras->setColumnWidth(0, 40);
  for (int c = 1; c <= 7; ++c) OvcTableDiasHoras->setColumnWidth(c, 80);

  auto* tablas = new QHBoxLayout;
  // The stretch factors share the width as 2, 4 and 7 parts of 13: with 1300 pixels to share,
  // about 200, 400 and 700, as far as the minimum sizes allow.
  tablas->addLayout(dias, 2);
  tablas->addLayout(horas, 4);
  tablas->addLayout(celdas, 7);

  auto* botones = BotonesOkCancelar(this, "BCancelar", false);
  // BotonesOkCancelar was told not to accept on OK, because BOKClick must save first and may keep
  // the dialog open. The button is found by its object name, so renaming BOK there breaks this
  // connection.
  connect(findChild<QPushButton*>("BOK"), &QPushButton::clicked, this, &TFormCambioIdioma::BOKClick);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(titulos);
  capa->addLayout(tablas, 1);
  capa->addWidget(botones);
  resize(1280, 640);
  // The tables and the LDias labels must exist before this call. The itemChanged signals are
  // connected after it, so the first filling does not run the edit handlers.
  FormCreate();
  connect(OvcTableDias, &QTableWidget::itemChanged, this, &TFormCambioIdioma::OvcTableDiasDoneEdit);
  connect(OvcTableHoras, &QTableWidget::itemChanged, this, &TFormCambioIdioma::OvcTableHorasDoneEdit);
  connect(OvcTableDiasHoras, &QTableWidget::itemChanged, this, &TFormCambioIdioma::OvcTableDiasHorasDoneEdit);
}

TFormCambioIdioma::~TFormCambioIdioma() = default;

// The words as opening read them, in the edit boxes and the three tables; the rows
// of second half hours hidden without half hours.
void TFormCambioIdioma::FormCreate() {
  // While this is true the DoneEdit handlers return at once. Otherwise, with the signals
  // connected, each setItem here would be written back as if the user had typed it.
  llenando_ = true;
  const PalabrasImpresion& p = *palabras_;
  EdHorario->setText(Q(p.Titulo(TituloHorario)));
  EdProf->setText(Q(p.Titulo(TituloProfesor)));
  EdGrup->setText(Q(p.Titulo(TituloGrupo)));
  EdAula->setText(Q(p.Titulo(TituloAula)));
  for (int d = 0; d < 7; ++d) {
    OvcTableDias->setItem(d, 0, Fija(QString::number(d + 1)));
    OvcTableDias->setItem(d, 1, new QTableWidgetItem(Q(p.Dia(d))));
  }
  for (int f = 0; f < NUM_TEXTOS_HORAS; ++f) {
    OvcTableHoras->setItem(f, 0, Fija(Q(p.NumeroHora(f))));
    OvcTableHoras->setItem(f, 1, new QTableWidgetItem(Q(p.TextoHora(f))));
    OvcTableHoras->setItem(f, 2, new QTableWidgetItem(Q(p.InicioHora(f))));
    OvcTableHoras->setItem(f, 3, new QTableWidgetItem(Q(p.MinutosHora(f))));
    OvcTableDiasHoras->setItem(f, 0, Fija(Q(p.NumeroHora(f))));
    for (int d = 0; d < 7; ++d) OvcTableDiasHoras->setItem(f, d + 1, new QTableWidgetItem(Q(p.TextoCelda(d, f))));
    // Rows are hidden, not left out, so that row f of both tables stays the hour index f that the
    // handlers pass to palabras_.
    OvcTableHoras->setRowHidden(f, !p.FilaEditable(f));
    OvcTableDiasHoras->setRowHidden(f, !p.FilaEditable(f));
  }
  MostrarDias();
  llenando_ = false;
}

void TFormCambioIdioma::MostrarDias() {
  // A name longer than its column is shortened with "…", whole in the hint.
  // The cell labels' columns are headed by their days' names, which move
  // with the days when a day is inserted or deleted; a day whose name is
  // emptied is headed by its place.
  for (int d = 0; d < 7; ++d) {
    const QString nombre = Q(DiaNombrado(palabras_->Dia(d), d));
    // The label is fixed at 80 pixels, so the name gets 76. The width is already right when the
    // constructor calls this, before any layout has run, because setFixedWidth applies it at once.
    LDias[d]->setText(LDias[d]->fontMetrics().elidedText(nombre, Qt::ElideRight, LDias[d]->width() - 4));
    LDias[d]->setToolTip(nombre);
    if (QTableWidgetItem* titulo = OvcTableDiasHoras->horizontalHeaderItem(d + 1)) {
      titulo->setText(nombre);
      titulo->setToolTip(nombre);
    }
  }
}

// Only the text column counts. The names are shown again afterwards because the same day name also
// heads a column of the cell table and one of the labels.
void TFormCambioIdioma::OvcTableDiasDoneEdit(QTableWidgetItem* item) {
  if (llenando_ || item->column() != 1) return;
  palabras_->SetDia(item->row(), item->text().toStdString());
  MostrarDias();
}

// Columns 1, 2 and 3 are the text, the start and the minutes of hour row f, in the order
// FormCreate fills them. The number column falls to the default and stores nothing.
void TFormCambioIdioma::OvcTableHorasDoneEdit(QTableWidgetItem* item) {
  if (llenando_) return;
  int f = item->row();
  std::string texto = item->text().toStdString();
  switch (item->column()) {
    case 1:
      palabras_->SetTextoHora(f, texto);
      break;
    case 2:
      palabras_->SetInicioHora(f, texto);
      break;
    case 3:
      palabras_->SetMinutosHora(f, texto);
      break;
    default:
      return;
  }
}

// Column c belongs to day c - 1, the reverse of the d + 1 in FormCreate: an edit in column 3, row
// 5 sets the label of day 2, hour row 5.
void TFormCambioIdioma::OvcTableDiasHorasDoneEdit(QTableWidgetItem* item) {
  if (llenando_ || item->column() < 1) return;
  palabras_->SetTextoCelda(item->column() - 1, item->row(), item->text().toStdString());
}

// The tables have already passed their edits on, so only the titles are collected here. When
// Aceptar fails, its text is shown and the dialog stays open with the edits in place, so the user
// can try again or cancel.
void TFormCambioIdioma::BOKClick() {
  palabras_->SetTitulo(TituloHorario, EdHorario->text().toStdString());
  palabras_->SetTitulo(TituloProfesor, EdProf->text().toStdString());
  palabras_->SetTitulo(TituloGrupo, EdGrup->text().toStdString());
  palabras_->SetTitulo(TituloAula, EdAula->text().toStdString());
  std::string error;
  if (!palabras_->Aceptar(&error)) {
    dialogos_.mensaje(this, "No se han podido guardar los textos en el archivo de idioma:\n" + Q(error), "Atención",
                      Botones::Aceptar, Icono::Error);
    return;
  }
  accept();
}

void AbrirCambioTextosImpresion(QWidget* padre, Configuracion& config, bool mediasHoras, Dialogos& dialogos) {
  TFormCambioIdioma f(padre, config, mediasHoras, dialogos);
  // Translating comes after the constructor, when the widgets and their texts exist. The answer of
  // the dialog is not needed here, since BOKClick has done the saving before it closes.
  TraducirForm(&f);
  dialogos.ejecutar(&f);
}

}  // namespace vardes::ui
