/*
 * Shows how the sessions of one connection are distributed, as a small painted grid, and offers
 * the buttons that rearrange, fix or colour them. The arrangement lives in the panel's
 * DistriConex, which the grid reads when painting and changes through drags and keys. The grid
 * counts its own rows and columns, with two heading rows and one label column, so matrix row 0,
 * column 0 is grid row 2, column 1. MostrarFila starts from the table's current row and leads to
 * MostrarConexion, which loads the arrangement before the grid is resized. Changes made to the
 * arrangement are flagged in DatosModificados so that they get saved.
 */
#include "entry/ui/panel_distri.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/claves.h"
#include "core/regenerar.h"
#include "entry/ui/marco_comun.h"
#include "tables/modulo.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::Tr;

// ---------------------------------------------------------------- grid

RejillaConex::RejillaConex(TFormDistriConex& panel, QWidget* padre) : QWidget(padre), panel_(panel) {
  setObjectName("DGConex");
  setFocusPolicy(Qt::StrongFocus);
  QFont f = font();
  f.setPixelSize(9);
  setFont(f);
}

// Must be called whenever the number of rows or columns may have changed, because painting and the
// scroll area depend on this fixed size. One of the rows is the marks row, so filas - 1 are
// counted at full height and 3 pixels are added for it.
void RejillaConex::Ajustar() {
  const DistriConex& d = panel_.Distri();
  const int columnas = d.ColumnasRejilla(), filas = d.FilasRejilla();
  setFixedSize(columnas * (kAncho + kLinea) + kLinea, (filas - 1) * (kAlto + kLinea) + 3 + kLinea);
  setVisible(d.NumFilasConex > 0 && d.NumColumnasConex > 0);
  update();
}

// Gives the rectangle inside the grid lines, in widget pixels. ColumnaEn and FilaEn do the reverse
// with the same sums, so a change of layout has to be made in all three.
QRect RejillaConex::Celda(int fila, int columna) const {
  const int x = kLinea + columna * (kAncho + kLinea);
  // The marks row (row 1) is 3 pixels high.
  const int y = fila == 0   ? kLinea
                : fila == 1 ? kLinea + kAlto + kLinea
                            : kLinea + kAlto + kLinea + 3 + kLinea + (fila - 2) * (kAlto + kLinea);
  return QRect(x, y, kAncho, fila == 1 ? 3 : kAlto);
}

// The line to the right of a cell counts as part of that cell, and the left border as column 0.
// There is no upper limit: a drag released beyond the last column gives a larger number.
int RejillaConex::ColumnaEn(int x) const {
  return (x - kLinea) / (kAncho + kLinea);
}

// The body starts below the number row and the marks row; a point above it belongs to row 0 or 1,
// and one below it is divided by the full row height.
int RejillaConex::FilaEn(int y) const {
  const int cuerpo = kLinea + kAlto + kLinea + 3 + kLinea;
  if (y < cuerpo) return y < kLinea + kAlto + kLinea ? 0 : 1;
  return 2 + (y - cuerpo) / (kAlto + kLinea);
}

void RejillaConex::paintEvent(QPaintEvent*) {
  const DistriConex& d = panel_.Distri();
  const Modelo& m = panel_.Datos();
  QPainter p(this);
  // Cells are painted over this grey with gaps between them, and the gaps are what appears as grid
  // lines.
  p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
  const QColor gris(0x80, 0x80, 0x80);
  const int columnas = d.ColumnasRejilla(), filas = d.FilasRejilla();
  auto texto = [&](const QRect& r, const QString& t, const QColor& c) {
    p.setPen(c);
    // Two characters at most, since the cells are narrow.
    p.drawText(r.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, t.left(2));
  };
  for (int c = 0; c < columnas; ++c) {
    // Column numbers.
    const QRect r = Celda(0, c);
    const bool impar = c % 2 == 1;
    p.fillRect(r, impar ? gris : QColor(Qt::white));
    if (c > 0) texto(r, QString("%1").arg(c, 2), impar ? QColor(Qt::white) : gris);
    // Marks row: the column's block, white for odd numbers and black for even.
    QRect marca = Celda(1, c);
    QColor fondo = gris;
    // The matrix row after the last one, at index NumFilasConex, holds each column's block number
    // in Duracion, with 255 for none. Numbers 1, 1, 2 give one white bar across the first two
    // columns, joined over the line between them, and a black mark on the third.
    if (c > 0) {
      const TCeldaConex* x = d.Celda(d.NumFilasConex, c - 1);
      const TCeldaConex* sig = d.Celda(d.NumFilasConex, c);
      if (x && x->Duracion != 255) {
        fondo = x->Duracion % 2 ? QColor(Qt::white) : QColor(Qt::black);
        if (sig && sig->Duracion == x->Duracion) marca.adjust(0, 0, kLinea, 0);
      }
    }
    p.fillRect(marca, fondo);
  }
  for (int f = 2; f < filas; ++f) {
    const QRect etiqueta = Celda(f, 0);
    const bool impar = f % 2 == 1;
    p.fillRect(etiqueta, impar ? gris : QColor(Qt::white));
    QColor letra = impar ? QColor(Qt::white) : gris;
    // FilaActual of the arrangement is a matrix row, hence the 2 added to compare it with a grid
    // row. The label shows f - 1, so the first matrix row reads 1.
    if (d.Flexible() && f == d.FilaActual + 2) letra = Qt::red;
    texto(etiqueta, QString::number(f - 1), letra);
    for (int c = 1; c < columnas; ++c) {
      QRect r = Celda(f, c);
      QColor fondo = Qt::white, tinta = Qt::black;
      QString t;
      const TCeldaConex* x = d.Celda(f - 2, c - 1);
      // A cell without a valid line stays white and empty; the index is tested here because it is
      // used on ListaAsig just below and again for the red mark.
      const bool conLinea = x && x->IndAsig >= 0 && x->IndAsig < MaxAsig;
      if (conLinea) {
        const TAsig& a = m.ListaAsig[x->IndAsig];
        if (a.IndNomAsg >= 0 && a.IndNomAsg < MaxNomAsg) {
          const TNomAsg& n = m.ListaNomAsg[a.IndNomAsg];
          fondo = QColorDe(n.ColorFondo);
          tinta = QColorDe(n.ColorFuent);
          // strnlen stops at the size of the array, so an abbreviation that fills it without a
          // closing zero is still read within bounds.
          t = DesdeTabla(std::string_view(n.Abrev, strnlen(n.Abrev, sizeof n.Abrev)));
        }
        // Each cell of a block but the last extends over the line on its right, so the block looks
        // like one piece: with LongBloque 3, positions 0 and 1 are widened and 2 is not.
        if (x->PosBloque < x->LongBloque - 1) r.adjust(0, 0, kLinea, 0);
      }
      // In a flexible connection the active cell is shown by exchanging its background and letter
      // colours.
      if (d.Flexible() && f == FilaActual && c == ColumnaActual) std::swap(fondo, tinta);
      p.fillRect(r, fondo);
      texto(r, t, tinta);
      // A cell with Inicio from 0 up gets a red line inside a white strip, which keeps it visible
      // on any subject colour. In a connection that is not flexible, lines with an NConFlex of
      // their own go without it.
      if (conLinea && x->Inicio > -1) {
        const TAsig& a = m.ListaAsig[x->IndAsig];
        if (d.Flexible() || a.NConFlex == VACIO) {
          p.fillRect(QRect(r.left(), r.top(), r.width(), 3), Qt::white);
          p.setPen(Qt::red);
          p.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1);
        }
      }
    }
  }
  // The active cell survives a change of connection, so it may lie outside a smaller grid; the
  // limits keep the dotted frame from being drawn there.
  if (hasFocus() && FilaActual >= 2 && FilaActual < filas && ColumnaActual >= 1 && ColumnaActual < columnas) {
    p.setPen(QPen(Qt::blue, 1, Qt::DotLine));
    p.drawRect(Celda(FilaActual, ColumnaActual).adjusted(0, 0, -1, -1));
  }
}

void RejillaConex::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const QPoint pt = e->position().toPoint();
  // A press on the headings selects the nearest body cell, as the active cell never goes above row
  // 2 or left of column 1.
  FilaActual = std::max(2, FilaEn(pt.y()));
  ColumnaActual = std::max(1, ColumnaEn(pt.x()));
  DistriConex& d = panel_.Distri();
  // Takes the grid row but the matrix column, and the column is not limited: a press on the row
  // labels passes -1. ColumnaArrastre tells afterwards whether a drag has begun.
  d.Coger(FilaActual, ColumnaEn(pt.x()) - 1);
  if (d.ColumnaArrastre >= 0) setCursor(Qt::DragMoveCursor);
  update();
}

void RejillaConex::mouseReleaseEvent(QMouseEvent* e) {
  unsetCursor();
  DistriConex& d = panel_.Distri();
  // Only the column of the drop counts. ColumnaArrastre is set back to -1 whether or not the drop
  // changed anything, so that a later release is not taken for another drop.
  if (d.Flexible() && d.ColumnaArrastre >= 0) {
    if (d.Soltar(ColumnaEn(static_cast<int>(e->position().x())) - 1)) panel_.Datos().DatosModificados = 1;
    d.ColumnaArrastre = -1;
    Ajustar();
  }
  panel_.MostrarDiaHora();
  update();
}

void RejillaConex::keyPressEvent(QKeyEvent* e) {
  const DistriConex& d = panel_.Distri();
  switch (e->key()) {
    case Qt::Key_Left:
      ColumnaActual = std::max(1, ColumnaActual - 1);
      break;
    case Qt::Key_Right:
      ColumnaActual = std::min(d.ColumnasRejilla() - 1, ColumnaActual + 1);
      break;
    case Qt::Key_Up:
      FilaActual = std::max(2, FilaActual - 1);
      break;
    case Qt::Key_Down:
      FilaActual = std::min(d.FilasRejilla() - 1, FilaActual + 1);
      break;
    default:
      // Other keys go to the base class, which leaves them for the parent widgets, and the return
      // skips the update of the current row.
      QWidget::keyPressEvent(e);
      return;
  }
  // The arrangement keeps its own current row, without the two headings, so it has to follow each
  // move of the grid's cursor.
  panel_.Distri().FilaActual = FilaActual - 2;
  update();
}

// Runs for the release of any key, not just the arrows, and brings the day and hour text up to
// date with the active cell.
void RejillaConex::keyReleaseEvent(QKeyEvent* e) {
  panel_.Distri().FilaActual = FilaActual - 2;
  panel_.MostrarDiaHora();
  update();
  QWidget::keyReleaseEvent(e);
}

// ---------------------------------------------------------------- panel

TFormDistriConex::TFormDistriConex(Modelo& m, Preparacion& p, std::function<TablaDatos*()> tabla, QWidget* padre)
    : QFrame(padre), m_(m), p_(p), distri_(m, p), tabla_(std::move(tabla)) {
  setObjectName("FormDistriConex");
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(2, 2, 2, 2);
  Draw3D8 = new QFrame(this);
  Draw3D8->setObjectName("Draw3D8");
  Draw3D8->setFrameShape(QFrame::StyledPanel);
  // One control a line: the panel is often narrower than two buttons side by side.
  auto* barra = new QVBoxLayout(Draw3D8);
  LDistribucion = new QLabel(QString::fromUtf8("Distribución de las sesiones "), Draw3D8);
  LDistribucion->setObjectName("LDistribucion");
  LDistribucion->setWordWrap(true);
  barra->addWidget(LDistribucion);
  auto* muestras = new QHBoxLayout;
  ShapeMuestraConex = new MuestraColor("ShapeMuestraConex", "LMuestraConex", false, Draw3D8);
  ShapeMuestraSolidoConex = new MuestraColor("ShapeMuestraSolidoConex", "LMuestraSolidoConex", true, Draw3D8);
  for (MuestraColor* s : {ShapeMuestraConex, ShapeMuestraSolidoConex}) {
    s->setFixedSize(60, 28);
    muestras->addWidget(s);
  }
  muestras->addStretch(1);
  barra->addLayout(muestras);
  auto boton = [&](const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), Draw3D8);
    b->setObjectName(nombre);
    barra->addWidget(b, 0, Qt::AlignLeft);
    return b;
  };
  BColorConex = boton("BColorConex", "Color");
  BActDistribSes = boton("BActDistribSes", "Actualizar/Primera/Quitar");
  BOtra = boton("BOtra", "Otra combinación");
  BOtra2 = boton("BOtra2", "Otra combinación por nivel");
  CBFijarConex = new QCheckBox("Fijar", Draw3D8);
  CBFijarConex->setObjectName("CBFijarConex");
  barra->addWidget(CBFijarConex);
  capa->addWidget(Draw3D8);
  LDiaHora = new QLabel(this);
  LDiaHora->setObjectName("LDiaHora");
  capa->addWidget(LDiaHora);
  auto* desplazar = new QScrollArea(this);
  desplazar->setObjectName("ScrollDGConex");
  DGConex = new RejillaConex(*this, desplazar);
  desplazar->setWidget(DGConex);
  // The grid sets its own fixed size in Ajustar; letting the scroll area resize it would work
  // against that, so larger grids are scrolled instead.
  desplazar->setWidgetResizable(false);
  desplazar->setFrameShape(QFrame::NoFrame);
  capa->addWidget(desplazar, 1);
  connect(BColorConex, &QPushButton::clicked, this, &TFormDistriConex::BColorConexClick);
  connect(BActDistribSes, &QPushButton::clicked, this, &TFormDistriConex::BActDistribSesClick);
  connect(BOtra, &QPushButton::clicked, this, &TFormDistriConex::BOtraClick);
  connect(BOtra2, &QPushButton::clicked, this, &TFormDistriConex::BOtra2Click);
  connect(CBFijarConex, &QCheckBox::clicked, this, &TFormDistriConex::CBFijarConexClick);
}

// An arrangement that is not valid after loading returns early, and the controls keep their
// previous state.
void TFormDistriConex::MostrarConexion(int n) {
  distri_.MostrarConexion(n);
  if (!distri_.Valida()) return;
  DGConex->Ajustar();
  Draw3D8->setVisible(distri_.NumFilasConex > 0 && distri_.NumColumnasConex > 0);
  QSignalBlocker b(CBFijarConex);
  // TipoDistrib 2 is the fixed state of a connection; MostrarFila treats each value other than 0
  // as flexible. The signals are blocked because the box here follows the data and not the user.
  CBFijarConex->setChecked(m_.ListaConexiones[n].TipoDistrib == 2);
  // The text described a cell of the connection shown before.
  LDiaHora->clear();
}

void TFormDistriConex::PintarMuestras() {
  TablaDatos* t = tabla_ ? tabla_() : nullptr;
  if (t == nullptr) return;
  ColoresCelda c = ShapeMuestraConex->Colores();
  LeerColoresFila(*t, c);
  ShapeMuestraConex->Poner(c);
  ShapeMuestraSolidoConex->Poner(c);
}

// The number of the connection is read from the ABREV field of the current row. With an empty
// field the grid is hidden and the other controls stay as they are.
void TFormDistriConex::MostrarFila() {
  if (LFlex) LFlex->clear();
  TablaDatos* t = tabla_ ? tabla_() : nullptr;
  if (t == nullptr || !t->Active() || t->T().rowCount() == 0) return;
  const std::string abrev = t->T().row().asString("ABREV");
  if (abrev.empty()) {
    DGConex->hide();
    return;
  }
  const int n = std::atoi(abrev.c_str());
  // Everything is shown first, as the previous row may have hidden it. The controls for flexible
  // connections are then hidden again if need be, and MostrarConexion has the last word on
  // Draw3D8, so it must come after this.
  for (QWidget* w : std::initializer_list<QWidget*>{BOtra, BOtra2, CBFijarConex, Draw3D8}) w->show();
  // The range is tested before the list is indexed. A text without leading digits gives 0 and is
  // treated as not flexible.
  const bool flexible = n > 0 && n < MAX_CONEXIONES && m_.ListaConexiones[n].TipoDistrib != 0;
  if (flexible) {
    if (LFlex) LFlex->setText(Tr("SFlexible", "Flexible"));
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{BOtra, BOtra2, CBFijarConex}) w->hide();
  }
  PintarMuestras();
  MostrarConexion(n);
  DGConex->update();
}

void TFormDistriConex::BActDistribSesClick() {
  if (!distri_.Valida()) return;
  // The question is put just when sessions are placed; otherwise the rebuild starts straight away.
  // Preguntar, when set, answers in place of the message box.
  if (distri_.HayColocadas()) {
    const QString pregunta = Tr("SHaySesColocEnConex",
                                "Hay sesiones colocadas en esta conexión. Para efectuar esta acción hay que quitarlas. "
                                "¿Continuar?");
    const bool si = Preguntar ? Preguntar(pregunta)
                              : QMessageBox::warning(this, windowTitle(), pregunta,
                                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (!si) return;
  }
  // The connection's matrix is built again from its first arrangement, and
  // the sessions from it, with or without a timetable, so that the panel's
  // cells name their sessions.
  distri_.Actualizar();
  // Reloads the panel from the rebuilt arrangement before TrasCambio is told, so the callback
  // finds it already up to date.
  MostrarFila();
  if (TrasCambio) TrasCambio();
}

// The connection's arrangement is kept in the data set: a change of it is
// asked about and saved with it.
void TFormDistriConex::BOtraClick() {
  if (distri_.ConexionMostrada == VACIO) return;
  if (distri_.OtraCombinacion()) m_.DatosModificados = 1;
  // Another combination may need a different number of rows or columns, so the grid is measured
  // again and not merely repainted.
  DGConex->Ajustar();
}

void TFormDistriConex::BOtra2Click() {
  if (!distri_.Valida()) return;
  // Passes the grid row, headings included. The call may leave the arrangement on another current
  // row, which is why the grid's cursor is set from it afterwards with the 2 added back.
  if (distri_.OtraCombinacionPorNivel(DGConex->FilaActual)) m_.DatosModificados = 1;
  DGConex->FilaActual = distri_.FilaActual + 2;
  DGConex->Ajustar();
}

void TFormDistriConex::BColorConexClick() {
  ColoresCelda c;
  if (!ElegirColoresFila(this, tabla_ ? tabla_() : nullptr, Tr("SColorConexHor", "Color de la conexión en el horario"),
                         ShapeMuestraConex, ShapeMuestraSolidoConex, c))
    return;
  const int n = distri_.ConexionMostrada;
  // The table row is already written by now; the number is checked before it is used as an index,
  // and the model's connection then receives the same colours.
  if (n >= 1 && n <= 999) {
    TConexion& con = m_.ListaConexiones[n];
    con.ColorFondo = c.Fondo;
    con.EstiloFond = c.Estilo;
    con.ColorFuent = c.Letra;
    m_.DatosModificados = 1;
  }
}

void TFormDistriConex::CBFijarConexClick() {
  if (!distri_.Valida()) return;
  // The box has already changed when clicked arrives, so its new state is what gets applied.
  distri_.Fijar(CBFijarConex->isChecked());
  m_.DatosModificados = 1;
}

// Hands over grid coordinates, headings included. The grid calls it when a mouse button or key is
// released, after the active cell has been set.
void TFormDistriConex::MostrarDiaHora() {
  LDiaHora->setText(QString::fromStdString(distri_.DiaHora(DGConex->FilaActual, DGConex->ColumnaActual)));
}

}  // namespace vardes::ui
