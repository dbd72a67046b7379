/*
 * Shows, edits and stores a triple of background, letter colour and brush style. MuestraColor
 * paints one such triple, LeerColoresFila and EscribirColoresFila move it between memory and the
 * current table row, and ElegirColoresFila ties them together around the dialog that ElegirColores
 * supplies. The subject panel asks for its table through a function each time it needs it, and
 * after a change also copies the colours into the model's subject-name record, so the row and the
 * model agree.
 */
#include "entry/ui/panel_color.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdlib>

#include "core/modelo.h"
#include "entry/ui/marco_comun.h"
#include "tables/modulo.h"

namespace vardes::ui {

using marco::Tr;

namespace {

// The stand-in colour dialog: two samples, the background and letter colours
// from the system's colour dialog, the brush style from a list.
bool DialogoColoresSistema(QWidget* padre, const QString& titulo, ColoresCelda& colores) {
  QDialog d(padre);
  d.setObjectName("FormColor");
  d.setWindowTitle(titulo);
  // All editing happens on this copy. The caller's colours are assigned after acceptance, so
  // cancelling leaves them as they were.
  ColoresCelda c = colores;
  auto* capa = new QVBoxLayout(&d);
  auto* muestras = new QHBoxLayout;
  auto* patron = new MuestraColor("ShapeFondo", "LTexto", false, &d);
  auto* solido = new MuestraColor("ShapeFondoSolido", "LTextoSolido", true, &d);
  for (MuestraColor* m : {patron, solido}) {
    m->setFixedSize(90, 40);
    m->Poner(c);
    muestras->addWidget(m);
  }
  capa->addLayout(muestras);
  auto* botones = new QHBoxLayout;
  auto* fondo = new QPushButton(Tr("SFondo", "Fondo"), &d);
  fondo->setObjectName("BFondo");
  auto* letra = new QPushButton(Tr("SLetra", "Letra"), &d);
  letra->setObjectName("BLetra");
  auto* estilos = new QComboBox(&d);
  estilos->setObjectName("CBEstilo");
  // The position of an item is the style number stored in Estilo, and claves and textos are paired
  // by index; all three orders have to stay in step.
  const char* claves[] = {"SSolido",   "SLimpio",          "SHorizontal", "SVertical",
                          "SDiagonal", "SDiagonalInversa", "SCruz",       "SCruzDiagonal"};
  const char* textos[] = {"Sólido",   "Limpio",           "Horizontal", "Vertical",
                          "Diagonal", "Diagonal inversa", "Cruz",       "Cruz diagonal"};
  for (int i = 0; i < 8; ++i) estilos->addItem(Tr(claves[i], textos[i]));
  // A style outside 0..7 shows the first item instead, but c.Estilo keeps its number: the change
  // signal is connected further down, so this call does not write into c.
  estilos->setCurrentIndex(c.Estilo >= 0 && c.Estilo < 8 ? c.Estilo : 0);
  botones->addWidget(fondo);
  botones->addWidget(letra);
  botones->addWidget(estilos);
  capa->addLayout(botones);
  auto poner = [&] {
    patron->Poner(c);
    solido->Poner(c);
  };
  // Capturing the local variables by reference works because exec below keeps this function
  // running for as long as the buttons can be pressed.
  QObject::connect(fondo, &QPushButton::clicked, &d, [&] {
    const QColor q = QColorDialog::getColor(QColorDe(c.Fondo), &d, titulo);
    // The colour is invalid when the user cancels the system dialog; the previous one then stays.
    if (q.isValid()) c.Fondo = ColorModelo(q);
    poner();
  });
  QObject::connect(letra, &QPushButton::clicked, &d, [&] {
    const QColor q = QColorDialog::getColor(QColorDe(c.Letra), &d, titulo);
    if (q.isValid()) c.Letra = ColorModelo(q);
    poner();
  });
  QObject::connect(estilos, &QComboBox::currentIndexChanged, &d, [&](int i) {
    c.Estilo = i;
    poner();
  });
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  ok->button(QDialogButtonBox::Cancel)->setText("Cancelar");
  QObject::connect(ok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(ok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  capa->addWidget(ok);
  if (d.exec() != QDialog::Accepted) return false;
  colores = c;
  return true;
}

}  // namespace

// Returns a reference to the one shared function object, so assigning to the result replaces the
// dialog for each later caller of ElegirColores. It is set to the system version on first use.
DialogoColores& ElegirColores() {
  static DialogoColores dialogo = DialogoColoresSistema;
  return dialogo;
}

MuestraColor::MuestraColor(const QString& nombre, const QString& nombreTexto, bool solido, QWidget* padre)
    : QFrame(padre), solido_(solido) {
  setObjectName(nombre);
  setMinimumSize(60, 30);
  etiqueta_ = new QLabel("Texto", this);
  etiqueta_->setObjectName(nombreTexto);
  // Without this the label could cover the pattern that paintEvent draws behind it.
  etiqueta_->setAttribute(Qt::WA_TranslucentBackground);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(etiqueta_, 0, Qt::AlignCenter);
  // Has to come after the label is created, since Poner writes into its palette.
  Poner(colores_);
}

// The letter colour takes effect through the label's palette, while background and style are just
// stored and drawn at the repaint requested here.
void MuestraColor::Poner(const ColoresCelda& c) {
  colores_ = c;
  QPalette p = etiqueta_->palette();
  p.setColor(QPalette::WindowText, QColorDe(c.Letra));
  etiqueta_->setPalette(p);
  update();
}

void MuestraColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Pattern brushes leave the gaps between their strokes unpainted, so white goes underneath
  // first. The solid sample ignores the style and covers it all.
  p.fillRect(rect(), Qt::white);
  p.fillRect(rect(), QBrush(QColorDe(colores_.Fondo), solido_ ? Qt::SolidPattern : EstiloPincel(colores_.Estilo)));
  p.setPen(Qt::gray);
  // A one-pixel outline reaches one pixel past the given width and height; at 90 by 40 the reduced
  // rectangle puts the last lines at x = 89 and y = 39, still inside the frame.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void LeerColoresFila(TablaDatos& t, ColoresCelda& c) {
  if (!t.Active() || t->rowCount() == 0) return;
  const dbf::RowView fila = t->row();
  const std::string fondo = fila.asString("COLORFONDO"), letra = fila.asString("COLORFUENT");
  // The field holds a decimal text in the 0x00BBGGRR layout: "255" gives 0x0000FF, pure red. The
  // style below has no such test and replaces the caller's value each time.
  if (!fondo.empty()) c.Fondo = static_cast<int32_t>(std::atoll(fondo.c_str()));
  c.Estilo = static_cast<int32_t>(fila.asInt("ESTILOFOND"));
  if (!letra.empty()) c.Letra = static_cast<int32_t>(std::atoll(letra.c_str()));
}

// False when there is no row to write to, otherwise the result of the post.
bool EscribirColoresFila(TablaDatos& t, const ColoresCelda& c) {
  if (!t.Active() || t->rowCount() == 0) return false;
  // A row already being edited or inserted stays in that state, so its pending changes are posted
  // together with the colours.
  if (t->state() == dbf::Table::State::Browse) t->edit();
  t->setString(t->fieldIndex("COLORFONDO"), std::to_string(c.Fondo));
  t->setInt(t->fieldIndex("ESTILOFOND"), c.Estilo);
  t->setString(t->fieldIndex("COLORFUENT"), std::to_string(c.Letra));
  return t->post();
}

TFormColorNomAsg::TFormColorNomAsg(Modelo& m, std::function<TablaDatos*()> tabla, QWidget* padre)
    : QFrame(padre), m_(m), tabla_(std::move(tabla)) {
  setObjectName("FormColorNomAsg");
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  capa->addWidget(Panel1);
  auto* v = new QVBoxLayout(Panel1);
  auto* Panel2 = new QFrame(Panel1);
  Panel2->setObjectName("Panel2");
  Panel2->setAutoFillBackground(true);
  QPalette blanco = Panel2->palette();
  blanco.setColor(QPalette::Window, Qt::white);
  Panel2->setPalette(blanco);
  auto* h = new QHBoxLayout(Panel2);
  ShapeMuestra = new MuestraColor("ShapeMuestra", "LabelMuestra", false, Panel2);
  ShapeMuestraSolido = new MuestraColor("ShapeMuestraSolido", "LabelMuestraSolido", true, Panel2);
  ShapeMuestra->setFixedSize(80, 50);
  ShapeMuestraSolido->setMinimumSize(120, 50);
  ColoresCelda inicial;
  inicial.Estilo = 7;  // the patterned sample shows a diagonal cross until a row says otherwise
  ShapeMuestra->Poner(inicial);
  h->addWidget(ShapeMuestra);
  h->addWidget(ShapeMuestraSolido, 1);
  v->addWidget(Panel2);
  BColorAsig = new QPushButton("Color", Panel1);
  BColorAsig->setObjectName("BColorAsig");
  v->addWidget(BColorAsig, 0, Qt::AlignLeft);
  v->addStretch(1);
  connect(BColorAsig, &QPushButton::clicked, this, &TFormColorNomAsg::BColorAsigClick);
}

void TFormColorNomAsg::PintarMuestras() {
  TablaDatos* t = tabla_ ? tabla_() : nullptr;
  // With no table or no rows the samples keep what they last showed.
  if (t == nullptr || !t->Active() || t->T().rowCount() == 0) return;
  ColoresCelda c = ShapeMuestra->Colores();
  LeerColoresFila(*t, c);
  ShapeMuestra->Poner(c);
  ShapeMuestraSolido->Poner(c);
}

// False covers no row, a cancelled dialog and an unchanged choice alike, so callers can return at
// once without marking the data as modified. On true, c holds the chosen colours for them to copy
// into the model.
bool ElegirColoresFila(QWidget* padre, TablaDatos* t, const QString& titulo, MuestraColor* patron, MuestraColor* solido,
                       ColoresCelda& c) {
  if (t == nullptr || !t->Active() || t->T().rowCount() == 0) return false;
  LeerColoresFila(*t, c);
  // Taken after the row was read, so the comparison is with the stored colours and not with the
  // caller's defaults.
  const ColoresCelda antes = c;
  if (!ElegirColores()(padre, titulo, c)) return false;
  if (c.Fondo == antes.Fondo && c.Letra == antes.Letra && c.Estilo == antes.Estilo) return false;
  patron->Poner(c);
  solido->Poner(c);
  EscribirColoresFila(*t, c);
  return true;
}

void TFormColorNomAsg::BColorAsigClick() {
  TablaDatos* t = tabla_ ? tabla_() : nullptr;
  ColoresCelda c;
  if (!ElegirColoresFila(this, t, Tr("SColorAsigHor", "Color de la asignatura en el horario"), ShapeMuestra,
                         ShapeMuestraSolido, c))
    return;
  // The subject-name record takes the colours at once.
  const long long id = t->T().row().asInt("ID");
  // The row's ID serves as the index into the list, so it is bounded first, and the list itself
  // must exist. If either test fails, the table row keeps the new colours and the model is left
  // alone.
  if (id >= 0 && id < MaxNomAsg && m_.ListaNomAsg) {
    TNomAsg& n = m_.ListaNomAsg[id];
    n.ColorFondo = c.Fondo;
    n.EstiloFond = c.Estilo;
    n.ColorFuent = c.Letra;
    m_.DatosModificados = 1;
  }
}

}  // namespace vardes::ui
