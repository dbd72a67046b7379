/*
 * Shows what a proposed change does to the timetables before it is accepted. Preparar selects the
 * mode, 1 for a manual change with its messages and 2 for browsing a run's alternatives, then
 * calls Actualiza. Actualiza reads the record at CombinacionActual and rebuilds the scores, the
 * move table and one small HorarioCambio for each teacher, group and room involved, up to a limit
 * per kind. Those grids lay the record's moves over the model's occupancy without altering it, and
 * FormResize arranges them in their pages. The caller learns the decision from the dialog's result
 * code.
 */
#include "solution/ui/form_cambios.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/colocacion.h"
#include "core/semana.h"
#include "core/traduccion.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "platform/text.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}
// The model's and configuration's text fields are Windows-1252, so they pass through here before
// reaching a widget.
QString U8(std::string_view cp1252) {
  return U(text::cp1252ToUtf8(cp1252));
}
QString Tr(const char* clave, const char* defecto) {
  return U(vardes::Mensaje(clave, defecto));
}

// Limit per kind. The entity list is sorted before it is cut, so the lowest indices are the ones
// kept.
constexpr int MAX_HORARIOS = 100;

// The entity of a session's timetable of a kind (effective teacher, group, room).
int EntidadDe(const TSesion& x, int kind) {
  return kind == 0 ? ProfesorEfectivo(x) : kind == 1 ? GrupoEfectivo(x) : AulaEfectiva(x);
}
// The numbers 0, 1 and 2 must mean the same here as in EntidadDe. They also index Paginas,
// Entidades and horarios_, and follow the order of the tabs.
TipoRecurso Tipo(int kind) {
  return kind == 0 ? TipoRecurso::Profe : kind == 1 ? TipoRecurso::Grupo : TipoRecurso::Aula;
}

// The moves of a record, without the text markers, up to the first -1.
template <typename F>
void Movimientos(const Combinacion& c, F&& f) {
  for (int i = 0; i < c.NumMovimientos && i < MAX_MOVIMIENTOS; ++i) {
    const Movimiento& mv = c.Movimientos[i];
    // Has to come before the test for negative values, which would otherwise skip the end mark and
    // go on into entries behind it.
    if (mv.Sesion == -1) break;
    if (mv.Sesion == MOVIMIENTO_TEXTO || mv.Sesion < 0) continue;
    f(mv);
  }
}

QPushButton* Boton(QWidget* padre, QLayout* capa, const char* nombre, const char* texto) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  capa->addWidget(b);
  return b;
}

}  // namespace

// Prepares two tables with one entry per cell of the week. llega_ holds the session that arrives
// in the cell, or -1, and sale_ is 1 where a session leaves. Painting later reads both through
// Sesion and Color, so the moves are walked just once, here.
HorarioCambio::HorarioCambio(QWidget* padre, const Modelo& m, const Configuracion& cfg, const Combinacion& comb,
                             int kind, int entidad, int anchoCodigos)
    : QWidget(padre), m_(m), cfg_(cfg), kind_(kind), e_(entidad) {
  const int celdas = m.CeldasSemana();
  llega_.assign(static_cast<std::size_t>(celdas), -1);
  sale_.assign(static_cast<std::size_t>(celdas), 0);
  const int unidad = m.UnidadSesion();
  Movimientos(comb, [&](const Movimiento& mv) {
    anillo::Recorrer(m, mv.Sesion, [&](int i) {
      const TSesion& x = m.ListaSesiones[i];
      // A move can involve sessions of several entities, and this grid marks those that belong to
      // its own.
      if (!SesionReal(x) || EntidadDe(x, kind_) != e_) return;
      auto marcar = [&](int celda, bool pone) {
        if (celda < 0) return;
        // The range starts at the block's column and ends with this session's last cell. With
        // unidad 2, celda 10, ColBloque 1, PosBloque 1 and Duracion 2 it runs from 12 to 10 + 4 +
        // 2 - 1 = 15. A duration of 0 still covers one cell, and the loop below keeps the range
        // inside the week.
        const int desde = celda + x.ColBloque * unidad;
        const int hasta = celda + (x.ColBloque + x.PosBloque) * unidad + std::max<int>(1, x.Duracion) - 1;
        for (int k = std::max(0, desde); k <= hasta && k < celdas; ++k) {
          // The first session to claim a cell keeps it, so a later one whose range overlaps fills
          // just the cells still free.
          if (pone && llega_[static_cast<std::size_t>(k)] < 0) llega_[static_cast<std::size_t>(k)] = i;
          if (!pone) sale_[static_cast<std::size_t>(k)] = 1;
        }
      };
      // A negative cell marks nothing, so a move without an old or a new place leaves that side
      // blank.
      marcar(mv.Nueva, true);
      marcar(mv.Antigua, false);
    });
  });
  // Measured in the font it is drawn with: a column holds the day's whole
  // name and, beside the availability strip, four letters or the longest
  // subject code, whichever is wider.
  QFont fuente("Arial");
  fuente.setPointSize(8);
  setFont(fuente);
  const QFontMetrics fm(fuente);
  // Together with AnchoTexto this leaves at least 3 spare pixels beside the widest code: a code 40
  // pixels wide gives a text room of 43 or more.
  ancho_ = std::max(fm.horizontalAdvance("MMMM"), anchoCodigos) + MARGEN_TEXTO + 4;
  for (int d = 0; d < m.Dias; ++d) ancho_ = std::max(ancho_, fm.horizontalAdvance(Cabecera(d)) + 6);
  cabecera_ = fm.height() + 4;
  columna0_ = fm.horizontalAdvance("00") + 6;
  // Hour h has its label at index 2 * h, and the second condition keeps the index inside the label
  // table.
  for (int h = 0; h < m.Horas && 2 * h < NUM_TEXTOS_HORAS; ++h)
    columna0_ = std::max(
        columna0_,
        fm.horizontalAdvance(U8(text::fieldView(cfg.TextosHoras[2 * static_cast<std::size_t>(h)].Etiqueta))) + 6);
  // With half hours an hour's row is twice as tall, so that both halves can hold a line of text:
  // for a font 14 pixels high, 32 instead of 16.
  alto_ = (fm.height() + 2) * (m.MediasHoras ? 2 : 1);
  // The extra pixel per hour is for the dividing line. With a heading of 18, rows of 32 and 6
  // hours the height is 18 + 33 * 6 + 1 = 217.
  setFixedSize(columna0_ + m.Dias * ancho_ + 1, cabecera_ + (alto_ + 1) * m.Horas + 1);
}

// Must use the same font as the constructor, or the columns would not fit the codes. Actualiza
// calls it once and passes the result to its grids, which saves measuring the whole subject list
// for each of them.
int HorarioCambio::AnchoCodigos(const Modelo& m) {
  QFont fuente("Arial");
  fuente.setPointSize(8);
  const QFontMetrics fm(fuente);
  int ancho = 0;
  for (int i = 0; i < std::min(m.NumNomAsg, MaxNomAsg); ++i)
    if (m.ListaNomAsg[i].Id != VACIO)
      ancho = std::max(ancho, fm.horizontalAdvance(U8(text::fieldView(m.ListaNomAsg[i].Abrev))));
  return ancho;
}

QString HorarioCambio::Cabecera(int d) const {
  return QString::fromStdString(NombreDia(cfg_, d));
}

// The pixel taken off is the dividing line at the right of the column, and the margin is the one
// Mitad leaves for the availability strip.
int HorarioCambio::AnchoTexto() const {
  return ancho_ - 1 - MARGEN_TEXTO;
}

// Paints backgrounds and cells first and the dividing lines last, so that no fill covers a line.
void HorarioCambio::paintEvent(QPaintEvent*) {
  const Modelo& m = m_;
  QPainter p(this);
  p.setFont(font());
  p.fillRect(rect(), Qt::white);
  for (int d = 0; d < m.Dias; ++d) {
    const QRect cab(columna0_ + d * ancho_, 0, ancho_, cabecera_);
    p.fillRect(cab, QColor(0xFF, 0xEF, 0xCD));
    p.drawText(cab, Qt::AlignCenter, Cabecera(d));
  }
  for (int h = 0; h < m.Horas; ++h) {
    const int y = cabecera_ + h * (alto_ + 1);
    const QRect cab(0, y, columna0_, alto_);
    p.fillRect(cab, QColor(0xFF, 0xEF, 0xCD));
    if (2 * h < NUM_TEXTOS_HORAS)
      p.drawText(cab, Qt::AlignCenter, U8(text::fieldView(cfg_.TextosHoras[2 * static_cast<std::size_t>(h)].Etiqueta)));
    for (int d = 0; d < m.Dias; ++d) {
      // An hour takes two cells in the index even when half hours are off, and then just the first
      // is drawn. With 24 cells a day, day 1 and hour 3 give 24 + 6 = 30.
      const int primera = d * m.CeldasDia() + 2 * h;
      const QRect celda(columna0_ + d * ancho_, y, ancho_ - 1, alto_);
      if (!m.MediasHoras) {
        Mitad(p, celda, primera);
        continue;
      }
      // With half hours the lower half is drawn on its own only when it
      // holds other classes than the upper one, or a cell text.
      const int s0 = Sesion(primera), s1 = Sesion(primera + 1);
      // The halves are merged only if both hold a session. Two empty halves, or halves whose
      // colours differ because one of them is touched by the change, are drawn separately.
      const bool igual = s0 >= 0 && s1 >= 0 &&
                         MismasAsignaturas(m, s0, s1, m.ListaSesiones[s0].Inicio, m.ListaSesiones[s1].Inicio) &&
                         TextoLibreEn(m, d, 2 * h + 1, Tipo(kind_), e_) < 0 && Color(primera) == Color(primera + 1);
      if (igual) {
        Mitad(p, celda, primera);
        continue;
      }
      const QRect arriba(celda.left(), celda.top(), celda.width(), alto_ / 2);
      Mitad(p, arriba, primera);
      // QRect::bottom() is the last row inside the rectangle, so the lower half starts one below
      // it: an upper half of 16 rows from 18 ends at 33 and the lower one begins at 34.
      Mitad(p, QRect(celda.left(), arriba.bottom() + 1, celda.width(), alto_ - alto_ / 2), primera + 1);
      p.setPen(QColor(0xA0, 0xA0, 0xA0));
      p.drawLine(celda.left(), arriba.bottom() + 1, celda.right(), arriba.bottom() + 1);
    }
  }
  p.setPen(QColor(0xA0, 0xA0, 0xA0));
  // Cells are one pixel narrower than their column, and the line falls on that free pixel. The
  // loop includes d == Dias to close the grid on the right.
  for (int d = 0; d <= m.Dias; ++d) p.drawLine(columna0_ + d * ancho_ - 1, 0, columna0_ + d * ancho_ - 1, height());
  for (int h = 0; h <= m.Horas; ++h)
    p.drawLine(0, cabecera_ + h * (alto_ + 1) - 1, width(), cabecera_ + h * (alto_ + 1) - 1);
}

// Gives the session the cell would hold once the change is applied. An arrival wins over a
// departure, and a departure hides what the occupancy table still lists there. A missing table or
// an index outside the sessions in use counts as an empty cell.
int HorarioCambio::Sesion(int celda) const {
  const std::size_t ci = static_cast<std::size_t>(celda);
  if (llega_[ci] >= 0) return llega_[ci];
  if (sale_[ci]) return -1;
  const int32_t* o = m_.Lista(Tipo(kind_))[e_].Ocupacion;
  const int s = o ? o[celda] : -1;
  return s >= 0 && s <= m_.UltimaSesion ? s : -1;
}

// The combined case is tested first, otherwise a cell that is both left and reached would look
// like a plain destination.
QColor HorarioCambio::Color(int celda) const {
  const std::size_t ci = static_cast<std::size_t>(celda);
  if (llega_[ci] >= 0 && sale_[ci]) return Qt::yellow;
  if (llega_[ci] >= 0) return Qt::cyan;
  if (sale_[ci]) return Qt::green;
  return Qt::white;
}

// The session's subject code has priority, and a cell without a session falls back to the first
// four characters of its free text. Cells outside the week give an empty string.
QString HorarioCambio::Texto(int celda) const {
  if (celda < 0 || celda >= m_.CeldasSemana()) return {};
  const int s = Sesion(celda);
  if (s >= 0) {
    const int asig = m_.ListaSesiones[s].IndNomAsg;
    return asig >= 0 && asig < MaxNomAsg ? U8(text::fieldView(m_.ListaNomAsg[asig].Abrev)) : QString();
  }
  // Undoes the index built in paintEvent: with 24 cells a day, cell 30 is day 1, slot 6.
  const int dia = celda / m_.CeldasDia(), franja = celda % m_.CeldasDia();
  const int tl = TextoLibreEn(m_, dia, franja, Tipo(kind_), e_);
  return tl >= 0 ? U8(text::fieldView(m_.ListaTextosCelda[tl].Texto[0])).left(4) : QString();
}

void HorarioCambio::Mitad(QPainter& p, const QRect& cr, int celda) const {
  const TRecurso& r = m_.Lista(Tipo(kind_))[e_];
  const QColor fondo = Color(celda);
  p.fillRect(cr, fondo);
  const QRect tira(cr.left() + 2, cr.top(), 8, cr.height());
  // The strip is grey on an untouched cell, while on a changed one it takes the cell's colour, so
  // the mark spans the full width.
  p.fillRect(tira, fondo == Qt::white ? QColor(0xE0, 0xE0, 0xE0) : fondo);
  p.setPen(Qt::black);
  p.drawText(tira, Qt::AlignCenter, QString(QChar(r.Cuadro[celda])));
  p.drawText(cr.adjusted(MARGEN_TEXTO, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Texto(celda));
}

// Without a generator of its own, the dialog shows the records of the service's generator.
TFormVerCambios::TFormVerCambios(QWidget* padre, ServicioSoluciones& c) : TFormVerCambios(padre, c, c.G()) {}

// Creates the widgets of both modes and connects them. Nothing from a record is shown until
// Preparar hides what its mode does not use and loads the data.
TFormVerCambios::TFormVerCambios(QWidget* padre, ServicioSoluciones& c, const Generador& g)
    : QDialog(padre), c_(c), g_(g) {
  setObjectName("FormVerCambios");
  setWindowTitle("Cambios");
  auto* capa = new QVBoxLayout(this);
  auto* panel1 = new QFrame(this);
  panel1->setObjectName("Panel1");
  auto* arriba = new QHBoxLayout(panel1);
  auto* botones = new QGridLayout;
  LCombinaciones = new QLabel("Combinaciones: ", panel1);
  LCombinaciones->setObjectName("LCombinaciones");
  LActual = new QLabel("Actual: ", panel1);
  LActual->setObjectName("LActual");
  auto* fila1 = new QHBoxLayout;
  BPoner = Boton(panel1, fila1, "BPoner", "&Poner");
  BNoPoner = Boton(panel1, fila1, "BNoPoner", "&No poner");
  BAlto = Boton(panel1, fila1, "BAlto", "&Alto");
  BPonerDesplazadas = Boton(panel1, fila1, "BPonerDesplazadas", "Poner desplazadas (&Generar)");
  auto* fila2 = new QHBoxLayout;
  BPrimera = Boton(panel1, fila2, "BPrimera", "&Primera");
  BAnterior = Boton(panel1, fila2, "BAnterior", "&Anterior");
  BSiguiente = Boton(panel1, fila2, "BSiguiente", "&Siguiente");
  BUltima = Boton(panel1, fila2, "BUltima", "&Última");
  BSalvarEstado = Boton(panel1, fila2, "BSalvarEstado", "Salvar &estado actual");
  botones->addWidget(LCombinaciones, 0, 0);
  botones->addWidget(LActual, 0, 1);
  botones->addLayout(fila1, 1, 0, 1, 2);
  botones->addLayout(fila2, 2, 0, 1, 2);
  arriba->addLayout(botones);
  // The scores of the proposal and of the timetable as it stands.
  auto* puntos = new QGridLayout;
  const char* titulos[] = {"Huecos en Profesores", "Media", "'x'", "'p'", "Alternas:", "Ponderación:", "Total"};
  const char* nombres[] = {"LHuecos", "LMedia", "label4", "label5", "LAlternas", "LPonderacion", "LTotal"};
  const char* propuesta[] = {"labHuecosp", "labHuecospm", "labxp", "labpp", "labAlter", "labPonder", "labValor"};
  const char* actual[] = {"labHuecosp0", "labHuecospm0", "labxp0", "labpp0", "labAlter0", "labPonder0", "labValor0"};
  auto etiqueta = [panel1](const char* nombre, const char* texto) {
    auto* l = new QLabel(texto, panel1);
    l->setObjectName(nombre);
    return l;
  };
  puntos->addWidget(etiqueta("LValoracion", "Valoración "), 0, 0);
  puntos->addWidget(etiqueta("LEstadoActual", "Estado actual"), 0, 1);
  puntos->addWidget(etiqueta("LPropuesta", "Propuesta"), 0, 2);
  // The 'x' and 'p' rows count the other conditions not met.
  puntos->addWidget(etiqueta("LOtras", "Otras condiciones no respetadas"), 3, 0, 1, 3);
  // The four name arrays and the values in Actualiza share this order, so a new score has to be
  // added at the same position in each.
  for (int i = 0; i < 7; ++i) {
    // Row 0 holds the headings and row 3 the caption placed above, so indices 0 and 1 go to rows 1
    // and 2, and 2 to 6 go to rows 4 to 8.
    const int fila = i < 2 ? i + 1 : i + 2;
    puntos->addWidget(etiqueta(nombres[i], titulos[i]), fila, 0);
    ValoresActual[static_cast<std::size_t>(i)] = new QLabel(panel1);
    ValoresActual[static_cast<std::size_t>(i)]->setObjectName(actual[i]);
    ValoresPropuesta[static_cast<std::size_t>(i)] = new QLabel(panel1);
    ValoresPropuesta[static_cast<std::size_t>(i)]->setObjectName(propuesta[i]);
    puntos->addWidget(ValoresActual[static_cast<std::size_t>(i)], fila, 1);
    puntos->addWidget(ValoresPropuesta[static_cast<std::size_t>(i)], fila, 2);
  }
  arriba->addLayout(puntos);
  // The legend.
  auto* leyenda = new QVBoxLayout;
  const struct {
    const char* nombre;
    const char* texto;
    Qt::GlobalColor color;
  } leyendas[] = {
      {"Shape1", "Destino", Qt::cyan}, {"Shape2", "Origen", Qt::green}, {"Shape3", "Origen y destino", Qt::yellow}};
  for (auto [nombre, texto, color] : leyendas) {
    auto* l = new QLabel(texto, panel1);
    l->setObjectName(nombre);
    // Without this a label does not paint its own background, and the palette colour set below
    // would not show.
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, color);
    l->setPalette(pal);
    leyenda->addWidget(l);
  }
  arriba->addLayout(leyenda);
  arriba->addStretch(1);
  capa->addWidget(panel1);

  auto* panel2 = new QBoxLayout(QBoxLayout::LeftToRight);
  // Kept because Preparar turns this layout from side by side to top to bottom for a manual
  // change.
  panel2_ = panel2;
  auto* panel3 = new QVBoxLayout;
  ListBox = new QListWidget(this);
  ListBox->setObjectName("ListBox");
  StringGridCambios = new QTableWidget(50, 10, this);
  StringGridCambios->setObjectName("StringGridCambios");
  StringGridCambios->verticalHeader()->hide();
  StringGridCambios->horizontalHeader()->setDefaultSectionSize(60);
  panel3->addWidget(ListBox);
  panel3->addWidget(StringGridCambios);
  panel2->addLayout(panel3, 2);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  const char* tabs[] = {"TabProfes", "TabGrupos", "TabAulas"};
  const char* cajas[] = {"ScrollBoxProfes", "ScrollBoxGrupos", "ScrollBoxAulas"};
  const char* textos[] = {"Profesores", "Grupos", "Aulas"};
  for (int k = 0; k < 3; ++k) {
    auto* scroll = new QScrollArea(PageControl1);
    scroll->setObjectName(cajas[k]);
    scroll->setWidgetResizable(true);
    auto* dentro = new QWidget(scroll);
    dentro->setObjectName(tabs[k]);
    // setWidget moves the page under the scroll area's viewport. FormResize counts on that when it
    // climbs two parents from the page to find the scroll area.
    scroll->setWidget(dentro);
    Paginas[static_cast<std::size_t>(k)] = dentro;
    PageControl1->addTab(scroll, textos[k]);
  }
  panel2->addWidget(PageControl1, 3);
  capa->addLayout(panel2, 1);

  // The result codes are read by the callers: ElegirAlternativa turns 1 into the alternative on
  // show, passes 3 on and takes the rest as 2. Code 6 comes from a button that Preparar hides in
  // mode 2.
  connect(BPoner, &QPushButton::clicked, this, [this] { done(1); });
  connect(BNoPoner, &QPushButton::clicked, this, [this] { done(2); });
  connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
  connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(6); });
  connect(BPrimera, &QPushButton::clicked, this, [this] { Mover(0); });
  connect(BAnterior, &QPushButton::clicked, this, [this] { Mover(c_.Ed().CombinacionActual - 1); });
  connect(BSiguiente, &QPushButton::clicked, this, [this] { Mover(c_.Ed().CombinacionActual + 1); });
  connect(BUltima, &QPushButton::clicked, this, [this] { Mover(g_.Estado.NumCombinaciones - 1); });
  // The hook is looked up at the moment of the click, so it may be assigned after construction,
  // and without one the button does nothing.
  connect(BSalvarEstado, &QPushButton::clicked, this, [this] {
    if (SalvarEstado) SalvarEstado();
  });
}

// Call it once, before running the dialog. It takes the present label texts as prefixes for the
// numbers, so in mode 2 a second call would take the numbered text as the prefix. `mensajes` may
// be null, which means no lines and a change that is possible.
void TFormVerCambios::Preparar(int modo, const MensajesCambios* mensajes) {
  modo_ = modo;
  setProperty("Tag", modo);
  textoCombinaciones_ = LCombinaciones->text();
  textoActual_ = LActual->text();
  const bool imposible = mensajes && mensajes->Imposible;
  if (modo == 1) {
    // A manual change: the diagnosis' lines, no browsing.
    for (QWidget* w : std::initializer_list<QWidget*>{BAlto, BAnterior, BSiguiente, BPrimera, BUltima, LCombinaciones,
                                                      LActual, StringGridCambios})
      w->hide();
    for (QLabel* l : ValoresPropuesta) l->hide();
    if (QLabel* l = findChild<QLabel*>("LPropuesta")) l->hide();
    if (mensajes)
      for (const std::string& linea : mensajes->LineasMensaje) ListBox->addItem(U(linea));
    // An impossible change offers only refusing.
    BPoner->setVisible(!imposible);
    BPonerDesplazadas->setVisible(!imposible);
    // The lines above the timetables, as high as they need.
    panel2_->setDirection(QBoxLayout::TopToBottom);
    panel2_->setStretch(0, 0);
    // Twelve messages get a list eight lines high that scrolls, and an empty list still keeps the
    // height of one line.
    const int filas = std::clamp(ListBox->count(), 1, 8);
    ListBox->setFixedHeight(filas * ListBox->fontMetrics().lineSpacing() + 2 * ListBox->frameWidth() + 6);
  } else {
    // The alternatives are shown from the best one.
    c_.Ed().CombinacionActual = 0;
    BPonerDesplazadas->hide();
    ListBox->hide();
    LCombinaciones->setText(textoCombinaciones_ + " " + QString::number(g_.Estado.NumCombinaciones));
    const char* claves[] = {"SNum", "SAsig", "SGrup",  "SProf",   "SAula",
                            "SSes", "STip",  "SConex", "SOrigen", "SDestino"};
    const char* defectos[] = {"Nº", "Asig", "Grup", "Prof", "Aula", "Ses", "Tip", "Conex", "Origen", "Destino"};
    for (int i = 0; i < 10; ++i)
      StringGridCambios->setHorizontalHeaderItem(i, new QTableWidgetItem(Tr(claves[i], defectos[i])));
  }
  // Has to run before the size is adjusted, since it creates the timetables that
  // AjustarAlContenido measures.
  Actualiza();
  AjustarAlContenido();
}

void TFormVerCambios::AjustarAlContenido() {
  // Room for up to three timetables side by side and one row of them, within
  // the screen; the window then takes the size its content asks for.
  int ancho = 0, alto = 0;
  std::size_t cuantos = 1;
  for (const auto& lista : horarios_) {
    cuantos = std::max(cuantos, lista.size());
    for (const QWidget* caja : lista) {
      ancho = std::max(ancho, caja->width());
      alto = std::max(alto, caja->height());
    }
  }
  // Without a known screen a free area of 1280 by 800 is assumed.
  const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
  const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1280, 800);
  if (ancho > 0) {
    const int porFila = static_cast<int>(std::min<std::size_t>(cuantos, 3));
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Uses the same 10 and 20 pixels as the division in FormResize, so the planned number of grids
    // really fits: two grids 200 wide ask for 2 * 210 + 20 = 440, plus the scroll bar and 8 more.
    // The screen limits below may still reduce it.
    const int anchoPagina = porFila * (ancho + 10) + 20 + barra + 8;
    const int altoPagina = alto + 2 + PageControl1->tabBar()->sizeHint().height() + 12;
    PageControl1->setMinimumSize(std::min(anchoPagina, libre.width() * 9 / 10),
                                 std::min(altoPagina, libre.height() / 2));
  }
  adjustSize();
  resize(std::min(width(), libre.width()), std::min(height(), libre.height()));
}

// Escape and the window's close button arrive here, and both then give the same code as "No poner"
// instead of Qt's usual 0.
void TFormVerCambios::reject() {
  done(2);
}

// A position outside the list is ignored, so the previous button on the first alternative and the
// next button on the last one change nothing.
void TFormVerCambios::Mover(int k) {
  const int n = g_.Estado.NumCombinaciones;
  if (k < 0 || k >= n) return;
  c_.Ed().CombinacionActual = k;
  Actualiza();
}

// Rebuilds everything that depends on the current record, and runs in both modes. Mode 1 fills the
// move table as well, although Preparar has hidden it.
void TFormVerCambios::Actualiza() {
  const Modelo& m = g_.M;
  const Generador& g = g_;
  // The clamp protects the array access, and the label counts from 1 where the index counts from
  // 0.
  const int actual = std::clamp(c_.Ed().CombinacionActual, 0, NUM_REGISTROS_COMB - 1);
  const Combinacion& comb = g.Estado.Combinaciones[static_cast<std::size_t>(actual)];
  const Combinacion& hoy = g.Estado.Combinaciones[COMB_ACTUAL];
  LActual->setText(textoActual_ + " " + QString::number(actual + 1));
  auto valores = [&](const Combinacion& x, std::array<QLabel*, 7>& l) {
    // The divisor is at least 1, so a model without teachers does not divide by zero. 12 gaps
    // among 8 teachers show as 1.50, the one value with two decimals.
    const double profes = m.NumProfes > 0 ? m.NumProfes : 1;
    const double v[] = {x.Huecos, x.Huecos / profes, x.Prohibidas, x.Indeseadas, x.Alternancia, x.Ponderacion, x.Total};
    for (std::size_t i = 0; i < 7; ++i) l[i]->setText(QString::number(v[i], 'f', i == 1 ? 2 : 1));
  };
  valores(comb, ValoresPropuesta);
  valores(hoy, ValoresActual);

  // The move table (mode 2).
  StringGridCambios->clearContents();
  int fila = 0;
  // Slots are half hours and the first one reads 1.0. With 24 cells a day, cell 30 is slot 6 of
  // day 1, written as that day's name and (6 + 2) * 0.5 = 4.0. A negative cell gives an empty
  // text.
  auto lugar = [&](int celda) {
    if (celda < 0 || m.CeldasDia() <= 0) return QString();
    const int d = celda / m.CeldasDia();
    return QString::fromStdString(NombreDia(c_.Cfg, d)) + "(" +
           QString::number((celda % m.CeldasDia() + 2) * 0.5, 'f', 1) + ")";
  };
  Movimientos(comb, [&](const Movimiento& mv) {
    anillo::Recorrer(m, mv.Sesion, [&](int i) {
      const TSesion& x = m.ListaSesiones[i];
      // A block gets one row, written for the session at its first position, and its length column
      // covers the whole block. Once the table's rows are used up, further moves are left out of
      // it.
      if (!SesionReal(x) || x.PosBloque > 0 || fila >= StringGridCambios->rowCount()) return;
      auto abrev = [&](const TRecurso* lista, int e, int max) {
        return e >= 0 && e < max ? U8(text::fieldView(lista[e].Abrev)) : QString();
      };
      // The order must match the ten headings set in Preparar. Missing entities and values become
      // empty texts.
      const QString celdas[] = {
          QString("%1").arg(fila + 1, 3),
          x.IndNomAsg >= 0 && x.IndNomAsg < MaxNomAsg ? U8(text::fieldView(m.ListaNomAsg[x.IndNomAsg].Abrev))
                                                      : QString(),
          abrev(m.ListaGrupos.get(), GrupoEfectivo(x), MaxGrupos),
          abrev(m.ListaProfes.get(), ProfesorEfectivo(x), MaxProfes),
          abrev(m.ListaAulas.get(), AulaEfectiva(x), MaxAulas),
          x.LongBloque > 0 ? QString::number(x.LongBloque * m.UnidadSesion() * 0.5, 'f', 1) : QString(),
          x.Tipo ? QString(QChar(x.Tipo)) : QString(),
          x.NCon != int16_t(VACIO) ? QString::number(x.NCon) : QString(),
          lugar(mv.Antigua),
          lugar(mv.Nueva)};
      for (int col = 0; col < 10; ++col) StringGridCambios->setItem(fila, col, new QTableWidgetItem(celdas[col]));
      ++fila;
    });
  });
  // The code columns (subject, group, teacher, room) show their codes whole.
  const QFontMetrics letra(StringGridCambios->font());
  for (int col = 1; col <= 4; ++col) {
    // Starting from the default width means a column grows for a long code but does not shrink
    // below the others.
    int ancho = StringGridCambios->horizontalHeader()->defaultSectionSize();
    for (int f = 0; f < fila; ++f)
      if (const QTableWidgetItem* item = StringGridCambios->item(f, col))
        ancho = std::max(ancho, letra.horizontalAdvance(item->text()) + 12);
    StringGridCambios->setColumnWidth(col, ancho);
  }

  // The small timetables of every entity the change touches.
  for (auto& e : Entidades) e.clear();
  Movimientos(comb, [&](const Movimiento& mv) {
    anillo::Recorrer(m, mv.Sesion, [&](int i) {
      const TSesion& x = m.ListaSesiones[i];
      for (int k = 0; k < 3; ++k) {
        const int e = EntidadDe(x, k);
        if (e >= 0) Entidades[static_cast<std::size_t>(k)].push_back(e);
      }
    });
  });
  const int anchoCodigos = HorarioCambio::AnchoCodigos(m);
  for (int k = 0; k < 3; ++k) {
    auto& lista = Entidades[static_cast<std::size_t>(k)];
    // std::unique drops just neighbouring repeats, so the sort has to come first: 7, 3, 7 becomes
    // 3, 7.
    std::sort(lista.begin(), lista.end());
    lista.erase(std::unique(lista.begin(), lista.end()), lista.end());
    if (lista.size() > MAX_HORARIOS) lista.resize(MAX_HORARIOS);
    QWidget* pagina = Paginas[static_cast<std::size_t>(k)];
    auto& horarios = horarios_[static_cast<std::size_t>(k)];
    // Deleting a box also deletes the grid and caption inside it, which are its children. The list
    // is cleared straight afterwards so that no dangling pointer reaches FormResize.
    for (QWidget* w : horarios) delete w;
    horarios.clear();
    for (int e : lista) {
      const TRecurso& r = m.Lista(Tipo(k))[e];
      QString titulo = k == 0 ? QString(" (%1)-%2").arg(U8(text::fieldView(r.Abrev)), U8(text::fieldView(r.Nombre)))
                              : " " + U8(text::fieldView(r.Abrev));
      // The caption 16 pixels high above the grid, 2 pixels apart.
      auto* caja = new QWidget(pagina);
      auto* h = new HorarioCambio(caja, m, c_.Cfg, comb, k, e, anchoCodigos);
      // Combines kind and entity in one number: group 12 (kind 1) gets 2012.
      h->setProperty("Tag", (k + 1) * 1000 + e);
      h->move(0, 18);
      auto* l = new QLabel(titulo, caja);
      l->setStyleSheet("color: blue; font-family: Arial; font-size: 8pt;");
      l->setFrameShape(QFrame::Panel);
      l->setFrameShadow(QFrame::Sunken);
      l->setGeometry(0, 0, h->width(), 16);
      caja->setFixedSize(h->width(), h->height() + 18);
      horarios.push_back(caja);
    }
  }
  // Needed even if the window size has not changed: boxes added to a page that is already visible
  // stay hidden until FormResize places and shows them.
  FormResize();
}

void TFormVerCambios::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormResize();
}

// The viewports may get their final width only when the dialog is shown, so the grids are arranged
// again here.
void TFormVerCambios::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormResize();
}

// Places the boxes of each page in rows, as many per row as the visible width allows, and gives
// the page the height they need. It moves existing boxes without creating any, so it can run on
// each resize.
void TFormVerCambios::FormResize() {
  for (std::size_t k = 0; k < horarios_.size(); ++k) {
    QWidget* pagina = Paginas[k];
    auto* scroll =
        qobject_cast<QScrollArea*>(pagina->parentWidget() ? pagina->parentWidget()->parentWidget() : nullptr);
    const int ancho = scroll ? scroll->viewport()->width() : pagina->width();
    int alto = 0;
    for (std::size_t i = 0; i < horarios_[k].size(); ++i) {
      QWidget* caja = horarios_[k][i];
      // Takes the caption strip of 18 pixels off the box, leaving the grid's height. The row step
      // of hg + 20 below is therefore the box height plus a gap of 2.
      const int w = caja->width(), hg = caja->height() - 18;
      // With a viewport 650 wide and grids 200 wide, 630 / 210 gives 3 per row. Box 4 then goes to
      // row 1, column 1, at x = 205 + 5 = 210.
      const int porFila = (ancho - 20) / (w + 10);
      // If not even one grid fits, the box is hidden, and leaving here also avoids dividing by
      // zero below. A later, wider layout shows it again.
      if (porFila <= 0) {
        caja->hide();
        continue;
      }
      const int fila = static_cast<int>(i) / porFila, col = static_cast<int>(i) % porFila;
      caja->move(col * (w + 5) + 5, fila * (hg + 20) + 2);
      caja->show();
      alto = std::max(alto, caja->geometry().bottom() + 5);
    }
    // The minimum height makes the scroll area offer vertical scrolling when the rows do not fit.
    // An empty page gets 0.
    pagina->setMinimumHeight(alto);
  }
}

}  // namespace vardes::ui
