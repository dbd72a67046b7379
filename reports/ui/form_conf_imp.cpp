/*
 * Asks for the paper size and orientation with two radio groups and turns the checked positions
 * into an EleccionPapel. Grupo gives each button its position as id, and the getters, setters and
 * Eleccion all work on those ids.
 */
#include "reports/ui/form_conf_imp.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reports/ui/botones.h"

namespace vardes::ui {

namespace {

// A sheet drawn upright or lying, with three lines of text, for the orientation choice.
QIcon Hoja(bool apaisada) {
  QPixmap p(40, 40);
  // A new pixmap has undefined contents, so it is cleared before painting; the part around the
  // sheet stays transparent.
  p.fill(Qt::transparent);
  QPainter g(&p);
  QRect hoja = apaisada ? QRect(4, 10, 32, 22) : QRect(9, 4, 22, 32);
  g.setPen(Qt::black);
  g.setBrush(Qt::white);
  g.drawRect(hoja);
  // The lines lie 5, 10 and 15 pixels below the top edge: at y 15, 20 and 25 on the lying sheet,
  // whose top is 10.
  for (int i = 0; i < 3; ++i)
    g.drawLine(hoja.left() + 4, hoja.top() + 5 + 5 * i, hoja.right() - 4, hoja.top() + 5 + 5 * i);
  return QIcon(p);
}

// `botones` is an output: it receives the new button group, owned by the box. `textos` needs at
// least one entry, because button 0 is checked at the end; `iconos` may be shorter. In an
// exclusive group one button then stays checked, so checkedId gives a real position.
QGroupBox* Grupo(QWidget* padre, const char* nombre, const QString& titulo, QButtonGroup*& botones,
                 const QStringList& textos, const QList<QIcon>& iconos) {
  auto* g = new QGroupBox(titulo, padre);
  g->setObjectName(nombre);
  botones = new QButtonGroup(g);
  auto* capa = new QHBoxLayout(g);  // two columns
  for (int i = 0; i < textos.size(); ++i) {
    auto* b = new QRadioButton(textos[i], g);
    b->setObjectName(QString(nombre) + QString::number(i));
    if (i < iconos.size()) {
      b->setIcon(iconos[i]);
      b->setIconSize(QSize(40, 40));
    }
    botones->addButton(b, i);
    capa->addWidget(b);
  }
  botones->button(0)->setChecked(true);
  return g;
}

}  // namespace

TFormConfImp::TFormConfImp(QWidget* padre) : QDialog(padre) {
  setObjectName("FormConfImp");
  setWindowTitle("Imprimir en ");
  auto* gPapel = Grupo(this, "RGPapel", "Tamaño de hoja", papel_, {"A4", "A3"}, {});
  auto* gOrienta =
      Grupo(this, "RGOrienta", "Orientación", orienta_, {"Vertical", "Horizontal"}, {Hoja(false), Hoja(true)});
  auto* botones = BotonesOkCancelar(this, "BitBtn1");
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(gPapel);
  capa->addWidget(gOrienta);
  capa->addWidget(botones);
}

int TFormConfImp::RGPapel() const {
  return papel_->checkedId();
}
int TFormConfImp::RGOrienta() const {
  return orienta_->checkedId();
}
void TFormConfImp::SetRGPapel(int i) {
  // An id outside the group gives a null button, and the current choice stays.
  if (auto* b = papel_->button(i)) b->setChecked(true);
}
void TFormConfImp::SetRGOrienta(int i) {
  if (auto* b = orienta_->button(i)) b->setChecked(true);
}

informes::EleccionPapel TFormConfImp::Eleccion() const {
  informes::EleccionPapel e;
  // With positions 1 and 0 the result is A3 upright; with 0 and 1 it is A4 lying.
  e.A3 = RGPapel() == 1;
  e.Orienta = RGOrienta() == 1 ? informes::Orientacion::Apaisada : informes::Orientacion::Vertical;
  return e;
}

}  // namespace vardes::ui
