#pragma once
// The print preview of every report: the pages as they will print, page by page
// or side by side, with zoom; printing through the system's print dialog, and the
// exports of the report (PDF, RTF, HTML, XHTML, Excel, text, CSV, DIF, SYLK and
// images) into a file the user names.
#include <QDialog>
#include <QString>
#include <memory>

#include "reports/pagina.h"
#include "reports/render/exportar.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;

namespace vardes::ui {

class Dialogos;

class TFormVistaPrevia : public QDialog {
  Q_OBJECT
 public:
  TFormVistaPrevia(QWidget* padre, informes::Documento documento, Dialogos& dialogos);
  ~TFormVistaPrevia() override;

  const informes::Documento& Documento() const { return doc_; }
  int PaginaActual() const;
  int Paginas() const { return static_cast<int>(doc_.Paginas.size()); }

  // Asks for the file and writes the report in the format; false when cancelled
  // or when it could not be written (the user is told why).
  bool Exportar(informes::FormatoExport f);
  // The print dialog, then the printer; false when cancelled or failed.
  bool Imprimir();

  // The folder the next export dialog opens in (the last one used).
  static QString CarpetaExportacion;

 private:
  void CrearBarra();
  void Pintar(QPrinter* impresora);
  void ActualizarPagina();
  void IrAPagina(int n);

  informes::Documento doc_;
  Dialogos& dialogos_;
  std::unique_ptr<QPrinter> impresoraVista_;
  QPrintPreviewWidget* Vista = nullptr;
  QLabel* LPagina = nullptr;
};

}  // namespace vardes::ui
