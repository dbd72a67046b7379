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

#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "solution/ui/contexto.h"

namespace vardes::ui {

namespace {

QString Tr(const char* clave, const char* defecto) { return QString::fromStdString(vardes::Mensaje(clave, defecto)); }

Qt::BrushStyle Estilo(int e) {
  switch (e) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::FDiagPattern;
    case 5: return Qt::BDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// A sample: a rectangle filled with the background in a brush style over the
// white panel, with "Texto" in the letter colour.
class Muestra : public QWidget {
 public:
  Muestra(QWidget* padre, const char* nombre, bool solido) : QWidget(padre), solido_(solido) {
    setObjectName(nombre);
    setMinimumSize(90, 40);
  }
  int32_t Fondo = 0, Letra = 0, Estilo_ = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.setBrush(QBrush(ColorDe(Fondo), solido_ ? Qt::SolidPattern : Estilo(Estilo_)));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(ColorDe(Letra));
    p.drawText(rect(), Qt::AlignCenter, "Texto");
  }

 private:
  bool solido_;
};

// The colours of the lists: the sixteen basic colours.
const int32_t COLORES[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                           0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

QListWidget* ListaColores(QWidget* padre, const char* nombre) {
  auto* l = new QListWidget(padre);
  l->setObjectName(nombre);
  for (int32_t c : COLORES) {
    QPixmap px(16, 16);
    px.fill(ColorDe(c));
    auto* it = new QListWidgetItem(QIcon(px), QColor(ColorDe(c)).name().toUpper(), l);
    it->setData(Qt::UserRole, c);
  }
  l->setMinimumHeight(160);
  return l;
}

// Selects a colour in a list, adding it as a custom colour when missing.
void Seleccionar(QListWidget* l, int32_t c) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == c) {
      l->setCurrentRow(i);
      return;
    }
  QPixmap px(16, 16);
  px.fill(ColorDe(c));
  auto* it = new QListWidgetItem(QIcon(px), QColor(ColorDe(c)).name().toUpper(), l);
  it->setData(Qt::UserRole, c);
  l->setCurrentItem(it);
}

Muestra* M(QWidget* w) { return static_cast<Muestra*>(w); }

}  // namespace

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
  connect(ComboBoxEstilo, &QComboBox::activated, this, &TFormColor::ComboBoxEstiloChange);
}

void TFormColor::showEvent(QShowEvent* e) {
  FormActivate();
  QDialog::showEvent(e);
}

void TFormColor::FormActivate() {
  for (QWidget* w : {ShapeMuestra, ShapeMuestraSolido}) {
    M(w)->Fondo = ColorFondo;
    M(w)->Letra = ColorLetra;
  }
  M(ShapeMuestra)->Estilo_ = EstiloFondo;
  Seleccionar(fcColorListFondo, ColorFondo);
  Seleccionar(fcColorListLetra, ColorLetra);
  ComboBoxEstilo->clear();
  const char* estilos[][2] = {{"SSolido", "Sólido"},     {"SLimpio", "Limpio"},
                              {"SHorizontal", "Horizontal"}, {"SVertical", "Vertical"},
                              {"SDiagonal", "Diagonal"}, {"SDiagonalInv", "Diagonal inversa"},
                              {"SCruz", "Cruz"},         {"SCruzDiagonal", "Cruz diagonal"}};
  for (const auto& e : estilos) ComboBoxEstilo->addItem(Tr(e[0], e[1]));
  ComboBoxEstilo->setCurrentIndex(EstiloFondo >= 0 && EstiloFondo < NUM_ESTILOS_FONDO ? EstiloFondo : 0);
  ShapeMuestra->update();
  ShapeMuestraSolido->update();
}

void TFormColor::fcColorListFondoDblClick() {
  if (fcColorListFondo->currentItem()) PonerMuestras(fcColorListFondo->currentItem()->data(Qt::UserRole).toInt(), ColorLetra);
}

void TFormColor::fcColorListLetraDblClick() {
  if (fcColorListLetra->currentItem()) PonerMuestras(ColorFondo, fcColorListLetra->currentItem()->data(Qt::UserRole).toInt());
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
  EstiloFondo = ComboBoxEstilo->currentIndex() < 0 ? 0 : ComboBoxEstilo->currentIndex();
  M(ShapeMuestra)->Estilo_ = EstiloFondo;
  ShapeMuestra->update();
}

void TFormColor::BOtrosColoresClick() {
  const QColor c = QColorDialog::getColor(ColorDe(ColorFondo), this);
  if (!c.isValid()) return;
  Seleccionar(fcColorListFondo, ColorModelo(c));
  PonerMuestras(ColorModelo(c), ColorLetra);
}

bool ElegirColorAsignatura(QWidget* padre, Dialogos& dialogos, int32_t& fondo, int32_t& letra, int32_t& estilo) {
  TFormColor f(padre);
  TraducirForm(&f);
  f.setWindowTitle(Tr("SColorAsigHor", "Color de la asignatura en el horario"));
  f.ColorFondo = fondo;
  f.ColorLetra = letra;
  f.EstiloFondo = estilo;
  f.FormActivate();
  if (dialogos.ejecutar(&f) != QDialog::Accepted) return false;
  fondo = f.ColorFondo;
  letra = f.ColorLetra;
  estilo = f.EstiloFondo;
  return true;
}

}  // namespace vardes::ui
