#pragma once
// The solution window TMarcoSoluc: six timetable views (one teacher, group or
// room; all teachers, groups or rooms), each a draw grid painted from the
// view's cell layout, in which sessions are moved by drag and drop, picked
// with Copy and Cut and put down with Paste, fixed, marked and permuted. Every
// placement goes through the manual placement checks and the change dialog;
// a refused change leaves the model as it was. Up to ten frames show the one
// solution (ContextoSoluciones keeps them in step).
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "solution/filas.h"
#include "solution/listas.h"
#include "solution/vista.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace vardes::ui {

class ServicioSoluciones;
class RejillaHorario;
class RejillaTabla;
class TFormIntercambiar;

class TMarcoSoluc : public QWidget {
  Q_OBJECT
 public:
  explicit TMarcoSoluc(ServicioSoluciones& c, QWidget* padre = nullptr);
  ~TMarcoSoluc() override;

  ServicioSoluciones& C;

  // Components with the names of the window definition.
  QTabWidget* PageControl = nullptr;
  std::array<QWidget*, 6> Tabs{};             // TabProfe, TabGrupo, TabAula, TabProfes, TabGrupos, TabAulas
  std::array<RejillaHorario*, 6> Rejillas{};  // DrawGridProf ... DrawGridAulas
  QMenu* PopupMenuSol = nullptr;

  // 1..6: the timetable page shown last (view numbers of solution/vistas.h);
  // a list page shown after it leaves it as it was.
  int VistaActual = 0;
  // Whether the page shown is one of the six timetable pages.
  bool HorarioMostrado() const;
  // 0 idle, 1 a cell was picked by a mouse down, -1 ignore the next mouse down.
  int EstadoArrastre = 0;

  VistaSolucion& Vista(int vista) { return *vistas_[static_cast<std::size_t>(vista - 1)]; }
  RejillaHorario* RejillaActual() const;
  TipoRecurso TipoActual() const;

  // The cell under the grid cursor: day, half-slot and entity; false off a
  // timetable page, on a free or unused entity or outside the view's hours.
  bool CeldaActual(int& dia, int& franja, int& entidad) const;
  // Applies a fix or mark command of the editing primitives to the session
  // under the grid cursor, then refreshes every frame.
  void OrdenEnCelda(void (*orden)(Modelo&, TipoRecurso, int, int, int));

  // Shows a page (a view number 1..6).
  void MostrarVista(int vista);
  // The one-entity view of a kind follows a row of its table: the entity
  // whose abbreviation (Windows-1252) is `abrev`.
  void SeguirEntidad(TipoRecurso tipo, std::string_view abrev);
  // Re-reads the model and repaints every view of this frame (also at the
  // end of a generation run).
  void RefrescarSolucion();
  // The statistics of the current timetable (what the session inspector shows).
  QString TextoEstadistica() const;

  // --- commands of the popup menu and the main window's solution buttons ---
  void MCopiarClick();
  void MQuitarClick();
  void MPonerClick();
  // The session editor on the cell (also a double click).
  void MEditarClick();
  void MFijarClick();
  void MFijartodoClick();
  void MFijarhorarioClick();
  void MMarcarClick();
  void MMarcartodoClick();
  // "Mover (&Generar)": the current cell's session, moved by a run.
  void MMoverGenerarClick();
  void MPermutarClick();
  void MIntercambiarClick();
  // The teachers of the two classes of the dialog's "Profesores" page change place.
  void IntercambiarClases(const TFormIntercambiar& dialogo);
  void MConfCeldaClick();
  // Every grid laid out again from its cell layout.
  void ConfigurarRejillas();
  // The timetables of the view to the clipboard, after the dialog "Selección".
  void CopiarPortapapeles();
  void PopupMenuSolPopup();

  // --- grid events ---
  void DrawGridMouseDown(const QPoint& p);
  void DrawGridMouseUp(const QPoint& p);
  // True when the key was taken whole (a half-hour step inside the hour).
  bool DrawGridKeyDown(int tecla);
  void DrawGridKeyUp();

 signals:
  void Activado(TMarcoSoluc* marco);

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CrearPagina(int vista, const char* tab, const char* rejilla, const char* titulo);
  void CrearMenu();
  void PageControlChange();
  // Reads the rows of a kind's table again, without the rows named "*"
  // (teachers and rooms), keeping the row shown.
  void LeerFilas(TipoRecurso tipo);
  void ActualizarNavegador(TipoRecurso tipo);
  void Navegar(TipoRecurso tipo, int paso);
  void IrAFila(TipoRecurso tipo, int fila);
  // The navigator's mark (the row's abbreviation), go to mark, and search.
  void MarcarFila(TipoRecurso tipo);
  void IrAMarca(TipoRecurso tipo);
  void BuscarFila(TipoRecurso tipo);
  // The session in layer 0 of an entity's cell.
  int SesionEn(int entidad, int dia, int franja) const;
  void Cambiado();
  // Copy (and with `quitar` Cut): picks the cell's session and text.
  void Recoger(bool quitar);
  void Activar();

  std::array<std::unique_ptr<VistaSolucion>, 6> vistas_;
  // The rows of each kind's table (teachers, groups, rooms) and the one shown.
  std::array<std::vector<FilaEntidad>, 3> filas_;
  std::array<int, 3> fila_{};
  std::array<QLabel*, 3> etiquetas_{};
  std::array<std::optional<std::string>, 3> marca_;
  // The drag origin.
  int origenDia_ = -1, origenFranja_ = -1, origenEntidad_ = -1, origenSesion_ = -1, origenTexto_ = -1;

  // --- Solution lists, teacher reports and comments (marco_soluc_listas.cpp) ---
 public:
  QWidget *TabSinColocar = nullptr, *TabColocadas = nullptr, *TabOtros = nullptr, *TabComent = nullptr;
  // TabFijas, TabMarcadas, TabLibres, TabNoProhib, TabNoPrefer, TabNoAlter, TabInfHorProf, TabProfDisp.
  QTabWidget* PageControlOtros = nullptr;
  // DBGridSinColocar ... DBGridNoAlter in the order of ListaSoluc, then DBGridInfoProf and DBGridProfDisp;
  // none without the data module.
  std::array<RejillaTabla*, 10> RejillasListas{};
  QMenu *PopupMenuSinColocar = nullptr, *PopupMenuOtrosInformes = nullptr;
  QPlainTextEdit *MemoComent = nullptr, *MemoComentIndiv = nullptr;
  QLineEdit* EdAplicar = nullptr;
  // The list or report shown last ("sincolocar" ... "noalter", "infoprof", "profdisp").
  std::string ListaMostrada;

  // Shows the table of the list named by ListaMostrada again.
  void RefrescarListaMostrada();
  // Builds the list or report page shown again from the model (a run has
  // placed or removed sessions); other pages are left alone.
  void RellenarListaMostrada();
  // The Show handlers: each rebuilds its table from the model.
  void MostrarLista(ListaSoluc l);
  void TabInfHorProfShow();
  void TabProfDispShow();
  void TabComentShow();
  // Stores the comments page in the model.
  void TabComentExit();
  // Stores the comments page when it is shown: the data set is about to be
  // written and what was typed must be in it.
  void GuardarPaginaComentarios();
  // Row commands on the current row of the list page shown.
  void MCopiar1Click();
  void MEditar2Click();
  void MPonerGenerarClick();
  void PopupMenuSinColocarPopup();
  void PopupMenuOtrosInformesPopup();
  // Sorts the list shown by a column.
  void DBGridSinColocarTitleButtonClick(const QString& campo);
  void TitularListas();
  void DataSourceInformesDataChange();
  void DBGridInformesEnter();
  // The session of the current list row in the inspector.
  void SesionDeLista();
  // Whether a timetable page is shown.
  bool PaginaHorario() const;
  // The session of the current row of the list page shown; -1 for none.
  int SesionDeFila();

 private:
  void CrearPaginasListas();
  RejillaTabla* CrearRejillaLista(int k, QWidget* pagina, const char* nombre);
  // The grid of the session list on the page shown, or none.
  RejillaTabla* RejillaPaginaActual() const;
  void PaginaListasMostrada();
  void PaginaOtrosMostrada();
  // Empties and rewrites a list table through `escribir`, then shows it.
  void Rellenar(int k, const char* lista, const std::function<void()>& escribir);
  // Runs the generation in `modo` on session s (nothing for s < 0).
  void GenerarConSesion(int s, const char* modo);
  // Draws red the title of the column last sorted by, in every frame.
  void ResaltarOrden();
  // The comments page read from the model into the boxes; whether a box
  // was typed in since.
  void LeerPaginaComentarios();
  bool ComentariosTecleados() const;
  QWidget* paginaAnterior_ = nullptr;
  bool comentarioLeido_ = false;
  QString solucionLeida_, individualLeido_, aplicarLeido_;
  // --- Activation (marco_activacion.cpp): entering the frame makes it the
  // current one and the main window its solution side; leaving it gives the
  // side back.
 public:
  // A floating frame's window came to the front.
  void FormActivate();
  // The focus entered the frame (or a grid of it was pressed) from elsewhere.
  // While the data have faults the data frame takes the focus instead.
  void PageControlEnter();
  // The frame lost the focus or its window went to the back.
  void FormDeactivate();
  // Whether the session inspector has a place beside the page shown; with
  // `sesion` -1 only beside the one-entity timetables.
  bool InspectorDeseado(int sesion) const;

 private:
  void ConectarActivacion();
  // What activation and page entry share.
  void Entrar();
  // Entered and not left since.
  bool entrado_ = false;
};

}  // namespace vardes::ui
