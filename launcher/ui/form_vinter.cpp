/*
 * Builds the launcher window, starts the chosen program and offers the update. The constructor
 * lays out the widgets and starts the online check in a worker thread, whose result is queued back
 * to the window and may reveal the update button. The download runs on the window's own thread
 * instead and handles events from inside its progress callback, so clicks and closing can arrive
 * in the middle of BActualizaClick; three flags coordinate that. The worker must be joined before
 * the session or the window goes.
 */
#include "launcher/ui/form_vinter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/paths.h"

namespace vardes::lanzador {

namespace {

// A colour value as the window definitions give it: 0x00BBGGRR.
QColor ColorValor(unsigned valor) {
  // 10930928 is 0x00A6CAF0: the low byte gives red 240, the next one green 202 and the third blue
  // 166.
  return QColor(static_cast<int>(valor & 0xFFu), static_cast<int>((valor >> 8) & 0xFFu),
                static_cast<int>((valor >> 16) & 0xFFu));
}

const QColor kColorVentana = ColorValor(10930928);
const QColor kFondoIzquierda = ColorValor(11640910);
const QColor kFondoDerecha = ColorValor(16306330);

QString Utf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The picture at the top left: a week's timetable with a few sessions in it.
QPixmap Dibujo() {
  QPixmap p(135, 141);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QRectF hoja(6, 10, 123, 125);
  g.setPen(QPen(QColor(40, 70, 110), 2));
  g.setBrush(QColor(250, 250, 245));
  g.drawRoundedRect(hoja, 6, 6);
  g.setBrush(QColor(40, 90, 150));
  g.drawRoundedRect(QRectF(6, 10, 123, 20), 6, 6);
  constexpr int kDias = 5, kHoras = 6;
  // Columns are 115 / 5 = 23 wide and rows about 16.2 high; each cell is drawn 2 smaller, which
  // leaves a gap between them.
  const double ancho = 115.0 / kDias, alto = 97.0 / kHoras;
  const QColor colores[] = {QColor(230, 120, 90), QColor(120, 180, 90), QColor(240, 200, 80), QColor(110, 150, 220)};
  for (int d = 0; d < kDias; ++d) {
    for (int h = 0; h < kHoras; ++h) {
      const QRectF celda(10 + d * ancho, 34 + h * alto, ancho - 2, alto - 2);
      // Day 1, hour 0 gives 7 % 5 = 2, the third colour; day 0, hour 3 gives 9 % 5 = 4, past the
      // end of the four colours, so that cell is pale grey.
      const int marca = (d * 7 + h * 3) % 5;
      g.setPen(Qt::NoPen);
      g.setBrush(marca < 4 ? colores[marca] : QColor(225, 228, 232));
      g.drawRect(celda);
    }
  }
  return p;
}

// The title in raised lettering: a light edge above and to the left, a dark one
// below and to the right, the face between them.
class TituloRelieve : public QWidget {
 public:
  TituloRelieve(const QString& texto, QWidget* parent) : QWidget(parent), texto_(texto) {
    QFont f = font();
    f.setPointSize(20);
    f.setBold(true);
    setFont(f);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setRenderHint(QPainter::TextAntialiasing);
    // The margin of 2 leaves room for the dark copy, which is shifted by 2 to the right and down.
    const QRect r = rect().adjusted(2, 2, -2, -2);
    const int alineado = Qt::AlignLeft | Qt::AlignVCenter;
    g.setPen(QColor(255, 255, 255, 220));
    g.drawText(r.translated(-1, -1), alineado, texto_);
    g.setPen(QColor(20, 40, 70, 200));
    g.drawText(r.translated(2, 2), alineado, texto_);
    // Drawn last, so that it covers both edges except where they stick out.
    g.setPen(QColor(40, 100, 160));
    g.drawText(r, alineado, texto_);
  }

 private:
  QString texto_;
};

QPushButton* Boton(const char* nombre, const QString& texto, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(nombre);
  b->setCursor(Qt::PointingHandCursor);
  // A rounded, raised look in place of the shaped buttons.
  b->setStyleSheet(
      "QPushButton { border: 1px solid #2f5f8a; border-radius: 14px; padding: 4px 12px; font-weight: bold;"
      " color: #13324f; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #bcd6ee); }"
      "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #9cc3e6); }"
      "QPushButton:pressed { background: #8db6dc; }"
      "QPushButton:disabled { color: #7a8a99; border-color: #8aa0b4; background: #d9e3ec; }");
  return b;
}

}  // namespace

TFormVInter::TFormVInter(OpcionesLanzador opciones, QWidget* parent) : QWidget(parent), opciones_(std::move(opciones)) {
  setObjectName("FormVInter");
  // The widgets have to exist first: the result of the check shows and enables them.
  CrearComponentes();
  ComprobacionEnLinea();
}

TFormVInter::~TFormVInter() {
  // Also covers a window destroyed without a close event: destroying a std::thread that is still
  // joinable ends the process.
  TerminarComprobacion();
}

void TFormVInter::CrearComponentes() {
  setWindowTitle("Vardewin T12");
  setFixedSize(516, 322);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, kColorVentana);
  setPalette(paleta);
  if (const QScreen* pantalla = screen()) move(pantalla->availableGeometry().center() - rect().center());

  auto* dibujo = new QLabel(this);
  dibujo->setObjectName("Image1");
  dibujo->setPixmap(Dibujo());
  dibujo->setGeometry(10, 8, 135, 141);
  auto* titulo = new TituloRelieve("VardeWin Tessaro 12", this);
  titulo->setObjectName("LTitulo");
  titulo->setGeometry(158, 18, 350, 50);

  BHorarios = Boton("BHorarios", "&Generador de horarios", this);
  BHorarios->setGeometry(190, 80, 290, 36);
  BGrupos = Boton("BGrupos", "&Organizador de grupos", this);
  BGrupos->setGeometry(190, 124, 290, 36);
  BSalir = Boton("BSalir", "&Salir", this);
  BSalir->setGeometry(190, 168, 290, 36);

  LActualiza = new QLabel(this);
  LActualiza->setObjectName("LActualiza");
  LActualiza->setGeometry(14, 222, 360, 56);
  LActualiza->setWordWrap(true);
  BActualiza = Boton("BActualiza", "&Actualizar", this);
  BActualiza->setGeometry(384, 232, 118, 34);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setGeometry(14, 288, 488, 20);

  connect(BHorarios, &QPushButton::clicked, this, &TFormVInter::BHorariosClick);
  connect(BGrupos, &QPushButton::clicked, this, &TFormVInter::BGruposClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormVInter::BSalirClick);
  connect(BActualiza, &QPushButton::clicked, this, &TFormVInter::BActualizaClick);

  // Label and button stay hidden until MostrarComprobacion gets HayNueva, the bar until a download
  // starts.
  LActualiza->hide();
  BActualiza->hide();
  ProgressBar1->hide();
}

void TFormVInter::paintEvent(QPaintEvent*) {
  QPainter g(this);
  QLinearGradient fondo(0, 0, width(), 0);
  fondo.setColorAt(0, kFondoIzquierda);
  fondo.setColorAt(1, kFondoDerecha);
  g.fillRect(rect(), fondo);
}

void TFormVInter::Avisar(const QString& texto) {
  Avisos& a = opciones_.avisos ? *opciones_.avisos : avisosQt_;
  a.Mensaje(this, texto, "Atención");
}

void TFormVInter::ComprobacionEnLinea() {
  // A launcher killed during a download left its half-received installer.
  BarrerDescargasAbandonadas(opciones_.carpeta);
  ProtegerAjustes(opciones_.carpeta);
  ajustes_ = LeerAjustes(opciones_.carpeta);
  // Without a web service there is no session and no thread, and the update button stays hidden
  // even when the FTP account is set.
  if (!ajustes_.web.configurado()) return;
  sesion_ = std::make_unique<SesionWeb>(ajustes_.web);
  const int n = opciones_.numeroEco ? opciones_.numeroEco() : NumeroEco();
  // A silent service holds the check for the whole wait: it runs in its own
  // thread and hands its outcome to the window's.
  comprobacion_ = std::thread([this, n] {
    // Uses members of the window from the other thread, so sesion_ may not be replaced or released
    // until that thread has been joined.
    const Comprobacion c = ComprobarEnLinea(*sesion_, opciones_.carpeta, n);
    // Widgets may only be touched from the window's thread. The result is copied because the
    // thread's own may be gone when the call runs; with the window as context, Qt drops a call
    // still queued when it is destroyed.
    QMetaObject::invokeMethod(
        this, [this, c] { MostrarComprobacion(c); }, Qt::QueuedConnection);
  });
}

void TFormVInter::MostrarComprobacion(const Comprobacion& c) {
  // Queuing this call was the thread's last act, so the wait is short; closing the window may have
  // joined it already.
  if (comprobacion_.joinable()) comprobacion_.join();
  switch (c.resultado) {
    case Resultado::ErrorEco:
      Avisar("Error de conexión");
      break;
    case Resultado::VersionIlegible:
      Avisar("La página de versiones no dio una versión válida (" + Utf8(c.detalle) +
             "). No se ofrece ninguna actualización.");
      break;
    case Resultado::HayNueva:
      LActualiza->setText("Su versión actual de Vardewin es: " + Utf8(c.instalada) +
                          "\nLa última versión disponible en internet es " + Utf8(c.ultima));
      LActualiza->show();
      BActualiza->show();
      // The check can finish after Lanzar has disabled everything to close; the update must not
      // become clickable then.
      BActualiza->setEnabled(BHorarios->isEnabled());
      nombreActualizacion_ = Utf8(c.nombre);
      esperado_ = {c.tamano, c.sha256};
      break;
    // No service, no answer, no installed version and being up to date all pass without a message.
    default:
      break;
  }
}

void TFormVInter::TerminarComprobacion() {
  if (comprobacion_.joinable()) {
    // Cancelling first keeps the join to about a second instead of the rest of the wait. A second
    // call, from the destructor after closeEvent, finds nothing left to do.
    sesion_->Cancelar();
    comprobacion_.join();
  }
  sesion_.reset();
}

void TFormVInter::BHorariosClick() {
  Lanzar("VARDES");
}

void TFormVInter::BGruposClick() {
  Lanzar("GRUPOS");
}

void TFormVInter::BSalirClick() {
  close();
}

void TFormVInter::Lanzar(const char* programa) {
  const auto ruta = paths::findProgram(programa);
  const QString nombre = QString::fromLatin1(programa).toLower();
  if (!ruta) {
    Avisar("No se encuentra el programa \"" + nombre + "\" junto al lanzador ni en la ruta de búsqueda.");
    return;
  }
  showMinimized();
  const QString carpeta = QString::fromStdString(opciones_.carpeta.string());
  // Detached, so the program goes on after the launcher closes.
  if (!QProcess::startDetached(QString::fromStdString(ruta->string()), {}, carpeta)) {
    showNormal();
    Avisar("No se pudo iniciar el programa \"" + nombre + "\".");
    return;
  }
  // Nothing more may start while the launcher waits to close.
  ActivarBotones(false);
  BActualiza->setEnabled(false);
  QTimer::singleShot(kEsperaCierreMs, Qt::PreciseTimer, this, &TFormVInter::close);
}

void TFormVInter::ActivarBotones(bool activos) {
  BHorarios->setEnabled(activos);
  BGrupos->setEnabled(activos);
  BSalir->setEnabled(activos);
}

void TFormVInter::BActualizaClick() {
  // Events are handled during the transfer, so this could be entered again while the first call is
  // still running.
  if (descargando_ || nombreActualizacion_.isEmpty()) return;
  // The busy pointer, not the hourglass: "&Salir" stays usable.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Nothing else starts meanwhile; "&Salir" stays, and stops the download.
  BHorarios->setEnabled(false);
  BGrupos->setEnabled(false);
  BActualiza->setEnabled(false);
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  descargando_ = true;
  cancelarDescarga_ = false;
  tamanoActualizacion_ = 0;
  // The window stays alive through the transfer: each progress report pumps
  // its events, and closing it interrupts the download.
  const Descarga d = DescargarActualizacion(
      ajustes_.ftp, nombreActualizacion_.toStdString(), opciones_.carpeta,
      [this](long long recibidos, long long tamano) {
        // It is -1 while the size is unknown, which leaves the bar where it is.
        tamanoActualizacion_ = tamano;
        IdFTP1Work(recibidos);
        // May run closeEvent in the middle of the download; the flag it sets is returned on the
        // next line and stops the transfer.
        QApplication::processEvents();
        return !cancelarDescarga_;
      },
      esperado_);
  // Cleared before the close() below, which closeEvent would otherwise refuse again.
  descargando_ = false;
  tamanoActualizacion_ = d.tamanoAnunciado;
  QApplication::restoreOverrideCursor();
  if (cerrarTrasDescarga_) {
    close();
    return;
  }
  // Runs after failure and success alike, so the update can be tried again.
  AcabarDescarga();
  if (!d.completa) {
    Avisar("No se pudo descargar la actualización " + nombreActualizacion_ + ": " + Utf8(d.motivo) +
           ".\nLos programas instalados no han cambiado.");
    return;
  }
  const QString instalador = QString::fromStdString(d.archivo.string());
  if (!QProcess::startDetached(instalador, {}, QString::fromStdString(opciones_.carpeta.string()))) {
    Avisar("Se descargó la actualización " + nombreActualizacion_ + ", pero no se pudo iniciar.");
    return;
  }
  LActualiza->setText("Actualizado");
}

void TFormVInter::AcabarDescarga() {
  ActivarBotones(true);
  BActualiza->setEnabled(true);
  ProgressBar1->hide();
}

void TFormVInter::IdFTP1Work(long long recibidos) {
  // Also keeps a size of zero out of the division.
  if (tamanoActualizacion_ <= 0) return;
  // Multiplied first, as integer division would otherwise give 0 until the end: 1500000 of 4000000
  // is 150000000 / 4000000 = 37. Receiving more than announced stays at 100.
  const long long porcentaje = recibidos * 100 / tamanoActualizacion_;
  ProgressBar1->setValue(static_cast<int>(std::min<long long>(porcentaje, 100)));
}

void TFormVInter::closeEvent(QCloseEvent* event) {
  if (descargando_) {
    // The download stops at its next progress report; the window closes then.
    cancelarDescarga_ = true;
    cerrarTrasDescarga_ = true;
    // Refusing the event keeps the window open while the transfer still uses its members;
    // BActualizaClick calls close() once it has ended.
    event->ignore();
    return;
  }
  TerminarComprobacion();
  event->accept();
}

}  // namespace vardes::lanzador
