/*
 * Shows a finished report in a preview widget and sends the same document on to a printer or an
 * export file. The constructor prepares a printer for the document, hangs the preview widget on it
 * and draws once; after that the toolbar drives everything. Screen and paper both go through
 * informes::ImprimirDocumento on doc_, so they share one drawing path. Two static strings carry
 * the last export folder from one preview window to the next.
 */
#include "reports/ui/form_vista_previa.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/dialogos.h"
#include "reports/render/salida.h"

namespace vardes::ui {

// Empty until it is set, so Exportar tests it before calling it.
std::function<QString()> TFormVistaPrevia::CarpetaDatos;
QString TFormVistaPrevia::CarpetaExportacion, TFormVistaPrevia::CarpetaDatosExportacion;

TFormVistaPrevia::TFormVistaPrevia(QWidget* padre, informes::Documento documento, Dialogos& dialogos)
    : QDialog(padre), doc_(std::move(documento)), dialogos_(dialogos) {
  setObjectName("FormVistaPrevia");
  setWindowTitle(doc_.Titulo.empty() ? QString("Vista previa")
                                     : QString("Vista previa - ") + QString::fromStdString(doc_.Titulo));
  impresoraVista_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // Done before the widget receives the printer, because the widget takes the page size and
  // orientation of its sheets from it.
  informes::PrepararImpresora(*impresoraVista_, doc_);
  Vista = new QPrintPreviewWidget(impresoraVista_.get(), this);
  Vista->setObjectName("Vista");
  connect(Vista, &QPrintPreviewWidget::paintRequested, this, &TFormVistaPrevia::Pintar);
  connect(Vista, &QPrintPreviewWidget::previewChanged, this, &TFormVistaPrevia::ActualizarPagina);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  // The bar has to exist before updatePreview() below: that call emits previewChanged, and
  // ActualizarPagina then writes into LPagina, which CrearBarra creates. The next lines find the
  // bar by its object name, so "Barra" must match in both places.
  CrearBarra();
  capa->addWidget(findChild<QToolBar*>("Barra"));
  capa->addWidget(Vista, 1);
  resize(900, 720);
  Vista->fitInView();
  // The pages are drawn now, so the window knows them before it is shown.
  Vista->updatePreview();
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
TFormVistaPrevia::~TFormVistaPrevia() = default;

void TFormVistaPrevia::CrearBarra() {
  auto* barra = new QToolBar(this);
  barra->setObjectName("Barra");
  auto accion = [this, barra](const char* nombre, const QString& texto, QStyle::StandardPixmap icono, auto slot) {
    QAction* a = barra->addAction(style()->standardIcon(icono), texto);
    a->setObjectName(nombre);
    a->setToolTip(texto);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  accion("APrimera", "Primera página", QStyle::SP_MediaSkipBackward, [this] { IrAPagina(1); });
  // No bounds check is needed at the ends: IrAPagina clamps the number.
  accion("AAnterior", "Página anterior", QStyle::SP_ArrowBack, [this] { IrAPagina(Vista->currentPage() - 1); });
  LPagina = new QLabel(barra);
  LPagina->setObjectName("LPagina");
  LPagina->setMinimumWidth(130);
  LPagina->setAlignment(Qt::AlignCenter);
  barra->addWidget(LPagina);
  accion("ASiguiente", "Página siguiente", QStyle::SP_ArrowForward, [this] { IrAPagina(Vista->currentPage() + 1); });
  accion("AUltima", "Última página", QStyle::SP_MediaSkipForward, [this] { IrAPagina(Vista->pageCount()); });
  barra->addSeparator();
  QAction* acercar = barra->addAction("Ampliar", [this] { Vista->zoomIn(); });
  acercar->setObjectName("AAmpliar");
  QAction* alejar = barra->addAction("Reducir", [this] { Vista->zoomOut(); });
  alejar->setObjectName("AReducir");
  QAction* ajustar = barra->addAction("Página entera", [this] { Vista->fitInView(); });
  ajustar->setObjectName("APaginaEntera");
  QAction* ancho = barra->addAction("Ancho de página", [this] { Vista->fitToWidth(); });
  ancho->setObjectName("AAnchoPagina");
  barra->addSeparator();
  QAction* imprimir = barra->addAction("Imprimir...", [this] { Imprimir(); });
  imprimir->setObjectName("AImprimir");
  auto* menu = new QMenu(this);
  menu->setObjectName("MenuExportar");
  for (const informes::DescripcionFormato& f : informes::FormatosExportacion()) {
    QAction* a = menu->addAction(QString::fromUtf8(f.Nombre) + " (*." + f.Extension + ")");
    a->setObjectName(QString("AExportar_") + f.Extension);
    // Copied to a local so that the lambda, which runs long after this loop, keeps the value and
    // not the loop's reference.
    informes::FormatoExport formato = f.Formato;
    connect(a, &QAction::triggered, this, [this, formato] { Exportar(formato); });
  }
  auto* exportar = new QToolButton(barra);
  exportar->setObjectName("BExportar");
  exportar->setText("Exportar");
  exportar->setMenu(menu);
  exportar->setPopupMode(QToolButton::InstantPopup);
  barra->addWidget(exportar);
  barra->addSeparator();
  QAction* cerrar = barra->addAction("Cerrar", this, &QDialog::accept);
  cerrar->setObjectName("ACerrar");
}

// Runs each time the widget asks for its pages again; no range is passed, unlike in Imprimir.
void TFormVistaPrevia::Pintar(QPrinter* impresora) {
  informes::ImprimirDocumento(*impresora, doc_);
}

int TFormVistaPrevia::PaginaActual() const {
  return Vista->currentPage();
}

void TFormVistaPrevia::IrAPagina(int n) {
  // On page 1 "previous" asks for 0 and gets 1; on page 5 of 5 "next" asks for 6 and gets 5. The
  // inner max keeps the upper bound at 1 when there are no pages, since std::clamp is undefined
  // with bounds the wrong way round.
  Vista->setCurrentPage(std::clamp(n, 1, std::max(Vista->pageCount(), 1)));
  ActualizarPagina();
}

void TFormVistaPrevia::ActualizarPagina() {
  // A report without pages (an empty list) shows none as the current one.
  LPagina->setText(QString("Página %1 de %2").arg(Paginas() > 0 ? Vista->currentPage() : 0).arg(Paginas()));
}

bool TFormVistaPrevia::Exportar(informes::FormatoExport f) {
  // A report that printed nothing is exported in no kind: said before a file
  // is asked for.
  if (doc_.Paginas.empty()) {
    dialogos_.mensaje(this, QString::fromUtf8("No se ha podido exportar el informe:\n") + informes::kSinPaginas,
                      "Atención", Botones::Aceptar, Icono::Informacion);
    return false;
  }
  const informes::DescripcionFormato& d = informes::Descripcion(f);
  QString filtro = QString::fromUtf8(d.Nombre) + " (*." + d.Extension + ")";
  const QString nombre = NombreExportacion(doc_.Titulo, d.Extension);
  const QString datos = CarpetaDatos ? CarpetaDatos() : QString();
  // The remembered folder counts only for the data set it was used with: after an export to
  // /salida with /a open, opening /b starts the dialog in /b. With no data set open, both times
  // the compared strings are empty and equal, so the remembered folder still applies.
  QString carpeta = !CarpetaExportacion.isEmpty() && CarpetaDatosExportacion == datos ? CarpetaExportacion
                    : !datos.isEmpty()                                                ? datos
                                                                                      : QDir::homePath();
  QString archivo = dialogos_.guardarArchivo(this, carpeta, filtro, nombre, d.Extension, true);
  if (archivo.isEmpty()) return false;
  // Remembered before the write, so a failed export also reopens here; a cancelled dialog has
  // returned already and leaves the old folder.
  CarpetaExportacion = QFileInfo(archivo).absolutePath();
  CarpetaDatosExportacion = datos;
  std::string error;
  if (!informes::Exportar(doc_, f, archivo.toStdString(), &error)) {
    dialogos_.mensaje(this, "No se ha podido exportar el informe:\n" + QString::fromStdString(error), "Atención",
                      Botones::Aceptar, Icono::Error);
    return false;
  }
  return true;
}

// Simplifying first turns tabs and line breaks into single spaces, so only other control
// characters become underscores. "Horario: 1/2" with "pdf" gives "Horario_ 1_2.pdf". A blank title
// gives "informe.pdf", and ".x" gives "informe.x.pdf", so the name never starts with a dot.
QString TFormVistaPrevia::NombreExportacion(const std::string& titulo, const char* extension) {
  QString nombre = QString::fromStdString(titulo).simplified();
  for (QChar& c : nombre)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) c = '_';
  if (nombre.isEmpty() || nombre.startsWith('.')) nombre.prepend("informe");
  return nombre + "." + extension;
}

bool TFormVistaPrevia::Imprimir() {
  // A printer of its own, so what the user picks in the dialog does not alter the one the preview
  // is laid out with. The dialog writes its choices into this object, which is why the same one is
  // printed to below.
  QPrinter impresora(QPrinter::HighResolution);
  informes::PrepararImpresora(impresora, doc_);
  QPrintDialog dialogo(&impresora, this);
  dialogo.setObjectName("DialogoImprimir");
  dialogo.setMinMax(1, std::max(Paginas(), 1));
  if (dialogos_.ejecutar(&dialogo) != QDialog::Accepted) return false;
  // These values go on unchanged unless the user chose a page range; choosing pages 3 to 5 passes
  // 3 and 5.
  int desde = 1, hasta = 0;
  if (impresora.printRange() == QPrinter::PageRange) {
    desde = impresora.fromPage();
    hasta = impresora.toPage();
  }
  if (!informes::ImprimirDocumento(impresora, doc_, desde, hasta)) {
    dialogos_.mensaje(this, "No se ha podido imprimir el informe.", "Atención", Botones::Aceptar, Icono::Error);
    return false;
  }
  return true;
}

}  // namespace vardes::ui
