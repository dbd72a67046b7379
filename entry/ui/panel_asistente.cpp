/*
 * Builds the modal dialog in which clauses are composed from a kind, an hour range and a choice of
 * days, then added to an editable one-line sample. Ejecutar creates the dialog, loads the text and
 * hands back the sample on OK. When a clause is added, Opciones gathers the controls into one
 * structure, AnadirClausulas joins them to the sample, and PonerMuestra shows the result. The
 * sample's line edit is itself the working state, so text typed there by hand goes into the next
 * step too.
 */
#include "entry/ui/panel_asistente.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/ui/traducir_form.h"
#include "entry/ui/marco_comun.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;

namespace {
// The position in this list is the number Opciones passes on as tipo (0 for the first text), so
// reordering the texts changes the kind that each button stands for.
constexpr const char* kTipos[] = {"Prohibición absoluta (z)",         "Prohibición (x)",
                                  "No usar si es posible (p)",        "Poner al principo del intervalo (a)",
                                  "Poner al final del intervalo (d)", "Poner sesión obligatoriamente (o)"};
// Object names, parallel to kNombresDias and dias_: one index, 0 for Monday, serves all three and
// is also what is compared with m.Dias.
constexpr const char* kDias[] = {"CBLunes", "CBMartes", "CBMierc", "CBJueves", "CBViernes", "CBSabado", "CBDomingo"};
constexpr const char* kNombresDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
}  // namespace

TFormPrefAsist::TFormPrefAsist(const Modelo& m, QWidget* padre) : QDialog(padre), m_(m) {
  setObjectName("FormPrefAsist");
  setWindowTitle("Asistente de preferencias");
  // The customised hints leave a title bar without a close button; Escape still ends the dialog
  // through QDialog's reject.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* capa = new QVBoxLayout(this);
  auto* arriba = new QHBoxLayout;
  capa->addLayout(arriba);

  auto* RGTipo = new QGroupBox("Tipo", this);
  RGTipo->setObjectName("RGTipo");
  auto* vt = new QVBoxLayout(RGTipo);
  for (std::size_t i = 0; i < tipos_.size(); ++i) {
    tipos_[i] = new QRadioButton(QString::fromUtf8(kTipos[i]), RGTipo);
    tipos_[i]->setObjectName(QString("RGTipo%1").arg(i));
    vt->addWidget(tipos_[i]);
  }
  // One kind is checked from the start. Radio buttons with the same parent exclude each other, so
  // from here on the user can change the kind but not clear it.
  tipos_[1]->setChecked(true);
  arriba->addWidget(RGTipo);

  auto* derecha = new QVBoxLayout;
  arriba->addLayout(derecha);
  auto* GBHoras = new QGroupBox("Horas", this);
  GBHoras->setObjectName("GBHoras");
  auto* gh = new QGridLayout(GBHoras);
  auto* LDesde = new QLabel("Desde:", GBHoras);
  LDesde->setObjectName("LDesde");
  auto* LHasta = new QLabel("Hasta:", GBHoras);
  LHasta->setObjectName("LHasta");
  EdDesde = new QLineEdit("0", GBHoras);
  EdDesde->setObjectName("EdDesde");
  EdHasta = new QLineEdit(QString::number(m.Horas), GBHoras);
  EdHasta->setObjectName("EdHasta");
  gh->addWidget(LDesde, 0, 0);
  gh->addWidget(EdDesde, 0, 1);
  gh->addWidget(LHasta, 1, 0);
  gh->addWidget(EdHasta, 1, 1);
  derecha->addWidget(GBHoras);

  auto* GBDias = new QGroupBox(QString::fromUtf8("Días"), this);
  GBDias->setObjectName("GBDias");
  auto* gd = new QGridLayout(GBDias);
  CBTodosDias = new QCheckBox(QString::fromUtf8("Todos los días"), GBDias);
  CBTodosDias->setObjectName("CBTodosDias");
  CBTodosDias->setChecked(true);
  gd->addWidget(CBTodosDias, 0, 0, 1, 2);
  for (std::size_t d = 0; d < dias_.size(); ++d) {
    dias_[d] = new QCheckBox(QString::fromUtf8(kNombresDias[d]), GBDias);
    dias_[d]->setObjectName(kDias[d]);
    // Two days to a row, below the "all days" box: index 0 goes to row 1, column 0, and index 6 to
    // row 4, column 0. Row 5 is thus free for the number of days.
    gd->addWidget(dias_[d], 1 + static_cast<int>(d) / 2, static_cast<int>(d) % 2);
    // Days beyond the week are not offered.
    dias_[d]->setVisible(static_cast<int>(d) < m.Dias);
    // The day boxes listen to clicked, which setChecked does not emit, so the handlers can clear
    // one another's boxes without setting off further handlers.
    connect(dias_[d], &QCheckBox::clicked, this, [this, d] { CBLunesClick(dias_[d]); });
  }
  CBNumDias = new QCheckBox(QString::fromUtf8("Número de días"), GBDias);
  CBNumDias->setObjectName("CBNumDias");
  EdNumDias = new QLineEdit("6", GBDias);
  EdNumDias->setObjectName("EdNumDias");
  EdNumDias->setEnabled(false);
  gd->addWidget(CBNumDias, 5, 0);
  gd->addWidget(EdNumDias, 5, 1);
  derecha->addWidget(GBDias);
  connect(CBTodosDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBTodosDiasClick);
  connect(CBNumDias, &QCheckBox::clicked, this, &TFormPrefAsist::CBNumDiasClick);

  auto* fila = new QHBoxLayout;
  EdMuestra = new QLineEdit(this);
  EdMuestra->setObjectName("EdMuestra");
  EdMuestra->setMinimumWidth(360);
  BAnadir = new QPushButton(QString::fromUtf8("Añadir"), this);
  BAnadir->setObjectName("BAnadir");
  BBorrar = new QPushButton("Borrar", this);
  BBorrar->setObjectName("BBorrar");
  fila->addWidget(EdMuestra, 1);
  fila->addWidget(BAnadir);
  fila->addWidget(BBorrar);
  capa->addLayout(fila);
  LAviso = new QLabel(this);
  LAviso->setObjectName("LAviso");
  LAviso->setStyleSheet("color: #a00000");
  capa->addWidget(LAviso);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BCancelar = new QPushButton("Cancelar", this);
  BCancelar->setObjectName("BCancelar");
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  capa->addLayout(botones);
  connect(BAnadir, &QPushButton::clicked, this, &TFormPrefAsist::BAnadirClick);
  connect(BBorrar, &QPushButton::clicked, this, &TFormPrefAsist::BBorrarClick);
  // The code 1 is what Ejecutar tests for; reject ends with 0.
  connect(BOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// The empty optional means cancelled, which keeps it apart from an empty sample accepted with OK.
std::optional<std::string> TFormPrefAsist::Ejecutar(QWidget* padre, const Modelo& m, const std::string& texto) {
  TFormPrefAsist d(m, padre);
  TraducirForm(&d);
  d.PonerMuestra(texto);
  if (d.exec() != 1) return std::nullopt;
  return d.Muestra();
}

std::string TFormPrefAsist::Muestra() const {
  return ParaTabla(EdMuestra->text());
}

void TFormPrefAsist::PonerMuestra(const std::string& texto) {
  // One line: the grammar's line breaks read as blanks.
  QString t = DesdeTabla(texto);
  t.replace("\r\n", " ");
  EdMuestra->setText(t);
}

// The hours and the number of days are passed on as typed; nothing is checked or converted to a
// number here. The kind is -1 if no button is checked.
OpcionesAsistente TFormPrefAsist::Opciones() const {
  OpcionesAsistente o;
  o.tipo = -1;
  for (std::size_t i = 0; i < tipos_.size(); ++i)
    if (tipos_[i]->isChecked()) o.tipo = static_cast<int>(i);
  o.desde = ParaTabla(EdDesde->text());
  o.hasta = ParaTabla(EdHasta->text());
  o.todosDias = CBTodosDias->isChecked();
  o.numDias = CBNumDias->isChecked();
  o.textoNumDias = ParaTabla(EdNumDias->text());
  // isHidden tells whether the box itself was hidden, whereas isVisible would also be false for
  // every day while the dialog is not on screen.
  for (std::size_t d = 0; d < dias_.size(); ++d) o.dias[d] = dias_[d]->isChecked() && !dias_[d]->isHidden();
  return o;
}

// Checking the box clears the other two ways of choosing days. Unchecking it returns at once, so
// nothing is selected in its place.
void TFormPrefAsist::CBTodosDiasClick() {
  if (!CBTodosDias->isChecked()) return;
  for (QCheckBox* c : dias_) c->setChecked(false);
  CBNumDias->setChecked(false);
  EdNumDias->setEnabled(false);
}

void TFormPrefAsist::CBNumDiasClick() {
  if (CBNumDias->isChecked()) {
    CBTodosDias->setChecked(false);
    for (QCheckBox* c : dias_) c->setChecked(false);
  }
  // Done for both states of the box, so the number can be edited just while it is checked.
  EdNumDias->setEnabled(CBNumDias->isChecked());
}

// Several single days may be checked together, so the other days are left alone and just "all
// days" and the number of days are cleared.
void TFormPrefAsist::CBLunesClick(QCheckBox* caja) {
  if (!caja->isChecked()) return;
  CBTodosDias->setChecked(false);
  CBNumDias->setChecked(false);
  EdNumDias->setEnabled(false);
}

// Works from the text now in the line edit and the week size of the model. The returned text is
// shown in either case; the notice appears when the result is not complete and is wiped by the
// next addition that is.
void TFormPrefAsist::BAnadirClick() {
  const ResultadoAsistente r = AnadirClausulas(Muestra(), Opciones(), m_.Dias, m_.Horas);
  LAviso->setText(r.completo ? QString()
                             : Tr("SNoCabeClausula", "La cláusula no cabe en la preferencia: la muestra no cambia."));
  PonerMuestra(r.texto);
}

// Kind, hours and days keep their values, so the same clause can be added again to the emptied
// sample.
void TFormPrefAsist::BBorrarClick() {
  EdMuestra->clear();
  LAviso->clear();
}

}  // namespace vardes::ui
