#pragma once
// The print preview of every report: the pages as they will print, page by page
// or side by side, with zoom; printing through the system's print dialog, and the
// exports of the report (PDF, RTF, HTML, XHTML, Excel, text, CSV, DIF, SYLK and
// images) into a file the user names.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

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

  // The folder of the data set open (empty without one); set by the main window.
  static std::function<QString()> CarpetaDatos;
  // The folder the last export went to, and the data set's folder then: the
  // export dialog opens there while that data set is open, else in the data
  // set's folder (the user's home folder without one).
  static QString CarpetaExportacion, CarpetaDatosExportacion;
  // The file name an export offers: the report's title without the characters
  // a file name cannot hold, and the format's extension.
  static QString NombreExportacion(const std::string& titulo, const char* extension);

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
