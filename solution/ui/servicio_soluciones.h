#pragma once
// What every solution window shares: the model and its settings, the manual
// editing with its engine, the blocks marked for a permutation, the open
// frames and what the windows ask of the main window. The service opens no
// window: keeping the frames and the session inspector in step, and the
// dialogs the manual editing asks for, are answered by ContextoSoluciones
// (contexto.h), the one object of the program built over it.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "core/ui/dialogos.h"
#include "core/ui/qt_modelo.h"
#include "generation/generador.h"
#include "generation/manual.h"
#include "generation/parametros.h"
#include "solution/filas.h"
#include "solution/vista.h"

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace vardes {
class TDataMod;
}

namespace vardes::ui {

class TFormInfoSesion;
class TMarcoSoluc;

// What the solution windows ask of the main window. A missing link does nothing.
struct EnlacesSoluciones {
  // A generation run in a mode ("PonerDesplazadas", "PonerEditada", "MoverEditada").
  std::function<void(const std::string& modo)> EjecutarGeneracion;
  // Panel 0 of the status line (the working text); panel 2 (the edited session).
  std::function<void(const QString&)> Estado;
  std::function<void(const QString&)> LineaSesion;
  // The rows of an entity table in the order the data-entry grid shows them;
  // without it the model's display order.
  std::function<std::vector<FilaEntidad>(TipoRecurso)> Filas;
  // The data set changed (title, save state).
  std::function<void()> Modificado;
  // The generation wizard, opened on the choice of a popup item (the lists'
  // items open it on the current session).
  std::function<void(InicioAsistente inicio)> AsistenteGenerar;
  // A frame was activated or closed: the main window's current frame and
  // its menus follow.
  std::function<void(TMarcoSoluc*)> Activado;
  std::function<void(TMarcoSoluc*)> Cerrado;
  // A frame was left (its title and state shown again).
  std::function<void(TMarcoSoluc*)> Desactivado;
  // A frame is being entered: the data frame, when it was the active side,
  // commits its page and steps back first.
  std::function<void()> SalirDatos;
  // The data have faults: the data frame takes the focus and its page entry.
  std::function<void()> EntrarDatos;
  // The data tables' rows are all written, so that the views read them in
  // the order of the data grids.
  std::function<void()> PrepararTablas;
  // Rebuilds the sessions from the data keeping their places; true when done.
  std::function<bool()> Regenerar;
  // Hides the data frame's side panels (preferences, subject colours,
  // connection distribution) and fits the information panel to what still
  // shows in it.
  std::function<void()> OcultarPanelesDatos;
  // "Salvar &estado actual" of the change dialog: keeps the data set's state.
  std::function<void()> SalvarEstado;
  // Subject lines whose teacher a class swap changed: the working table follows.
  std::function<void(const std::vector<int>&)> LineasCambiadas;
  // Puts the session inspector into the main window's information panel
  // (once) and shows the panel.
  std::function<void(QWidget*)> MostrarInspector;
  // The current frame shows another page: the main window's solution
  // buttons, Edit and Copy and printing follow it.
  std::function<void(TMarcoSoluc*)> PaginaMostrada;
};

class ServicioSoluciones {
 public:
  ServicioSoluciones(Modelo& m, Configuracion& cfg, Dialogos& preguntas, QWidget* principal);
  virtual ~ServicioSoluciones();
  ServicioSoluciones(const ServicioSoluciones&) = delete;
  ServicioSoluciones& operator=(const ServicioSoluciones&) = delete;

  Modelo& M;
  Configuracion& Cfg;
  Dialogos& Preguntas;
  QWidget* Principal;
  EnlacesSoluciones Enlaces;

  // The blocks marked for a permutation (one list for every window).
  ListaPermutacion Permutacion;

  // The engine the manual placement checks run on, and the manual editing.
  Generador& G() { return *generador_; }
  // The manual editing, with the day names the settings give now (a data
  // set read, a day inserted or deleted since).
  EdicionManual& Ed();

  // The frames open now, and the one activated last.
  std::vector<QPointer<TMarcoSoluc>> Marcos;
  QPointer<TMarcoSoluc> Activo;
  // --- What only the windows over the service can do; ContextoSoluciones
  // (contexto.h) does it.
  // The session inspector (created on first use) shows session `sesion` or
  // cell text `texto` of the active frame's current cell, in place of the
  // data frame's side panels; beside a page that has no use for it (see
  // TMarcoSoluc::InspectorDeseado) it is hidden instead.
  QPointer<TFormInfoSesion> Inspector;
  virtual void SincronizarInfoSesion(int sesion, int texto) = 0;
  // Every open frame re-reads the model and repaints (after any change).
  virtual void RefrescarTodas() = 0;
  // The inspector's statistics line shows `texto` (the active frame's
  // timetable; empty clears it), and the inspector is hidden; both do
  // nothing while there is no inspector.
  virtual void EstadisticaInspector(const QString& texto) = 0;
  virtual void OcultarInspector() = 0;
  // The rows of an entity table (Enlaces.Filas, else the model's order).
  std::vector<FilaEntidad> Filas(TipoRecurso tipo) const;
  // A message box under the "Atención" title.
  Respuesta Mensaje(const QString& texto, Botones b = Botones::Aceptar, Icono i = Icono::Exclamacion);

 private:
  class Anfitrion;
  std::unique_ptr<Anfitrion> anfitrion_;
  std::unique_ptr<Generador> generador_;
  std::unique_ptr<EdicionManual> edicion_;

 public:
  // --- Session inspector and editor.
  // The working tables (the solution lists and reports, stocup.dbf, the
  // editor's view of asig.dbf), given by the main window. Without them the
  // frame has no list pages, the inspector's free-room list lives in memory
  // only and the editor's subject-line grid stays empty.
  TDataMod* Tablas = nullptr;
};

// The OK (default) and Cancel buttons at the right of a row added to `capa`;
// returns the OK button.
QPushButton* BotonesAceptar(QDialog* d, QBoxLayout* capa, const char* ok = "OK", const char* cancelar = "Cancelar");

}  // namespace vardes::ui
