/*
 * Edits a private copy of the preset records and hands it over whole when the user accepts.
 * actual_ is the record on display: Mostrar copies it into the controls and Tomar copies the
 * controls back on each change, while mostrando_ keeps the first from setting off the second.
 * Moving between records therefore needs no saving step. The window's list, its current index and
 * the file are touched only in BOKClick.
 */
#include "generation/ui/form_confgenav2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "generation/confgen.h"
#include "generation/ui/navegador.h"

namespace vardes::ui {

TFormConfGenAv2::TFormConfGenAv2(QWidget* padre, VentanaGeneracion& v, const PesosGen& actuales, Dialogos* dialogos)
    : QDialog(padre), v_(v), dialogos_(dialogos), registros_(v.ConfGen) {
  setObjectName("FormConfGenAv2");
  setWindowTitle("Configurar generación avanzada");

  wwDBEdit1 = new QPlainTextEdit(this);
  wwDBEdit1->setObjectName("wwDBEdit1");
  wwDBEdit1->setFixedHeight(64);
  wwDBEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The signal fires for changes made by code too, so Tomar tests mostrando_. Tomar also reads the
  // five spin boxes, so the text must not be changed before they have been created below.
  connect(wwDBEdit1, &QPlainTextEdit::textChanged, this, [this] { Tomar(); });

  auto* rejilla = new QGridLayout;
  const struct {
    QSpinBox** spin;
    const char* nombre;
    const char* etiqueta;
    const char* rotulo;
  } pesos[] = {{&wwDBSpinEdit1, "wwDBSpinEdit1", "LHuecos", "Huecos:"},
               {&wwDBSpinEdit2, "wwDBSpinEdit2", "LProhibiciones", "Prohibiciones:"},
               {&wwDBSpinEdit3, "wwDBSpinEdit3", "LPreferencias", "Preferencias:"},
               {&wwDBSpinEdit4, "wwDBSpinEdit4", "LAlternancia", "Alternancia"},
               {&wwDBSpinEdit5, "wwDBSpinEdit5", "LPonderacion", "Ponderación"}};
  int fila = 0;
  for (const auto& p : pesos) {
    auto* l = new QLabel(p.rotulo, this);
    l->setObjectName(p.etiqueta);
    *p.spin = new QSpinBox(this);
    (*p.spin)->setObjectName(p.nombre);
    (*p.spin)->setRange(0, 100);
    (*p.spin)->setSingleStep(1);
    // Connected after the range is set, so that preparing one box does not call Tomar while the
    // later ones are still null.
    connect(*p.spin, &QSpinBox::valueChanged, this, [this](int) { Tomar(); });
    rejilla->addWidget(l, fila, 0);
    rejilla->addWidget(*p.spin, fila, 1);
    ++fila;
  }
  auto* nota = new QLabel(
      "Peso específico de las horas que incumplen las condiciones Se usa para elegir la mejor de las "
      "combinaciones encontradas",
      this);
  nota->setObjectName("LNota");
  nota->setWordWrap(true);
  // The note spans the rows added by the loop, five here, so it can only be placed once fila has
  // its final value.
  rejilla->addWidget(nota, 0, 2, fila, 1);
  rejilla->setColumnStretch(2, 1);

  wwDBNavigator1 = CrearNavegador(this, "wwDBNavigator1",
                                  {BotonNavegador::First, BotonNavegador::Prior, BotonNavegador::Next,
                                   BotonNavegador::Last, BotonNavegador::Insert, BotonNavegador::Delete},
                                  [this](BotonNavegador b) {
                                    switch (b) {
                                      case BotonNavegador::First:
                                        Ir(0);
                                        break;
                                      case BotonNavegador::Prior:
                                        // Targets outside the list are left to Ir, which limits
                                        // them: Prior on record 0 asks for -1 and stays on 0.
                                        Ir(actual_ - 1);
                                        break;
                                      case BotonNavegador::Next:
                                        Ir(actual_ + 1);
                                        break;
                                      case BotonNavegador::Last:
                                        Ir(int(registros_.size()) - 1);
                                        break;
                                      case BotonNavegador::Insert:
                                        Insertar();
                                        break;
                                      case BotonNavegador::Delete:
                                        Borrar();
                                        break;
                                    }
                                  });

  BOK = new QPushButton("&OK", this);
  BOK->setObjectName("BOK");
  connect(BOK, &QPushButton::clicked, this, &TFormConfGenAv2::BOKClick);

  auto* capa = new QVBoxLayout(this);
  auto* lDescrip = new QLabel("Descripción:", this);
  lDescrip->setObjectName("LDescripcion");
  capa->addWidget(lDescrip);
  capa->addWidget(wwDBEdit1);
  capa->addLayout(rejilla);
  auto* pie = new QHBoxLayout;
  pie->addWidget(wwDBNavigator1);
  pie->addStretch();
  pie->addWidget(BOK);
  capa->addLayout(pie);
  resize(460, 300);

  // The record of the weights in force, else the first.
  actual_ = 0;
  // When several records carry the same weights, the first of them is opened.
  for (std::size_t k = 0; k < registros_.size(); ++k)
    if (registros_[k].Pesos == actuales) {
      actual_ = int(k);
      break;
    }
  Mostrar();
}

// Fills the controls from the current record. With no valid record, as after the last one is
// deleted and actual_ is -1, they show an empty one and are disabled. mostrando_ must cover the
// whole filling: otherwise the first setPlainText would run Tomar, which would write the weights
// of the record shown before into the new one.
void TFormConfGenAv2::Mostrar() {
  mostrando_ = true;
  const bool hay = actual_ >= 0 && actual_ < int(registros_.size());
  const RegistroConfGen r = hay ? registros_[std::size_t(actual_)] : RegistroConfGen{};
  wwDBEdit1->setPlainText(QString::fromStdString(r.Descrip));
  wwDBSpinEdit1->setValue(r.Pesos.Huecos);
  wwDBSpinEdit2->setValue(r.Pesos.Prohib);
  wwDBSpinEdit3->setValue(r.Pesos.Prefer);
  wwDBSpinEdit4->setValue(r.Pesos.Alter);
  wwDBSpinEdit5->setValue(r.Pesos.Ponder);
  for (QWidget* w : std::initializer_list<QWidget*>{wwDBEdit1, wwDBSpinEdit1, wwDBSpinEdit2, wwDBSpinEdit3,
                                                    wwDBSpinEdit4, wwDBSpinEdit5})
    w->setEnabled(hay);
  mostrando_ = false;
}

// Copies the six controls into the current record after each edit. It does nothing while Mostrar
// is filling them or when there is no record to write to.
void TFormConfGenAv2::Tomar() {
  if (mostrando_ || actual_ < 0 || actual_ >= int(registros_.size())) return;
  RegistroConfGen& r = registros_[std::size_t(actual_)];
  // DESCRIP holds 200 characters of one line.
  QString d = wwDBEdit1->toPlainText();
  d.replace('\n', ' ');
  // The cut counts Qt's UTF-16 units and comes before the conversion to UTF-8, so accented text
  // can take more than 200 bytes: an "ó" counts as one here and becomes two.
  r.Descrip = d.left(200).toStdString();
  r.Pesos.Huecos = wwDBSpinEdit1->value();
  r.Pesos.Prohib = wwDBSpinEdit2->value();
  r.Pesos.Prefer = wwDBSpinEdit3->value();
  r.Pesos.Alter = wwDBSpinEdit4->value();
  r.Pesos.Ponder = wwDBSpinEdit5->value();
}

// Limits the target to the list: with three records Ir(3) shows record 2 and Ir(-1) record 0. An
// empty list has to leave first, because std::clamp needs an upper bound that is not below the
// lower one.
void TFormConfGenAv2::Ir(int registro) {
  if (registros_.empty()) return;
  actual_ = std::clamp(registro, 0, int(registros_.size()) - 1);
  Mostrar();
}

void TFormConfGenAv2::Insertar() {
  // A new record goes before the current one, as the navigator inserts.
  const std::size_t pos = registros_.empty() ? 0 : std::size_t(std::max(actual_, 0));
  // With actual_ at 2 the new record becomes number 2 and the old one moves to 3. In an empty list
  // actual_ may be -1, so position 0 is used.
  registros_.insert(registros_.begin() + std::ptrdiff_t(pos), RegistroConfGen{"", PesosGen{0, 0, 0, 0, 0}});
  actual_ = int(pos);
  Mostrar();
  wwDBEdit1->setFocus();
}

void TFormConfGenAv2::Borrar() {
  if (actual_ < 0 || actual_ >= int(registros_.size())) return;
  // Nothing reaches the table before "&OK": a deletion needs no question.
  registros_.erase(registros_.begin() + actual_);
  // The record after the deleted one takes its index and is shown next. Deleting the last of three
  // gives min(2, 1) = 1, the one before it; deleting the only record gives -1, which Mostrar shows
  // as disabled controls.
  actual_ = std::min(actual_, int(registros_.size()) - 1);
  Mostrar();
}

// The file is written before the window's list is replaced, so a failed write leaves that list as
// it was and the dialog open with the edits still in it. With an empty file name nothing is
// written and the records are accepted for the window alone.
void TFormConfGenAv2::BOKClick() {
  Tomar();
  std::string error;
  if (!v_.ArchivoConfGen.empty() && !CrearConfGen(v_.ArchivoConfGen, registros_, &error)) {
    const QString texto =
        QString::fromStdString(vardes::Mensaje("SNoGuardaConfGen", "No se han guardado las configuraciones:")) + "\n" +
        QString::fromStdString(error);
    const QString titulo = QString::fromStdString(vardes::Mensaje("SAtencion", "Atención"));
    if (dialogos_)
      dialogos_->mensaje(this, texto, titulo, Botones::Aceptar, Icono::Exclamacion);
    else
      QMessageBox::warning(this, titulo, texto);
    return;
  }
  v_.ConfGen = registros_;
  // An empty list leaves actual_ at -1; the window gets 0 instead, and those who read the index
  // compare it with the size of the list.
  v_.RegistroActual = std::max(actual_, 0);
  accept();
}

}  // namespace vardes::ui
