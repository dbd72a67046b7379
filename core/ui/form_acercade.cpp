/*
 * Builds the whole about box in code: a picture painted at run time on the left, a column of
 * labels on the right and an OK button below that closes the box. The constructor lays everything
 * out with fixed texts, and FormCreate then fills in the one label whose text comes from the
 * caller. The gradient behind them is painted by the dialog itself.
 */
#include "core/ui/form_acercade.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vardes::ui {

namespace {

// The picture of the box: a small week timetable.
QPixmap Dibujo() {
  QPixmap pm(96, 96);
  // A new pixmap holds undefined pixels; without this fill they would show outside the rounded
  // frame.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(45, 62, 80), 2));
  p.setBrush(QColor(252, 252, 248));
  p.drawRoundedRect(QRectF(6, 10, 84, 78), 6, 6);
  p.fillRect(QRectF(7, 11, 82, 14), QColor(52, 120, 198));
  const QColor colores[] = {QColor(246, 190, 80), QColor(120, 190, 120), QColor(150, 180, 230), QColor(230, 140, 130)};
  // Five columns by four rows, with a cell left empty where d * 7 + h * 3 divides by 5, which
  // happens exactly where d equals h: d=2, h=2 gives 20 and stays blank, d=2, h=1 gives 17 and is
  // painted. The modulo 4 keeps the colour index inside the four entries.
  for (int d = 0; d < 5; ++d)
    for (int h = 0; h < 4; ++h)
      if ((d * 7 + h * 3) % 5 != 0) p.fillRect(QRectF(11 + d * 15.6, 30 + h * 14, 13, 11), colores[(d + h) % 4]);
  p.setPen(QPen(QColor(45, 62, 80), 3));
  p.drawLine(28, 4, 28, 16);
  p.drawLine(68, 4, 68, 16);
  return pm;
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto, qreal escala, bool negrita) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  QFont f = l->font();
  // The size is relative to the font the label starts with: 1.7 on a 10 point font gives 17
  // points.
  f.setPointSizeF(f.pointSizeF() * escala);
  f.setBold(negrita);
  l->setFont(f);
  return l;
}

}  // namespace

TFormAcercade::TFormAcercade(QWidget* padre, const std::string& nombreCentro) : QDialog(padre) {
  setObjectName("FormAcercade");
  setWindowTitle("Acerca de Vardewin T-12");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* fcImager2 = new QLabel(this);
  fcImager2->setObjectName("fcImager2");
  fcImager2->setPixmap(Dibujo());
  fcImager2->setAlignment(Qt::AlignTop);

  auto* textos = new QVBoxLayout;
  textos->setSpacing(4);
  textos->addWidget(Etiqueta(this, "OvcLabel1", "VARDEWIN Tessaro 12", 1.7, true));
  textos->addWidget(Etiqueta(this, "LGenerador", "Generador de horarios", 1.2, false));
  textos->addWidget(Etiqueta(this, "OvcLabel3", QString::fromUtf8("Versión: 12.05"), 1.0, false));
  textos->addSpacing(10);
  OvcLabelNombre = Etiqueta(this, "OvcLabelNombre", QString(), 1.1, true);
  textos->addWidget(OvcLabelNombre);
  textos->addSpacing(10);
  textos->addWidget(
      Etiqueta(this, "OvcLabel4", QString::fromUtf8("Horarios escolares para Linux, con Qt"), 0.9, false));
  // qVersion() tells the Qt library loaded at run time, which may differ from the one compiled
  // against.
  textos->addWidget(
      Etiqueta(this, "OvcLabel6", QString::fromUtf8("Qt ") + QString::fromLatin1(qVersion()), 0.9, false));
  textos->addWidget(Etiqueta(this, "OvcLabel7", QString(), 0.9, false));
  textos->addStretch(1);

  auto* arriba = new QHBoxLayout;
  arriba->setSpacing(20);
  arriba->addWidget(fcImager2);
  arriba->addLayout(textos, 1);

  auto* BOK = new QPushButton("OK", this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BOK->setMinimumWidth(90);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  auto* abajo = new QHBoxLayout;
  abajo->addStretch(1);
  abajo->addWidget(BOK);

  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(24, 24, 24, 16);
  capa->addLayout(arriba);
  capa->addLayout(abajo);
  setMinimumWidth(460);
  FormCreate(nombreCentro);
}

void TFormAcercade::FormCreate(const std::string& nombreCentro) {
  OvcLabelNombre->setText(QString::fromStdString(nombreCentro));
}

void TFormAcercade::paintEvent(QPaintEvent* e) {
  // The tiled background of the box: a soft vertical gradient.
  QPainter p(this);
  // Ends at the present height, so that the two colours span the box at whatever size it is.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(236, 242, 250));
  g.setColorAt(1, QColor(210, 222, 238));
  p.fillRect(rect(), g);
  QDialog::paintEvent(e);
}

}  // namespace vardes::ui
