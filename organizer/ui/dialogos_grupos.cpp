#include "organizer/ui/dialogos_grupos.h"

#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <exception>

#include "organizer/error.h"
#include "platform/dbf/error.h"
#include "platform/text.h"

namespace vardes::grupos::ui {

namespace {

// The window manager shows a dialog's title in a bold font beside its icon and
// buttons: a dialog narrower than that shows it cut ("Alojar... eta ...",
// "Org…os"). A dialog without a title of its own shows the program's name.
void AnchoParaElTitulo(QWidget* d) {
  QFont negrita = d->font();
  negrita.setBold(true);
  const QString titulo = d->windowTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : d->windowTitle();
  const int ancho = QFontMetrics(negrita).horizontalAdvance(titulo) + 120;
  // A message box fixes its own size from its layout as it is shown: an empty
  // row as wide as the title widens the layout itself.
  if (auto* rejilla = qobject_cast<QGridLayout*>(d->layout()); rejilla && qobject_cast<QMessageBox*>(d)) {
    if (d->property("anchoTitulo").toInt() < ancho) {
      rejilla->addItem(new QSpacerItem(ancho, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), rejilla->rowCount(), 0, 1,
                       rejilla->columnCount());
      d->setProperty("anchoTitulo", ancho);
    }
    return;
  }
  if (d->width() < ancho) d->resize(ancho, d->height());
}

// Widens a dialog for its title and places it below the strip once Qt has
// given it its size and place, before it appears.
class BajoLaBarraAlMostrar : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
      AnchoParaElTitulo(static_cast<QWidget*>(o));
      AbrirBajoLaBarra(static_cast<QWidget*>(o));
    }
    return false;
  }
};

template <class Dialogo>
int Mostrar(Dialogo& d) {
  BajoLaBarraAlMostrar filtro;
  d.installEventFilter(&filtro);
  const int r = d.exec();
  d.removeEventFilter(&filtro);
  return r;
}

}  // namespace

void AbrirBajoLaBarra(QWidget* ventana) {
  QWidget* barra = nullptr;
  for (QWidget* p = ventana->parentWidget(); p && !barra; p = p->parentWidget())
    if (p->isWindow() && p->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) barra = p;
  if (!barra || !barra->isVisible()) return;
  const QRect fija = barra->frameGeometry();
  // A window not yet framed is given a frame as wide as the strip's.
  const int titulo =
      std::max(ventana->geometry().top() - ventana->frameGeometry().top(), barra->geometry().top() - fija.top());
  const int borde = std::max(ventana->frameGeometry().bottom() - ventana->geometry().bottom(),
                             fija.bottom() - barra->geometry().bottom());
  const QRect marco = ventana->geometry().adjusted(0, -titulo, 0, 0);
  if (!marco.intersects(fija)) return;
  QRect g = ventana->geometry().translated(0, fija.bottom() + 1 - marco.top());
  const QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
  const int fondo = pantalla->availableGeometry().bottom() - borde;
  if (g.bottom() > fondo) g.setBottom(std::max(g.top() + ventana->minimumHeight(), fondo));
  ventana->setGeometry(g);
}

bool DialogosGruposQt::Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos botones,
                               IconoGrupos icono) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  if (icono == IconoGrupos::Exclamacion) caja.setIcon(QMessageBox::Warning);
  if (icono == IconoGrupos::Informacion) caja.setIcon(QMessageBox::Information);
  caja.addButton(QMessageBox::Ok)->setText("Aceptar");
  if (botones != BotonesGrupos::Aceptar) caja.addButton(QMessageBox::Cancel)->setText("Cancelar");
  if (botones == BotonesGrupos::CancelarPorDefecto) caja.setDefaultButton(QMessageBox::Cancel);
  return Mostrar(caja) == QMessageBox::Ok;
}

RespuestaGrupos DialogosGruposQt::PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) {
  QMessageBox caja(padre);
  caja.setWindowTitle(titulo);
  caja.setText(texto);
  caja.setIcon(QMessageBox::Question);
  QPushButton* si = caja.addButton("&Sí", QMessageBox::YesRole);
  QPushButton* no = caja.addButton("&No", QMessageBox::NoRole);
  // Enter answers Cancelar: "Sí" may delete what cannot be had back.
  caja.setDefaultButton(caja.addButton("Cancelar", QMessageBox::RejectRole));
  Mostrar(caja);
  if (caja.clickedButton() == si) return RespuestaGrupos::Si;
  if (caja.clickedButton() == no) return RespuestaGrupos::No;
  return RespuestaGrupos::Cancelar;
}

std::optional<QString> DialogosGruposQt::PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                                    const QString& porDefecto) {
  QInputDialog caja(padre);
  caja.setWindowTitle(titulo);
  caja.setLabelText(etiqueta);
  caja.setTextValue(porDefecto);
  caja.setOkButtonText("Aceptar");
  caja.setCancelButtonText("Cancelar");
  if (Mostrar(caja) != QDialog::Accepted) return std::nullopt;
  return caja.textValue();
}

int DialogosGruposQt::Ejecutar(QDialog* dialogo) {
  return Mostrar(*dialogo);
}

void Atencion(DialogosGrupos& d, QWidget* padre, const QString& texto) {
  d.Mensaje(padre, texto, "Atención", BotonesGrupos::Aceptar, IconoGrupos::Exclamacion);
}

bool Proteger(DialogosGrupos& d, QWidget* padre, const std::function<void()>& trabajo) {
  QString fallo;
  try {
    trabajo();
    return true;
  } catch (const ErrorGrupos& e) {
    fallo = QString::fromUtf8(e.what());
  } catch (const dbf::Error& e) {
    fallo = e.archivo().empty() ? QString("Una tabla de la carpeta de datos está dañada o no se puede usar.")
                                : QString::fromStdString("La " + TablaDanada(e.archivo()) + ".");
  } catch (const std::exception&) {
    fallo = "No se ha podido terminar la operación.";
  }
  Atencion(d, padre, fallo);
  return false;
}

QString DesdeTabla(const std::string& texto) {
  return QString::fromStdString(text::cp1252ToUtf8(texto));
}

std::string ParaTabla(const QString& texto) {
  return text::utf8ToCp1252(texto.toStdString());
}

}  // namespace vardes::grupos::ui
