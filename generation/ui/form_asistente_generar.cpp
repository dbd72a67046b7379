/*
 * Walks the user through choosing what a timetable generation handles and how hard it tries, then
 * hands both choices to the Generar callback. The first show activates the window once; from there
 * the buttons change paso_ and MostrarPasoGenerar redraws the step. Step 1 works out its counts,
 * captions and enabled options from the model on each visit, so going back shows the model as it
 * then stands. The two radio groups hold the answers between steps, and ModoElegido and
 * PreajusteElegido read them at step 3, where the callback runs before the dialog is accepted.
 */
#include "generation/ui/form_asistente_generar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/colocacion.h"
#include "generation/bloques.h"
#include "platform/text.h"

namespace vardes::ui {

namespace {

// Adds one radio button to a frame, below those added before it. The frame must already have its
// layout, because padre->layout() is used without a test; that is why a QVBoxLayout is created on
// each frame before the first call. Joining the group is what makes checking one option uncheck
// the others.
QRadioButton* Opcion(QWidget* padre, QButtonGroup* grupo, const char* nombre, const char* rotulo) {
  auto* b = new QRadioButton(rotulo, padre);
  b->setObjectName(nombre);
  grupo->addButton(b);
  padre->layout()->addWidget(b);
  return b;
}

}  // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* padre, Modelo& m, InicioAsistente inicio)
    : QDialog(padre), m_(m) {
  setObjectName("FormAsistenteGenerar");
  setWindowTitle("Asistente para generar horarios");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // The way the wizard was opened travels as a number in a dynamic property, which FormActivate
  // reads back: 2 and 3 preselect an option.
  setProperty("Tag", static_cast<int>(inicio));

  Draw3D1 = new QFrame(this);
  Draw3D1->setObjectName("Draw3D1");
  new QVBoxLayout(Draw3D1);
  auto* g1 = new QButtonGroup(Draw3D1);
  RBPonerTodas = Opcion(Draw3D1, g1, "RBPonerTodas", "Poner todas las sesiones.");
  RBPonerNoColocadas = Opcion(Draw3D1, g1, "RBPonerNoColocadas", "Poner las sesiones no colocadas.");
  RBPonerEditada = Opcion(Draw3D1, g1, "RBPonerEditada", "Poner sesión editada.");
  RBPonerActual = Opcion(Draw3D1, g1, "RBPonerActual", "Poner sesión actual (de lista de no colocadas)");
  RBMoverNoCondic = Opcion(Draw3D1, g1, "RBMoverNoCondic", "Mover las sesiones que no cumplen las condiciones.");
  RBMoverMarcadas = Opcion(Draw3D1, g1, "RBMoverMarcadas", "Mover las sesiones marcadas.");
  RBMoverEditada = Opcion(Draw3D1, g1, "RBMoverEditada", "Mover sesión editada.");
  RBMoverActual = Opcion(Draw3D1, g1, "RBMoverActual", "Mover sesión actual.");
  RBPonerNoColocadas->setChecked(true);
  Draw3D1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

  Draw3D2 = new QFrame(this);
  Draw3D2->setObjectName("Draw3D2");
  new QVBoxLayout(Draw3D2);
  auto* g2 = new QButtonGroup(Draw3D2);
  RBPrueba = Opcion(Draw3D2, g2, "RBPrueba", "Hacer una generación rápida para comprobar incompatibilidades.");
  RBMedia1 = Opcion(Draw3D2, g2, "RBMedia1", "Generar a potencia media y condiciones normales.");
  RBMedia2 = Opcion(Draw3D2, g2, "RBMedia2", "Generar a potencia media y condiciones fuertes.");
  RBAlta = Opcion(Draw3D2, g2, "RBAlta", "Generar a potencia alta y condiciones fuertes.");
  RBMedia1->setChecked(true);
  CBMostrarCambios = new QCheckBox("Mostrar cambios.", Draw3D2);
  CBMostrarCambios->setObjectName("CBMostrarCambios");
  Draw3D2->layout()->addWidget(CBMostrarCambios);
  Draw3D2->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

  Draw3Dbajo = new QFrame(this);
  Draw3Dbajo->setObjectName("Draw3Dbajo");
  Draw3Dbajo->setFrameShape(QFrame::StyledPanel);
  auto* bajo = new QHBoxLayout(Draw3Dbajo);
  LTitulo = new QLabel("Asistente para generar horarios", Draw3Dbajo);
  LTitulo->setObjectName("LTitulo");
  QFont f = LTitulo->font();
  f.setBold(true);
  LTitulo->setFont(f);
  bajo->addWidget(LTitulo, 1);
  // Each row holds the address of a member pointer, so the loop creates the button and fills the
  // member in one go. The connections must come after the loop, since before it the members are
  // still null. Auto-default is turned off so that Enter does not press one of these buttons.
  const struct {
    QPushButton** b;
    const char* nombre;
    const char* rotulo;
  } botones[] = {{&BAyuda, "BAyuda", "A&yuda"},
                 {&BCerrar, "BCerrar", "&Cerrar"},
                 {&BAnterior, "BAnterior", "&Anterior"},
                 {&BSiguiente, "BSiguiente", "&Siguiente"}};
  for (const auto& b : botones) {
    *b.b = new QPushButton(b.rotulo, Draw3Dbajo);
    (*b.b)->setObjectName(b.nombre);
    (*b.b)->setAutoDefault(false);
    bajo->addWidget(*b.b);
  }
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAyudaClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteGenerar::BCerrarClick);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteGenerar::BSiguienteClick);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Draw3D1, 1);
  capa->addWidget(Draw3D2, 1);
  capa->addWidget(Draw3Dbajo);
  resize(520, 330);

  // The captions are kept before the window is translated: the counts and
  // session texts are added to the designed captions.
  for (QRadioButton* b : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic, RBMoverMarcadas,
                          RBMoverEditada, RBMoverActual})
    RotulosAsistente << b->text();
}

// Only the first show activates the wizard. Hiding and showing it again keeps the step and the
// choices, because FormActivate sets activado_.
void TFormAsistenteGenerar::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!activado_) FormActivate();
}

// Keeps the distance from the window's corner to the pointer, which mouseMoveEvent subtracts
// again. With the corner at (100, 100) and a press at (130, 110) the distance is (30, 10);
// dragging to (150, 140) puts the corner at (120, 130).
void TFormAsistenteGenerar::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) arrastre_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
  QDialog::mousePressEvent(e);
}

void TFormAsistenteGenerar::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - arrastre_);
  QDialog::mouseMoveEvent(e);
}

// Starts at step 1 with the option that fits the way of opening. The preselection comes before
// MostrarPasoGenerar, which may still replace it: an option whose session does not qualify is
// disabled there and loses its check, and a timetable with nothing placed goes straight to step 2.
void TFormAsistenteGenerar::FormActivate() {
  activado_ = true;
  const int tag = property("Tag").toInt();
  if (tag == 2) RBPonerActual->setChecked(true);
  if (tag == 3) RBMoverActual->setChecked(true);
  paso_ = 1;
  MostrarPasoGenerar();
}

// Going back from step 2 evaluates step 1 again, and when no session is placed that brings the
// wizard back to step 2 at once.
void TFormAsistenteGenerar::BAnteriorClick() {
  if (paso_ <= 1) return;
  --paso_;
  MostrarPasoGenerar();
}

void TFormAsistenteGenerar::BSiguienteClick() {
  if (paso_ >= 9) return;
  ++paso_;
  MostrarPasoGenerar();
}

void TFormAsistenteGenerar::BCerrarClick() {
  reject();
}

void TFormAsistenteGenerar::BAyudaClick() {
  if (Ayuda) Ayuda();
}

// Hides both frames first, so that a step shows just its own. Step 3 shows none: it reads the
// choices, makes the request and closes.
void TFormAsistenteGenerar::MostrarPasoGenerar() {
  Draw3D1->hide();
  Draw3D2->hide();
  if (paso_ == 1) {
    int colocadas = 0, sinColocar = 0, marcadas = 0;
    // UltimaSesion is an index, not a count, so the loop includes it. An Inicio of 0 or more means
    // the session is placed, a negative one that it is not.
    for (int i = 0; i <= m_.UltimaSesion; ++i) {
      const TSesion& x = m_.ListaSesiones[i];
      if (x.Marcas & MARCA_MARCADA) ++marcadas;
      if (!SesionReal(x)) continue;
      (x.Inicio >= 0 ? colocadas : sinColocar) += 1;
    }
    // With nothing placed there is nothing to move or to complete, so the full run is chosen and
    // step 1 is skipped. paso_ has to change before the nested call, which would otherwise come
    // back here without end.
    if (colocadas == 0) {
      RBPonerTodas->setChecked(true);
      paso_ = 2;
      MostrarPasoGenerar();
      return;
    }
    Draw3D1->show();
    // kept is the position in RotulosAsistente, filled in the constructor in the order of its
    // list: 0 to 2 for the placing options after the first, 3 for RBMoverNoCondic, 4 to 6 for the
    // other moving options. Starting from the stored caption keeps a second visit from adding a
    // second pair of brackets.
    auto conTexto = [this](QRadioButton* b, int kept, const QString& extra) {
      b->setText(RotulosAsistente[kept] + " (" + extra + ")");
    };
    auto texto = [this](int s) { return QString::fromStdString(text::cp1252ToUtf8(TextoSesion(m_, s))); };
    // The current and the edited session may be indexes outside the list. The range test comes
    // first, so such an index counts as neither placed nor unplaced and its options stay disabled.
    auto colocada = [this](int s) { return s >= 0 && s <= m_.UltimaSesion && m_.ListaSesiones[s].Inicio >= 0; };
    auto sinColocarSes = [this](int s) { return s >= 0 && s <= m_.UltimaSesion && m_.ListaSesiones[s].Inicio < 0; };
    // Only RBPonerNoColocadas keeps the state set here; the other two are decided again below,
    // each by its own session.
    for (QRadioButton* b : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual}) b->setEnabled(true);
    if (sinColocar == 0) {
      for (QRadioButton* b : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual}) b->setEnabled(false);
    } else {
      conTexto(RBPonerNoColocadas, 0, QString::number(sinColocar));
    }
    RBPonerActual->setEnabled(false);
    if (sinColocarSes(m_.SesionActual)) {
      conTexto(RBPonerActual, 2, texto(m_.SesionActual));
      RBPonerActual->setEnabled(true);
    }
    RBPonerEditada->setEnabled(false);
    if (sinColocarSes(m_.SesionEditada)) {
      conTexto(RBPonerEditada, 1, texto(m_.SesionEditada));
      RBPonerEditada->setEnabled(true);
    }
    RBMoverMarcadas->setEnabled(marcadas > 0);
    if (marcadas > 0) conTexto(RBMoverMarcadas, 4, QString::number(marcadas));
    RBMoverEditada->setEnabled(false);
    if (colocada(m_.SesionEditada)) {
      conTexto(RBMoverEditada, 5, texto(m_.SesionEditada));
      RBMoverEditada->setEnabled(true);
    }
    RBMoverActual->setEnabled(false);
    if (colocada(m_.SesionActual)) {
      conTexto(RBMoverActual, 6, texto(m_.SesionActual));
      RBMoverActual->setEnabled(true);
    }
    // A greyed-out choice cannot stay chosen: moving the sessions that break
    // the conditions, which every timetable offers and which keeps it, takes
    // its place.
    for (QRadioButton* b :
         {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverMarcadas, RBMoverEditada, RBMoverActual})
      if (b->isChecked() && !b->isEnabled()) RBMoverNoCondic->setChecked(true);
  } else if (paso_ == 2) {
    Draw3D2->show();
    // The quick test run is offered only for a full run.
    RBPrueba->setEnabled(RBPonerTodas->isChecked());
    // Disabling a radio button does not uncheck it. If the quick run was chosen and the user then
    // went back and picked another option in step 1, the check moves to RBMedia1.
    if (!RBPrueba->isEnabled() && RBPrueba->isChecked()) RBMedia1->setChecked(true);
  } else if (paso_ == 3) {
    const std::string modo = ModoElegido();
    // Both "actual" options are sent as the mode of the edited session, so SesionEditada has to
    // name the current session before the request is made.
    if (RBPonerActual->isChecked() || RBMoverActual->isChecked()) m_.SesionEditada = m_.SesionActual;
    if (Generar) Generar(modo, PreajusteElegido(), CBMostrarCambios->isChecked());
    accept();
  }
}

// Turns the checked option of step 1 into a mode. Eight options give six modes: RBPonerActual
// shares ModoPonerEditada with RBPonerEditada, and RBMoverActual shares ModoMoverEditada with
// RBMoverEditada. If none is checked, the unplaced sessions are placed.
std::string TFormAsistenteGenerar::ModoElegido() const {
  const std::pair<QRadioButton*, std::string_view> modos[] = {
      {RBPonerTodas, ModoPonerTodas},       {RBPonerNoColocadas, ModoPonerNoColocadas},
      {RBPonerEditada, ModoPonerEditada},   {RBPonerActual, ModoPonerEditada},
      {RBMoverNoCondic, ModoMoverNoCondic}, {RBMoverMarcadas, ModoMoverMarcadas},
      {RBMoverEditada, ModoMoverEditada},   {RBMoverActual, ModoMoverEditada}};
  for (const auto& [b, modo] : modos)
    if (b->isChecked()) return std::string(modo);
  return std::string(ModoPonerNoColocadas);
}

// The quick run counts only while it is enabled. Checked but disabled it falls through, and as its
// group allows one check, the two tests that follow fail and the result is Media1, which is also
// the answer when nothing is checked.
Preajuste TFormAsistenteGenerar::PreajusteElegido() const {
  if (RBPrueba->isChecked() && RBPrueba->isEnabled()) return Preajuste::Prueba;
  if (RBMedia2->isChecked()) return Preajuste::Media2;
  if (RBAlta->isChecked()) return Preajuste::Alta;
  return Preajuste::Media1;
}

}  // namespace vardes::ui
