/*
 * Guides the user through ten data entry steps by driving a tab widget that belongs to someone
 * else. A step number selects an entry of a fixed table, which supplies the page to show, the text
 * and the help context. Showing a step hides all the pages and then reveals the one it needs;
 * closing puts back the visibility recorded at the start. The caller adds its own actions through
 * optional callbacks. The window has no title bar, so it handles its own dragging.
 */
#include "setup/ui/form_asistente.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/traduccion.h"

namespace vardes::ui {

namespace {

// pagina is matched against the object name of a tab page, not its title. clave and texto go
// together to MensajeSeccion, and ayuda is the number given to the help callback.
struct PasoGuia {
  const char* pagina;
  const char* clave;
  const char* texto;
  int ayuda;
};

// The order is the order of the steps. Teachers, groups and rooms appear twice, to be filled in at
// steps 2 to 4 and checked at 8 to 10, so a page name does not identify a step. A change in the
// number of entries must also be made in the limit in BSiguienteClick.
const PasoGuia PASOS[10] = {
    {"TabNomAsg", "LTextoNomAsg", "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.",
     1032},
    {"TabProfes", "LTextoProfes", "Complete la ficha de todos los profesores, incluyendo las preferencias.", 1033},
    {"TabGrupos", "LTextoGrupos", "Complete la ficha de todos los grupos, incluyendo las preferencias.", 1034},
    {"TabAulas", "LTextoAulas", "Complete la ficha de todas las aulas, incluyendo las preferencias.", 1035},
    {"TabDepart", "LTextoDepart",
     "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles", 1036},
    {"TabAsig", "LTextoAsig", "Escriba una línea para cada asignatura de cada grupo.", 1038},
    {"TabConex", "LTextoConex", "Revise las conexiones.", 1040},
    {"TabProfes", "LTextoProfes2", "Revise las horas de todos los profesores, comprobando las sumas.", 1033},
    {"TabGrupos", "LTextoGrupos2", "Revise las horas de todos los grupos, comprobando las sumas.", 1034},
    {"TabAulas", "LTextoAulas2", "Revise las horas de todas las aulas, comprobando las sumas.", 1035},
};

// The buttons take no keyboard focus by click or Tab; the letters marked with & still work as
// shortcuts.
QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// The position of a page of the data frame, by its name; -1 when absent.
int IndicePagina(QTabWidget* p, const char* nombre) {
  // The first match wins. Callers must handle -1 before using the result as an index.
  for (int i = 0; i < p->count(); ++i)
    if (p->widget(i)->objectName() == nombre) return i;
  return -1;
}

}  // namespace

// paginas may be null: the guide then shows only texts and help.
TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(QTabWidget* paginas, TDataMod& dm, PantallaAsistente pantalla,
                                                     QWidget* padre)
    : QDialog(padre, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      paginas_(paginas),
      dm_(dm),
      pantalla_(std::move(pantalla)) {
  setObjectName("AsistenteEntrarDatos");
  setWindowTitle(QString::fromUtf8("Asistente para entrada de datos"));
  // Not modal, so the user can work in the pages while the guide is open.
  setModal(false);
  auto* Draw3D1 = new QFrame(this);
  Draw3D1->setObjectName("Draw3D1");
  Draw3D1->setStyleSheet(
      "QFrame#Draw3D1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2c5d9c, stop:1 #9cc3ef); "
      "border: 1px solid #1c3d6c; } QLabel { color: white; }");
  LTexto = new QLabel(Draw3D1);
  LTexto->setObjectName("LTexto");
  LTexto->setWordWrap(true);
  LTexto->setFixedWidth(500);
  QFont negrita = LTexto->font();
  negrita.setBold(true);
  LTexto->setFont(negrita);
  // The label is still empty when adjustSize runs below, so room for two lines is reserved now.
  // The bold font is set first because the measure depends on it.
  LTexto->setMinimumHeight(2 * LTexto->fontMetrics().height() + 2);
  LTitulo = new QLabel(QString::fromUtf8("Asistente para entrada de datos"), Draw3D1);
  LTitulo->setObjectName("LTitulo");
  auto* BAnterior = Boton(Draw3D1, "BAnterior", "&Anterior");
  auto* BSiguiente = Boton(Draw3D1, "BSiguiente", "&Siguiente");
  auto* BAyuda = Boton(Draw3D1, "BAyuda", "A&yuda");
  auto* BCerrar = Boton(Draw3D1, "BCerrar", "&Cerrar");
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BSiguienteClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAyudaClick);
  // The help key opens the step's topic too.
  auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
  connect(f1, &QShortcut::activated, this, &TFormAsistenteEntrarDatos::BAyudaClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BCerrarClick);
  auto* botones = new QHBoxLayout;
  botones->addWidget(BAnterior);
  botones->addWidget(BSiguiente);
  botones->addStretch();
  botones->addWidget(LTitulo);
  botones->addStretch();
  botones->addWidget(BAyuda);
  botones->addWidget(BCerrar);
  auto* interior = new QVBoxLayout(Draw3D1);
  interior->setContentsMargins(4, 2, 4, 2);
  interior->setSpacing(1);
  interior->addWidget(LTexto);
  interior->addLayout(botones);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Draw3D1);
  // The frame and labels cover the window and would receive the mouse first, so they are watched
  // for dragging. The buttons are left out and keep their normal clicks.
  for (QObject* o : {static_cast<QObject*>(Draw3D1), static_cast<QObject*>(LTexto), static_cast<QObject*>(LTitulo)})
    o->installEventFilter(this);
  adjustSize();
  setFixedWidth(std::max(507, width()));

  // Near the bottom right corner of the screen.
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->availableGeometry();
    // For an available area of 1920 by 1040 and a width of 520, the window goes to x 1390, y 890.
    move(r.width() - width() - 10, r.height() - 150);
  }
  PrepararPantalla();
  MostrarPaso();
}

// Runs again at each step, so visibility is recorded only while the list is empty. Recording it
// later would save the guide's own single visible page in place of the original state.
void TFormAsistenteEntrarDatos::PrepararPantalla() {
  if (paginas_) {
    auto copiando = dm_.Copiando();
    if (visiblesAntes_.empty())
      for (int i = 0; i < paginas_->count(); ++i) visiblesAntes_.push_back(paginas_->isTabVisible(i));
    for (int i = 0; i < paginas_->count(); ++i) paginas_->setTabVisible(i, false);
  }
  if (pantalla_.Preparar) pantalla_.Preparar();
}

// A page whose index lies beyond the recorded list counts as hidden, which also keeps the lookup
// within bounds.
void TFormAsistenteEntrarDatos::RestaurarPantalla() {
  if (paginas_) {
    auto copiando = dm_.Copiando();
    // The pages the frame showed come back; the others stay hidden.
    for (int i = 0; i < paginas_->count(); ++i)
      paginas_->setTabVisible(
          i, static_cast<std::size_t>(i) < visiblesAntes_.size() && visiblesAntes_[static_cast<std::size_t>(i)]);
  }
  if (pantalla_.Restaurar) pantalla_.Restaurar();
}

// Step 8, for example, reads PASOS[7]: page TabProfes, text LTextoProfes2, context 1033. Text and
// context are set before the early returns, so help matches the step even when its page is absent.
void TFormAsistenteEntrarDatos::MostrarPaso() {
  PrepararPantalla();
  const PasoGuia& p = PASOS[paso_ - 1];
  LTexto->setText(QString::fromStdString(MensajeSeccion("AsistenteEntrarDatos", p.clave, p.texto)));
  contexto_ = p.ayuda;
  if (!paginas_) return;
  const int i = IndicePagina(paginas_, p.pagina);
  if (i < 0) return;
  // PrepararPantalla has just hidden this page, so it is shown again before it becomes current.
  paginas_->setTabVisible(i, true);
  paginas_->setCurrentIndex(i);
}

// Stops at step 1 without wrapping round, which keeps paso_ - 1 from going negative.
void TFormAsistenteEntrarDatos::BAnteriorClick() {
  if (paso_ <= 1) return;
  --paso_;
  MostrarPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick() {
  // 10 is the size of PASOS, so the highest index used is 9.
  if (paso_ >= 10) return;
  ++paso_;
  MostrarPaso();
}

// Maps a help context to its page; an unknown number gives an empty string, which callers must
// expect. A new context in PASOS needs a case here. 10003 belongs to no step and gives the general
// page.
QString TFormAsistenteEntrarDatos::PaginaAyuda(int contexto) {
  switch (contexto) {
    case 1032:
      return "asistente_nomasg.html";
    case 1033:
      return "asistente_profes.html";
    case 1034:
      return "asistente_grupos.html";
    case 1035:
      return "asistente_aulas.html";
    case 1036:
      return "asistente_depart.html";
    case 1038:
      return "asistente_asig.html";
    case 1040:
      return "asistente_conex.html";
    case 10003:
      return "asistente.html";
    default:
      return {};
  }
}

void TFormAsistenteEntrarDatos::BAyudaClick() {
  if (pantalla_.Ayuda) pantalla_.Ayuda(contexto_);
}

// Hides the window without destroying it, and leaves paso_ as it was.
void TFormAsistenteEntrarDatos::BCerrarClick() {
  if (pantalla_.ActualizarTitulo) pantalla_.ActualizarTitulo();
  RestaurarPantalla();
  hide();
}

// Global coordinates, because the event may come from a child widget whose local origin differs
// from the window's.
void TFormAsistenteEntrarDatos::mousePressEvent(QMouseEvent* e) {
  ancla_ = e->globalPosition().toPoint();
}

// The window moves when the button is released, not while the mouse is travelling.
void TFormAsistenteEntrarDatos::mouseReleaseEvent(QMouseEvent* e) {
  Mover(e->globalPosition().toPoint());
}

// The type is checked before each cast. The event then goes on to the base class and is not
// swallowed here.
bool TFormAsistenteEntrarDatos::eventFilter(QObject* objeto, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) mousePressEvent(static_cast<QMouseEvent*>(e));
  if (e->type() == QEvent::MouseButtonRelease) mouseReleaseEvent(static_cast<QMouseEvent*>(e));
  return QDialog::eventFilter(objeto, e);
}

// Shifts the window by the distance from the press: from (800, 600) to (760, 630) is 40 left and
// 30 down.
void TFormAsistenteEntrarDatos::Mover(const QPoint& global) {
  QPoint destino = pos() + (global - ancla_);
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    // On a screen 1920 wide, a window of 520 may have x from 0 to 1400, so 1500 becomes 1400. The
    // inner max keeps the upper limit from falling below 0 when the window is wider than the
    // screen, as std::clamp requires ordered limits.
    destino.setX(std::clamp(destino.x(), 0, std::max(0, r.width() - width())));
    destino.setY(std::clamp(destino.y(), 0, std::max(0, r.height() - height())));
  }
  move(destino);
}

}  // namespace vardes::ui
