/*
 * Arranges the printed header and gathers the paper, margins, options and choice of timetables for
 * printing. The constructor builds the widgets and loads them from the TConfCelda it keeps by
 * reference; MostrarElementos turns its header slots into labels on the band. Mouse events on the
 * band act on those labels through state shared with the dialog: the selected slot, the item
 * waiting to be placed and the code of each slot. One index links a slot's label, code, key,
 * rectangle and font, and a hidden label means a free slot. BOKClick checks the numbers before
 * storing the boxes, and Seleccion is read afterwards.
 */
#include "reports/ui/form_selec_imprimir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "core/hoja.h"
#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "core/ui/qt_modelo.h"
#include "platform/text.h"
#include "reports/horarios.h"
#include "reports/listados.h"
#include "reports/papel.h"
#include "reports/ui/botones.h"
#include "solution/conf_celda.h"
#include "solution/vistas.h"

namespace vardes::ui {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString U(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
// Text of a fixed-size char field, whose size N is deduced from the array. It is trimmed while
// still in code page 1252 and converted to UTF-8 after that, which is what U expects.
template <std::size_t N>
QString Campo(const char (&c)[N]) {
  return U(text::cp1252ToUtf8(text::trimRight(text::fieldView(c))));
}

// Up to ten significant digits without trailing zeros, so 21.0 shows as 21 and 1.50 as 1.5. The
// decimal sign is a point whatever the locale, and Numero reads it back.
QString Decimal(double v) {
  return QString::number(v, 'g', 10);
}

// A widget with its object name.
template <class W, class... A>
W* Nuevo(QWidget* padre, const char* nombre, A&&... a) {
  // The parent goes last, as Qt constructors take it: QPushButton(text, parent), or just
  // QFontComboBox(parent) when there are no other arguments.
  auto* w = new W(std::forward<A>(a)..., padre);
  w->setObjectName(nombre);
  return w;
}

// Distance in pixels, horizontal plus vertical: a press 5 left of and 3 above the corner adds up
// to 8 and still counts. For the band the reach is doubled to 16.
constexpr int kEsquina = 8;  // the corner of a label or of the band that resizes it

struct Boton {
  int codigo;
  const char* nombre;
  const char* texto;
};
// The codes are those that Muestra and BandaCabecera test. They start at 3 because the product
// label (1) and the school name (2) cannot be added with a button. BotonesElemento uses positions
// in this table, so it must have room for each entry.
constexpr Boton kBotones[] = {{3, "BTitulo", "Título"},
                              {4, "BPagina", "Página"},
                              {5, "BNumero", "Número"},
                              {6, "BAbrev", "Abreviatura"},
                              {7, "BNombre", "Nombre"},
                              {8, "BTNCG", "Tur/Niv/Cur/Gru"},
                              {9, "BDepartamento", "Departamento"},
                              {10, "BTutor", "Tutor"}};

}  // namespace

// The header band: a white sheet on which the header items are placed, picked,
// moved and resized with the mouse (the corner of a label, or of the band,
// resizes it). The product label cannot be picked; the school name can only be
// resized.
class BandaCabecera : public QFrame {
 public:
  explicit BandaCabecera(TFormSelecImprimir& f) : QFrame(nullptr), f_(f) {
    setObjectName("PanelCelda");
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFrameShape(QFrame::Box);
  }

 protected:
  // An item waiting to be placed takes the press first, and the mode stays Nada so that the same
  // press does not also drag it. Otherwise the press looks for a label, then for the band's own
  // corner. Pressing elsewhere on the band just clears the selection.
  void mousePressEvent(QMouseEvent* e) override {
    const QPoint p = e->position().toPoint();
    origen_ = p;
    modo_ = Modo::Nada;
    if (f_.pendiente_) {
      f_.PanelCeldaMouseDown(p);
      return;
    }
    // Labels created later lie on top, so going from the last to the first picks the one the user
    // sees where labels overlap.
    for (int i = NUM_ELEMENTOS_CELDA - 1; i >= 0; --i) {
      QLabel* l = f_.etiquetas_[static_cast<std::size_t>(i)];
      if (l->isHidden() || !l->geometry().contains(p) || f_.codigos_[static_cast<std::size_t>(i)] == 1) continue;
      f_.SeleccionarSlot(i);
      inicial_ = l->geometry();
      const bool esquina = (l->geometry().bottomRight() - p).manhattanLength() <= kEsquina;
      // Away from its corner the school name (code 2) gets no drag mode, though it is still
      // selected so that its font can be changed.
      modo_ = esquina ? Modo::Tamano : f_.codigos_[static_cast<std::size_t>(i)] == 2 ? Modo::Nada : Modo::Mover;
      return;
    }
    f_.SeleccionarSlot(-1);
    if ((rect().bottomRight() - p).manhattanLength() <= 2 * kEsquina) {
      modo_ = Modo::Banda;
      inicial_ = geometry();
    }
  }
  // The new place or size is worked out from the geometry at the press plus the whole distance
  // since then, so small steps do not add up to a drift. A label 80 by 20 dragged by its corner 30
  // right and 5 up becomes 110 by 15.
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint d = e->position().toPoint() - origen_;
    const int s = f_.seleccion_;
    if (modo_ == Modo::Banda) {
      resize(std::max(400, inicial_.width() + d.x()), std::max(40, inicial_.height() + d.y()));
    } else if (s >= 0 && modo_ == Modo::Mover) {
      f_.etiquetas_[static_cast<std::size_t>(s)]->move(inicial_.topLeft() + d);
    } else if (s >= 0 && modo_ == Modo::Tamano) {
      // The school name keeps at least 100 by 18 pixels, other items 10 by 10, so that no label
      // shrinks until it can no longer be picked.
      const bool centro = f_.codigos_[static_cast<std::size_t>(s)] == 2;
      f_.etiquetas_[static_cast<std::size_t>(s)]->resize(std::max(centro ? 100 : 10, inicial_.width() + d.x()),
                                                         std::max(centro ? 18 : 10, inicial_.height() + d.y()));
    }
    // The dashed outline is painted by the band, not by the label, so the band has to be repainted
    // as the label moves.
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override { modo_ = Modo::Nada; }
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    const int s = f_.seleccion_;
    if (s < 0) return;
    QPainter g(this);
    g.setPen(QPen(Qt::blue, 1, Qt::DashLine));
    // Child labels are painted over the band, so the outline must lie just outside. For a label at
    // x 10, 50 wide, covering 10 to 59, the lines fall on x 9 and 60.
    g.drawRect(f_.etiquetas_[static_cast<std::size_t>(s)]->geometry().adjusted(-1, -1, 0, 0));
  }

 private:
  enum class Modo { Nada, Mover, Tamano, Banda };
  TFormSelecImprimir& f_;
  Modo modo_ = Modo::Nada;
  QPoint origen_;
  QRect inicial_;
};

TFormSelecImprimir::TFormSelecImprimir(QWidget* padre, Dialogos& dialogos, TConfCelda& conf, int vista,
                                       const Configuracion& cfg, const std::string& nombreCentro,
                                       const std::vector<std::string>& departamentos)
    : QDialog(padre), dialogos_(dialogos), conf_(conf), vista_(vista), cfg_(cfg), centro_(nombreCentro) {
  setObjectName("FormSelecImprimir");
  const char* sufijo = vista == VISTA_PROFE    ? " de profesores"
                       : vista == VISTA_GRUPO  ? " de grupos"
                       : vista == VISTA_PROFES ? " de horarios de profesores"
                       : vista == VISTA_GRUPOS ? " de horarios de grupos"
                                               : " de horarios de aulas";
  setWindowTitle(QString("Selección") + sufijo);
  const bool general = VistaGeneral(vista);
  const bool profes = TipoDeVista(vista) == TipoRecurso::Profe;

  auto* capa = new QVBoxLayout(this);
  // The header band and its tools.
  PanelCelda = new BandaCabecera(*this);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ScrollBox1");
  // The scroll area becomes the owner of the band, which was made without a parent. As
  // widgetResizable is off by default, the band keeps its own size, and dragging its corner can
  // change it.
  scroll->setWidget(PanelCelda);
  scroll->setMinimumHeight(130);
  capa->addWidget(scroll);
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    auto* l = new QLabel(PanelCelda);
    // Without this the labels could take the mouse themselves; now the presses reach the band,
    // which finds the label by its geometry.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->hide();
    etiquetas_[static_cast<std::size_t>(i)] = l;
  }
  auto* herramientas = new QGridLayout;
  for (std::size_t k = 0; k < std::size(kBotones); ++k) {
    auto* b = new QPushButton(kBotones[k].texto, this);
    b->setObjectName(kBotones[k].nombre);
    b->setCheckable(true);
    BotonesElemento[k] = b;
    const int codigo = kBotones[k].codigo;
    // The code is captured by value, since the variable is gone when the click comes.
    connect(b, &QPushButton::clicked, this, [this, codigo] { ElementoPulsado(codigo); });
    // Two buttons to a row: k = 5 goes to row 2, column 1. The font and reset tools below use
    // columns 2 and 3 of the same grid.
    herramientas->addWidget(b, static_cast<int>(k) / 2, static_cast<int>(k) % 2);
  }
  BFuente = Nuevo<QPushButton>(this, "BFuente", "&Fuente");
  FontCombo = Nuevo<QFontComboBox>(this, "FontCombo");
  FontSizeCombo = Nuevo<QComboBox>(this, "FontSizeCombo");
  for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    FontSizeCombo->addItem(QString::number(t));
  BBorrar = Nuevo<QPushButton>(this, "BBorrar", "&Borrar elemento");
  BDefecto = Nuevo<QPushButton>(this, "BDefecto", "&Volver a valores por defecto");
  BFuenteFila0 = Nuevo<QPushButton>(this, "BFuenteFila0", "Fuente de la fila 0");
  BFuenteColum0 = Nuevo<QPushButton>(this, "BFuenteColum0", "Fuente de la columna 0");
  BFuenteListados = Nuevo<QPushButton>(this, "BFuenteListados", "Fuente de los listados");
  QWidget* rejilla[4][2] = {
      {BFuente, BDefecto}, {FontCombo, BFuenteFila0}, {FontSizeCombo, BFuenteColum0}, {BBorrar, BFuenteListados}};
  for (int f = 0; f < 4; ++f)
    for (int c = 0; c < 2; ++c) herramientas->addWidget(rejilla[f][c], f, 2 + c);
  capa->addLayout(herramientas);

  // Paper, margins and options.
  auto* fila = new QHBoxLayout;
  auto* gPapel = new QGroupBox("Papel", this);
  gPapel->setObjectName("GBPapel");
  auto* lp = new QGridLayout(gPapel);
  CBTamPapel = new QComboBox(gPapel);
  CBTamPapel->setObjectName("CBTamPapel");
  // The position in this list is what conf_.Papel stores and what MedidasPapel receives, so
  // reordering the sizes changes the meaning of stored records.
  for (const auto& t : informes::TamPapel()) CBTamPapel->addItem(U(t.Nombre));
  auto edit = [](QWidget* padreEdit, const char* nombre) {
    auto* e = new QLineEdit(padreEdit);
    e->setObjectName(nombre);
    e->setMaximumWidth(70);
    return e;
  };
  EditAncho = edit(gPapel, "EditAncho");
  EditAlto = edit(gPapel, "EditAlto");
  EditColumnas = edit(gPapel, "EditColumnas");
  lp->addWidget(new QLabel("Tamaño del papel:", gPapel), 0, 0);
  lp->addWidget(CBTamPapel, 0, 1, 1, 3);
  lp->addWidget(new QLabel("Ancho:", gPapel), 1, 0);
  lp->addWidget(EditAncho, 1, 1);
  lp->addWidget(new QLabel("Alto:", gPapel), 1, 2);
  lp->addWidget(EditAlto, 1, 3);
  lp->addWidget(new QLabel("Columnas:", gPapel), 2, 0);
  lp->addWidget(EditColumnas, 2, 1);
  auto* gOrienta = new QGroupBox("Orientación", gPapel);
  gOrienta->setObjectName("RGOrienta");
  auto* lo = new QHBoxLayout(gOrienta);
  RGOrienta = new QButtonGroup(gOrienta);
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(i == 0 ? "Vertical" : "Horizontal", gOrienta);
    r->setObjectName(QString("RGOrienta%1").arg(i));
    RGOrienta->addButton(r, i);
    lo->addWidget(r);
  }
  lp->addWidget(gOrienta, 3, 0, 1, 4);
  fila->addWidget(gPapel);
  auto* gMargenes = new QGroupBox("Márgenes", this);
  gMargenes->setObjectName("GBMargenes");
  auto* lm = new QGridLayout(gMargenes);
  const std::pair<const char*, QLineEdit**> margenes[] = {{"Superior:", &EditMargenSup},
                                                          {"Inferior:", &EditMargenInf},
                                                          {"Derecho:", &EditMargenDer},
                                                          {"Izquierdo:", &EditMargenIzq}};
  // These names go by position with the table above, so both must keep the same order.
  const char* nombres[] = {"EditMargenSup", "EditMargenInf", "EditMargenDer", "EditMargenIzq"};
  for (int i = 0; i < 4; ++i) {
    *margenes[i].second = edit(gMargenes, nombres[i]);
    lm->addWidget(new QLabel(margenes[i].first, gMargenes), i, 0);
    lm->addWidget(*margenes[i].second, i, 1);
  }
  fila->addWidget(gMargenes);
  auto* opciones = new QVBoxLayout;
  auto check = [this, opciones](const char* nombre, const char* texto, bool valor) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    c->setChecked(valor);
    opciones->addWidget(c);
    return c;
  };
  CBBorrador = check("CBBorrador", "Borrador", conf.Borrador);
  CBColor = check("CBColor", "Imprimir en color", conf.VerEnColor);
  CBLineas = check("CBLineas", "Dibujar líneas", conf.DibujarLineas);
  CBComentarios = check("CBComentarios", "Añadir comentarios", conf.Comentarios);
  CBListaProf = check("CBListaProf", "Añadir lista de asignaturas", conf.ListaProfesores);
  CBUnoSolo = check("CBUnoSolo", "Un solo horario en cada hoja", conf.UnHorarioPorHoja);
  CBAjustarCeldas = check("CBAjustarCeldas", "Ajustar celdas en altura", conf.AjustarAltura);
  // This choice is not part of the record: it starts unticked, BOKClick does not store it, and
  // Seleccion reads it straight from the box.
  CBHorActual = check("CBHorActual", "Imprimir solo horario actual", false);
  // Hidden boxes keep the value loaded from the record, so BOKClick writes the same value back in
  // general views.
  for (QCheckBox* c : {CBComentarios, CBListaProf, CBUnoSolo, CBAjustarCeldas, CBHorActual}) c->setVisible(!general);
  fila->addLayout(opciones);
  capa->addLayout(fila);

  // Which timetables.
  auto* cuales = new QGridLayout;
  EdDesde = edit(this, "EdDesde");
  EdHasta = edit(this, "EdHasta");
  cuales->addWidget(new QLabel("Desde horario nº", this), 0, 0);
  cuales->addWidget(EdDesde, 0, 1);
  cuales->addWidget(new QLabel("hasta horario nº", this), 0, 2);
  cuales->addWidget(EdHasta, 0, 3);
  auto* labAbrev = new QLabel("Solo los siguientes horarios (abreviaturas separadas por comas)", this);
  labAbrev->setObjectName("LabAbrev");
  EdAbrevHorarios = new QLineEdit(this);
  EdAbrevHorarios->setObjectName("EdAbrevHorarios");
  EdAbrevHorarios->setMaxLength(informes::kMaxListaAbrev);
  cuales->addWidget(labAbrev, 1, 0, 1, 4);
  cuales->addWidget(EdAbrevHorarios, 2, 0, 1, 4);
  auto* lDepart = new QLabel("Departamento:", this);
  lDepart->setObjectName("LDepart");
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName("EdDepart");
  EdDepart->setEditable(true);
  // The empty first entry is the initial choice, meaning that no department has been picked.
  EdDepart->addItem("");
  for (const std::string& d : departamentos) EdDepart->addItem(U(text::cp1252ToUtf8(d)));
  EdDepart->setCurrentIndex(0);
  // The combo has a line edit only once it is editable, so this must come after setEditable.
  EdDepart->lineEdit()->setMaxLength(informes::kMaxDepartamento);
  lDepart->setVisible(profes);
  EdDepart->setVisible(profes);
  cuales->addWidget(lDepart, 3, 0);
  cuales->addWidget(EdDepart, 3, 1, 1, 3);
  capa->addLayout(cuales);
  // OK must not accept by itself, because BOKClick may refuse the input and keep the dialog open.
  auto* botones = BotonesOkCancelar(this, "BCancelar", false);
  capa->addWidget(botones);

  connect(findChild<QPushButton*>("BOK"), &QPushButton::clicked, this, &TFormSelecImprimir::BOKClick);
  connect(BBorrar, &QPushButton::clicked, this, &TFormSelecImprimir::BBorrarClick);
  connect(BDefecto, &QPushButton::clicked, this, &TFormSelecImprimir::BDefectoClick);
  // activated and idClicked fire for the user's choices, not for changes made by the program. That
  // is why loading the record below does not replace its width and height with those of the listed
  // paper.
  connect(CBTamPapel, &QComboBox::activated, this, &TFormSelecImprimir::CBTamPapelChange);
  connect(RGOrienta, &QButtonGroup::idClicked, this, &TFormSelecImprimir::CBTamPapelChange);
  connect(BFuente, &QPushButton::clicked, this, [this] {
    if (seleccion_ < 0) return;
    QLabel* l = etiquetas_[static_cast<std::size_t>(seleccion_)];
    l->setFont(ElegirFuenteImpresa(dialogos_, this, l->font()));
    l->adjustSize();
    ActualizarFuentes();
  });
  // Only the family is taken from the combo, so size, bold and italics of the item stay. This
  // signal also fires on changes by the program, which is why ActualizarFuentes blocks it.
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this](const QFont& q) {
    if (seleccion_ < 0) return;
    QLabel* l = etiquetas_[static_cast<std::size_t>(seleccion_)];
    QFont f = l->font();
    f.setFamily(q.family());
    l->setFont(f);
  });
  connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (seleccion_ < 0 || t.toInt() <= 0) return;
    QLabel* l = etiquetas_[static_cast<std::size_t>(seleccion_)];
    QFont f = l->font();
    f.setPointSize(t.toInt());
    l->setFont(f);
  });
  for (QPushButton* b : {BFuenteFila0, BFuenteColum0, BFuenteListados})
    connect(b, &QPushButton::clicked, this, [this, b] { b->setFont(ElegirFuenteImpresa(dialogos_, this, b->font())); });

  // The record's values.
  CBTamPapel->setCurrentIndex(conf.Papel >= 0 && conf.Papel < CBTamPapel->count() ? conf.Papel : -1);
  RGOrienta->button(conf.Orientacion == 1 ? 1 : 0)->setChecked(true);
  EditAncho->setText(Decimal(conf.AnchoPapel));
  EditAlto->setText(Decimal(conf.AltoPapel));
  EditColumnas->setText(QString::number(std::max(1, conf.ColumnasHoja)));
  EditMargenSup->setText(Decimal(conf.MargenArriba));
  EditMargenIzq->setText(Decimal(conf.MargenIzquierda));
  EditMargenInf->setText(Decimal(conf.MargenAbajo));
  EditMargenDer->setText(Decimal(conf.MargenDerecha));
  MostrarElementos();
}

// Sample text for a header item, with dashes where the number or page would go. An item that the
// view does not print gives an empty text; these cases must agree with the buttons that
// MostrarElementos shows.
QString TFormSelecImprimir::Muestra(int codigo) const {
  const bool general = VistaGeneral(vista_);
  const TipoRecurso tipo = TipoDeVista(vista_);
  const int k = tipo == TipoRecurso::Profe ? TituloProfesor : tipo == TipoRecurso::Grupo ? TituloGrupo : TituloAula;
  switch (codigo) {
    case 1:
      return informes::kRotuloProducto;
    case 2:
      return U(centro_);
    case 3:
      // With the titles "Horario" and "Profesor", a general view shows "Horario x Profesor" and a
      // single one "Horario - Profesor".
      return Campo(cfg_.TitulosImpresion[TituloHorario]) + (general ? " x " : " - ") + Campo(cfg_.TitulosImpresion[k]);
    case 4:
      return "Pag: --";
    case 5:
      return general ? QString() : U(Mensaje("SNum", "Nº")) + ": --";
    case 6:
      return general ? QString() : U(Mensaje("SAbrev", "Abrev"));
    case 7:
      return vista_ == VISTA_PROFE || vista_ == VISTA_AULA
                 ? U(Mensaje("SNombre", "Nombre")) + " " + Campo(cfg_.TitulosImpresion[k])
                 : QString();
    case 8:
      return vista_ == VISTA_GRUPO ? "Tur/Niv/Cur/Gru" : QString();
    case 9:
      return vista_ == VISTA_PROFE ? U(MensajeSeccion("SelecImprimir", "BDepartamento", "Departamento:")) : QString();
    case 10:
      return vista_ == VISTA_GRUPO ? U(Mensaje("STutor", "Tutor:")) : QString();
    default:
      return {};
  }
}

// Loads the header part of the record into the band, replacing what the labels held. It runs when
// the dialog is built and again after a reset to the defaults, so it must set every property of a
// slot and not rely on a fresh label.
void TFormSelecImprimir::MostrarElementos() {
  // A stored side under 10 pixels counts as unset and takes the default, 650 wide or 80 high; the
  // two sides are judged separately.
  PanelCelda->resize(conf_.AnchoCabecera < 10 ? 650 : conf_.AnchoCabecera,
                     conf_.AltoCabecera < 10 ? 80 : conf_.AltoCabecera);
  BFuenteFila0->setFont(QFontDe(conf_.Fuentes[FUENTE_FILA0]));
  BFuenteColum0->setFont(QFontDe(conf_.Fuentes[FUENTE_COLUMNA0]));
  BFuenteListados->setFont(QFontDe(conf_.Fuentes[FUENTE_LISTADOS]));
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    const auto k = static_cast<std::size_t>(i);
    QLabel* l = etiquetas_[k];
    codigos_[k] = CodigoCabecera(text::fieldView(conf_.ClavesCabecera[i]));
    // The font of header slot i is at position 11 + i; BOKClick writes it to the same place.
    l->setFont(QFontDe(conf_.Fuentes[11 + i]));
    l->setText(Muestra(codigos_[k]));
    const TRectangulo& r = conf_.RectCabecera[i];
    // The right and bottom stored are one past the last pixel, so the width is a plain difference:
    // 10 to 60 gives 50. The minimum of 10 keeps an empty or reversed rectangle big enough to
    // pick.
    l->setGeometry(r.Izquierda, r.Arriba, std::max(10, r.Derecha - r.Izquierda), std::max(10, r.Abajo - r.Arriba));
    l->setVisible(codigos_[k] != 0);
  }
  // The slots' codes have just changed, so an earlier selection may no longer point to an item.
  SeleccionarSlot(-1);
  // Items that this view does not print have no button.
  const bool general = VistaGeneral(vista_);
  for (std::size_t k = 0; k < std::size(kBotones); ++k) {
    const int c = kBotones[k].codigo;
    bool ver = true;
    if (general) ver = c == 3 || c == 4;
    // The view tests follow the general one, so for these views their list is the one that counts.
    if (vista_ == VISTA_GRUPO) ver = c != 7 && c != 9;
    if (vista_ == VISTA_PROFE) ver = c != 8 && c != 10;
    if (vista_ == VISTA_AULA) ver = c != 8 && c != 9 && c != 10;
    BotonesElemento[k]->setVisible(ver);
  }
  BFuenteListados->setVisible(!general);
  PanelCelda->update();
}

// Sets the selection and brings the tools in line with it. Any slot out of range, free, or holding
// the product label ends as -1, so other methods only need to test for a negative value. The range
// is tested before codigos_ is indexed.
void TFormSelecImprimir::SeleccionarSlot(int slot) {
  seleccion_ = slot >= 0 && slot < NUM_ELEMENTOS_CELDA && codigos_[static_cast<std::size_t>(slot)] > 1 ? slot : -1;
  const bool hay = seleccion_ >= 0;
  for (QWidget* w : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo}) w->setEnabled(hay);
  // The school name can be selected for its font and size but not deleted.
  BBorrar->setEnabled(hay && codigos_[static_cast<std::size_t>(seleccion_)] != 2);
  if (hay) ActualizarFuentes();
  PanelCelda->update();
}

void TFormSelecImprimir::ActualizarFuentes() {
  if (seleccion_ < 0) return;
  const QFont f = etiquetas_[static_cast<std::size_t>(seleccion_)]->font();
  // Showing the font of the selected label must not run the combos' handlers, which would write
  // back to that same label while only one of the two combos is up to date.
  const QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
  FontCombo->setCurrentFont(f);
  FontSizeCombo->setCurrentText(QString::number(f.pointSize()));
}

// First step of adding an item: the code is remembered until the next press on the band, which
// PanelCeldaMouseDown receives. With no free slot nothing is left waiting.
void TFormSelecImprimir::ElementoPulsado(int codigo) {
  for (QPushButton* b : BotonesElemento) b->setChecked(false);
  pendiente_ = 0;
  // isHidden tells whether the label itself was hidden. isVisible would not do, since it is false
  // for all labels until the dialog is on screen.
  const bool libre = std::any_of(etiquetas_.begin(), etiquetas_.end(), [](QLabel* l) { return l->isHidden(); });
  if (!libre) return;
  pendiente_ = codigo;
  // The waiting item does not act on the old selection, so the font tools are disabled until it is
  // placed.
  SeleccionarSlot(-1);
  PanelCelda->setCursor(Qt::CrossCursor);
}

// Second step: the waiting item goes into the first free slot, with its top left corner at the
// press, and becomes the selection. The waiting code is cleared first, so the next press picks
// items again.
void TFormSelecImprimir::PanelCeldaMouseDown(const QPoint& p) {
  const int codigo = pendiente_;
  pendiente_ = 0;
  PanelCelda->unsetCursor();
  for (QPushButton* b : BotonesElemento) b->setChecked(false);
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    const auto k = static_cast<std::size_t>(i);
    QLabel* l = etiquetas_[k];
    if (!l->isHidden()) continue;
    codigos_[k] = codigo;
    // A new item starts with the general font of the record, and adjustSize then fits the label to
    // the sample text in that font, so the font and text come first.
    l->setFont(QFontDe(conf_.Fuentes[FUENTE_OTROS]));
    l->setText(Muestra(codigo));
    l->adjustSize();
    l->move(p);
    l->show();
    SeleccionarSlot(i);
    return;
  }
}

// Does both steps in one call, without a mouse press. When all slots are taken ElementoPulsado
// leaves pendiente_ at 0 and nothing is placed.
void TFormSelecImprimir::ColocarElemento(int codigo, const QPoint& p) {
  ElementoPulsado(codigo);
  if (pendiente_) PanelCeldaMouseDown(p);
}

void TFormSelecImprimir::BBorrarClick() {
  // The test for the school name is repeated here because the slot can be called without going
  // through the disabled button.
  if (seleccion_ < 0 || codigos_[static_cast<std::size_t>(seleccion_)] == 2) return;
  // Hiding the label is what frees the slot for ElementoPulsado and PanelCeldaMouseDown; clearing
  // the code alone would not.
  etiquetas_[static_cast<std::size_t>(seleccion_)]->hide();
  codigos_[static_cast<std::size_t>(seleccion_)] = 0;
  text::copyToField(conf_.ClavesCabecera[seleccion_], ".");
  SeleccionarSlot(-1);
}

void TFormSelecImprimir::BDefectoClick() {
  ConfCeldaPorDefecto(conf_, ConfDeVista(vista_), 2, cfg_.Horas);
  MostrarElementos();
}

void TFormSelecImprimir::CBTamPapelChange() {
  const int i = CBTamPapel->currentIndex();
  // With no listed paper chosen, the width and height typed by the user stay as they are, also
  // when the orientation is changed.
  if (i < 0) return;
  const informes::Medidas m = informes::MedidasPapel(
      i, RGOrienta->checkedId() == 1 ? informes::Orientacion::Apaisada : informes::Orientacion::Vertical);
  EditAncho->setText(Decimal(m.Ancho));
  EditAlto->setText(Decimal(m.Alto));
}

void TFormSelecImprimir::Rechazar(QLineEdit* e, const QString& motivo) {
  // The box is focused and selected before the message opens, so that after closing it the user
  // can type straight over the rejected value.
  e->setFocus();
  e->selectAll();
  dialogos_.mensaje(this, motivo, "Atención", Botones::Aceptar, Icono::Error);
}

// Reads a box into v, or reports it and returns false. A decimal comma is accepted: "29,7" is read
// as 29.7, while "1.234,5" turns into "1.234.5" and is refused. An empty box is refused too.
bool TFormSelecImprimir::Numero(QLineEdit* e, double& v) {
  QString t = e->text().trimmed();
  t.replace(',', '.');
  bool ok = false;
  v = t.toDouble(&ok);
  if (ok) return true;
  Rechazar(e, "«" + e->text() + "» no es un número válido");
  return false;
}

bool TFormSelecImprimir::Intervalo() {
  // Each end empty or a timetable's number; both or neither; the end not
  // before the start.
  int valores[2] = {0, 0};
  QLineEdit* cajas[2] = {EdDesde, EdHasta};
  for (int i = 0; i < 2; ++i) {
    const QString t = cajas[i]->text().trimmed();
    if (t.isEmpty()) continue;
    bool ok = false;
    valores[i] = t.toInt(&ok);
    if (!ok || valores[i] < 1) {
      Rechazar(cajas[i], "«" + cajas[i]->text() + "» no es un número de horario: 1 o más");
      return false;
    }
  }
  // Only one end is given: the focus goes to the empty box, so "3" and nothing sends the user to
  // EdHasta.
  if ((valores[0] == 0) != (valores[1] == 0)) {
    Rechazar(valores[0] == 0 ? EdDesde : EdHasta, "Escriba los dos números del intervalo, desde y hasta");
    return false;
  }
  // Equal ends pass and mean a single timetable; two empty boxes, 0 and 0, pass as well.
  if (valores[1] < valores[0]) {
    Rechazar(EdHasta, QString("El intervalo termina en el horario nº %1, antes de empezar en el nº %2")
                          .arg(valores[1])
                          .arg(valores[0]));
    return false;
  }
  return true;
}

void TFormSelecImprimir::BOKClick() {
  // Every number is read first: a bad box stores nothing and keeps the dialog open.
  double ancho, alto, columnas, sup, izq, inf, der;
  // The || stops at the first bad box, so the user gets one message at a time, in this order.
  if (!Numero(EditAncho, ancho) || !Numero(EditAlto, alto) || !Numero(EditColumnas, columnas) ||
      !Numero(EditMargenSup, sup) || !Numero(EditMargenIzq, izq) || !Numero(EditMargenInf, inf) ||
      !Numero(EditMargenDer, der))
    return;
  // What the sheet cannot hold is refused with its reason.
  MedidasHoja h;
  h.Ancho = ancho;
  h.Alto = alto;
  h.Columnas = columnas;
  h.MargenSup = sup;
  h.MargenIzq = izq;
  h.MargenInf = inf;
  h.MargenDer = der;
  if (const FaltaHoja f = ProblemaHoja(h); !f.Motivo.empty()) {
    // The box is found by the numeric value of f.Campo, so this list must follow the order of that
    // enumeration.
    QLineEdit* cajas[] = {EditAncho,     EditAlto,      EditColumnas, EditMargenSup,
                          EditMargenIzq, EditMargenInf, EditMargenDer};
    Rechazar(cajas[static_cast<int>(f.Campo)], U(f.Motivo));
    return;
  }
  if (!Intervalo()) return;
  conf_.DibujarLineas = CBLineas->isChecked();
  conf_.Borrador = CBBorrador->isChecked();
  // Draft wins over colour: with both boxes ticked the record gets Borrador on and VerEnColor off.
  conf_.VerEnColor = CBColor->isChecked() && !CBBorrador->isChecked();
  conf_.Comentarios = CBComentarios->isChecked();
  conf_.ListaProfesores = CBListaProf->isChecked();
  conf_.UnHorarioPorHoja = CBUnoSolo->isChecked();
  conf_.AjustarAltura = CBAjustarCeldas->isChecked();
  conf_.Papel = CBTamPapel->currentIndex();
  conf_.Orientacion = RGOrienta->checkedId() == 1 ? 1 : 0;
  conf_.AnchoPapel = static_cast<float>(ancho);
  conf_.AltoPapel = static_cast<float>(alto);
  conf_.ColumnasHoja = static_cast<int>(columnas);
  conf_.MargenArriba = static_cast<float>(sup);
  conf_.MargenIzquierda = static_cast<float>(izq);
  conf_.MargenAbajo = static_cast<float>(inf);
  conf_.MargenDerecha = static_cast<float>(der);
  FuenteDeQFont(BFuenteFila0->font(), conf_.Fuentes[FUENTE_FILA0]);
  FuenteDeQFont(BFuenteColum0->font(), conf_.Fuentes[FUENTE_COLUMNA0]);
  FuenteDeQFont(BFuenteListados->font(), conf_.Fuentes[FUENTE_LISTADOS]);
  conf_.AltoCabecera = PanelCelda->height();
  conf_.AnchoCabecera = PanelCelda->width();
  const auto& items = ItemsCabecera();
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    const auto k = static_cast<std::size_t>(i);
    QLabel* l = etiquetas_[k];
    // Only shown labels with a code that has an entry in the items table are stored; the others
    // are written as free slots.
    if (!l->isHidden() && codigos_[k] >= 1 && codigos_[k] <= NUM_ELEMENTOS_CELDA) {
      // Codes count from 1 and the table from 0, so code 3 takes the key at index 2.
      text::copyToField(conf_.ClavesCabecera[i], items[static_cast<std::size_t>(codigos_[k] - 1)].Clave);
      const QRect r = l->geometry();
      // Left plus width is used because QRect::right() is one less. A label at 10 with width 50
      // stores 60 and loads again as 50, whereas right() would store 59 and lose a pixel each
      // time.
      conf_.RectCabecera[i] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
      FuenteDeQFont(l->font(), conf_.Fuentes[11 + i]);
    } else {
      // A free slot gets the same "." that BBorrarClick writes, and the general font, so nothing
      // of a deleted item's font stays behind.
      text::copyToField(conf_.ClavesCabecera[i], ".");
      conf_.Fuentes[11 + i] = conf_.Fuentes[FUENTE_OTROS];
    }
  }
  accept();
}

// Builds the print request from two sources: the choice of timetables comes from the boxes, the
// paper from the record. BOKClick must therefore have stored the paper first, and the dialog must
// still exist.
informes::SeleccionImpresion TFormSelecImprimir::Seleccion(const std::string& abrevActual) const {
  informes::SeleccionImpresion s;
  // General views hide this box, so the view is tested too and the flag stays off for them.
  s.SoloActual = !VistaGeneral(vista_) && CBHorActual->isChecked();
  s.Desde = informes::EnteroInicial(EdDesde->text().trimmed().toStdString());
  s.Hasta = informes::EnteroInicial(EdHasta->text().trimmed().toStdString());
  // The boxes hold Unicode while the lists are kept in code page 1252, so the text is converted
  // first, the reverse of what filling EdDepart does.
  s.PonerListaAbrev(text::utf8ToCp1252(EdAbrevHorarios->text().toStdString()));
  // The same test that shows EdDepart: for groups and rooms the box is hidden and no department is
  // passed on.
  if (TipoDeVista(vista_) == TipoRecurso::Profe)
    s.PonerDepartamento(text::utf8ToCp1252(EdDepart->currentText().toStdString()));
  s.AbrevActual = VistaGeneral(vista_) ? std::string() : abrevActual;
  informes::PapelDeConf(conf_, s);
  return s;
}

}  // namespace vardes::ui
