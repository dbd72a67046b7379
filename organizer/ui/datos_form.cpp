/*
 * Chooses the data folder the organizer works on, either an existing one or a new one filled from
 * the exchange folder. Both ways do their checks and file work first and call AbrirCarpetaNueva
 * only after these succeed, so a cancelled or failed attempt leaves the state on the folder that
 * was open. File work runs inside Proteger, whose false result ends the operation. The dialog
 * returns no folder: the main window looks at the shared state once it closes.
 */
#include "organizer/ui/datos_form.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "organizer/carpetas.h"
#include "organizer/conversion.h"
#include "organizer/guardado.h"
#include "organizer/importar.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"

namespace vardes::grupos::ui {

namespace fs = std::filesystem;

namespace {

QTextEdit* Ayuda(QWidget* padre, const QString& texto) {
  auto* t = new QTextEdit(padre);
  t->setObjectName("Memo1");
  t->setReadOnly(true);
  t->setPlainText(texto);
  return t;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  return b;
}

// The wait cursor for the length of a scope.
struct Espera {
  // Qt keeps override cursors on a stack, so each set needs its restore. Doing it in the
  // destructor covers early returns as well.
  Espera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Espera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

TSelecDatosForm::TSelecDatosForm(ControlGrupos& control) : QDialog(&control) {
  setObjectName("TSelecDatosForm");
  setWindowTitle("Seleccionar datos");
  auto* capa = new QVBoxLayout(this);
  lista_ = new QListWidget(this);
  lista_->setObjectName("ListBox1");
  // Folder names are listed relative to the program folder, and SeleccionarCarpeta joins them to
  // that same folder again.
  for (const std::string& n : CarpetasDeDatos(control.Estado().CarpetaPrograma))
    lista_->addItem(QString::fromStdString(n));
  capa->addWidget(lista_);
  capa->addWidget(Ayuda(this,
                        "Elija la carpeta con los datos del curso escolar con el que quiere trabajar y pulse OK.\n"
                        "Si no aparece ninguna, salga de esta pantalla e importe los datos."));
  auto* ok = Boton(this, "BOK", "OK");
  auto* cancelar = Boton(this, "BCancelar", "Cancelar");
  capa->addWidget(ok);
  capa->addWidget(cancelar);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  // A double click selects the item and accepts, the same as choosing it and pressing OK.
  connect(lista_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(360, 380);
}

QString TSelecDatosForm::Elegida() const {
  const QListWidgetItem* i = lista_->currentItem();
  // A list can have a current item that is not selected, so both are required. An empty string
  // means no choice, and BSelecClick treats it like a cancel.
  return i && i->isSelected() ? i->text() : QString();
}

TDatosForm::TDatosForm(ControlGrupos& control) : QDialog(&control), control_(control) {
  setObjectName("TDatosForm");
  auto* capa = new QVBoxLayout(this);
  auto* selec = Boton(this, "BSelec", "&Seleccionar datos");
  auto* importar = Boton(this, "BImportar", "&Importar datos");
  auto* cancelar = Boton(this, "BCancelar", "&Cancelar");
  capa->addWidget(selec);
  capa->addWidget(importar);
  capa->addWidget(cancelar);
  capa->addWidget(Ayuda(this,
                        "Pulse \"Seleccionar datos\" para trabajar con una carpeta de datos ya existente, o "
                        "\"Importar datos\" para empezar con datos nuevos tomados de la carpeta de intercambio.\n"
                        "La barra de título muestra después el nombre de la carpeta actual."));
  // Every button closes the dialog once its handler returns, whatever it did.
  connect(selec, &QPushButton::clicked, this, [this] {
    BSelecClick();
    accept();
  });
  connect(importar, &QPushButton::clicked, this, [this] {
    BImportarClick();
    accept();
  });
  // Rejecting leaves the state alone, but the wizard still moves on if a folder was already open,
  // since the main window checks the folder and not the dialog's result.
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(420, 260);
}

void TDatosForm::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  move(50, 100);
  // Set on showing because the folder and course belong to the shared state, not to the dialog.
  PonerTitulo(control_.Estado().Curso.TNC);
}

void TDatosForm::PonerTitulo(const std::string& cola) {
  // Without a data folder there is nothing to name.
  const std::string& carpeta = control_.Estado().TextoCarpeta;
  setWindowTitle(carpeta.empty() ? QString("Datos")
                                 : "Datos [" + QString::fromStdString(carpeta) + "] " + DesdeTabla(cola));
}

void TDatosForm::BSelecClick() {
  TSelecDatosForm lista(control_);
  if (control_.Dialogos().Ejecutar(&lista) != QDialog::Accepted || lista.Elegida().isEmpty()) return;
  if (SeleccionarCarpeta(lista.Elegida())) PonerTitulo(control_.Estado().Curso.TNC);
}

// Returns true only once the folder is open with its first course. The stages run from finding the
// format, through conversion of old data, to checking and completing the tables, and a failure or
// refusal in one of them stops the rest.
bool TDatosForm::SeleccionarCarpeta(const QString& nombre) {
  DialogosGrupos& d = control_.Dialogos();
  const fs::path carpeta = control_.Estado().CarpetaPrograma / nombre.toStdString();
  // The folder open stays open until the new one is accepted.
  FormatoCarpeta formato = FormatoCarpeta::Desconocido;
  // A save killed in the middle is finished (or undone) before any table is read.
  if (!Proteger(d, this, [&] {
        RecuperarGuardados(carpeta);
        // The format leaves the lambda through the captured variable, because Proteger itself just
        // says whether the work finished.
        formato = FormatoDatos(carpeta);
      }))
    return false;
  if (formato == FormatoCarpeta::Desconocido) {
    Atencion(d, this, "Formato de datos desconocido");
    return false;
  }
  if (formato == FormatoCarpeta::Antiguo) {
    // Declining the conversion ends the selection before TransformarFormatoAntiguo touches the
    // folder.
    if (!d.Mensaje(this, "Datos versión T2 ¿Transformar?", "Atención", BotonesGrupos::AceptarCancelar,
                   IconoGrupos::Exclamacion))
      return false;
    // Lasts until the end of this block, so the wait cursor is gone before the table checks and
    // their notices.
    Espera espera;
    if (!Proteger(d, this, [&] { TransformarFormatoAntiguo(carpeta); })) return false;
  }
  // A damaged table is refused before any table is made; a missing one is
  // made empty, and named.
  std::vector<std::string> faltan;
  if (!Proteger(d, this, [&] {
        ComprobarTablas(carpeta);
        // The missing tables are listed before CrearTablas makes them; asked afterwards, nothing
        // would be missing and the user would not be told.
        faltan = TablasQueFaltan(carpeta);
        CrearTablas(carpeta);
      }))
    return false;
  control_.AbrirCarpetaNueva(carpeta);
  if (const std::string aviso = AvisoTablasQueFaltan(carpeta, faltan); !aviso.empty())
    Atencion(d, this, QString::fromStdString(aviso));
  return true;
}

void TDatosForm::BImportarClick() {
  DialogosGrupos& d = control_.Dialogos();
  auto nombre = d.PedirTexto(this, "Alojar los datos en carpeta ...", "Nombre de la carpeta:", "Nueva Carpeta");
  // Cancelling and a name made of blanks both end here without a message; other unsuitable names
  // get the text from ErrorNombreCarpeta.
  if (!nombre || nombre->trimmed().isEmpty()) return;
  if (auto error = ErrorNombreCarpeta(nombre->toStdString())) {
    Atencion(d, this, QString::fromStdString(*error));
    return;
  }
  const fs::path carpeta = control_.Estado().CarpetaPrograma / nombre->toStdString();
  std::error_code ec;
  // An existing folder is replaced only after a question whose default button is cancel. The
  // error_code form of exists does not throw, so a path that cannot be examined counts as absent.
  if (fs::exists(carpeta, ec) &&
      !d.Mensaje(this, QString::fromStdString(PreguntaCarpetaExistente(carpeta, SustituyeCon::Importacion)), "Atención",
                 BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion))
    return;
  // Closed before importing, since the target may be the very folder that is open.
  // AbrirCarpetaNueva would close it too, but only after the files had been replaced.
  control_.Ordenes().CerrarDeposito();
  bool importado = false;
  ResultadoImportacion resultado;
  {
    // The inner block restores the normal cursor before the closing notices, which wait for the
    // user.
    Espera espera;
    importado = Proteger(d, this, [&] { resultado = ImportarDatos(control_.CarpetaIntercambio(), carpeta); });
  }
  // After a failed import the state still names the previous folder and course, though the row
  // deposit stays closed.
  if (!importado) return;
  control_.AbrirCarpetaNueva(carpeta);
  PonerTitulo(control_.Estado().Curso.Curso);
  // The warnings of the import, if there are some, are shown before the message that the process
  // has finished.
  if (const std::string aviso = AvisoImportacion(resultado); !aviso.empty())
    Atencion(d, this, QString::fromStdString(aviso));
  d.Mensaje(this, "Proceso terminado", "", BotonesGrupos::Aceptar, IconoGrupos::Ninguno);
}

}  // namespace vardes::grupos::ui
