/*
 * Shows and controls a generation run, and serves as the host that the run calls back. The
 * controls write into gen_->Ajustes.Ventana and MostrarControles copies that state back to them.
 * BGenerarClick calls Ejecutar and stays inside it until the run returns; meanwhile Bombear and
 * Esperar process window events, so clicks arrive while the run is still on the stack. Progress
 * reports are only stored in pendiente_, and MostrarEstado draws them later. Closing goes through
 * IntentarCerrar, which asks and may put it off until the run has returned, and it is complete
 * when Cerrar has set cerrada_.
 */
#include "generation/ui/form_generar.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSoundEffect>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/archivo_datos.h"
#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "core/ui/traducir_form.h"
#include "generation/ui/form_confgenav2.h"
#include "generation/ui/navegador.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "tables/incidencias.h"

namespace vardes::ui {

// One hook shared by all windows of this class. While it is empty, ElegirAlternativa answers 0
// without showing anything.
std::function<int(QWidget*, const Generador&)> TFormGenerar::DialogoCambios;

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}

// The mini grid's box and its cells.
constexpr int ANCHO_CUADRITOS = 210;
constexpr int ALTO_CUADRITOS = 141;
// At 3 pixels a cell the box has room for 210 / 3 = 70 columns and 141 / 3 = 47 rows.
// RectCuadritos cuts off what goes beyond.
constexpr int LADO_CUADRITO = 3;
// How often, at most, the run lets the window process its events.
constexpr qint64 MS_ENTRE_BOMBEOS = 15;

// Red is in the low byte: 0xFF8000 gives red 0, green 128 and blue 255. A value outside the 24
// bits gives an invalid colour, which the painter of the grid recognises with isValid and skips.
QColor ColorDe(int32_t c) {
  if (c < 0 || c > 0xFFFFFF) return {};
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The captions of the conditions and their options in the language file.
struct RotuloCondicion {
  const char* clave;
  const char* defecto;
  bool opcionesTraducidas;  // No/Si/Obligatoria options take the language's words
};
// Indexed by the numeric value of Condicion, so the rows must stay in the order of that
// enumeration. A row out of place would put the wrong caption on a condition.
constexpr RotuloCondicion kRotulos[NUM_CONDICIONES] = {
    {"SGenParPonder", "Ponderación", true},
    {"SGenParAltern", "Alternancia", false},
    {"SGenParContig", "Contigüidad", true},
    {"SGenParPrefer", "Preferencias", true},
    {"SGenParProhib", "Prohibiciones", true},
    {"SGenParMostrCamb", "Mostrar Cambios", true},
    {"SGenParAsigPondeAlta", "Asig. con ponderación alta", false},
    {"SGenParSesionMitadHora", "Sesiones en mitad de una hora", true},
    {"SGenParCambioEdifCortes", "Cambio de edificio solo en cortes", true},
    {"SGenMinSesProf", "Mínimo de sesiones por profesor", true},
};

// The condition a top node stands for, -1 for none.
int CondicionDe(const NodoCondicion& n) {
  // Keys are compared without regard to case and the first match wins. The result is used directly
  // as an index into kRotulos.
  for (int c = 0; c < NUM_CONDICIONES; ++c)
    if (text::equalsNoCase1252(n.Clave, ClaveCondicion(static_cast<Condicion>(c)))) return c;
  return -1;
}

// Picks the caption of option k, its position under the condition's node. The options of
// AsigPondAlta have their own words for k from 1 to 3, and conditions flagged in kRotulos share
// the three words for k from 0 to 2. In other cases, such as an unknown condition (-1) or k = 0 of
// AsigPondAlta, the title stored in the node is used, converted from code page 1252.
QString RotuloOpcion(int condicion, int k, const NodoCondicion& opcion) {
  if (condicion == static_cast<int>(Condicion::AsigPondAlta)) {
    static const char* const claves[] = {nullptr, "SPrincipio", "SFinal", "SAlternas"};
    static const char* const defectos[] = {nullptr, "Principio", "Final", "Alternas"};
    if (k >= 1 && k <= 3) return U(vardes::Mensaje(claves[k], defectos[k]));
  } else if (condicion >= 0 && kRotulos[condicion].opcionesTraducidas && k <= 2) {
    static const char* const claves[] = {"SNo", "SSi", "SObl"};
    static const char* const defectos[] = {"No", "Si", "Obligatoria"};
    return U(vardes::Mensaje(claves[k], defectos[k]));
  }
  return U(text::cp1252ToUtf8(opcion.Titulo));
}

// The node images: No, Si, Obligatoria, "?", Principio, Final, Alternas, Absoluta.
QIcon DibujarIcono(int indice) {
  static const struct {
    const char* letra;
    QColor color;
  } kImagenes[] = {{"N", QColor(150, 150, 150)}, {"S", QColor(40, 150, 60)}, {"O", QColor(220, 120, 20)},
                   {"?", QColor(150, 150, 150)}, {"P", QColor(40, 90, 190)}, {"F", QColor(40, 90, 190)},
                   {"A", QColor(40, 90, 190)},   {"A", QColor(200, 40, 40)}};
  // Node data supplies the index, so one outside the table gives an empty icon instead of a read
  // past its end.
  if (indice < 0 || indice >= 8) return {};
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(kImagenes[indice].color);
  g.setPen(Qt::NoPen);
  g.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  g.setPen(Qt::white);
  QFont f = g.font();
  f.setPixelSize(11);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, kImagenes[indice].letra);
  return QIcon(p);
}

// The eight icons are drawn once, at the first call. Pixmaps need the GUI application to exist, so
// they cannot be made during static initialisation.
QIcon IconoNodo(int indice) {
  static const std::vector<QIcon> iconos = [] {
    std::vector<QIcon> v;
    for (int i = 0; i < 8; ++i) v.push_back(DibujarIcono(i));
    return v;
  }();
  return indice >= 0 && indice < 8 ? iconos[std::size_t(indice)] : QIcon();
}

// Drops fractions and treats negative times as zero: 3725.9 seconds gives 01:02:05. Hours are not
// wrapped, so a run of 100 hours shows 100:00:00.
QString Reloj(double segundos) {
  const long s = static_cast<long>(std::max(segundos, 0.0));
  return QString::asprintf("%02ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
}

}  // namespace

// The mini grid: one 3-pixel cell per group and cell of the week, painted
// from the groups' occupancy.
class CuadritosGenerar : public QWidget {
 public:
  CuadritosGenerar(TFormGenerar& f, Modelo& m, QWidget* padre) : QWidget(padre), f_(f), m_(m) {
    setObjectName("DGCuadritos");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    const int columnas = f_.ColumnasCuadritos();
    const auto& filas = f_.FilasVista();
    // Ocupacion is indexed by half hours. When the timetable uses whole hours there is one column
    // per hour and every second cell is read, so column 5 looks at cell 10.
    const int paso = m_.MediasHoras ? 1 : 2;
    const QColor libre(11, 192, 213);
    // The brush lives outside both loops because a cell without a usable colour repeats the last
    // one, even across the start of a row. That covers a session index above UltimaSesion and an
    // invalid background colour as well as a missing subject name.
    QColor pincel = libre;
    for (int r = 0; r < int(filas.size()); ++r) {
      const TRecurso& grupo = m_.ListaGrupos[filas[std::size_t(r)]];
      for (int c = 0; c < columnas; ++c) {
        const int celda = c * paso;
        // A group with no occupancy table, or a cell beyond MAX_CELDAS, counts as free.
        const int32_t s = grupo.Ocupacion && celda < MAX_CELDAS ? grupo.Ocupacion[celda] : -1;
        if (s < 0) {
          pincel = libre;
        } else if (s <= m_.UltimaSesion) {
          const int32_t n = m_.ListaSesiones[s].IndNomAsg;
          // A session without a subject name keeps the brush of the cell before.
          if (n >= 0 && n < MaxNomAsg) {
            const QColor col = ColorDe(m_.ListaNomAsg[n].ColorFondo);
            if (col.isValid()) pincel = col;
          }
        }
        g.fillRect(c * LADO_CUADRITO, r * LADO_CUADRITO, LADO_CUADRITO, LADO_CUADRITO, pincel);
      }
    }
  }

 private:
  TFormGenerar& f_;
  Modelo& m_;
};

// The numbers of the power slider, each drawn under the place the knob takes
// for it (the style decides where that is).
class EscalaPotencia : public QWidget {
 public:
  // Watches the slider's events, because the numbers depend on its geometry and style: when it
  // moves, resizes or changes style they have to be drawn again.
  EscalaPotencia(QSlider* s, QWidget* padre) : QWidget(padre), s_(s) {
    setObjectName("LEscalaPotencia");
    s_->installEventFilter(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {s_->sizeHint().width(), fontMetrics().height() + 2}; }
  // A minimum width of 0 lets the layout shrink the scale together with the slider, so the numbers
  // do not set the width of the window.
  QSize minimumSizeHint() const override { return {0, fontMetrics().height() + 2}; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == s_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move || e->type() == QEvent::StyleChange))
      update();
    return QWidget::eventFilter(o, e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter g(this);
    g.setPen(palette().color(QPalette::WindowText));
    QStyleOptionSlider o;
    o.initFrom(s_);
    o.orientation = s_->orientation();
    o.minimum = s_->minimum();
    o.maximum = s_->maximum();
    o.tickPosition = s_->tickPosition();
    o.tickInterval = s_->tickInterval();
    o.singleStep = s_->singleStep();
    o.pageStep = s_->pageStep();
    o.upsideDown = s_->invertedAppearance();
    o.subControls = QStyle::SC_SliderHandle;
    // Each number is centred in a box that reaches one width of "00" to either side of the knob's
    // centre. With a width of 14 the box runs from x - 14 to x + 14, which is 29 pixels.
    const int ancho = fontMetrics().horizontalAdvance(QStringLiteral("00"));
    for (int v = s_->minimum(); v <= s_->maximum(); ++v) {
      // The option is given each value in turn, as if the slider stood there, and the style
      // answers with the rectangle of the knob. The slider itself is not moved.
      o.sliderPosition = o.sliderValue = v;
      const QRect asa = s_->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s_);
      // The scale and the slider are siblings, so the point goes up to the common window and down
      // again to reach this widget's coordinates.
      const int x = mapFrom(window(), s_->mapTo(window(), asa.center())).x();
      g.drawText(QRect(x - ancho, 0, 2 * ancho + 1, height()), Qt::AlignHCenter | Qt::AlignTop, QString::number(v));
    }
  }

 private:
  QSlider* s_;
};

// ---------------------------------------------------------------------------

TFormGenerar::TFormGenerar(QWidget* padre, Modelo& m, Dialogos& dialogos, TDataMod* tablas, ServiciosNucleo servicios,
                           std::vector<int32_t> filas)
    : QDialog(padre),
      m_(m),
      dialogos_(dialogos),
      tablas_(tablas),
      gen_(std::make_unique<Generador>(m, *this, std::move(servicios))) {
  // Started here because both the run clock and the spacing of the pumps read this timer; pausing
  // the run does not stop it but only the counting in nsRun_.
  reloj_.start();
  // Rows that are not valid group numbers are dropped here, since the grid later uses filasVista_
  // to index ListaGrupos without a test of its own.
  for (int32_t id : filas)
    if (id >= 0 && id < MaxGrupos && filasVista_.size() < std::size_t(MaxGrupos)) filasVista_.push_back(id);
  CrearComponentes();
  // Room for the advanced controls from the start, so the window keeps its
  // size when the switch changes.
  TreeCondiciones->setFixedHeight(177);
  // The hint is taken with the tree at the taller of the two heights that CargarArbol sets, after
  // the components and their layouts exist.
  setMinimumSize(sizeHint());
}

TFormGenerar::~TFormGenerar() = default;

// Stops the run's clock while a box waits for the user.
class TFormGenerar::PausaReloj {
 public:
  // Pauses can nest, for instance when one box leads to another. pausas_ counts them, so only the
  // outermost stops the clock.
  explicit PausaReloj(TFormGenerar& f) : f_(f) {
    if (f_.pausas_++ == 0) f_.PararReloj();
  }
  ~PausaReloj() {
    // The clock goes on when the last pause ends, and only if a run is in progress; a box shown
    // outside a run must not set it going.
    if (--f_.pausas_ == 0 && f_.ejecutando_ > 0) f_.ArrancarReloj();
  }
  // A copy would lower pausas_ a second time when destroyed and upset the count.
  PausaReloj(const PausaReloj&) = delete;
  PausaReloj& operator=(const PausaReloj&) = delete;

 private:
  TFormGenerar& f_;
};

// desdeRun_ holds the moment the clock last started and is negative while it stands still. A
// second start is ignored, since it would lose the time already running, and so is a start during
// a pause.
void TFormGenerar::ArrancarReloj() {
  if (desdeRun_ < 0 && pausas_ == 0) desdeRun_ = reloj_.nsecsElapsed();
}

// Adds the stretch just ended to nsRun_. Stopping a stopped clock does nothing, so a pause and the
// end of a run may both call it.
void TFormGenerar::PararReloj() {
  if (desdeRun_ < 0) return;
  nsRun_ += reloj_.nsecsElapsed() - desdeRun_;
  desdeRun_ = -1;
}

QString TFormGenerar::T(const char* clave, const char* defecto) {
  return U(vardes::Mensaje(clave, defecto));
}

// Creates the controls and connects them, without loading the run's settings: FormCreate does that
// through MostrarControles. Handlers that write settings test mostrando_, so that values set by
// the display are not taken for user input.
void TFormGenerar::CrearComponentes() {
  setObjectName("FormGenerar");
  setWindowTitle("Generar");
  setModal(true);

  auto etiqueta = [this](const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, this);
    if (nombre) l->setObjectName(nombre);
    return l;
  };
  auto valor = [this](const char* nombre) {
    auto* l = new QLabel(this);
    l->setObjectName(nombre);
    l->setMinimumWidth(60);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
  };

  // --- conditions and limits
  TreeCondiciones = new QTreeWidget(this);
  TreeCondiciones->setObjectName("TreeCondiciones");
  TreeCondiciones->setHeaderHidden(true);
  TreeCondiciones->setRootIsDecorated(true);
  TreeCondiciones->setMinimumWidth(270);
  TreeCondiciones->setMouseTracking(true);
  connect(TreeCondiciones, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem* item, int) { TreeCondicionesItemChanged(item); });

  TrackBarPotencia = new QSlider(Qt::Horizontal, this);
  TrackBarPotencia->setObjectName("TrackBarPotencia");
  TrackBarPotencia->setRange(1, 6);
  TrackBarPotencia->setSingleStep(1);
  TrackBarPotencia->setPageStep(1);
  TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
  TrackBarPotencia->setTickInterval(1);
  // Set before the signal is connected, so this starting position does not overwrite the power
  // held in the settings. The 10 seconds of EdTiempoParada are set before their connection for the
  // same reason.
  TrackBarPotencia->setValue(2);
  connect(TrackBarPotencia, &QSlider::valueChanged, this, [this](int v) {
    if (!mostrando_) gen_->Ajustes.Ventana.Potencia = v;
  });

  EdTiempoMaxSesion = new QSpinBox(this);
  EdTiempoMaxSesion->setObjectName("EdTiempoMaxSesion");
  EdTiempoMaxSesion->setRange(-999, 1000);
  EdTiempoMaxSesion->setFixedWidth(60);
  connect(EdTiempoMaxSesion, &QSpinBox::valueChanged, this, [this](int v) {
    if (!mostrando_) gen_->Ajustes.Ventana.TiempoMaxSesion = v;
  });
  EdTiempoParada = new QSpinBox(this);
  EdTiempoParada->setObjectName("EdTiempoParada");
  EdTiempoParada->setRange(-999, 1000);
  EdTiempoParada->setValue(10);
  EdTiempoParada->setFixedWidth(60);
  connect(EdTiempoParada, &QSpinBox::valueChanged, this, [this](int v) {
    if (!mostrando_) gen_->Ajustes.Ventana.TiempoParada = v;
  });

  CBGenAvanzada = new QCheckBox("Generación avanzada", this);
  CBGenAvanzada->setObjectName("CBGenAvanzada");
  // toggled fires for setChecked from code as well as for clicks. Without the test, showing the
  // stored state would switch the mode again.
  connect(CBGenAvanzada, &QCheckBox::toggled, this, [this](bool) {
    if (!mostrando_) CBGenAvanzadaClick();
  });
  BConfGenAv = new QPushButton("Modificar &configuraciones", this);
  BConfGenAv->setObjectName("BConfGenAv");
  connect(BConfGenAv, &QPushButton::clicked, this, &TFormGenerar::BConfGenAvClick);
  wwDBEditConfGen = new QLineEdit(this);
  wwDBEditConfGen->setObjectName("wwDBEditConfGen");
  wwDBEditConfGen->setReadOnly(true);
  wwDBEditConfGen->setFrame(false);
  wwDBNavigatorConfGen =
      CrearNavegador(this, "wwDBNavigatorConfGen",
                     {BotonNavegador::First, BotonNavegador::Prior, BotonNavegador::Next, BotonNavegador::Last},
                     [this](BotonNavegador b) {
                       const int n = int(gen_->Ajustes.Ventana.ConfGen.size());
                       const int actual = gen_->Ajustes.Ventana.RegistroActual;
                       // Anything but First, Last and Prior means the next record. MoverConfGen
                       // limits the result, and with an empty table it ignores the -1 that Last
                       // would ask for.
                       MoverConfGen(b == BotonNavegador::First   ? 0
                                    : b == BotonNavegador::Last  ? n - 1
                                    : b == BotonNavegador::Prior ? actual - 1
                                                                 : actual + 1);
                     });

  auto* cajaCondiciones = new QGroupBox(this);
  cajaCondiciones->setObjectName("GBCondiciones");
  auto* capaCond = new QVBoxLayout(cajaCondiciones);
  capaCond->addWidget(TreeCondiciones);
  capaCond->addWidget(etiqueta("LPotencia", "Potencia:"));
  capaCond->addWidget(TrackBarPotencia);
  capaCond->addWidget(new EscalaPotencia(TrackBarPotencia, cajaCondiciones));
  auto* rejillaTiempos = new QGridLayout;
  rejillaTiempos->addWidget(etiqueta("LTiempoMaxSesion", "Tiempo máximo por sesión (en minutos):"), 0, 0);
  rejillaTiempos->addWidget(EdTiempoMaxSesion, 0, 1);
  rejillaTiempos->addWidget(etiqueta("LSinLimite", "( 0 - Sin límite de tiempo)"), 1, 0, 1, 2);
  rejillaTiempos->addWidget(etiqueta("LTiempoParada", "Tiempo de parada (en segundos):"), 2, 0);
  rejillaTiempos->addWidget(EdTiempoParada, 2, 1);
  capaCond->addLayout(rejillaTiempos);
  capaCond->addWidget(CBGenAvanzada);
  capaCond->addWidget(BConfGenAv);
  capaCond->addWidget(wwDBEditConfGen);
  capaCond->addWidget(wwDBNavigatorConfGen);
  capaCond->addStretch();

  // --- the run
  labTextoGen = new QLabel(this);
  labTextoGen->setObjectName("labTextoGen");
  labTextoGen->setAlignment(Qt::AlignCenter);
  labTextoGen->setWordWrap(true);
  labTextoGen->setMinimumHeight(70);
  labTextoGen->setFrameShape(QFrame::StyledPanel);
  {
    QFont f = labTextoGen->font();
    f.setBold(true);
    labTextoGen->setFont(f);
  }
  labMotivo = new QLabel(this);
  labMotivo->setObjectName("labMotivo");
  labMotivo->setWordWrap(true);
  labMotivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  labPausa = new QLabel(this);
  labPausa->setObjectName("labPausa");
  labPausa->setWordWrap(true);
  {
    QFont f = labPausa->font();
    f.setBold(true);
    labPausa->setFont(f);
  }
  labPausa->setStyleSheet("color: #a00000");
  labPausa->hide();
  labTotSes = valor("labTotSes");
  labActSes = valor("labActSes");
  labColSes = valor("labColSes");
  labSinColSes = valor("labSinColSes");
  labMemDisp = valor("labMemDisp");
  labCombEncontradas = valor("labCombEncontradas");
  LCombEncontradas = etiqueta("LCombEncontradas", "Combinaciones encontradas:");
  auto* rejillaCuentas = new QGridLayout;
  rejillaCuentas->addWidget(etiqueta("LSesiones", "SESIONES:"), 0, 0, 1, 2);
  rejillaCuentas->addWidget(etiqueta("LTotSes", "Total:"), 1, 0);
  rejillaCuentas->addWidget(labTotSes, 1, 1);
  // The sessions placed and unplaced make the total; the session searched
  // is named by its number among them.
  rejillaCuentas->addWidget(etiqueta("LColSes", "Colocadas:"), 2, 0);
  rejillaCuentas->addWidget(labColSes, 2, 1);
  rejillaCuentas->addWidget(etiqueta("LSinColSes", "Sin colocar:"), 3, 0);
  rejillaCuentas->addWidget(labSinColSes, 3, 1);
  rejillaCuentas->addWidget(etiqueta("LActSes", "Sesión en curso:"), 4, 0);
  rejillaCuentas->addWidget(labActSes, 4, 1);
  rejillaCuentas->addWidget(etiqueta("LMemDisp", "Memoria ocupada:"), 5, 0);
  rejillaCuentas->addWidget(labMemDisp, 5, 1);
  rejillaCuentas->addWidget(LCombEncontradas, 6, 0);
  rejillaCuentas->addWidget(labCombEncontradas, 6, 1);

  auto* filaNiveles = new QHBoxLayout;
  // Pairs each caption with the address of the member it describes, so the loop fills the six
  // labels that MostrarEstado writes to.
  const struct {
    QLabel** l;
    const char* nombre;
    const char* rotulo;
  } niveles[] = {{&labPot, "labPot", "Pot."},        {&labPond, "labPond", "Pond."},
                 {&labAlter, "labAlter", "Alt."},    {&labContig, "labContig", "Cont."},
                 {&labPrefer, "labPrefer", "Pref."}, {&labProhib, "labProhib", "Proh."}};
  for (const auto& n : niveles) {
    filaNiveles->addWidget(etiqueta(nullptr, n.rotulo));
    *n.l = new QLabel(this);
    (*n.l)->setObjectName(n.nombre);
    (*n.l)->setMinimumWidth(14);
    filaNiveles->addWidget(*n.l);
  }
  filaNiveles->addStretch();

  OvcClockTotal = new QLabel("00:00:00", this);
  OvcClockTotal->setObjectName("OvcClockTotal");
  OvcClockSesion = new QLabel("00:00:00", this);
  OvcClockSesion->setObjectName("OvcClockSesion");
  for (QLabel* l : {OvcClockTotal, OvcClockSesion}) {
    QFont f("monospace");
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
  }
  auto* rejillaRelojes = new QGridLayout;
  rejillaRelojes->addWidget(etiqueta("LTiempoTotal", "Tiempo total"), 0, 0);
  rejillaRelojes->addWidget(etiqueta("LTiempoSesion", "Tiempo sesión actual"), 0, 1);
  rejillaRelojes->addWidget(OvcClockTotal, 1, 0);
  rejillaRelojes->addWidget(OvcClockSesion, 1, 1);

  auto* caja = new QFrame(this);
  caja->setObjectName("PanelCuadritos");
  caja->setFixedSize(ANCHO_CUADRITOS, ALTO_CUADRITOS);
  // The grid is a child of the fixed box but belongs to no layout. Its position comes from
  // RectCuadritos and is applied in FormCreate.
  DGCuadritos = new CuadritosGenerar(*this, m_, caja);

  BGenerar = new QPushButton("&Generar", this);
  BGenerar->setObjectName("BGenerar");
  BSalir = new QPushButton("&Salir", this);
  BSalir->setObjectName("BSalir");
  BParar = new QPushButton("&Parar", this);
  BParar->setObjectName("BParar");
  BSigSes = new QPushButton("S&altar Sesión", this);
  BSigSes->setObjectName("BSigSes");
  // Without auto-default, Enter in one of the number boxes does not press one of these buttons,
  // such as the one that starts the run.
  for (QPushButton* b : {BGenerar, BSalir, BParar, BSigSes}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
  }
  connect(BGenerar, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
  connect(BParar, &QPushButton::clicked, this, &TFormGenerar::BPararClick);
  connect(BSigSes, &QPushButton::clicked, this, &TFormGenerar::BSigSesClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);
  auto* filaBotones = new QHBoxLayout;
  filaBotones->addStretch();
  for (QPushButton* b : {BGenerar, BParar, BSigSes, BSalir}) filaBotones->addWidget(b);

  auto* derecha = new QVBoxLayout;
  derecha->addWidget(labTextoGen);
  derecha->addWidget(labMotivo);
  derecha->addWidget(labPausa);
  auto* medio = new QHBoxLayout;
  medio->addLayout(rejillaCuentas);
  medio->addSpacing(12);
  medio->addWidget(caja, 0, Qt::AlignTop);
  derecha->addLayout(medio);
  derecha->addLayout(filaNiveles);
  derecha->addLayout(rejillaRelojes);
  derecha->addStretch();

  auto* cuerpo = new QHBoxLayout;
  cuerpo->addWidget(cajaCondiciones);
  cuerpo->addLayout(derecha, 1);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(cuerpo);
  capa->addLayout(filaBotones);

  // Only prepared here: FormCreate starts the timer and FormClose stops it.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TFormGenerar::Timer1Timer);
}

// ---------------------------------------------------------------------------
// Creation and the controls

void TFormGenerar::FormCreate() {
  // Prepares the window for use once the constructor has built it: clears the labels, loads the
  // controls from the settings and sets the buttons to the generator's present state. The grid is
  // sized last, from the model's days, hours and half-hour setting.
  for (QLabel* l : {labTotSes, labActSes, labColSes, labSinColSes, labMemDisp, labCombEncontradas, labPond, labAlter,
                    labContig, labPrefer, labProhib, labPot, labTextoGen, labMotivo})
    l->clear();
  // Makes MostrarControles build the tree again instead of only refreshing the checks of one
  // loaded earlier.
  arbolCargado_ = false;
  MostrarControles();
  Botones(gen_->Estado.Botones);
  Timer1->start();
  MostrarMemoria();
  MostrarRelojes();
  const QRect r = RectCuadritos();
  DGCuadritos->setGeometry(r);
}

// One column per cell of the week: 5 days of 6 hours give 30 columns, or 60 when half hours are in
// use.
int TFormGenerar::ColumnasCuadritos() const {
  return m_.MediasHoras ? m_.Dias * m_.Horas * 2 : m_.Dias * m_.Horas;
}

// Centres the grid in its box and cuts it to the box's size. With 30 columns and 20 groups it
// measures 90 by 60 pixels and sits at (60, 40), from (210 - 90) / 2 and (141 - 60) / 2 rounded
// down.
QRect TFormGenerar::RectCuadritos() const {
  const int ancho = std::min(ColumnasCuadritos() * LADO_CUADRITO, ANCHO_CUADRITOS);
  const int alto = std::min(int(filasVista_.size()) * LADO_CUADRITO, ALTO_CUADRITOS);
  return QRect((ANCHO_CUADRITOS - ancho) / 2, (ALTO_CUADRITOS - alto) / 2, ancho, alto);
}

// Copies the settings into the controls, never the other way. mostrando_ silences the handlers
// while the setters emit their signals and also turns away a nested call. So if a control limits a
// value to its range, as the slider does with a power above 6, the stored setting keeps its own
// value. Controls that already agree are left alone, which matters because MostrarEstado calls
// this during a run.
void TFormGenerar::MostrarControles() {
  if (mostrando_) return;
  mostrando_ = true;
  const VentanaGeneracion& v = gen_->Ajustes.Ventana;
  if (TrackBarPotencia->value() != v.Potencia) TrackBarPotencia->setValue(v.Potencia);
  if (EdTiempoMaxSesion->value() != v.TiempoMaxSesion) EdTiempoMaxSesion->setValue(v.TiempoMaxSesion);
  if (EdTiempoParada->value() != v.TiempoParada) EdTiempoParada->setValue(v.TiempoParada);
  if (CBGenAvanzada->isChecked() != v.GenAvanzada) CBGenAvanzada->setChecked(v.GenAvanzada);
  for (QWidget* w :
       {static_cast<QWidget*>(BConfGenAv), static_cast<QWidget*>(LCombEncontradas),
        static_cast<QWidget*>(labCombEncontradas), static_cast<QWidget*>(wwDBEditConfGen), wwDBNavigatorConfGen})
    w->setVisible(v.GenAvanzada);
  // The tree is loaded again when the other file's tree is in use, else only
  // its checks and images follow the window's state.
  bool igual = arbolCargado_ && arbolAvanzado_ == v.GenAvanzada &&
               TreeCondiciones->topLevelItemCount() == int(v.Arbol.Nodos.size());
  // A full load is needed the first time, after a change of GenAvanzada, or when the number of top
  // nodes differs. Otherwise refreshing the marks is enough and leaves the items in place.
  if (!igual)
    CargarArbol();
  else
    MostrarMarcas();
  MostrarConfGen();
  mostrando_ = false;
}

void TFormGenerar::CargarArbol() {
  // blockSignals returns the earlier state, and that is what gets restored at the end.
  // MostrarMarcas does the same inside this function, so its own restore leaves the signals
  // blocked until the load is complete.
  const bool antes = TreeCondiciones->blockSignals(true);
  TreeCondiciones->clear();
  const VentanaGeneracion& v = gen_->Ajustes.Ventana;
  for (const NodoCondicion& n : v.Arbol.Nodos) {
    const int c = CondicionDe(n);
    auto* item = new QTreeWidgetItem(TreeCondiciones);
    item->setText(
        0, c >= 0 ? U(vardes::Mensaje(kRotulos[c].clave, kRotulos[c].defecto)) : U(text::cp1252ToUtf8(n.Titulo)));
    // Conditions can be opened but not checked. Only options with TipoCheck 2 get a check box; the
    // others show as plain lines.
    item->setFlags(Qt::ItemIsEnabled);
    for (std::size_t k = 0; k < n.Hijos.size(); ++k) {
      const NodoCondicion& o = n.Hijos[k];
      auto* hijo = new QTreeWidgetItem(item);
      hijo->setText(0, RotuloOpcion(c, int(k), o));
      hijo->setIcon(0, IconoNodo(o.Imagen));
      if (o.TipoCheck == 2) {
        hijo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        hijo->setCheckState(0, o.Marcado() ? Qt::Checked : Qt::Unchecked);
      } else {
        hijo->setFlags(Qt::ItemIsEnabled);
      }
    }
    item->setExpanded(n.Expandido != 0 || true);
  }
  // The tree is lower in advanced mode, when the preset controls below it become visible.
  TreeCondiciones->setFixedHeight(v.GenAvanzada ? 144 : 177);
  arbolAvanzado_ = v.GenAvanzada;
  arbolCargado_ = true;
  // The icons of the conditions themselves are set only there, so a freshly loaded tree needs this
  // call too.
  MostrarMarcas();
  TreeCondiciones->blockSignals(antes);
}

// Relies on the tree having the order of the settings: top item i is Nodos[i] and its child k is
// Hijos[k]. Signals are blocked because setCheckState would otherwise call
// TreeCondicionesItemChanged for each mark it corrects.
void TFormGenerar::MostrarMarcas() {
  const bool antes = TreeCondiciones->blockSignals(true);
  const VentanaGeneracion& v = gen_->Ajustes.Ventana;
  for (int i = 0; i < TreeCondiciones->topLevelItemCount() && i < int(v.Arbol.Nodos.size()); ++i) {
    const NodoCondicion& n = v.Arbol.Nodos[std::size_t(i)];
    QTreeWidgetItem* item = TreeCondiciones->topLevelItem(i);
    item->setIcon(0, IconoNodo(n.Imagen));
    for (int k = 0; k < item->childCount() && k < int(n.Hijos.size()); ++k) {
      const NodoCondicion& o = n.Hijos[std::size_t(k)];
      if (o.TipoCheck != 2) continue;
      const Qt::CheckState e = o.Marcado() ? Qt::Checked : Qt::Unchecked;
      if (item->child(k)->checkState(0) != e) item->child(k)->setCheckState(0, e);
    }
  }
  TreeCondiciones->blockSignals(antes);
}

// Finds the option in the settings by its position in the tree, changes the settings and lets
// MostrarMarcas redraw the checks from them. Changes to top items are ignored, as they have no
// parent. A click that unchecks the chosen option changes nothing in the settings, so the redraw
// puts its check back.
void TFormGenerar::TreeCondicionesItemChanged(QTreeWidgetItem* item) {
  QTreeWidgetItem* padre = item ? item->parent() : nullptr;
  if (!padre) return;
  const int i = TreeCondiciones->indexOfTopLevelItem(padre);
  const int k = padre->indexOfChild(item);
  auto& nodos = gen_->Ajustes.Ventana.Arbol.Nodos;
  if (i < 0 || i >= int(nodos.size()) || k < 0 || k >= int(nodos[std::size_t(i)].Hijos.size())) return;
  NodoCondicion& n = nodos[std::size_t(i)];
  // Options are radio items: checking one unchecks its siblings, and a
  // checked option stays checked when clicked again.
  if (item->checkState(0) == Qt::Checked) {
    MarcarOpcion(n, k);
    // The condition takes over the image of its chosen option, so the choice can be read on its
    // own line.
    n.Imagen = n.ImagenSel = n.Hijos[std::size_t(k)].Imagen;
  }
  MostrarMarcas();
}

// The settings are switched first and then displayed; MostrarControles finds GenAvanzada different
// from the loaded tree and builds the tree again.
void TFormGenerar::CBGenAvanzadaClick() {
  CambiarAvanzada(gen_->Ajustes.Ventana, gen_->Ajustes.Parametros, CBGenAvanzada->isChecked());
  MostrarControles();
}

void TFormGenerar::MostrarConfGen() {
  const VentanaGeneracion& v = gen_->Ajustes.Ventana;
  const int k = v.RegistroActual;
  // An index outside the table, as with an empty one, shows a blank text.
  wwDBEditConfGen->setText(k >= 0 && k < int(v.ConfGen.size()) ? U(v.ConfGen[std::size_t(k)].Descrip) : QString());
  wwDBEditConfGen->setCursorPosition(0);
}

// Limits the request to the table, so the navigator may ask for one step too many. An empty table
// leaves first, since there would be no valid range to limit to.
void TFormGenerar::MoverConfGen(int registro) {
  const int n = int(gen_->Ajustes.Ventana.ConfGen.size());
  if (n == 0) return;
  gen_->Ajustes.Ventana.RegistroActual = std::clamp(registro, 0, n - 1);
  MostrarConfGen();
}

void TFormGenerar::BConfGenAvClick() {
  TFormConfGenAv2 d(this, gen_->Ajustes.Ventana, gen_->Ajustes.PesosGenActuales, &dialogos_);
  TraducirForm(&d);
  d.setWindowModality(Qt::ApplicationModal);
  dialogos_.ejecutar(&d);
  const VentanaGeneracion& v = gen_->Ajustes.Ventana;
  const int k = v.RegistroActual;
  // How the dialog was closed is not looked at. If it was not accepted, the table and the index
  // are unchanged and the weights come from the record that index names. With an empty table the
  // weights in force stay as they are.
  if (k >= 0 && k < int(v.ConfGen.size())) gen_->Ajustes.PesosGenActuales = v.ConfGen[std::size_t(k)].Pesos;
  MostrarConfGen();
}

// ---------------------------------------------------------------------------
// Buttons, timer and closing

void TFormGenerar::BGenerarClick() {
  // During the pause before an automatic resume, "&Generar" resumes at once.
  if (esperando_) {
    // Ejecutar is still on the stack in this case, waiting in Esperar, so only a flag is set and
    // the loop there ends on its next turn. Calling Ejecutar again would start a run inside the
    // run.
    reanudarYa_ = true;
    return;
  }
  // "&Generar" shows again while a stopped walk unwinds: it waits for it.
  if (ejecutando_ > 0 || cerrada_) return;
  // The count stays above zero until Ejecutar returns. Clicks handled by the pumps in between see
  // it, and so do IntentarCerrar, the timer and PausaReloj.
  ++ejecutando_;
  ArrancarReloj();
  gen_->Ejecutar();
  --ejecutando_;
  PararReloj();
  // Reports that arrived after the last pump are still in pendiente_ and would not be drawn
  // without this call.
  MostrarEstado();
  // The user agreed to close while the run was active. The closing waits until here because the
  // generator must have left Ejecutar before the window ends.
  if (cerrarAlTerminar_) {
    gen_->BSalirClick();
    return;
  }
  MostrarControles();
  MostrarRelojes();
}

void TFormGenerar::BPararClick() {
  gen_->BPararClick();
  MostrarRelojes();
}

void TFormGenerar::BSigSesClick() {
  gen_->BSigSesClick();
}

void TFormGenerar::BSalirClick() {
  IntentarCerrar();
}

// False both before the first run and after a finished one, so it marks a run that has begun and
// can still go on.
bool TFormGenerar::SinTerminar() const {
  return gen_->Estado.Comenzada && !gen_->Estado.Terminada;
}

// Lists the displaced sessions that still have no place, but only in ModoPonerDesplazadas and
// before the run has begun; in other situations the list is empty. A negative entry ends
// SesionesDesplazadas, so what follows it is not read.
std::vector<int> TFormGenerar::DesplazadasSinColocar() const {
  std::vector<int> v;
  const EstadoEjecucion& e = gen_->Estado;
  if (gen_->Ajustes.ModoGeneracion != ModoPonerDesplazadas || e.Comenzada || e.Terminada) return v;
  for (int32_t s : gen_->Ajustes.SesionesDesplazadas) {
    if (s < 0) break;
    if (s <= m_.UltimaSesion && SesionReal(m_.ListaSesiones[s]) && m_.ListaSesiones[s].Inicio < 0) v.push_back(s);
  }
  return v;
}

// Returns true only when the window is closed on return. False means that the user declined or
// that closing was put off until the run returns. The cases go in order: an active walk, displaced
// sessions not yet placed, an unfinished run, a wait before an automatic resume, and last the
// plain exit.
bool TFormGenerar::IntentarCerrar() {
  if (cerrada_) return true;
  if (ejecutando_ > 0 && !esperando_) {
    // Closing mid-run asks first, then stops the run and closes once the
    // walk has returned.
    PausaReloj pausa(*this);
    const Respuesta r =
        dialogos_.mensaje(this, T("SPararGeneracion", "La generación está en curso. ¿Detenerla y salir?"),
                          T("SAtencion", "Atención"), ui::Botones::SiNo, Icono::Pregunta);
    if (r != Respuesta::Si) return false;
    cerrarAlTerminar_ = true;
    // Only asks the run to stop. This call came from an event the run itself is pumping, so the
    // closing is left to BGenerarClick, which looks at cerrarAlTerminar_ once Ejecutar has
    // returned.
    gen_->BPararClick();
    return false;
  }
  // Leaving "Poner desplazadas" before its run leaves the blocks the hand
  // change displaced off the timetable: they are named and the user asked.
  if (const std::vector<int> desplazadas = DesplazadasSinColocar(); !desplazadas.empty()) {
    // The pause covers only the question: its destructor restarts the clock when this block is
    // left, if a run is in progress.
    PausaReloj pausa(*this);
    QString lista;
    const AnchosTextoSesion anchos = AnchosSesion(m_);
    for (int s : desplazadas) lista += "  " + U(text::cp1252ToUtf8(text::trimRight(TextoSesion(m_, s, anchos)))) + "\n";
    const Respuesta r =
        dialogos_.mensaje(this,
                          T("SSalirSinDesplazadas",
                            "Las sesiones desplazadas por el cambio siguen sin colocar:\n%1¿Salir y dejarlas sin "
                            "colocar? («Generar» las coloca.)")
                              .replace("%1", lista),
                          T("SAtencion", "Atención"), ui::Botones::SiNo, Icono::Pregunta);
    if (r != Respuesta::Si) return false;
  }
  // Leaving a run paused or stopped before its end says what stays undone.
  if (SinTerminar()) {
    PausaReloj pausa(*this);
    const Respuesta r = dialogos_.mensaje(
        this,
        T("SSalirSinTerminar",
          "La generación no ha terminado: quedan %1 sesiones sin colocar.\n¿Salir y dejar el horario así?")
            .replace("%1", QString::number(gen_->SesionesSinColocar())),
        T("SAtencion", "Atención"), ui::Botones::SiNo, Icono::Pregunta);
    if (r != Respuesta::Si) return false;
  }
  if (esperando_) {
    // The wait before an automatic resume ends first.
    cerrarAlTerminar_ = true;
    // As with an active walk, Ejecutar has yet to return, so the window stays open for now and
    // BGenerarClick closes it.
    gen_->BPararClick();
    return false;
  }
  gen_->BSalirClick();
  // cerrada_ is set only by Cerrar, so it tells the caller whether the exit really took place.
  return cerrada_;
}

void TFormGenerar::closeEvent(QCloseEvent* e) {
  // After Cerrar has set cerrada_ the event passes without a new question. A postponed closing
  // ignores the event now and ends the dialog later.
  if (cerrada_ || IntentarCerrar())
    e->accept();
  else
    e->ignore();
}

// Escape makes a QDialog call reject. Leaving out the base version sends that key through the same
// questions as "&Salir" and keeps the dialog open if the user declines.
void TFormGenerar::reject() {
  IntentarCerrar();
}

void TFormGenerar::Timer1Timer() {
  // During a walk the run ticks the timer itself at every pump.
  if (ejecutando_ == 0 || esperando_) gen_->Timer1Timer();
  MostrarRelojes();
}

void TFormGenerar::MostrarRelojes() {
  // The total goes back to 00:00:00 once the window is closed, while the session's time is still
  // read from the generator.
  OvcClockTotal->setText(Reloj(cerrada_ ? 0 : gen_->TiempoTotal()));
  OvcClockSesion->setText(Reloj(gen_->TiempoSesion()));
}

void TFormGenerar::MostrarMemoria() {
  labMemDisp->setText(QString::number(gen_->Estado.BloquesNodos * 100));
}

// ---------------------------------------------------------------------------
// The host

double TFormGenerar::Ahora() {
  // Gives the time the run has been working, in seconds, without the pauses: the finished
  // stretches plus the one in progress. A run of 5 seconds, a box open for 3 and 2 more seconds of
  // work make 7.
  const qint64 ns = nsRun_ + (desdeRun_ >= 0 ? reloj_.nsecsElapsed() - desdeRun_ : 0);
  return static_cast<double>(ns) / 1e9;
}

// Lets the window live during a run. Calls closer than 15 ms to the last accepted one return at
// once: after one at 100 ms, a call at 110 does nothing and one at 115 goes through. Spacing uses
// the plain timer, which pauses do not affect. processEvents can deliver clicks, so the button
// handlers may run inside this call.
void TFormGenerar::Bombear(Generador&) {
  const qint64 ahora = reloj_.elapsed();
  if (ahora - ultimoBombeo_ < MS_ENTRE_BOMBEOS) return;
  ultimoBombeo_ = ahora;
  MostrarEstado();
  QCoreApplication::processEvents();
}

// Draws what the callbacks left in pendiente_, one flag per kind of report, and clears the flags
// at the end. The pause notice, the memory figure, the clocks and the grid are refreshed even when
// no report is pending.
void TFormGenerar::MostrarEstado() {
  // What the run reported since the last look, shown at once.
  if (pendiente_.progreso) {
    const ProgresoSesion& p = pendiente_.p;
    labTotSes->setText(QString::number(p.Total));
    labActSes->setText(QString::number(p.Actual));
    labColSes->setText(QString::number(p.Colocadas));
    labSinColSes->setText(QString::number(p.SinColocar));
  }
  if (pendiente_.banner) {
    labTextoGen->setText(pendiente_.textoBanner);
    // The reason belongs to the message before, so a new banner removes it.
    labMotivo->clear();
  }
  if (pendiente_.niveles) {
    const NivelesBusqueda& n = pendiente_.n;
    // A negative level leaves the label blank, 0 shows N and a positive one S.
    auto sn = [](int nivel) { return nivel < 0 ? QString() : nivel ? QStringLiteral("S") : QStringLiteral("N"); };
    labPot->setText(n.Potencia > 0 ? QString::number(n.Potencia) : QString());
    labPond->setText(sn(n.Ponderacion));
    labAlter->setText(sn(n.Alternancia));
    labContig->setText(sn(n.Contiguidad));
    labPrefer->setText(sn(n.Preferencias));
    labProhib->setText(sn(n.Prohibiciones));
    // The run has read the window since: show what it corrected.
    MostrarControles();
  }
  if (pendiente_.combinaciones) labCombEncontradas->setText(QString::number(pendiente_.c));
  // A run that stands still before its end is not shown as finished; a run
  // of one session that found no place for it is over, and says so.
  const bool pausada = SinTerminar() && !cerrada_ && gen_->Estado.Botones.Generar;
  const bool sinSitio = gen_->Estado.Terminada && gen_->Estado.SinSitio;
  if (pausada)
    labPausa->setText(T("SGeneracionEnPausa",
                        "EN PAUSA, SIN TERMINAR: quedan %1 sesiones sin colocar. «Generar» sigue la generación; "
                        "«Salir» deja el horario así.")
                          .replace("%1", QString::number(gen_->SesionesSinColocar())));
  else if (sinSitio)
    labPausa->setText(T("SGeneracionSinSitio", "TERMINADA: no se ha encontrado sitio para la sesión."));
  labPausa->setVisible(pausada || sinSitio);
  // Only the flags are cleared. The values stay, and the test of p.Actual that follows uses the
  // last progress received, even if it was drawn earlier.
  pendiente_.progreso = pendiente_.banner = pendiente_.niveles = pendiente_.combinaciones = false;
  // Only the end of a run reports session 0 as the current one.
  if (pendiente_.p.Actual == 0)
    labMemDisp->setText(QString::number(1 << 20));
  else
    MostrarMemoria();
  MostrarRelojes();
  DGCuadritos->update();
}

// Waits inside the run before it resumes by itself, keeping the window responsive. It ends when
// the time is up, when "&Generar" sets reanudarYa_, or when the run is stopped or closed; the
// first two return true and the last two false. The time is measured with Ahora, so an open box
// holds the countdown, and the run clock must be going or the end would not be reached.
bool TFormGenerar::Esperar(Generador& g, double segundos) {
  esperando_ = true;
  // Cleared at the start so that a click from an earlier wait does not cut this one short.
  reanudarYa_ = false;
  const double fin = Ahora() + segundos;
  while (!reanudarYa_ && !g.Estado.ParadaDefinitiva && !g.Estado.Cerrada && !cerrada_ && Ahora() < fin) {
    MostrarEstado();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Gives the processor a rest between turns; without it the loop would spin for the whole wait.
    QThread::msleep(10);
  }
  esperando_ = false;
  return !g.Estado.ParadaDefinitiva && !g.Estado.Cerrada && !cerrada_;
}

// Keeps just the latest report. Several may arrive between two pumps, and only the last is drawn,
// which spares the search the cost of updating labels.
void TFormGenerar::Progreso(const ProgresoSesion& p) {
  pendiente_.p = p;
  pendiente_.progreso = true;
}

void TFormGenerar::Banner(const std::string& utf8) {
  // The language file writes line breaks as the two characters "\n".
  QString t = U(utf8);
  // Turns a backslash followed by an n into a real line break, so the label shows more than one
  // line.
  t.replace("\\n", "\n");
  pendiente_.textoBanner = t;
  pendiente_.banner = true;
  // The banner of the end, or of a failure, stays: shown at once.
  if (!ejecutando_ || gen_->Estado.EstadoGeneracion != GenEnMarcha) MostrarEstado();
}

void TFormGenerar::Niveles(const NivelesBusqueda& n) {
  pendiente_.n = n;
  pendiente_.niveles = true;
}

void TFormGenerar::Combinaciones(int encontradas) {
  pendiente_.c = encontradas;
  pendiente_.combinaciones = true;
}

// Takes effect at once, without passing through pendiente_. Buttons that do not apply are hidden
// rather than disabled.
void TFormGenerar::Botones(const EstadoBotones& b) {
  BGenerar->setVisible(b.Generar);
  BSalir->setVisible(b.Salir);
  BParar->setVisible(b.Parar);
  BSigSes->setVisible(b.SigSes);
}

void TFormGenerar::Refrescar() {
  // update only schedules the painting. During a run the grid changes on screen when a later pump
  // processes the events.
  if (DGCuadritos->isVisible()) DGCuadritos->update();
}

// Plays the sound for the result and returns when it has finished. An absent device, a missing
// file or one that fails to load only means silence, and the run goes on. The run clock is not
// paused meanwhile.
void TFormGenerar::Sonar(SonidoGeneracion s) {
  // Silent where there is no audio device or no sound file.
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  const char* nombre = s == SonidoGeneracion::Eureka ? "eureka.wav" : "nopuedo.wav";
  // With no program folder set, the current directory is searched. The file name is matched
  // without regard to case.
  const std::filesystem::path carpeta =
      gen_->Ajustes.CarpetaPrograma.empty() ? std::filesystem::current_path() : gen_->Ajustes.CarpetaPrograma;
  const auto ruta = paths::findNoCase(carpeta, nombre);
  if (!ruta) return;
  QSoundEffect efecto;
  efecto.setSource(QUrl::fromLocalFile(QString::fromStdString(ruta->string())));
  QElapsedTimer t;
  t.start();
  // Loading is asynchronous and needs events to be processed. User input is left out so that no
  // button acts in the middle of a sound, and the wait is limited to 2 seconds.
  while (efecto.status() == QSoundEffect::Loading && t.elapsed() < 2000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
  if (efecto.status() != QSoundEffect::Ready) return;
  efecto.play();
  // Played to its end, as the run waits for it.
  t.restart();
  // efecto is a local object and would fall silent if destroyed early, so the function stays here
  // while it plays, for 5 seconds at the most.
  while (efecto.isPlaying() && t.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}

void TFormGenerar::Mensaje(const std::string& titulo, const std::string& texto, IconoGeneracion i) {
  const Icono icono = i == IconoGeneracion::Parada     ? Icono::Error
                      : i == IconoGeneracion::Pregunta ? Icono::Pregunta
                                                       : Icono::Exclamacion;
  // The box blocks the run until the user answers, so that time is kept out of the run clock.
  PausaReloj pausa(*this);
  dialogos_.mensaje(this, U(texto), U(titulo), ui::Botones::Aceptar, icono);
}

vardes::Respuesta TFormGenerar::Preguntar(const char*, const std::string& titulo, const std::string& texto,
                                          BotonesPregunta b, IconoGeneracion i) {
  const Icono icono = i == IconoGeneracion::Parada     ? Icono::Error
                      : i == IconoGeneracion::Pregunta ? Icono::Pregunta
                                                       : Icono::Exclamacion;
  const ui::Botones botones = b == BotonesPregunta::SiNo           ? ui::Botones::SiNo
                              : b == BotonesPregunta::SiNoCancelar ? ui::Botones::SiNoCancelar
                                                                   : ui::Botones::Aceptar;
  PausaReloj pausa(*this);
  // The dialogs and the generator have separate answer types, so each value is translated.
  // Cancelar leaves the switch and is settled below: No for a Yes/No box, Cancelar for the others,
  // including one with only an accept button.
  switch (dialogos_.mensaje(this, U(texto), U(titulo), botones, icono)) {
    case Respuesta::Si:
      return vardes::Respuesta::Si;
    case Respuesta::No:
      return vardes::Respuesta::No;
    case Respuesta::Aceptar:
      return vardes::Respuesta::Aceptar;
    case Respuesta::Cancelar:
      break;
  }
  // A closed Yes/No box counts as No.
  return b == BotonesPregunta::SiNo ? vardes::Respuesta::No : vardes::Respuesta::Cancelar;
}

int TFormGenerar::ElegirAlternativa(const Generador& g) {
  if (!DialogoCambios) return 0;
  // The clock stands still while the user compares the alternatives, until the hook returns.
  PausaReloj pausa(*this);
  return DialogoCambios(this, g);
}

void TFormGenerar::Incidencia(int nasig, const std::string& texto) {
  // Without tables the incident is dropped and the run continues.
  if (tablas_) AnadirIncidencia(*tablas_, nasig, texto);
}

void TFormGenerar::NoColocada(int sesion) {
  // Written to the label directly rather than through pendiente_. The reason stays there until the
  // next banner is drawn.
  labMotivo->setText(T("SMotivoNoColoc", "Motivo:") + " " + U(gen_->ExplicacionCausas(sesion)));
}

// Writes one incident for each real session that has no place, with its text and the reason. After
// a finished run, only sessions for which the generator recorded causes are listed. After a
// placing run left unfinished, the unplaced ones without causes are listed too. FormClose calls it
// once, when the window closes.
void TFormGenerar::AnotarNoColocadas() {
  if (!tablas_) return;
  // A placing run left before its end leaves unplaced sessions it never
  // searched: each is an incident too, so that the list names all.
  const bool todas = SinTerminar() && gen_->Estado.Poniendo;
  // An error while writing must not escape, because FormClose still has to refresh the solution
  // and Cerrar has to end the dialog.
  try {
    const AnchosTextoSesion anchos = AnchosSesion(m_);
    for (int i = 0; i <= m_.UltimaSesion; ++i) {
      const TSesion& x = m_.ListaSesiones[i];
      if (!SesionReal(x) || x.Inicio >= 0 || (!todas && !gen_->CausasDe(i))) continue;
      AnadirIncidenciaSesion(
          *tablas_, x.IndAsig,
          text::cp1252ToUtf8(text::trimRight(TextoSesion(m_, i, anchos))) + ": " + gen_->ExplicacionCausas(i));
    }
  } catch (const std::exception& e) {
    // The run's result stands; the list of reasons is what is lost.
    Mensaje(vardes::Mensaje("SAtencion", "Atención"), e.what(), IconoGeneracion::Exclamacion);
  }
}

void TFormGenerar::ReposicionFallida(int, const std::string& texto) {
  Mensaje(vardes::Mensaje("SAtencion", "Atención"), texto, IconoGeneracion::Exclamacion);
}

// The caller's service takes precedence; without one, the model is written straight to the given
// path.
bool TFormGenerar::GuardarRespaldo(const std::filesystem::path& ruta, std::string* error) {
  if (Servicios.GuardarRespaldo) return Servicios.GuardarRespaldo(ruta, error);
  return EscribirArchivoDatos(m_, ruta, error);
}

bool TFormGenerar::GuardarDatos() {
  // With no service there is nothing that can fail, so the answer is true.
  return Servicios.GuardarDatos ? Servicios.GuardarDatos() : true;
}

void TFormGenerar::ActualizarTitulo() {
  if (Servicios.ActualizarTitulo) Servicios.ActualizarTitulo();
}

void TFormGenerar::AbrirMarcoDatos() {
  if (Servicios.AbrirMarcoDatos) Servicios.AbrirMarcoDatos();
}

// Ends the window, once. cerrada_ is set before FormClose because that can open a box and process
// events, and a second attempt to close must then find the work under way. QDialog::done is called
// directly, since reject is overridden here and would only go back to IntentarCerrar.
void TFormGenerar::Cerrar() {
  if (cerrada_) return;
  cerrada_ = true;
  FormClose();
  QDialog::done(QDialog::Rejected);
}

// The timer stops first, so that no tick arrives during the closing work. The incidents are
// written before the solution is refreshed.
void TFormGenerar::FormClose() {
  Timer1->stop();
  MostrarRelojes();
  AnotarNoColocadas();
  if (Servicios.RefrescarSolucion) Servicios.RefrescarSolucion();
}

std::string TFormGenerar::Traducir(const char* clave, const char* defecto) {
  return vardes::Mensaje(clave, defecto);
}

}  // namespace vardes::ui
