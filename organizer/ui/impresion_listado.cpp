/*
 * Lays out the student list on A4 pages, either into a PDF file or into a print preview. Both
 * entry points set the page layout and then hand the device to a `Pintor`, so the two outputs
 * share one layout. `Pintor` measures the page once and moves `y_` down as it draws, starting a
 * page when a row does not fit or, in a list separated by groups, when the group changes.
 */
#include "organizer/ui/impresion_listado.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "organizer/ui/dialogos_grupos.h"

namespace vardes::grupos::ui {

namespace {

// Paints the list page by page on a paged device whose page layout is set.
class Pintor {
 public:
  // Painting on the device starts here, with `p_`, and the sizes are taken once; a page layout set
  // later would not reach them. At 300 dots per inch `mm_` is about 11.8.
  Pintor(QPagedPaintDevice& dispositivo, const ListadoAlumnos& listado)
      : dispositivo_(dispositivo), listado_(listado), p_(&dispositivo) {
    const QRect pagina = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX());
    ancho_ = pagina.width();
    alto_ = pagina.height();
    mm_ = dispositivo.logicalDpiX() / 25.4;
    normal_ = QFont("DejaVu Sans", 9);
    negrita_ = normal_;
    negrita_.setBold(true);
    titulo_ = QFont("DejaVu Sans", 13);
    titulo_.setBold(true);
  }

  void Pintar() {
    if (listado_.Filas.empty()) return;  // a list without students has no pages
    Titulo();
    QString grupo;
    bool primero = true;
    for (const FilaListado& f : listado_.Filas) {
      const QString g = DesdeTabla(f.Grupo);
      // The first group stays on the title's page and each later change of group opens a new one.
      // Rows of a group must come together: the order A, B, A would give A two sections.
      if (listado_.SepararGrupos && (primero || g != grupo)) {
        if (!primero) NuevaPagina();
        grupo = g;
        CabeceraGrupo(grupo);
      } else if (primero) {
        Columnas();
      }
      primero = false;
      // Tested after a group heading may have moved `y_`. The headings are repeated on the new
      // page, so a group that runs over still shows its name.
      if (y_ + Alto(normal_) > alto_) {
        NuevaPagina();
        if (listado_.SepararGrupos)
          CabeceraGrupo(grupo);
        else
          Columnas();
      }
      Fila(f);
    }
  }

 private:
  // Measured for the device and not for the screen, whose resolution differs, plus a millimetre of
  // space between lines.
  int Alto(const QFont& fuente) const { return QFontMetrics(fuente, &dispositivo_).height() + static_cast<int>(mm_); }

  // Column positions: Nº, (group), name, subjects to the right edge.
  std::vector<int> Posiciones() const {
    // At 300 dots per inch the columns start at 0, 141, 306 and 1132, or at 0, 141 and 967 without
    // the group column.
    const int n = static_cast<int>(12 * mm_);
    if (listado_.SepararGrupos) return {0, n, n + static_cast<int>(70 * mm_)};
    const int g = n + static_cast<int>(14 * mm_);
    return {0, n, g, g + static_cast<int>(70 * mm_)};
  }

  void Texto(int x, int hasta, const QString& texto, const QFont& fuente) {
    p_.setFont(fuente);
    // Stops a millimetre short of the next column; a longer text is cut with an ellipsis instead
    // of running into it.
    const QRect caja(x, y_, hasta - x - static_cast<int>(mm_), Alto(fuente));
    p_.drawText(caja, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(fuente, &dispositivo_).elidedText(texto, Qt::ElideRight, caja.width()));
  }

  // Takes no more texts than `Posiciones` has columns, as `x[k]` is not checked. `Columnas` and
  // `Fila` therefore choose their texts by the same `SepararGrupos`.
  void Celdas(const QStringList& textos, const QFont& fuente) {
    const std::vector<int> x = Posiciones();
    for (int i = 0; i < textos.size(); ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      Texto(x[k], k + 1 < x.size() ? x[k + 1] : ancho_, textos[i], fuente);
    }
    y_ += Alto(fuente);
  }

  // The whole title, on as many lines as the page's width needs.
  void Titulo() {
    p_.setFont(titulo_);
    const QString texto = DesdeTabla(listado_.Titulo);
    const QRect caja = QFontMetrics(titulo_, &dispositivo_)
                           .boundingRect(QRect(0, 0, ancho_, alto_), Qt::AlignLeft | Qt::TextWordWrap, texto);
    const int alto = std::max(Alto(titulo_) * 2, caja.height() + Alto(titulo_));
    p_.drawText(QRect(0, y_, ancho_, alto), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texto);
    y_ += alto;
  }

  void Columnas() {
    if (listado_.SepararGrupos)
      Celdas({"Nº", "Nombre", "Asignaturas"}, negrita_);
    else
      Celdas({"Nº", "Grupo", "Nombre", "Asignaturas"}, negrita_);
    p_.drawLine(0, y_, ancho_, y_);
  }

  void CabeceraGrupo(const QString& grupo) {
    p_.setFont(negrita_);
    p_.drawText(QRect(0, y_, ancho_, Alto(negrita_) * 2), Qt::AlignLeft | Qt::AlignVCenter, "Grupo: " + grupo);
    y_ += Alto(negrita_) * 2;
    Columnas();
  }

  void Fila(const FilaListado& f) {
    if (listado_.SepararGrupos)
      Celdas({QString::number(f.Numero), DesdeTabla(f.Nombre), DesdeTabla(f.Asignaturas)}, normal_);
    else
      Celdas({QString::number(f.Numero), DesdeTabla(f.Grupo), DesdeTabla(f.Nombre), DesdeTabla(f.Asignaturas)},
             normal_);
  }

  void NuevaPagina() {
    dispositivo_.newPage();
    y_ = 0;
  }

  QPagedPaintDevice& dispositivo_;
  const ListadoAlumnos& listado_;
  QPainter p_;
  int ancho_ = 0, alto_ = 0, y_ = 0;
  double mm_ = 1;
  QFont normal_, negrita_, titulo_;
};

QPageLayout PaginaA4() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

}  // namespace

bool EscribirListadoPdf(const ListadoAlumnos& listado, const QString& archivo) {
  {
    QPdfWriter pdf(archivo);
    pdf.setResolution(300);
    pdf.setTitle(DesdeTabla(listado.Titulo));
    pdf.setPageLayout(PaginaA4());
    Pintor pintor(pdf, listado);
    pintor.Pintar();
  }
  // Leaving the block ends the painter first and then the writer, so the file is finished when its
  // size is read. A file that does not exist counts as 0 bytes and gives false.
  return QFileInfo(archivo).size() > 0;
}

void VistaPreviaListado(QWidget* padre, DialogosGrupos& dialogos, const ListadoAlumnos& listado) {
  QPrinter impresora(QPrinter::HighResolution);
  impresora.setPageLayout(PaginaA4());
  QPrintPreviewDialog vista(&impresora, padre);
  vista.setObjectName("VistaPreviaListado");
  vista.setWindowTitle(DesdeTabla(listado.Titulo));
  // The preview may ask for the pages more than once, for instance when the page setup changes. A
  // new `Pintor` each time starts again at the top and measures the printer's current layout. The
  // list is captured by reference, so it must last until the dialog closes.
  QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista, [&listado](QPrinter* p) {
    Pintor pintor(*p, listado);
    pintor.Pintar();
  });
  dialogos.Ejecutar(&vista);
}

}  // namespace vardes::grupos::ui
