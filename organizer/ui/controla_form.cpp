/*
 * Runs the wizard as a cycle around estado_.Paso: a move closes the open step, works out the next
 * one, passes it through the guards and opens what results. Ordinary steps get a window built by a
 * factory in fabricas_ and held in ventana_; the data, export and listing steps run as modal
 * dialogs inside AbrirPaso and may move on by themselves. Closing has to come before the guards,
 * because a closing window can still change the state they read. The row commands share one path,
 * OrdenFila, which acts on the grid last entered and then refreshes the step.
 */
#include "organizer/ui/controla_form.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QUrl>

#include "organizer/carpetas.h"
#include "organizer/cursos_alumnos.h"
#include "organizer/ui/alum_form.h"
#include "organizer/ui/asigcur_form.h"
#include "organizer/ui/cursos_form.h"
#include "organizer/ui/datos_form.h"
#include "organizer/ui/exportar_form.h"
#include "organizer/ui/listados_form.h"
#include "organizer/ui/tablas_form.h"
#include "organizer/ui/tipos_form.h"
#include "platform/paths.h"

namespace vardes::grupos::ui {

namespace fs = std::filesystem;

namespace {

// Turns a window class into a factory, so the map can hold different classes under one signature.
// The class needs a constructor that takes the main window, and the caller owns the object
// returned.
template <class Ventana>
TControlaForm::FabricaVentana Fabrica() {
  return [](TControlaForm& c) -> VentanaPaso* { return new Ventana(c); };
}

// The "Ir a ..." menu: the step each entry opens.
struct EntradaMenu {
  const char* Nombre;
  const char* Texto;
  int Paso;
};
// The array order is the menu order. CrearMenus puts its separator just before the PasoNomAsg
// entry, so moving that entry also moves the line that splits the numbered steps from the side
// windows.
const EntradaMenu kEntradas[] = {
    {"MIDatos", "&1 - Abrir o importar datos", PasoDatos},
    {"MISelecCurso", "&2 - Seleccionar curso", PasoCursos},
    {"MIAlumnos", "&3 - Alumnos", PasoAlumnos},
    {"MIAsiCur", "&4 - Asignaturas del curso", PasoAsigCur},
    {"MITipos", "&5 - Organizar los grupos", PasoTipos},
    {"MIExportar", "6 - Exportar", PasoExportar},
    {"MINomAsg", "Nombres de las &asignaturas", PasoNomAsg},
    {"MIProfes", "&Profesores", PasoProfes},
    {"MIGrupos", "&Grupos", PasoGrupos},
    {"MIAulas", "&Aulas", PasoAulas},
    {"MIListados", "Listados de alumnos", PasoListados},
};

}  // namespace

// The order of the body matters: AbrirPaso comes last because it shows the introduction through
// the labels and buttons made by CrearComponentes. Both student steps, PasoAlumnos and
// PasoAlumnos2, share the TAlumForm class.
TControlaForm::TControlaForm(Opciones opciones) : opciones_(std::move(opciones)) {
  setObjectName("TControlaForm");
  setWindowTitle("Organizador de grupos");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  dialogos_ = opciones_.Dialogos ? opciones_.Dialogos : std::make_shared<DialogosGruposQt>();
  // FormCreate: the program folder is the current folder at start.
  estado_.CarpetaPrograma = opciones_.CarpetaPrograma.empty() ? paths::programFolder() : opciones_.CarpetaPrograma;
  intercambio_ = opciones_.CarpetaIntercambio.empty() ? paths::exchangeFolder() : opciones_.CarpetaIntercambio;
  estado_.Paso = PasoIntroduccion;
  fabricas_ = {{PasoCursos, Fabrica<TCursosForm>()}, {PasoAlumnos, Fabrica<TAlumForm>()},
               {PasoAlumnos2, Fabrica<TAlumForm>()}, {PasoAsigCur, Fabrica<TAsigCurForm>()},
               {PasoNomAsg, Fabrica<TNomAsgForm>()}, {PasoProfes, Fabrica<TProfesForm>()},
               {PasoGrupos, Fabrica<TGrupForm>()},   {PasoAulas, Fabrica<TAulasForm>()},
               {PasoTipos, Fabrica<TTiposForm>()}};
  CrearComponentes();
  CrearMenus();
  AbrirPaso();
}

TControlaForm::~TControlaForm() {
  // The step window is deleted by hand while estado_ and ordenes_ still exist. Left to Qt's
  // cleanup of children, it would be destroyed after these members, which it reaches through
  // ControlGrupos.
  delete ventana_;
  ordenes_.CerrarDeposito();
}

void TControlaForm::CrearComponentes() {
  resize(480, 234);
  // The gradient background panel.
  QLinearGradient fondo(0, 0, 0, 1);
  // In object mode the coordinates are fractions of the widget, so the line from (0, 0) to (0, 1)
  // runs from top to bottom at any height, both for the full introduction and for the 30 pixel
  // strip.
  fondo.setCoordinateMode(QGradient::ObjectMode);
  fondo.setColorAt(0, QColor("#e4ecf7"));
  fondo.setColorAt(1, QColor("#8fa9cf"));
  QPalette paleta = palette();
  paleta.setBrush(QPalette::Window, fondo);
  setPalette(paleta);
  setAutoFillBackground(true);
  labVardewin_ = new QLabel("VardeWin T12", this);
  labVardewin_->setObjectName("LabVardewin");
  labVardewin_->setStyleSheet("font-size: 20pt; font-weight: bold; color: #1f3a68;");
  labVardewin_->setGeometry(12, 8, 300, 36);
  labVersion_ = new QLabel("Organizador de Grupos Versión 12.01 ", this);
  labVersion_->setObjectName("LabVersion");
  labVersion_->setGeometry(12, 44, 400, 20);
  richEdit1_ = new QTextEdit(this);
  richEdit1_->setObjectName("RichEdit1");
  richEdit1_->setReadOnly(true);
  richEdit1_->setPlainText(
      "Esta aplicación sirve para organizar grupos de alumnos partiendo de los datos \n"
      "proporcionados por una Gestión de Centros de Enseñanza.\n\n"
      "Para empezar a trabajar, pulse \"Siguiente\"");
  richEdit1_->setLineWrapMode(QTextEdit::NoWrap);
  richEdit1_->setFont(QFont(font().family(), 8));
  richEdit1_->setGeometry(12, 70, 456, 92);
  const char* nombres[] = {"BAnterior", "BSiguiente", "BIrA", "BAyuda", "BSalir"};
  const char* textos[] = {"&Anterior", "&Siguiente", "&Ir a ...", "&Ayuda", "&Salir"};
  // Left edges of buttons 85 pixels wide, 93 or 94 apart, which leaves gaps of 8 or 9. The last
  // one ends at 382 + 85 = 467, inside the window's 480.
  const int izquierda[] = {9, 102, 195, 288, 382};
  for (int i = 0; i < 5; ++i) {
    botones_[i] = new QPushButton(textos[i], this);
    botones_[i]->setObjectName(nombres[i]);
    botones_[i]->setGeometry(izquierda[i], 170, 85, 24);
  }
  // The indexes follow the order of nombres and textos, so reordering those arrays means changing
  // these connections too.
  connect(botones_[0], &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(botones_[1], &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  // The menu opens under its button, wherever the strip is.
  connect(botones_[2], &QPushButton::clicked, this,
          [this] { popupMenuControla_->popup(botones_[2]->mapToGlobal(QPoint(0, botones_[2]->height()))); });
  connect(botones_[3], &QPushButton::clicked, this, [this] { AbrirAyuda(); });
  connect(botones_[4], &QPushButton::clicked, this, [this] { close(); });
}

void TControlaForm::CrearMenus() {
  popupMenuControla_ = new QMenu(this);
  popupMenuControla_->setObjectName("PopupMenuControla");
  for (const EntradaMenu& e : kEntradas) {
    if (e.Paso == PasoNomAsg) popupMenuControla_->addSeparator();
    QAction* a = popupMenuControla_->addAction(e.Texto);
    a->setObjectName(e.Nombre);
    const int paso = e.Paso;
    connect(a, &QAction::triggered, this, [this, paso] { IrA(paso); });
  }
  QAction* salvar = popupMenuControla_->addAction("Salvar datos &como");
  salvar->setObjectName("Salvardatoscomo1");
  connect(salvar, &QAction::triggered, this, [this] { Salvardatoscomo1Click(); });
  QAction* salir = popupMenuControla_->addAction("&Salir");
  salir->setObjectName("Salir1");
  connect(salir, &QAction::triggered, this, [this] { close(); });

  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName("PopupMenu1");
  // Builds one row command from a member function and returns its action, so that a caller can
  // keep it. The shortcut context ties the keys to the focused widget and its parents instead of
  // taking Ctrl+S or Ctrl+R across the whole application.
  auto orden = [this](const char* nombre, const char* texto, const QKeySequence& atajo, void (TControlaForm::*f)()) {
    QAction* a = popupMenu1_->addAction(texto);
    a->setObjectName(nombre);
    a->setShortcut(atajo);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  orden("Inserta", "&Insertar línea", QKeySequence(Qt::Key_Insert), &TControlaForm::InsertaClick);
  orden("Suprime", "&Suprimir línea", QKeySequence(Qt::CTRL | Qt::Key_S), &TControlaForm::SuprimeClick);
  // This action is kept because OrdenFila enables or disables it after a command, depending on
  // whether there is a row to recover.
  recupera_ = orden("Recupera", "&Recuperar línea", QKeySequence(Qt::CTRL | Qt::Key_R), &TControlaForm::RecuperaClick);
}

void TControlaForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  move(0, 0);  // FormActivate
}

void TControlaForm::RegistrarVentana(int paso, FabricaVentana fabrica) {
  // Replaces a factory already set for the step and takes effect the next time the step opens. For
  // the introduction and the three modal steps it changes nothing, since AbrirPaso handles those
  // before it looks in the map.
  fabricas_[paso] = std::move(fabrica);
}

// ---------------------------------------------------------------- navigation

bool TControlaForm::HayCarpetaDatos() {
  // The data step passes without a folder because it is the place where one is chosen.
  if (estado_.Paso == PasoDatos || estado_.HayCarpeta()) return true;
  Atencion(*dialogos_, this, "Antes de continuar debe importar o seleccionar una carpeta de datos");
  return false;
}

bool TControlaForm::HayCurso() {
  if (estado_.HayCurso()) return true;
  Atencion(*dialogos_, this, "Antes de continuar debe seleccionar un Curso");
  return false;
}

// A failed guard does not cancel the move: destino.Paso already holds the step where navigation
// ends, and that step is opened after the message. The message comes first because AbrirPaso may
// run a modal dialog.
void TControlaForm::Navegar(Destino destino) {
  if (destino.Fallo == GuardaFallida::Carpeta)
    Atencion(*dialogos_, this, "Antes de continuar debe importar o seleccionar una carpeta de datos");
  if (destino.Fallo == GuardaFallida::Curso) Atencion(*dialogos_, this, "Antes de continuar debe seleccionar un Curso");
  estado_.Paso = destino.Paso;
  AbrirPaso();
}

void TControlaForm::BSiguienteClick() {
  // Closing comes first because it can change what the guards check. Leaving the courses window,
  // for example, stores its row in estado_.Curso, and the guard for the next step then finds a
  // course.
  CerrarPaso();
  Navegar(GuardasNavegacion(PasoSiguiente(estado_.Paso), estado_));
}

void TControlaForm::BAnteriorClick() {
  CerrarPaso();
  Navegar(GuardasNavegacion(PasoAnterior(estado_.Paso), estado_));
}

void TControlaForm::IrA(int paso) {
  CerrarPaso();
  // A menu jump names its target directly, so the guards are those of that entry, not the ones met
  // by walking there step by step.
  Navegar(AplicarGuardas(paso, GuardasDelMenu(paso), estado_));
}

// Switches between the full introduction and the bare strip. With the texts hidden the buttons go
// from y = 170 to y = 2, and their 24 pixels end at 26, inside the height of 30.
void TControlaForm::MostrarIntroduccion(bool mostrar) {
  labVardewin_->setVisible(mostrar);
  labVersion_->setVisible(mostrar);
  richEdit1_->setVisible(mostrar);
  for (QPushButton* b : botones_) b->move(b->x(), mostrar ? 170 : 2);
  resize(480, mostrar ? 230 : 30);
  move(0, 0);
}

// Ends the current step and leaves neither a window nor a grid to act on. It does nothing harmful
// when no window is open, as after a modal step, so callers need not check first.
void TControlaForm::CerrarPaso() {
  if (estado_.Paso == PasoIntroduccion) MostrarIntroduccion(false);
  // The grid belongs to the window about to be deleted; a pointer kept here would dangle at the
  // next row command.
  rejilla_ = nullptr;
  if (!ventana_) return;
  VentanaPaso* v = ventana_;
  // Cleared before Cerrar runs, so that code reached from it, such as an error dialog, finds no
  // current window. An error in Cerrar is reported and the window is deleted all the same.
  ventana_ = nullptr;
  Proteger(*dialogos_, this, [v] { v->Cerrar(); });
  v->hide();
  delete v;
}

void TControlaForm::AbrirPaso() {
  switch (estado_.Paso) {
    case PasoIntroduccion:
      MostrarIntroduccion(true);
      return;
    case PasoDatos:
      AbrirDatos();
      return;
    case PasoExportar:
      AbrirExportar();
      return;
    case PasoListados:
      AbrirListados();
      return;
    default:
      break;
  }
  auto fabrica = fabricas_.find(estado_.Paso);
  if (fabrica == fabricas_.end()) return;
  VentanaPaso* v = nullptr;
  // If the constructor throws, the error is reported and ventana_ stays null: the strip remains
  // usable and the user can go to another step.
  if (!Proteger(*dialogos_, this, [&] { v = fabrica->second(*this); })) return;
  ventana_ = v;
  ventana_->show();
}

void TControlaForm::AbrirDatos() {
  {
    // The braces destroy the dialog before the next step opens. Its result is ignored: what counts
    // is whether a folder is open afterwards, so cancelling with a folder already open also moves
    // forward.
    TDatosForm datos(*this);
    dialogos_->Ejecutar(&datos);
  }
  if (!estado_.HayCarpeta()) return;
  // If this preparation of the folder fails, the wizard stays on the data step with just the strip
  // showing.
  if (!Proteger(*dialogos_, this, [this] { AnadirTagsAlumnos(estado_.CarpetaDatos); })) return;
  BSiguienteClick();
}

void TControlaForm::AbrirExportar() {
  {
    TExportarForm exportar(*this);
    dialogos_->Ejecutar(&exportar);
  }
  // Export has no window to stay on, so the wizard goes back one step whatever the dialog
  // returned.
  BAnteriorClick();
}

void TControlaForm::AbrirListados() {
  // The selection dialog has to outlive Ejecutar, because MostrarListado is called on it
  // afterwards. The step does not change, so the strip stays alone until the next move.
  TSelecListadosForm seleccion(*this);
  if (dialogos_->Ejecutar(&seleccion) != QDialog::Accepted) return;
  Proteger(*dialogos_, this, [&] { seleccion.MostrarListado(); });
}

void TControlaForm::AbrirAyuda() {
  // The folder and the page are both looked up without regard to case, and a failure at either
  // level ends in the same message.
  auto ayuda = paths::findNoCase(estado_.CarpetaPrograma, "ayuda");
  auto pagina = ayuda ? paths::findNoCase(*ayuda, "2000.html") : std::nullopt;
  if (!pagina) {
    Atencion(*dialogos_, this, "La ayuda no está instalada en la carpeta del programa.");
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(pagina->string())));
}

// ---------------------------------------------------------------- data folders

void TControlaForm::CambiarCarpeta(const fs::path& carpeta) {
  // The deposit is closed before the state changes, so the rows kept from the previous folder are
  // not carried over to the new one.
  ordenes_.CerrarDeposito();
  if (carpeta.empty())
    estado_.CerrarCarpeta();
  else
    estado_.AbrirCarpeta(carpeta);
}

void TControlaForm::AbrirCarpetaNueva(const fs::path& carpeta) {
  CambiarCarpeta(carpeta);
  // Cleared first, so that if reading the first course fails the state holds no course instead of
  // one from the previous folder.
  estado_.Curso = {};
  Proteger(*dialogos_, this, [&] { estado_.Curso = PrimerCurso(carpeta); });
}

void TControlaForm::Salvardatoscomo1Click() {
  if (!estado_.HayCarpeta()) {
    Atencion(*dialogos_, this, "Antes de continuar debe importar o seleccionar una carpeta de datos");
    return;
  }
  auto nombre = dialogos_->PedirTexto(this, "Alojar los datos en carpeta ...", "Nombre de la carpeta:", "Nuevos datos");
  if (!nombre) return;
  if (auto error = ErrorNombreCarpeta(nombre->toStdString())) {
    Atencion(*dialogos_, this, QString::fromStdString(*error));
    return;
  }
  const fs::path nueva = estado_.CarpetaPrograma / nombre->toStdString();
  std::error_code ec;
  // Saving onto the open folder itself ends here without copying. The existence test comes first
  // because equivalence needs real paths, and the error_code forms report trouble without
  // throwing.
  if (fs::exists(nueva, ec) && fs::equivalent(nueva, estado_.CarpetaDatos, ec)) return;
  if (fs::exists(nueva, ec) &&
      !dialogos_->Mensaje(this, QString::fromStdString(PreguntaCarpetaExistente(nueva, SustituyeCon::Copia)),
                          "Atención", BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion))
    return;
  // The step is closed before copying so that its pending changes and open tables are dealt with
  // first; the courses window, for one, closes its table in Cerrar.
  CerrarPaso();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ordenes_.CerrarDeposito();
  const bool copiada = Proteger(*dialogos_, this, [&] { CopiarCarpetaDatos(estado_.CarpetaDatos, nueva); });
  QApplication::restoreOverrideCursor();
  if (copiada) {
    // CambiarCarpeta is used and not AbrirCarpetaNueva, which would replace the current course
    // with the folder's first.
    CambiarCarpeta(nueva);
    setWindowTitle("Datos [" + QString::fromStdString(estado_.TextoCarpeta) + "] " + DesdeTabla(estado_.Curso.Curso));
  }
  // Runs after success or failure. The step number has not changed, so the same step comes back,
  // on the copy if it was made and otherwise on the old folder.
  AbrirPaso();
}

// ---------------------------------------------------------------- row commands

void TControlaForm::EntrarRejilla(RejillaGrupos* rejilla) {
  rejilla_ = rejilla;
}

// Common frame of the row commands: put the table on the grid's row, run the command under
// Proteger, refresh, and return to the same row. Without a grid entered it does nothing.
void TControlaForm::OrdenFila(const std::function<void(dbf::Table&)>& orden) {
  if (!rejilla_) return;
  RejillaGrupos* r = rejilla_;
  // The table has its own cursor, which may be on another row; without this the command could act
  // on a row the user did not pick.
  r->SincronizarCursor();
  Proteger(*dialogos_, this, [&] { orden(r->Tabla()); });
  // A line inserted is not stored yet: the grid shows it and stands on it.
  const bool insertando = r->Tabla().state() == dbf::Table::State::Insert;
  // Refreshing can move the table's cursor, so the row is remembered by bookmark. If the bookmark
  // can no longer be reached, the grid is left where the refresh put it.
  const dbf::Bookmark donde = insertando ? dbf::Bookmark{} : r->Tabla().bookmark();
  if (ventana_) ventana_->Refrescar();
  r->Modelo().Refrescar();
  if (!donde.empty() && r->Tabla().gotoBookmark(donde)) r->SeguirCursor();
  recupera_->setEnabled(ordenes_.RecuperarActivo());
}

void TControlaForm::InsertaClick() {
  OrdenFila([this](dbf::Table& t) { ordenes_.InsertarLinea(t); });
}

void TControlaForm::SuprimeClick() {
  OrdenFila([this](dbf::Table& t) { ordenes_.SuprimirLinea(t, estado_.CarpetaDatos); });
}

void TControlaForm::RecuperaClick() {
  OrdenFila([this](dbf::Table& t) {
    // The window hears of the row only when one was really put back, and before OrdenFila
    // refreshes, so whatever it adjusts in the row is already shown.
    if (ordenes_.RecuperarLinea(t) && ventana_) ventana_->FilaRecuperada(t);
  });
}

void TControlaForm::MemInsuf(const QString& donde) {
  dialogos_->Mensaje(this, "MEMORIA INSUFICIENTE " + donde, "Atención", BotonesGrupos::Aceptar,
                     IconoGrupos::Exclamacion);
}

}  // namespace vardes::grupos::ui
