/*
 * Turns the pages of a document into PDF, SVG or bitmap bytes, or paints them on a printer, with
 * DibujarPagina doing the drawing in each case. Bytes are built in memory first and only then
 * written. A PDF goes to one file; the other formats pass through EscribirArchivosDePaginas, which
 * calls a page-to-bytes function for each page, collects the results in a staging folder and
 * commits them in one step.
 */
#include "reports/render/salida.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>

#include "platform/errores.h"
#include "platform/files.h"
#include "platform/staged_folder.h"
#include "reports/render/pintor.h"

namespace vardes::informes {

namespace {

// The sheet of the document: Qt keeps page sizes upright and turns them by the
// orientation.
QPageLayout Hoja(const Documento& d) {
  // A sheet of 297 x 210 gives short 210, long 297 and Landscape; a square one counts as Portrait.
  double corto = std::min(d.AnchoPapel, d.AltoPapel), largo = std::max(d.AnchoPapel, d.AltoPapel);
  QPageSize tam(QSizeF(corto, largo), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  auto o = d.AnchoPapel > d.AltoPapel ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(tam, o, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool Guardar(const fs::path& destino, const QByteArray& bytes, std::string* error) {
  return files::writeFileAtomic(destino, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                error);
}

QByteArray Pdf(const Documento& d) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter and then the writer before the buffer is read, because the
    // end of the PDF is only written at that point.
    QPdfWriter w(&buffer);
    w.setResolution(kResolucionPdf);
    w.setPageLayout(Hoja(d));
    w.setTitle(QString::fromStdString(d.Titulo));
    w.setCreator(QStringLiteral("VardeWin T12"));
    QPainter p(&w);
    double k = PxPorMm(w);
    for (std::size_t i = 0; i < d.Paginas.size(); ++i) {
      // The painter opens the first page by itself; asking for one there would put a blank page in
      // front.
      if (i > 0) w.newPage();
      DibujarPagina(p, d.Paginas[i], k);
    }
  }
  return buffer.data();
}

QByteArray Imagen(const Pagina& pagina, const Documento& d, const char* formato, int ppp) {
  double k = ppp / MM_POR_PULGADA;
  // Rounded to the nearest pixel: A4 at 150 dpi, 210 x 297 mm, becomes 1240 x 1754.
  QImage img(static_cast<int>(d.AnchoPapel * k + 0.5), static_cast<int>(d.AltoPapel * k + 0.5), QImage::Format_RGB32);
  // Fonts are set in points, and Qt sizes them by the image's own resolution, so this has to be in
  // place before the painter starts. At 150 dpi it is 5906 dots per metre.
  int ppm = static_cast<int>(ppp / 0.0254 + 0.5);
  img.setDotsPerMeterX(ppm);
  img.setDotsPerMeterY(ppm);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    DibujarPagina(p, pagina, k);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A format Qt cannot write leaves the array empty, which EscribirArchivosDePaginas reports as an
  // error.
  img.save(&buffer, formato);
  return bytes;
}

QByteArray Svg(const Pagina& pagina, const Documento& d, int ppp) {
  double k = ppp / MM_POR_PULGADA;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator g;
  g.setOutputDevice(&buffer);
  g.setResolution(ppp);
  QSize tam(static_cast<int>(d.AnchoPapel * k + 0.5), static_cast<int>(d.AltoPapel * k + 0.5));
  g.setSize(tam);
  g.setViewBox(QRect(QPoint(0, 0), tam));
  g.setTitle(QString::fromStdString(d.Titulo));
  {
    // The generator finishes its output when the painter ends, so the bytes are complete only
    // after this block.
    QPainter p(&g);
    // An SVG has no background of its own; without this fill the page would be transparent.
    p.fillRect(QRect(QPoint(0, 0), tam), Qt::white);
    DibujarPagina(p, pagina, k);
  }
  return bytes;
}

}  // namespace

bool EscribirPdf(const Documento& d, const fs::path& destino, std::string* error) {
  return Guardar(destino, Pdf(d), error);
}

// For page 2, "hoja.png" becomes "hoja-2.png"; the folder stays the same.
fs::path ArchivoDePagina(const fs::path& destino, int n) {
  if (n <= 1) return destino;
  fs::path p = destino;
  p.replace_filename(destino.stem().string() + "-" + std::to_string(n) + destino.extension().string());
  return p;
}

std::vector<fs::path> EscribirArchivosDePaginas(const Documento& d, const fs::path& destino,
                                                const std::function<std::string(const Pagina&)>& bytes,
                                                std::string* error) {
  // A document without pages writes nothing, leaves existing files alone and does not set `error`.
  if (d.Paginas.empty()) return {};
  std::vector<fs::path> escritos;
  try {
    // Every page is made in a hidden folder beside the target and they go in
    // together, over the pages of an earlier export of that name: a page
    // that cannot be made, or a program killed half-way, leaves the earlier
    // export as it was (what a killed one left goes with the next export).
    files::StagedFolder preparada(destino.has_parent_path() ? destino.parent_path() : fs::path("."));
    for (std::size_t i = 0; i < d.Paginas.size(); ++i) {
      const fs::path archivo = ArchivoDePagina(destino, static_cast<int>(i) + 1);
      const std::string b = bytes(d.Paginas[i]);
      if (b.empty()) {
        if (error) *error = "no se pudo generar la imagen " + archivo.string();
        return {};
      }
      // Written to the staging folder under its final name, while `escritos` gets the path it will
      // have after the commit.
      if (!files::writeFileAtomic(preparada.path() / archivo.filename(), b, error)) return {};
      escritos.push_back(archivo);
    }
    // An earlier export of more pages keeps none of them after these.
    std::vector<std::string> sobran;
    // After an export of 3 pages the search starts at "-4" and ends at the first number that has
    // no file.
    for (int n = static_cast<int>(d.Paginas.size()) + 1;; ++n) {
      const fs::path sobra = ArchivoDePagina(destino, n);
      std::error_code ec;
      if (!fs::exists(sobra, ec)) break;
      sobran.push_back(sobra.filename().string());
    }
    if (!preparada.commit(sobran, error)) return {};
  } catch (const std::exception& e) {
    if (error) *error = TextoError(e);
    return {};
  }
  return escritos;
}

std::vector<fs::path> EscribirPaginas(const Documento& d, const fs::path& destino, const char* formato, int ppp,
                                      std::string* error) {
  // The comparison is exact, in capitals; any other name is handed to QImage as a bitmap format.
  const bool svg = std::string_view(formato) == "SVG";
  return EscribirArchivosDePaginas(
      d, destino,
      [&](const Pagina& p) {
        const QByteArray b = svg ? Svg(p, d, ppp) : Imagen(p, d, formato, ppp);
        return std::string(b.constData(), static_cast<std::size_t>(b.size()));
      },
      error);
}

void PrepararImpresora(QPrinter& impresora, const Documento& d) {
  // Full page mode puts the origin at the paper's corner instead of the printable area's, which is
  // where page coordinates start.
  impresora.setFullPage(true);
  impresora.setPageLayout(Hoja(d));
}

bool ImprimirDocumento(QPrinter& impresora, const Documento& d, int desde, int hasta) {
  int n = static_cast<int>(d.Paginas.size());
  // The range is clamped to the document: 4 to 9 of 5 pages prints pages 4 and 5.
  desde = std::max(desde, 1);
  hasta = hasta <= 0 ? n : std::min(hasta, n);
  QPainter p;
  if (!p.begin(&impresora)) return false;
  double k = PxPorMm(impresora);
  for (int i = desde; i <= hasta; ++i) {
    if (i > desde) impresora.newPage();
    DibujarPagina(p, d.Paginas[static_cast<std::size_t>(i - 1)], k);
  }
  return p.end();
}

}  // namespace vardes::informes
