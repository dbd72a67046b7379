#pragma once
// The data-entry frame (caption "Datos"): one page per kind of record over the
// working tables, above the error list. Creating it fills the tables from the
// model (or, after an import, the model from the tables); every edit is copied
// into the model at once; leaving a page commits it (re-sort, renumber, keys,
// that page's checks). The main window docks it in its data panel and reaches
// it through the public operations below; the frame reaches the main window
// through VentanaDatos.
//
// The frame's work is split by subject over several files: creation, pages and
// commit (marco_datos.cpp), grids, sorting and colours (marco_rejillas.cpp),
// page set-up and filters (marco_paginas.cpp), line commands and the deposit
// (marco_ordenes.cpp), change propagation (marco_propagacion.cpp, over
// PropagacionCambios of entry/propagacion.h), filter combos and lookups
// (marco_filtros.cpp), captions (marco_titulos.cpp), the checks and the jump
// from the error list (marco_errores.cpp, the pane itself is PanelErrores) and
// the find dialog (marco_busqueda.cpp).
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/incumplimientos.h"
#include "core/regenerar.h"
#include "core/ui/form_buscar.h"
#include "entry/comprobacion_datos.h"
#include "entry/deposito.h"
#include "entry/errores.h"
#include "entry/propagacion.h"
#include "entry/ui/ventana_datos.h"
#include "tables/marco_tablas.h"

class QAction;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vardes::ui {

class FichaRegistro;
class Navegador;
class PanelErrores;
class RejillaDatos;
class RejillaTabla;
class TFiltroAsig;
class TPaginaPGA;
enum class AccionNavegador;
struct ElementoLista;

// The pages, in tab order.
enum class PaginaDatos { NomAsg, Profes, Grupos, Aulas, Depart, PGA, Asig, AsigProf, Conex, ResPref, Coment };

class TMarcoDatos : public QWidget, public EnlaceMarco, public EnlaceComprobacion {
  Q_OBJECT

 public:
  // Builds the frame and runs its creation (FormCreate).
  TMarcoDatos(VentanaDatos& ventana, QWidget* padre = nullptr);
  ~TMarcoDatos() override;

  // --- Places where later windows join the frame.
  // The pages of the departments tools, the cross table and the preference
  // summary; without a maker the page stays hidden.
  using FabricaPagina = std::function<QWidget*(TMarcoDatos&)>;
  static FabricaPagina FabricaPaginaDepart, FabricaPaginaPGA, FabricaPaginaResPref;
  // The side panels; without a maker they do nothing.
  static std::function<std::unique_ptr<PanelesMarco>(TMarcoDatos&)> FabricaPaneles;
  // The bulk-add dialogs (kind 1 teachers, 2 groups, 3 rooms): true when the
  // dialog ran. Without one the add buttons stay disabled.
  static std::function<bool(TMarcoDatos&, TipoRecurso)> DialogoAnadir;

  // --- Frame and pages (creation, activation, commit).
  void FormActivate();
  void FormDeactivate();
  void FormClose();
  // What the user typed and the frame still holds (a box or grid cell being
  // edited, a row not yet posted) goes into the tables and the model; the
  // page is not committed and the error list stays as it is. The box being
  // edited loses the focus.
  void AsentarEdiciones();
  void OcultarBuscar();
  void CerrarPagina();
  PaginaDatos PaginaActual() const;
  // Chooses a page as the user does (the page left is committed first).
  void IrAPagina(PaginaDatos p);
  void PageControlEnter();
  void PageControlExit();

  // --- Checks and the error list.
  int ComprobarDatos();
  void VaciarErrores();
  // The error list without the rows of one table (TABLA_ASIG ...), which is
  // numbered anew: the other tables' faults still stand and stay listed.
  void QuitarErroresDe(std::string_view tabla);
  // The error pane opened (errors present) or closed, as the main window fits
  // its panels.
  void AjustarPanelErrores(bool hayErrores);
  void gridErroresDblClick();
  // Every table into the model (before a run or a reorganisation).
  void LeerTablas();

  // --- Grids.
  void Renumerar();
  RejillaDatos* GridActual() const { return gridActual_; }
  // A page made by another window (the departments page) makes its grid and
  // table the frame's current ones: Insert, Delete and Duplicate line then act
  // on its rows, as on the frame's own pages.
  void PaginaConLineas(RejillaDatos* rejilla, TablaDatos& tabla, TablaDatos* maestra);
  TablaDatos* TablaActual() { return tablas_->TablaActual; }
  TablaDatos* TablaRecurso() { return tablas_->TablaMaestra; }

  // --- Line commands.
  void Cortar();
  void Copiar();
  void Pegar();
  void Borrar();
  void InsertarLinea();
  // A new line after the last one (Down on a grid's last row).
  void AnadirLineaAlFinal();
  void SuprimirLinea(int preguntar);
  // Names the placed sessions of other lines that the deletions just made took
  // out of the timetable with the deleted lines (the sessions connected with
  // them); with `avisar` false the list is only emptied.
  void AvisarSesionesApartadas(bool avisar);
  // After rows of lines were deleted: AvisarSesionesApartadas, then the
  // lines connected with the deleted ones that make other sessions now lose
  // what their data no longer give, named (PropagacionCambios::LineasApartadas).
  void TrasApartarLineas(bool avisar);
  // Names the sessions an edit of their lines took out of the timetable: each
  // line (by `nombres` when given, the names the lines had) with the days and
  // hours its sessions left.
  void AvisarSesionesQuitadas(const std::vector<SesionesQuitadas>& quitadas,
                              const std::map<int32_t, std::string>* nombres = nullptr);
  // Names the placed sessions an edit left newly breaking a rule: with
  // `preguntar`, asks whether to keep the edit (true: keep); otherwise tells
  // it, or keeps it for the end of a replace-all that holds the grids.
  bool AvisarIncumplidas(const std::vector<Incumplimiento>& nuevos, bool preguntar);
  // The line in `slot` was edited on the cross-table page (`antes` as it
  // was): its sessions follow the edit (PropagacionCambios::LineaEditada).
  void LineaEditada(int slot, const TAsig& antes);
  // Lines edited, added, moved or taken away: the sessions follow
  // (PropagacionCambios::LineasEditadas).
  void LineasEditadas(std::vector<CambioLinea> cambios);
  // Lines a window wrote at once since `antes` (LineasEnUso): the new and
  // changed ones get their sessions, in one rebuild, as any other line edit.
  void LineasEscritas(const std::map<int32_t, TAsig>& antes);
  // While one exists, the frame's line edits are gathered and the sessions
  // built again once, when the last one goes (a replace over many rows, a
  // command that deletes and inserts).
  class Lote {
   public:
    explicit Lote(TMarcoDatos& m);
    ~Lote();
    Lote(const Lote&) = delete;
    Lote& operator=(const Lote&) = delete;

   private:
    TMarcoDatos& m_;
  };
  void RecuperarLinea();
  void DuplicarLinea();
  void ReplicarLinea(int tipo);
  void FiltrarAsig();
  void MBuscarClick();
  void TituloBuscar();
  void InhabilitarEdicion();
  // The menu handlers: Delete line also re-applies the optional columns.
  void MSuprimirLineaClick();
  void MDuplicarLineaClick();
  // Switches an edit command on the popup menu and on the main window.
  void Habilitar(Orden o, bool si);
  bool OrdenHabilitada(Orden o) const;

  // --- The connections page: its lines filtered to the connection shown,
  // sorted, numbered 1, 2, ... and the cursor on the first.
  void FiltrarLineasConex();

  // --- The cross-table page: the line of its active cell while it is the
  // page shown (the preference panel follows it), else VACIO.
  int32_t LineaActivaPGA();

  // --- Captions.
  void TraducirMarco();

  // --- What the main window reaches: the page tabs, the first grid, the error
  // list, the grids and memo that take the grid font, the departments item of
  // the popup menu, and the page a maker built (null without one).
  QTabWidget* Paginas() const { return PageControl; }
  QWidget* RejillaInicial() const;
  QWidget* RejillaErrores() const;
  std::vector<QWidget*> RejillasConFuente() const;
  QAction* AccionEnviarDepart() const;
  QWidget* PaginaHecha(PaginaDatos p) const;

  // --- What the frame holds.
  MarcoDatosTablas& Tablas() { return *tablas_; }
  ComprobacionDatos& Comprobacion() { return *comprobacion_; }
  ListaErrores& Errores();
  VentanaDatos& Ventana() { return ventana_; }
  PanelesMarco& Paneles() { return *paneles_; }
  TFormBuscar* FormBuscar() { return formBuscar_; }
  int32_t EnLineasRecurso = 0;
  std::string ConexActual;
  int MarcoTraducido = 0;

  // Sort fields of the pages: kept for the whole run, changed only by clicks
  // on column titles.
  static std::string CampoOrdenNomAsg, CampoOrdenAsig, CampoOrdenProfes, CampoOrdenGrupos, CampoOrdenAulas,
      CampoOrdenConex, CampoOrdenAsigProf, CampoOrdenDepart;

  // The subjects a line of a level and course may take when the exchange
  // folder's MATIB.DBF lists subjects: its subjects of that level and course,
  // or only the activities when either is empty (Windows-1252 texts). None
  // without such a list: every subject name is offered then.
  std::optional<std::vector<ElementoLista>> AsignaturasDeCurso(const std::string& nivel, const std::string& curso);

  // --- EnlaceMarco (what the table side needs of the frame).
  PaginaMarco PaginaActiva() override;
  std::string TextoFiltro(FiltroRapido combo) override;
  std::optional<std::string> TextoComentario() override;
  void ActualizarPref() override;
  void ComprobarNomAsg() override;
  void ComprobarRecursos(std::string_view tipo, int linea) override;
  void ComprobarAsigProf() override;
  void AjustarPaneles() override;
  void DesactivarControles(TablaDatos& t) override;
  void ActivarControles(TablaDatos& t) override;
  void Espera(bool activa) override;
  void ApartarFiltroUsuario() override;
  void RestaurarFiltroUsuario() override;
  void FiltroCombos() override;
  void MostrarRejillaConex(bool visible) override;

  // --- EnlaceComprobacion (what the checks need of the frame).
  void RefrescarErrores() override;
  void FiltroLineas(bool erroresEnAsig) override;
  void MostrarAsigProf() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  // Watches the page tabs for a press that is about to change the page.
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  friend class BusquedaMarco;
  // The cross-table page uses the frame's clipboard and edit commands.
  friend class TPaginaPGA;
  // --- Building (marco_datos.cpp and the page files).
  void CrearComponentes();
  void CrearMenu();
  QWidget* CrearPaginaNomAsg();
  QWidget* CrearPaginaRecurso(TipoRecurso tipo);
  // The record panel of a teachers, groups or rooms page: its navigator and
  // record fields, and the sort and add buttons that go beside it.
  struct PanelRecurso {
    Navegador* nav = nullptr;
    FichaRegistro* ficha = nullptr;
    std::vector<std::pair<const char*, const char*>> orden;  // sort buttons: name and caption
    std::vector<const char*> indices;                        // the index of each sort button
    const char* anadir = nullptr;
    const char* textoAnadir = nullptr;
  };
  PanelRecurso CrearPanelRecurso(TipoRecurso tipo, QFrame* panel);
  QLayout* CrearColumnaOrden(TipoRecurso tipo, const PanelRecurso& p, QWidget* pagina);
  QWidget* CrearPaginaAsig();
  QWidget* CrearPaginaAsigProf();
  QWidget* CrearPaginaConex();
  QWidget* CrearPaginaComent();
  RejillaDatos* CrearRejillaLineas(TablaDatos& t, const char* nombre, QWidget* padre);
  void PrepararRejilla(RejillaDatos* r, TablaDatos& t);
  void FormCreate();
  void LeerTablasImportadas();
  void DepartamentosDeProfes();
  void CerrarPaginaRecurso(const std::string& campoOrden, const char* tipo, bool cargarConex);
  void ComprobarLineas(bool cargarConex);
  void GuardarComentario();
  void AnadirDepartamento(dbf::Table& d, const std::string& dep);

  // --- Page control (marco_datos.cpp).
  void PageControlChanging();
  void PageControlChange();
  // Before the page changes: the focus leaves the page shown.
  void FocoFueraDePagina();
  // The page keys, and the page they lead to.
  void ConectarTeclasPagina();
  void PaginaVecina(int paso);
  // Whether the tabs show another page than the one set up last: the change
  // is under way and PageControlChange has yet to set the new page up.
  bool CambioDePaginaEnCurso() const;
  // The record boxes of a page; null on the pages without.
  FichaRegistro* FichaDe(PaginaDatos p) const;
  FichaRegistro* FichaDe(TipoRecurso t) const;
  void ConectarFoco();
  void HabilitarGeneracion(bool conErrores);
  void ActualizarTitulosLineas(PaginaDatos p);

  // --- Grids (marco_rejillas.cpp).
  void DBGridTitleButtonClick(RejillaDatos* rejilla, const std::string& campo);
  void ReleerTrasOrdenar(TablaDatos& t);
  std::string CampoOrdenPagina(PaginaDatos p) const;
  std::string* CampoOrdenDe(PaginaDatos p);
  void ResaltarOrden(RejillaDatos* r);
  bool ColoresCelda(RejillaDatos* r, int fila, int columna, const dbf::RowView& v, QColor& fondo, QColor& letra);
  void DBGridSeleccion(RejillaDatos* r);
  void BOrdenarClick(TipoRecurso tipo, const char* indice);
  void DataSourcesUpdateData();
  void DBGridAsigEstructEnter();
  void DBGridAsigEstructExit();
  void NavegadorClick(TipoRecurso tipo, AccionNavegador a);
  // A new row of the record table, its slot, number and defaults given by
  // the new-row rule, shown in the record's boxes; false when none was made.
  bool CrearRegistro(TipoRecurso tipo);
  void InsertarRecurso(TipoRecurso tipo);
  void BorrarRecurso(TipoRecurso tipo);
  void BuscarRecurso(TipoRecurso tipo);
  void AnadirDesdePlantilla(TipoRecurso tipo);
  void EditarFicha(TipoRecurso tipo, const std::string& campo, const QString& texto);
  // Why the code the current row of `t` holds in `campo` cannot be taken
  // (CodigoRechazado): a subject name's, teacher's, group's or room's ABREV;
  // empty for every other field, or when it can.
  std::string CodigoRechazadoEnFila(TablaDatos& t, const std::string& campo);
  void AvisarCodigoRechazado(const std::string& motivo);
  void RellenarDepartamentos();

  // --- Page set-up (marco_paginas.cpp).
  void TabNomAsgShow();
  void TabNomAsgExit();
  void TabRecursoShow(TipoRecurso tipo);
  void TabConexShow();
  void TabAsigShow();
  void TabAsigProfShow();
  void TabAsigProfEnter();
  void TabComentShow();
  void DBGridAsigEnter();
  void DBGridAsigExit();
  void MostrarPaginaActual();
  void ColumnasOpcionales();
  void ReglaFiltro();
  void Volcar();
  void RenumerarEnSitio(TablaDatos& t);

  // --- Line commands (marco_ordenes.cpp).
  TPaginaPGA* PaginaPGAActiva();
  bool DarSlot(TablaDatos& t);
  // DarSlot for a row of any table; a new subject line joins `nuevas`, with
  // where its sessions stood when it was deleted, if the row held it (its
  // mark, see TDataMod::TomarMarca), and with its own rules, if the row
  // kept them (see DarReglas).
  bool DarFilaLinea(TablaDatos& t, std::vector<CambioLinea>& nuevas, int64_t marca = 0,
                    const ReglasLinea* reglas = nullptr);
  void PrepararDeposito();
  bool DepositoCompatible();
  // The rules of the subject line in `t`'s current row, kept beside the row
  // `deposito` has just taken of it.
  void GuardarReglas(DepositoFilas& deposito, TablaDatos& t);
  // The cross table's cut or copy of line `a`: the clipboard's one row, with
  // the line's rules; a cut line's mark (0: a copy).
  void LineaAlPortapapeles(const TAsig& a, int64_t marca = 0);
  // The clipboard's first row as a line (its slot in Id, its own rules laid
  // on the week as it is now: DarReglas); false when it holds no line.
  // `marca` receives the mark of the line it holds cut (0: a copy).
  bool LineaDelPortapapeles(TAsig& a, std::vector<std::string>* clausulasFuera = nullptr, int64_t* marca = nullptr);
  // A line's own rules kept apart given back to `a`, on the week as it is
  // now: each clause and each cell by its weekday and hour, as the line's
  // sessions come back. Returns the clauses whose day or hours the week no
  // longer has, which do not come back. One rule for every road a line
  // comes back by: Paste, Recover line, Duplicate line, on any grid.
  std::vector<std::string> DarReglas(TAsig& a, const ReglasLinea& reglas);
  // Names the sessions and the clauses of lines coming back that the week
  // has no place for now.
  void AvisarFueraDeLaSemana(const std::vector<CambioLinea>& vuelven);
  void TrasCambioConexion();
  // Delete line into `deposito`, and Recover line from it (Duplicate line
  // goes through a deposit of its own, leaving the user's alone).
  void SuprimirEn(int preguntar, DepositoFilas& deposito);
  void RecuperarDe(DepositoFilas& deposito);
  // Paste and Recover line on while what they would put back fits the
  // current grid's table (the cross table: while its clipboard holds a line).
  void HabilitarDepositos();
  PortapapelesLineas& Portapapeles() { return ventana_.Portapapeles(); }

  // --- Propagation (marco_propagacion.cpp): the data sources hand each
  // change to propagacion_ and show what follows on screen.
  void CampoCambiado(TablaDatos& t, const std::string& campo);
  void DataSourceNomAsgDataChange(bool modificado);
  void DataSourceRecursoDataChange(TipoRecurso tipo, bool modificado);
  void DataSourceAsigDataChange(TablaDatos& t);
  void DataSourceAsigProfDataChange();
  void DataSourceConexDataChange();
  void RefrescarPaginaRecurso(TipoRecurso tipo);
  void ResumenAsigProf();

  // --- Filters and lookups (marco_filtros.cpp).
  void CBFiltroChange();
  void RellenarCombosFiltro();
  std::vector<ElementoLista> ListaDe(RejillaDatos* r, const std::string& campo);
  std::vector<ElementoLista> ListaMatIB(RejillaDatos* r);
  // Whether MATIB.DBF of the exchange folder is open and lists subjects.
  bool HayMatIB();
  bool DBGridNomAsgFieldChanged(const std::string& campo);
  void AbrirMatIB();

  // --- Captions (marco_titulos.cpp).
  void TitulosLineas(RejillaDatos* r);

  // --- Errors (marco_errores.cpp).
  void IrAFilaError(TablaDatos& t, int linea, int registro, PaginaDatos p);
  void QuitarFiltroLineas(bool dialogo);

  // --- The find dialog's view of the active grid (marco_busqueda.cpp).
  std::unique_ptr<TablaBusqueda> CrearBusqueda();

  VentanaDatos& ventana_;
  std::unique_ptr<MarcoDatosTablas> tablas_;
  std::unique_ptr<PanelErrores> errores_;
  std::unique_ptr<ComprobacionDatos> comprobacion_;
  std::unique_ptr<PanelesMarco> paneles_;
  std::unique_ptr<PropagacionCambios> propagacion_;
  std::unique_ptr<TablaBusqueda> busqueda_;
  std::unique_ptr<dbf::Table> matIB_;

  RejillaDatos* gridActual_ = nullptr;
  RejillaDatos* rejillaPagina_ = nullptr;  // the grid of a page made by another window
  std::optional<TipoRecurso> listaRecurso_;
  PaginaDatos paginaDejada_ = PaginaDatos::NomAsg;
  bool cambiandoPagina_ = false;
  bool activo_ = false;
  bool focoPendiente_ = false;
  // The line a lower grid added when it got the focus empty, until it is edited.
  dbf::Bookmark lineaVacia_;
  std::uint64_t cambiosLineaVacia_ = 0;
  // The same for the line the subject-lines page adds to an empty table: left
  // untouched, it goes again when the page is left, not into the error list.
  dbf::Bookmark lineaVaciaAsig_;
  std::uint64_t cambiosLineaVaciaAsig_ = 0;
  void InsertarFila(bool alFinal);
  // Deletes the line `marca` of `t` when the table has not changed since.
  bool QuitarLineaVacia(TablaDatos& t, dbf::Bookmark& marca, std::uint64_t cambios);
  int suspendidas_ = 0;
  // While a line is duplicated, its slot: the copy takes a free slot above it
  // where there is one, so that the line keeps its place among the lines of
  // its connection (a flexible one lays its lines out in slot order).
  long long duplicando_ = -1;
  // What the edits of a replace-all left broken, told once it ends.
  std::vector<Incumplimiento> incumplidasPendientes_;

  // Components with the names of the window definition.
  QTabWidget* PageControl = nullptr;
  std::array<QWidget*, 11> tabs_{};
  RejillaDatos *DBGridNomAsg = nullptr, *DBGridAsigProf = nullptr, *DBGridAsigGrup = nullptr, *DBGridAsigAula = nullptr,
               *DBGridAsig = nullptr, *DBGridAsigDeProf = nullptr, *DBGridConex = nullptr;
  FichaRegistro *fichaProf_ = nullptr, *fichaGrup_ = nullptr, *fichaAula_ = nullptr;
  Navegador *wwDBNavigator1 = nullptr, *wwDBNavigator2 = nullptr, *wwDBNavigator3 = nullptr,
            *wwDBNavigatorConex = nullptr;
  QLabel* DBTextConex = nullptr;
  QListWidget* LBAsigProf = nullptr;
  QFrame* Draw3D8 = nullptr;
  QComboBox *CBAsigFiltro = nullptr, *CBProfFiltro = nullptr, *CBGrupFiltro = nullptr, *CBAulaFiltro = nullptr,
            *CBConexFiltro = nullptr;
  QToolButton* DBGridAsigIButton = nullptr;
  QPlainTextEdit* MemoComent = nullptr;
  QMenu* PopupMenu1 = nullptr;
  std::map<Orden, QAction*> popup_;
  QAction* MReplicarLinea = nullptr;
  QPointer<TFormBuscar> formBuscar_;
  TFiltroAsig* wwFilterDialogAsig = nullptr;
  std::array<QPushButton*, 3> anadir_{};
};

// The frame in use, or null while none exists.
TMarcoDatos* MarcoDatos();

}  // namespace vardes::ui
