/*
 * Runs the automatic organizer from a dialog and acts as its host at the same time. Preparar hands
 * over the organizer, a run button calls BOrganizarClick, and Organizar stays on the stack until
 * the run ends, calling back for the time, progress, texts and pumps. Bombear processes window
 * events inside that call, so a button handler can run in the middle of a run; ejecutando_ tells
 * it so, and cerrarAlTerminar_ puts off closing until Organizar has returned. The clock measures
 * from Empezar to the stop.
 */
#include "organizer/ui/organizar_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vardes::grupos::ui {

namespace {

// Pads on the left to five places, so 42 gets three spaces before it; a longer number is kept
// whole.
QString Cinco(int n) {
  return QString("%1").arg(n, 5);
}

QString Bytes(long n) {
  return QString::number(n) + " bytes";
}

QLabel* Etiqueta(QWidget* padre, const QString& texto, const char* nombre = nullptr) {
  auto* l = new QLabel(texto, padre);
  if (nombre) l->setObjectName(nombre);
  return l;
}

}  // namespace

TFormOrganizar::TFormOrganizar(QWidget* padre, DialogosGrupos& dialogos, const QString& titulo,
                               const Numeracion& letras)
    : QDialog(padre), dialogos_(dialogos) {
  setObjectName("TFormOrganizar");
  setWindowTitle(titulo);
  // The widgets come first: the lines below check and hide some of them, and MostrarReloj needs
  // its label as well as reloj_.
  CrearComponentes();
  // The alphabet's numeric value serves as the button's id, so it has to be 0, 1 or 2. This
  // replaces the choice CrearAlfabeto had checked.
  rgGru_->button(static_cast<int>(letras.Grupos))->setChecked(true);
  rgDiv_->button(static_cast<int>(letras.Divisiones))->setChecked(true);
  rgCon_->button(static_cast<int>(letras.Conexiones))->setChecked(true);
  bParar_->hide();
  cronometro_.start();
  // The clock counts the run's time: it stands at zero until a run starts and
  // stops with it.
  reloj_ = new QTimer(this);
  reloj_->setObjectName("RelojRun");
  connect(reloj_, &QTimer::timeout, this, [this] { MostrarReloj(); });
  MostrarReloj();
}

// Fills the caller's group pointer through the reference and returns the box for the layout. Each
// button's id is its place in textos, which ties the order of the texts to the values of Alfabeto.
// With the name RGGru the buttons are called RGGru0 to RGGru2.
QWidget* TFormOrganizar::CrearAlfabeto(const char* nombre, const QString& titulo, Alfabeto elegido,
                                       QButtonGroup*& grupo) {
  auto* caja = new QGroupBox(titulo, this);
  caja->setObjectName(nombre);
  auto* capa = new QHBoxLayout(caja);
  capa->setContentsMargins(6, 2, 6, 2);
  grupo = new QButtonGroup(caja);
  const char* textos[] = {"A,B,C ...", "1,2,3 ...", "a,b,c ..."};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(textos[i], caja);
    b->setObjectName(QString(nombre) + QString::number(i));
    grupo->addButton(b, i);
    capa->addWidget(b);
  }
  grupo->button(static_cast<int>(elegido))->setChecked(true);
  return caja;
}

void TFormOrganizar::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setSpacing(4);
  auto* cabecera = new QHBoxLayout;
  auto* organizar = Etiqueta(this, "ORGANIZAR");
  organizar->setStyleSheet("font-size: 16pt; font-weight: bold; color: #1f3a68;");
  cabecera->addWidget(organizar);
  cabecera->addWidget(Etiqueta(this, "VARDEWIN T-12"));
  cabecera->addStretch();
  ovcClockTotal_ = Etiqueta(this, "", "OvcClockTotal");
  ovcClockTotal_->setStyleSheet("background: black; color: yellow; font-family: monospace; padding: 2px 6px;");
  cabecera->addWidget(ovcClockTotal_);
  capa->addLayout(cabecera);

  auto* memoria = new QHBoxLayout;
  memoria->addWidget(Etiqueta(this, "Memoria ocupada:"));
  memoria->addWidget(labMemDisp_ = Etiqueta(this, "", "LabMemDisp"));
  memoria->addStretch();
  capa->addLayout(memoria);
  // Each counter keeps room for six digits, and a gap parts it from the next title.
  auto* cuentas = new QHBoxLayout;
  cuentas->setSpacing(4);
  cuentas->addWidget(Etiqueta(this, "ALUMNOS:"));
  auto contador = [&](const QString& titulo, const char* nombre) {
    cuentas->addSpacing(10);
    cuentas->addWidget(Etiqueta(this, titulo));
    QLabel* valor = Etiqueta(this, "", nombre);
    valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance("000000"));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setStyleSheet("font-weight: bold;");
    cuentas->addWidget(valor);
    return valor;
  };
  labTotAlum_ = contador("Total:", "LabTotAlum");
  labActAlum_ = contador("Actual:", "LabActAlum");
  labSinColAlum_ = contador("Sin colocar:", "LabSinColAlum");
  cuentas->addStretch();
  capa->addLayout(cuentas);

  labTextoGen_ = Etiqueta(this, "", "LabTextoGen");
  labTextoGen_->setAlignment(Qt::AlignCenter);
  labTextoGen_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  labTextoGen_->setFont(QFont("Arial", 9, QFont::Bold));
  labTextoGen_->setStyleSheet("color: #102060; background: #eef2fa;");
  labTextoGen_->setMinimumHeight(84);
  capa->addWidget(labTextoGen_, 1);

  auto* opciones = new QHBoxLayout;
  opciones->addWidget(cbOptimos_ = new QCheckBox("Intentar números óptimos", this));
  cbOptimos_->setObjectName("CBOptimos");
  opciones->addWidget(cbOpciones_ = new QCheckBox("Separar opciones", this));
  cbOpciones_->setObjectName("CBOpciones");
  capa->addLayout(opciones);
  capa->addWidget(CrearAlfabeto("RGGru", "Numeración de grupos", Alfabeto::Mayusculas, rgGru_));
  capa->addWidget(CrearAlfabeto("RGDiv", "Numeración de divisiones", Alfabeto::Minusculas, rgDiv_));
  capa->addWidget(CrearAlfabeto("RGCon", "Numeración de conexiones", Alfabeto::Minusculas, rgCon_));

  auto* botones = new QHBoxLayout;
  auto boton = [&](const char* nombre, const char* texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    // Otherwise Enter in the dialog could press one of these buttons and start a run.
    b->setAutoDefault(false);
    botones->addWidget(b);
    return b;
  };
  bTodos_ = boton("BOrganizarTodos", "&Todos");
  bNoCol_ = boton("BOrganizarNoCol", "&No colocados");
  bActual_ = boton("BOrganizarActual", "&Selección");
  bParar_ = boton("BParar", "&Parar");
  bSalir_ = boton("BSalir", "&Salir");
  capa->addLayout(botones);
  connect(bTodos_, &QPushButton::clicked, this, [this] { BOrganizarClick(ModoOrganizar::Todos); });
  connect(bNoCol_, &QPushButton::clicked, this, [this] { BOrganizarClick(ModoOrganizar::NoColocados); });
  connect(bActual_, &QPushButton::clicked, this, [this] { BOrganizarClick(ModoOrganizar::Seleccion); });
  connect(bParar_, &QPushButton::clicked, this, [this] { BPararClick(); });
  connect(bSalir_, &QPushButton::clicked, this, [this] { BSalirClick(); });
  setFixedSize(440, 400);
}

// Keeps only a pointer, so the organizer has to outlive its use here. Until this is called the run
// buttons do nothing.
void TFormOrganizar::Preparar(Organizador& organizador) {
  organizador_ = &organizador;
  labTotAlum_->setText(Cinco(organizador.TotalAlumnos()));
  labActAlum_->setText(Cinco(0));
  labSinColAlum_->setText(QString::number(organizador.SinColocar()));
  labMemDisp_->setText(Bytes(0));
  bTodos_->setVisible(!organizador.HayTiposEnGrupos());
}

OpcionesOrganizar TFormOrganizar::Opciones() const {
  return {cbOptimos_->isChecked(), cbOpciones_->isChecked()};
}

Numeracion TFormOrganizar::Letras() const {
  return {AlfabetoDeIndice(rgGru_->checkedId(), Alfabeto::Mayusculas),
          AlfabetoDeIndice(rgDiv_->checkedId(), Alfabeto::Minusculas),
          AlfabetoDeIndice(rgCon_->checkedId(), Alfabeto::Minusculas)};
}

// The three run buttons are hidden in both cases, so once a run has begun the window offers no
// second one.
void TFormOrganizar::MostrarBotones(bool ejecutando) {
  for (QPushButton* b : {bTodos_, bNoCol_, bActual_}) b->hide();
  bParar_->setVisible(ejecutando);
  bSalir_->setVisible(!ejecutando);
}

void TFormOrganizar::BOrganizarClick(ModoOrganizar modo) {
  // A click can arrive through Bombear while Organizar is still working; this keeps a second run
  // from starting inside the first.
  if (!organizador_ || ejecutando_) return;
  ejecutando_ = true;
  // The window shows the run once it starts (Empezar): a run refused before
  // (nothing selected to place, too many teachers needed) only says why.
  resultado_ = organizador_->Organizar(modo, Opciones());
  ejecutando_ = false;
  PararReloj();
  if (resultado_->Fin == FinOrganizar::Rechazado) {
    // A refused run leaves nothing in Resultado, but a close asked for in the meantime is still
    // carried out.
    resultado_.reset();
    if (cerrarAlTerminar_) QDialog::reject();
    return;
  }
  // The end of every run: one run a window, then only "&Salir".
  labActAlum_->setText("0");
  labMemDisp_->setText(Bytes(0));
  MostrarBotones(false);
  if (cerrarAlTerminar_) QDialog::reject();
}

// Only asks for the stop: Organizar returns later, and BOrganizarClick then finishes the run. The
// clock freezes at the press, since the later PararReloj finds the timer inactive and keeps
// finRun_.
void TFormOrganizar::BPararClick() {
  bParar_->hide();
  bSalir_->show();
  if (organizador_) organizador_->Parar();
  PararReloj();
}

void TFormOrganizar::BSalirClick() {
  if (ejecutando_) {
    // The run ends first; the window closes after it.
    if (organizador_) organizador_->Parar();
    cerrarAlTerminar_ = true;
    return;
  }
  PararReloj();
  // The base version is called by name: a plain reject() would come back here through the override
  // and never end.
  QDialog::reject();
}

// Escape reaches a dialog as reject(), so it takes the same path as the exit button and does not
// close the window during a run.
void TFormOrganizar::reject() {
  BSalirClick();
}

void TFormOrganizar::closeEvent(QCloseEvent* e) {
  if (ejecutando_) {
    // The window has to outlive the Organizar call on the stack, so closing is refused now and
    // remembered by BSalirClick.
    e->ignore();
    BSalirClick();
    return;
  }
  PararReloj();
  QDialog::closeEvent(e);
}

void TFormOrganizar::showEvent(QShowEvent* e) {
  // Centred on the screen.
  const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
  // rect() starts at 0,0, so its centre is the offset from the corner. On a 1920 by 1080 screen
  // the centres are 959,539 and 219,199, which puts the corner at 740,340.
  move(pantalla.center() - rect().center());
  QDialog::showEvent(e);
}

// finRun_ is taken only while the timer runs, so a second call does not lengthen the time shown.
void TFormOrganizar::PararReloj() {
  if (reloj_->isActive()) finRun_ = cronometro_.elapsed();
  reloj_->stop();
  MostrarReloj();
}

void TFormOrganizar::MostrarReloj() {
  if (reloj_->isActive()) finRun_ = cronometro_.elapsed();
  // Whole seconds, split below: 3725400 ms give 3725 s, shown as 01:02:05. Before the first run
  // both marks are 0.
  const qint64 s = (finRun_ - inicioRun_) / 1000;
  ovcClockTotal_->setText(QString("%1:%2:%3")
                              .arg(s / 3600, 2, 10, QChar('0'))
                              .arg(s / 60 % 60, 2, 10, QChar('0'))
                              .arg(s % 60, 2, 10, QChar('0')));
}

// ---------------------------------------------------------------- the host

double TFormOrganizar::Ahora() {
  return static_cast<double>(cronometro_.nsecsElapsed()) / 1e9;
}

void TFormOrganizar::Bombear(Organizador&) {
  QApplication::processEvents();
}

// Labels repaint when events are processed, so the new figures show at the next pump.
void TFormOrganizar::Progreso(const ProgresoOrganizador& p) {
  labTotAlum_->setText(Cinco(p.Total));
  labActAlum_->setText(Cinco(p.Actual));
  labSinColAlum_->setText(QString::number(p.SinColocar));
  labMemDisp_->setText(Bytes(p.Memoria));
  emit Avance(p.Total, p.SinColocar);
}

void TFormOrganizar::Texto(const std::string& utf8) {
  labTextoGen_->setText(QString::fromUtf8(utf8));
}

void TFormOrganizar::Mensaje(const std::string& utf8) {
  Atencion(dialogos_, this, QString::fromUtf8(utf8));
}

void TFormOrganizar::Empezar() {
  MostrarBotones(true);
  // The start is stored before the timer runs, because MostrarReloj subtracts it at each tick,
  // four times a second.
  inicioRun_ = cronometro_.elapsed();
  reloj_->start(250);
}

void TFormOrganizar::Pitido() {
  QApplication::beep();
}

}  // namespace vardes::grupos::ui
