/*
 * Lets the user pick a background colour, a letter colour and a brush style, with two samples that
 * follow the choice. The three public values are the state: FormActivate copies them into the
 * controls, and the handlers write each change back to them and to the samples. A list item
 * carries its colour as a number under Qt::UserRole, and a colour missing from a list is added
 * before it is selected. The custom slots belong to the colour dialog and are shared by the whole
 * application. ElegirColorAsignatura runs the full cycle and hands the values back only after OK.
 */
#include "solution/ui/form_color.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString Tr(const char* clave, const char* defecto) {
  return QString::fromStdString(vardes::Mensaje(clave, defecto));
}

// A sample: a rectangle filled with the background in a brush style over the
// white panel, with "Texto" in the letter colour.
class Muestra : public QWidget {
 public:
  Muestra(QWidget* padre, const char* nombre, bool solido) : QWidget(padre), solido_(solido) {
    setObjectName(nombre);
    setMinimumSize(90, 40);
  }
  // Writing these does not repaint the widget; whoever sets them calls update() afterwards.
  int32_t Fondo = 0, Letra = 0, Estilo_ = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A pattern brush leaves the gaps between its strokes unpainted, so the white goes down first.
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.setBrush(QBrush(QColorDe(Fondo), solido_ ? Qt::SolidPattern : EstiloPincel(Estilo_)));
    // With a one-pixel pen drawRect reaches one pixel past the width and height, so the rectangle
    // is shrunk to keep its right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QColorDe(Letra));
    p.drawText(rect(), Qt::AlignCenter, "Texto");
  }

 private:
  bool solido_;
};

// The standard colours of the lists, with their names.
struct ColorConNombre {
  int32_t Color;
  const char* Nombre;
};
// The low byte is red and the high one blue: 0x0000FF is "Rojo" and 0xFF0000 is "Azul".
const ColorConNombre COLORES[] = {
    {0x000000, "Negro"},       {0x000080, "Granate"}, {0x008000, "Verde"},         {0x008080, "Oliva"},
    {0x800000, "Azul marino"}, {0x800080, "Púrpura"}, {0x808000, "Verde azulado"}, {0x808080, "Gris"},
    {0xC0C0C0, "Plata"},       {0x0000FF, "Rojo"},    {0x00FF00, "Lima"},          {0x00FFFF, "Amarillo"},
    {0xFF0000, "Azul"},        {0xFF00FF, "Fucsia"},  {0xFFFF00, "Aguamarina"},    {0xFFFFFF, "Blanco"}};

bool Estandar(int32_t c) {
  return std::any_of(std::begin(COLORES), std::end(COLORES), [c](const ColorConNombre& e) { return e.Color == c; });
}

// The item of a colour: a swatch and its name (a custom colour shows its
// red, green and blue values).
QListWidgetItem* Elemento(QListWidget* l, int32_t c, const char* nombre) {
  QPixmap px(24, 14);
  px.fill(QColorDe(c));
  QPainter p(&px);
  p.setPen(Qt::gray);
  p.drawRect(px.rect().adjusted(0, 0, -1, -1));
  const QColor q = QColorDe(c);
  // A null name marks a custom colour: 0x4080C0 reads "Personalizado (192, 128, 64)".
  const QString texto = nombre ? QString::fromUtf8(nombre)
                               : QString("Personalizado (%1, %2, %3)").arg(q.red()).arg(q.green()).arg(q.blue());
  // The list passed as parent appends the item and owns it.
  auto* it = new QListWidgetItem(QIcon(px), texto, l);
  // Lookups and double clicks read this number; the text is only for display.
  it->setData(Qt::UserRole, c);
  return it;
}

// The item of a colour in a list, added as a custom colour when missing.
QListWidgetItem* Anadir(QListWidget* l, int32_t c) {
  // Searching first keeps a single item per colour, however often the same one is asked for.
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == c) return l->item(i);
  return Elemento(l, c, nullptr);
}

// A list of the standard colours followed by the custom ones: those taken with
// "Otros Colores" (kept as the colour dialog's custom colours for the whole
// session) that are not standard colours.
QListWidget* ListaColores(QWidget* padre, const char* nombre) {
  auto* l = new QListWidget(padre);
  l->setObjectName(nombre);
  l->setIconSize(QSize(24, 14));
  for (const ColorConNombre& e : COLORES) Elemento(l, e.Color, e.Nombre);
  for (int i = 0; i < QColorDialog::customCount(); ++i) {
    const QColor q = QColorDialog::customColor(i);
    const int32_t c = ColorModelo(q);
    // Slots never filled are white, which is a standard colour, so they drop out here; a colour
    // held by two slots is listed once.
    if (q.isValid() && !Estandar(c)) Anadir(l, c);
  }
  l->setMinimumSize(190, 180);
  return l;
}

void Seleccionar(QListWidget* l, int32_t c) {
  l->setCurrentItem(Anadir(l, c));
  l->scrollToItem(l->currentItem());
}

// Keeps a colour among the custom colours of the colour dialog (the first
// slot not holding a custom colour yet, else the oldest, in turn).
void GuardarPersonalizado(int32_t c) {
  if (Estandar(c)) return;
  const QColor q = QColorDe(c);
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    if (QColorDialog::customColor(i) == q) return;
  // Static, so the turn goes on from one dialog to the next. It moves only when no free slot is
  // left.
  static int siguiente = 0;
  // White can stand for "free" because standard colours, white among them, returned at the top and
  // are never stored here.
  for (int i = 0; i < QColorDialog::customCount(); ++i)
    if (QColorDialog::customColor(i) == QColor(Qt::white)) {
      QColorDialog::setCustomColor(i, q);
      return;
    }
  QColorDialog::setCustomColor(siguiente, q);
  // Wraps round: with 16 slots, 15 is followed by 0.
  siguiente = (siguiente + 1) % QColorDialog::customCount();
}

// A small picture of a brush style for the style list.
QIcon IconoEstilo(int estilo) {
  QPixmap px(32, 16);
  px.fill(Qt::white);
  QPainter p(&px);
  p.setPen(Qt::black);
  p.setBrush(QBrush(Qt::darkBlue, EstiloPincel(estilo)));
  p.drawRect(px.rect().adjusted(0, 0, -1, -1));
  return QIcon(px);
}

// An unchecked cast: it holds only for ShapeMuestra and ShapeMuestraSolido, which the header
// declares as QWidget because Muestra is local to this file.
Muestra* M(QWidget* w) {
  return static_cast<Muestra*>(w);
}

}  // namespace

// Builds the controls without values: the style box stays empty and nothing is selected until
// FormActivate runs.
TFormColor::TFormColor(QWidget* padre) : QDialog(padre) {
  setObjectName("FormColor");
  setWindowTitle("Color de la asignatura en el horario");
  auto* capa = new QVBoxLayout(this);
  auto* listas = new QGridLayout;
  auto* lf = new QLabel("Fondo", this);
  lf->setObjectName("LFondo");
  auto* ll = new QLabel("Letra", this);
  ll->setObjectName("LLetra");
  fcColorListFondo = ListaColores(this, "fcColorListFondo");
  fcColorListLetra = ListaColores(this, "fcColorListLetra");
  listas->addWidget(lf, 0, 0);
  listas->addWidget(ll, 0, 1);
  listas->addWidget(fcColorListFondo, 1, 0);
  listas->addWidget(fcColorListLetra, 1, 1);
  capa->addLayout(listas);
  auto* le = new QLabel("Estilo (Sólo al imprimir)", this);
  le->setObjectName("LEstilo");
  ComboBoxEstilo = new QComboBox(this);
  ComboBoxEstilo->setObjectName("ComboBoxEstilo");
  capa->addWidget(le);
  capa->addWidget(ComboBoxEstilo);
  auto* lm = new QLabel("Muestra", this);
  lm->setObjectName("Label4");
  capa->addWidget(lm);
  auto* muestras = new QHBoxLayout;
  ShapeMuestra = new Muestra(this, "ShapeMuestra", false);
  ShapeMuestraSolido = new Muestra(this, "ShapeMuestraSolido", true);
  muestras->addWidget(ShapeMuestra);
  muestras->addWidget(ShapeMuestraSolido);
  capa->addLayout(muestras);
  auto* botones = new QHBoxLayout;
  BOtrosColores = new QPushButton("Otros Colores", this);
  BOtrosColores->setObjectName("BOtrosColores");
  botones->addWidget(BOtrosColores);
  botones->addStretch(1);
  capa->addLayout(botones);
  BotonesAceptar(this, capa);
  connect(BOtrosColores, &QPushButton::clicked, this, &TFormColor::BOtrosColoresClick);
  // Only a double click picks a colour.
  connect(fcColorListFondo, &QListWidget::itemDoubleClicked, this, &TFormColor::fcColorListFondoDblClick);
  connect(fcColorListLetra, &QListWidget::itemDoubleClicked, this, &TFormColor::fcColorListLetraDblClick);
  // activated comes only from the user, so clearing and refilling the box in FormActivate does not
  // run ComboBoxEstiloChange and overwrite EstiloFondo.
  connect(ComboBoxEstilo, &QComboBox::activated, this, &TFormColor::ComboBoxEstiloChange);
}

void TFormColor::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

// Can run again at no cost, as it does when ElegirColorAsignatura calls it and the dialog is then
// shown: the style box is cleared first and Seleccionar reuses items already present.
void TFormColor::FormActivate() {
  for (QWidget* w : {ShapeMuestra, ShapeMuestraSolido}) {
    M(w)->Fondo = ColorFondo;
    M(w)->Letra = ColorLetra;
  }
  M(ShapeMuestra)->Estilo_ = EstiloFondo;
  Seleccionar(fcColorListFondo, ColorFondo);
  Seleccionar(fcColorListLetra, ColorLetra);
  ComboBoxEstilo->clear();
  // Row k names the brush EstiloPincel(k) gives, and its index is what ends up in EstiloFondo, so
  // the order is fixed and there must be NUM_ESTILOS_FONDO rows.
  const char* estilos[][2] = {{"SSolido", "Sólido"},
                              {"SLimpio", "Limpio"},
                              {"SHorizontal", "Horizontal"},
                              {"SVertical", "Vertical"},
                              {"SDiagonal", "Diagonal"},
                              {"SDiagonalInv", "Diagonal inversa"},
                              {"SCruz", "Cruz"},
                              {"SCruzDiagonal", "Cruz diagonal"}};
  for (int k = 0; k < NUM_ESTILOS_FONDO; ++k) ComboBoxEstilo->addItem(IconoEstilo(k), Tr(estilos[k][0], estilos[k][1]));
  ComboBoxEstilo->setCurrentIndex(EstiloFondo >= 0 && EstiloFondo < NUM_ESTILOS_FONDO ? EstiloFondo : 0);
  ShapeMuestra->update();
  ShapeMuestraSolido->update();
}

// Passes the current letter colour along, so only the background changes; the letter handler does
// the reverse.
void TFormColor::fcColorListFondoDblClick() {
  if (fcColorListFondo->currentItem())
    PonerMuestras(fcColorListFondo->currentItem()->data(Qt::UserRole).toInt(), ColorLetra);
}

void TFormColor::fcColorListLetraDblClick() {
  if (fcColorListLetra->currentItem())
    PonerMuestras(ColorFondo, fcColorListLetra->currentItem()->data(Qt::UserRole).toInt());
}

void TFormColor::PonerMuestras(int32_t fondo, int32_t letra) {
  ColorFondo = fondo;
  ColorLetra = letra;
  for (QWidget* w : {ShapeMuestra, ShapeMuestraSolido}) {
    M(w)->Fondo = fondo;
    M(w)->Letra = letra;
    w->update();
  }
}

void TFormColor::ComboBoxEstiloChange() {
  // The box reports -1 when it has no current entry, which counts as solid.
  EstiloFondo = ComboBoxEstilo->currentIndex() < 0 ? 0 : ComboBoxEstilo->currentIndex();
  M(ShapeMuestra)->Estilo_ = EstiloFondo;
  ShapeMuestra->update();
}

void TFormColor::BOtrosColoresClick() {
  // Opens on the present background; an invalid colour means the user cancelled, and nothing
  // changes.
  const QColor c = QColorDialog::getColor(QColorDe(ColorFondo), this);
  if (!c.isValid()) return;
  // The colour joins the custom colours of both lists.
  GuardarPersonalizado(ColorModelo(c));
  // The new colour becomes the background at once, without a double click. The letter list only
  // gains the item, and its selection stays.
  Seleccionar(fcColorListFondo, ColorModelo(c));
  Anadir(fcColorListLetra, ColorModelo(c));
  PonerMuestras(ColorModelo(c), ColorLetra);
}

bool ElegirColorAsignatura(QWidget* padre, Dialogos& dialogos, int32_t& fondo, int32_t& letra, int32_t& estilo,
                           const QString& titulo) {
  TFormColor f(padre);
  TraducirForm(&f);
  // Set after TraducirForm, so that this title is the last one written.
  f.setWindowTitle(titulo.isEmpty() ? Tr("SColorAsigHor", "Color de la asignatura en el horario") : titulo);
  f.ColorFondo = fondo;
  f.ColorLetra = letra;
  f.EstiloFondo = estilo;
  f.FormActivate();
  // Any other result leaves before the caller's three variables are touched.
  if (dialogos.ejecutar(&f) != QDialog::Accepted) return false;
  fondo = f.ColorFondo;
  letra = f.ColorLetra;
  estilo = f.EstiloFondo;
  return true;
}

}  // namespace vardes::ui
