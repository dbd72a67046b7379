// The pages of the data-entry frame: their components and their Show
// handlers, which point the frame at the page's table and grid, filter the
// lower grid to the current record and switch the page's commands on; the
// optional columns and the rule that keeps the two filters of the subject
// lines apart.
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/preparacion.h"
#include "core/ui/limite_texto.h"
#include "entry/filtros_lineas.h"
#include "entry/propagacion.h"
#include "entry/renumerar.h"
#include "entry/ui/ficha_registro.h"
#include "entry/ui/filtro_asig.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"

namespace vardes::ui {

using namespace marco;

// ---------------------------------------------------------------- building

QWidget* TMarcoDatos::CrearPaginaNomAsg() {
  // The grid itself serves as the page, with no wrapper widget or layout around it;
  // CrearPaginaAsigProf does the same, while the other pages with a grid put theirs inside a
  // container.
  TablaDatos& t = ventana_.DataMod().TablaNomAsg;
  DBGridNomAsg = new RejillaDatos(t.T(),
                                  {{"N", 4, "Nº"},
                                   {"ABREV", 5, "Abrev"},
                                   {"ABREV8", 8, "Abrev.larga"},
                                   {"NOMBRE", 40, "Nombre"},
                                   {"POND", 3, "Pond."},
                                   {"ACTIV", 3, "Activ.", false, {}, true}},
                                  "DBGridNomAsg", this);
  PrepararRejilla(DBGridNomAsg, t);
  // The colour panel beside the names shows the subject the cursor stands on.
  connect(DBGridNomAsg, &RejillaTabla::FilaCambiada, this, [this] { DataSourceNomAsgDataChange(false); });
  return DBGridNomAsg;
}

// Builds what differs between teachers, groups and rooms. The navigator and the record form are
// created at once, with the panel passed as their parent; the order buttons and the add button are
// only described here, as names and captions, and CrearColumnaOrden makes them from that
// description. Each case also fills the frame's own members, so the caller can work on the
// returned struct without asking which kind it holds.
TMarcoDatos::PanelRecurso TMarcoDatos::CrearPanelRecurso(TipoRecurso tipo, QFrame* panel) {
  TDataMod& dm = ventana_.DataMod();
  PanelRecurso p;
  switch (tipo) {
    case TipoRecurso::Profe:
      panel->setObjectName("Draw3D1");
      p.nav = wwDBNavigator1 =
          new Navegador("wwDBNavigator1",
                        BotonesNavegador("wwDBNavigator1", {{AccionNavegador::Buscar, "wwDBNavigator1SearchDialog"},
                                                            {AccionNavegador::Insertar, "wwDBNavigator1Insert"},
                                                            {AccionNavegador::Borrar, "wwDBNavigator1Delete"}}),
                        panel);
      p.ficha = fichaProf_ = new FichaRegistro(dm.TablaProf,
                                               {{"wwDBEditNumProf", "N", "Número", 5},
                                                {"wwDBEditAbrevProf", "ABREV", "Abrev.", 10},
                                                {"wwDBEditNomProf", "NOMBRE", "Nombre", 40},
                                                {"wwDBEditMaxHProf", "MAXHDIA", "Máx. horas/día", 4},
                                                {"wwDBEditMinHProf", "MINHDIA", "Mín. horas/día", 4},
                                                {"wwDBLookupDepartProf", "DEPART", "Departamento", 30, true}},
                                               panel);
      p.orden = {
          {"BNumProf", "Número"}, {"BAbrevProf", "Abrev."}, {"BNombreProf", "Nombre"}, {"BDepartProf", "Depart."}};
      // Runs parallel to orden: button i sorts by indices[i]. The two lists need the same length
      // and order in each case, because CrearColumnaOrden loops over orden and reads indices at
      // the same position without a check.
      p.indices = {"N", "ABREV", "NOMBRE", "DEPART"};
      p.anadir = "BAnadirProfes";
      p.textoAnadir = "Añadir profesores (desde plantilla)";
      break;
    case TipoRecurso::Grupo:
      panel->setObjectName("Draw3D2");
      p.nav = wwDBNavigator2 = new Navegador(
          "wwDBNavigator2",
          BotonesNavegador("wwDBNavigator2",
                           {{AccionNavegador::Insertar, "wwNavButton7"}, {AccionNavegador::Borrar, "wwNavButton8"}}),
          panel);
      p.ficha = fichaGrup_ = new FichaRegistro(dm.TablaGrup,
                                               {{"wwDBEditNumGrup", "N", "Número", 5},
                                                {"wwDBEditAbrevGrup", "ABREV", "Abrev.", 10},
                                                {"wwDBEditTurnoGrup", "TURNO", "Turno", 2},
                                                {"wwDBEditNivelGrup", "NIVEL", "Nivel", 6},
                                                {"wwDBEditCursoGrup", "CURSO", "Curso", 4},
                                                {"wwDBEditGrupoGrup", "GRUPO", "Grupo", 2},
                                                {"wwDBEditMaxAGrup", "MAXALUM", "Máx. alumnos", 4},
                                                {"wwDBEditTutorGrup", "TUTOR", "Tutor", 10},
                                                {"wwDBEditDescGrup", "DESCRIP", "Descripción", 40}},
                                               panel);
      p.orden = {{"BNumGrup", "Número"}, {"BAbrevGrup", "Abrev."}, {"BGrupGrup", "Grupo"}};
      // The third button is captioned Grupo but sorts by the TNCG index, not by the GRUPO field
      // alone, so caption and index name must not be assumed equal.
      p.indices = {"N", "ABREV", "TNCG"};
      p.anadir = "BAnadirGrupo";
      p.textoAnadir = "Añadir Grupo (desde plantilla)";
      break;
    case TipoRecurso::Aula:
      panel->setObjectName("Draw3D3");
      p.nav = wwDBNavigator3 = new Navegador(
          "wwDBNavigator3",
          BotonesNavegador("wwDBNavigator3",
                           {{AccionNavegador::Insertar, "wwNavButton21"}, {AccionNavegador::Borrar, "wwNavButton22"}}),
          panel);
      p.ficha = fichaAula_ = new FichaRegistro(dm.TablaAula,
                                               {{"wwDBEditNumAula", "N", "Número", 5},
                                                {"wwDBEditAbrevAula", "ABREV", "Abrev.", 10},
                                                {"wwDBEditNomAula", "NOMBRE", "Nombre", 40},
                                                {"wwDBEditMaxAAula", "MAXALUM", "Máx. alumnos", 4},
                                                {"wwDBEditEdif", "EDIFICIO", "Edificio", 2}},
                                               panel);
      p.orden = {{"BNumAula", "Número"}, {"BNomAula", "Nombre"}, {"BAbrevAula", "Abrev."}, {"BEdifAula", "Edificio"}};
      p.indices = {"N", "NOMBRE", "ABREV", "EDIFICIO"};
      p.anadir = "BAnadirAulas";
      p.textoAnadir = "Añadir aulas (desde plantilla)";
      break;
  }
  return p;
}

// Turns the description in p into a column: one button for each order, then the button that adds
// records from a template. The layout is returned without a parent; it belongs to nobody until the
// caller hands it to addLayout, whereas the widgets already have the page or the group box as
// parent.
QLayout* TMarcoDatos::CrearColumnaOrden(TipoRecurso tipo, const PanelRecurso& p, QWidget* pagina) {
  auto* columna = new QVBoxLayout;
  auto* grupo = new QGroupBox("Ordenar por:", pagina);
  // The name ends in the numeric value of tipo written as one character, so value 1 gives
  // GBOrden1. This works for values from 0 to 9 only.
  grupo->setObjectName(QString("GBOrden") + static_cast<char>('0' + static_cast<int>(tipo)));
  auto* capaGrupo = new QVBoxLayout(grupo);
  for (std::size_t i = 0; i < p.orden.size(); ++i) {
    auto* b = new QPushButton(QString::fromUtf8(p.orden[i].second), grupo);
    b->setObjectName(p.orden[i].first);
    capaGrupo->addWidget(b);
    // The index name is copied into the lambda. Holding p by reference would fail, since it is a
    // local of CrearPaginaRecurso and no longer exists when the user clicks.
    connect(b, &QPushButton::clicked, this, [this, tipo, ind = p.indices[i]] { BOrdenarClick(tipo, ind); });
  }
  columna->addWidget(grupo);
  auto* bAnadir = new QPushButton(QString::fromUtf8(p.textoAnadir), pagina);
  bAnadir->setObjectName(p.anadir);
  // DialogoAnadir is looked at once, while the page is built. Setting it later does not enable the
  // button by itself, which is one reason to keep the pointer in anadir_; the slot is the value of
  // tipo minus one, so value 1 goes to slot 0.
  bAnadir->setEnabled(DialogoAnadir != nullptr);
  anadir_[static_cast<std::size_t>(tipo) - 1] = bAnadir;
  connect(bAnadir, &QPushButton::clicked, this, [this, tipo] { AnadirDesdePlantilla(tipo); });
  columna->addWidget(bAnadir);
  columna->addStretch(1);
  return columna;
}

// Lays out one record page: navigator and form at the top left, the order column beside them, a
// subject list for teachers only, and the subject lines below. The three record pages and the
// connections page all show TablaAsigEstruct, so filter, order and Tag belong to whichever page
// was set up last, and each Show handler has to set them again.
QWidget* TMarcoDatos::CrearPaginaRecurso(TipoRecurso tipo) {
  auto* pagina = new QWidget(this);
  auto* capa = new QVBoxLayout(pagina);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* arriba = new QHBoxLayout;
  capa->addLayout(arriba);
  auto* panel = new QFrame(pagina);
  auto* capaPanel = new QVBoxLayout(panel);
  capaPanel->setContentsMargins(0, 0, 0, 0);
  arriba->addWidget(panel);

  const PanelRecurso p = CrearPanelRecurso(tipo, panel);
  Navegador* nav = p.nav;
  FichaRegistro* ficha = p.ficha;
  capaPanel->addWidget(nav);
  capaPanel->addWidget(ficha);
  connect(nav, &Navegador::Pulsado, this, [this, tipo](AccionNavegador a) { NavegadorClick(tipo, a); });
  // The form does not write to the table through these pages' code directly: an edit or a request
  // for a new record comes back to the frame together with the kind, so one pair of handlers
  // serves all three forms.
  ficha->AlEditar = [this, tipo](const std::string& campo, const QString& texto) { EditarFicha(tipo, campo, texto); };
  ficha->AlCrear = [this, tipo] { return CrearRegistro(tipo); };

  QLayout* columna = CrearColumnaOrden(tipo, p, pagina);
  arriba->addLayout(columna);
  if (tipo == TipoRecurso::Profe) {
    LBAsigProf = new QListWidget(pagina);
    LBAsigProf->setObjectName("LBAsigProf");
    LBAsigProf->setMinimumWidth(150);
    arriba->addWidget(LBAsigProf, 1);
    RellenarDepartamentos();
  } else {
    arriba->addStretch(1);
  }

  // Indexed by the value of tipo, which therefore has to run from 1 in the order group, teacher,
  // room; entry 0 is only there to fill the gap. Reordering the enum would give the grids each
  // other's names.
  const char* nombres[] = {"", "DBGridAsigGrup", "DBGridAsigProf", "DBGridAsigAula"};
  RejillaDatos* r = CrearRejillaLineas(ventana_.DataMod().TablaAsigEstruct, nombres[static_cast<int>(tipo)], pagina);
  r->SeleccionPermitida = false;
  (tipo == TipoRecurso::Profe ? DBGridAsigProf : tipo == TipoRecurso::Grupo ? DBGridAsigGrup : DBGridAsigAula) = r;
  connect(r, &RejillaDatos::EntradaRejilla, this, [this] { DBGridAsigEstructEnter(); });
  connect(r, &RejillaDatos::SalidaRejilla, this, [this] { DBGridAsigEstructExit(); });
  capa->addWidget(r, 1);
  // Draw3D1Enter: no filter commands on a record panel; the page set up when
  // nothing was shown yet.
  for (QWidget* w : {static_cast<QWidget*>(nav), static_cast<QWidget*>(ficha)})
    connect(qApp, &QApplication::focusChanged, w, [this, w](QWidget*, QWidget* ahora) {
      // focusChanged reports every focus move in the application, so the handler has to pick out
      // those that end inside this navigator or form. The new widget is null when the focus leaves
      // the application's widgets altogether.
      if (!ahora || !w->isAncestorOf(ahora)) return;
      Habilitar(Orden::Filtro, false);
      if (!gridActual_) PageControlChange();
    });
  return pagina;
}

// Builds the subject-lines page: a strip with five filter combos and the F button, and the grid
// below. The strip and the filter dialog are the two ways to filter these lines, and ReglaFiltro
// decides which one is on offer. Both must exist before TabAsigShow or ReglaFiltro runs, since
// neither tests the pointers.
QWidget* TMarcoDatos::CrearPaginaAsig() {
  TDataMod& dm = ventana_.DataMod();
  auto* pagina = new QWidget(this);
  auto* capa = new QVBoxLayout(pagina);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* tira = new QHBoxLayout;
  Draw3D8 = new QFrame(pagina);
  Draw3D8->setObjectName("Draw3D8");
  auto* capaFiltro = new QHBoxLayout(Draw3D8);
  capaFiltro->setContentsMargins(4, 2, 4, 2);
  auto* l = new QLabel("Filtro-->", Draw3D8);
  l->setObjectName("LFiltro");
  capaFiltro->addWidget(l);
  const std::pair<const char*, const char*> combos[] = {{"LAsigFiltro", "Asig:"},
                                                        {"LProfFiltro", "Prof:"},
                                                        {"LGrupFiltro", "Grupo:"},
                                                        {"LAulaFiltro", "Aula:"},
                                                        {"LConexFiltro", "Conex:"}};
  // Captions, destinations and object names are three parallel arrays read with the same i. A new
  // filter needs an entry at the same place in each, a higher loop limit, and a matching place in
  // the two arrays of five in TabAsigShow.
  QComboBox** destinos[] = {&CBAsigFiltro, &CBProfFiltro, &CBGrupFiltro, &CBAulaFiltro, &CBConexFiltro};
  const char* nombres[] = {"CBAsigFiltro", "CBProfFiltro", "CBGrupFiltro", "CBAulaFiltro", "CBConexFiltro"};
  for (int i = 0; i < 5; ++i) {
    auto* e = new QLabel(combos[i].second, Draw3D8);
    e->setObjectName(combos[i].first);
    capaFiltro->addWidget(e);
    auto* c = new QComboBox(Draw3D8);
    c->setObjectName(nombres[i]);
    // This has to come before the lines below: a combo that is not editable returns null from both
    // completer() and lineEdit().
    c->setEditable(true);
    // A typed code that is not in the list stays as the text of the combo but is not added as a
    // new item.
    c->setInsertPolicy(QComboBox::NoInsert);
    // Codes are matched as they are written: "bio" is not the code "BIO".
    c->completer()->setCaseSensitivity(Qt::CaseSensitive);
    c->setMinimumWidth(80);
    capaFiltro->addWidget(c);
    *destinos[i] = c;
    // Two signals are needed: activated covers a choice from the list, editingFinished covers
    // typed text confirmed with Enter or by leaving the field. Enter on a listed code can raise
    // both, so CBFiltroChange has to bear being called twice for one choice.
    connect(c, &QComboBox::activated, this, [this] { CBFiltroChange(); });
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this] { CBFiltroChange(); });
  }
  capaFiltro->addStretch(1);
  tira->addWidget(Draw3D8, 1);
  DBGridAsigIButton = new QToolButton(pagina);
  DBGridAsigIButton->setObjectName("DBGridAsigIButton");
  DBGridAsigIButton->setText("F");
  DBGridAsigIButton->setToolTip(Tr("SFiltDesAct", "Filtro desactivado"));
  // Starts disabled because no condition has been set yet; TabAsigShow enables it when the filter
  // dialog holds conditions.
  DBGridAsigIButton->setEnabled(false);
  connect(DBGridAsigIButton, &QToolButton::clicked, this, [this] { FiltrarAsig(); });
  tira->addWidget(DBGridAsigIButton);
  capa->addLayout(tira);
  DBGridAsig = CrearRejillaLineas(dm.TablaAsig, "DBGridAsig", pagina);
  connect(DBGridAsig, &RejillaDatos::EntradaRejilla, this, [this] { DBGridAsigEnter(); });
  connect(DBGridAsig, &RejillaDatos::SalidaRejilla, this, [this] { DBGridAsigExit(); });
  connect(DBGridAsig, &RejillaTabla::FilaCambiada, this, [this] {
    // The subject-lines grid gives the next new line its display order.
    TDataMod& d = ventana_.DataMod();
    // With the table closed or no current record there is no N to read, and NRegistroNuevo keeps
    // its last value.
    if (d.TablaAsig.Active() && d.TablaAsig->recordNumber() > 0)
      d.NRegistroNuevo = static_cast<int32_t>(d.TablaAsig->row().asInt("N"));
  });
  // The connection is to the selection model the grid has at this moment. A later setModel would
  // give the view another one, and TituloBuscar would stop following the column.
  connect(DBGridAsig->selectionModel(), &QItemSelectionModel::currentColumnChanged, this, [this] { TituloBuscar(); });
  capa->addWidget(DBGridAsig, 1);
  wwFilterDialogAsig = new TFiltroAsig(this);
  return pagina;
}

QWidget* TMarcoDatos::CrearPaginaAsigProf() {
  TablaDatos& t = ventana_.DataMod().TablaAsigProf;
  std::vector<ColumnaRejilla> columnas = {
      {"N", 4, "Nº"}, {"ASIG", 5, "Asig."}, {"NIVEL", 5, "Nivel"}, {"CURSO", 3, "Curso"}};
  // Adds ten pairs of columns, PR1 with NGR1 up to PR10 with NGR10, so the grid has 4 + 20 = 24
  // columns. The field names are built from k and have to exist in TablaAsigProf under exactly
  // these names.
  for (int k = 1; k <= 10; ++k) {
    columnas.push_back({"PR" + std::to_string(k), 5, QString("Prof.%1").arg(k)});
    columnas.push_back({"NGR" + std::to_string(k), 2, "Gr."});
  }
  DBGridAsigDeProf = new RejillaDatos(t.T(), columnas, "DBGridAsigDeProf", this);
  PrepararRejilla(DBGridAsigDeProf, t);
  return DBGridAsigDeProf;
}

// Builds the connections page: the navigator moves through TablaConex, the labels show the current
// connection, and the grid below shows its lines from the shared TablaAsigEstruct. It has no
// record form, so a connection is only looked up or stepped to with these controls.
QWidget* TMarcoDatos::CrearPaginaConex() {
  TDataMod& dm = ventana_.DataMod();
  auto* pagina = new QWidget(this);
  auto* capa = new QVBoxLayout(pagina);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* arriba = new QHBoxLayout;
  wwDBNavigatorConex = new Navegador(
      "wwDBNavigatorConex", BotonesNavegador("wwDBNavigatorConex", {{AccionNavegador::Buscar, "wwNavButton42"}}, false),
      pagina);
  wwDBNavigatorConex->Boton(AccionNavegador::Buscar)->setToolTip(QString::fromUtf8("Buscar conexión"));
  arriba->addWidget(wwDBNavigatorConex);
  auto* etiqueta = new QLabel(QString::fromUtf8("Conexión:"), pagina);
  etiqueta->setObjectName("LConexion");
  arriba->addWidget(etiqueta);
  DBTextConex = new QLabel(pagina);
  DBTextConex->setObjectName("DBTextConex");
  QFont f = DBTextConex->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  DBTextConex->setFont(f);
  arriba->addWidget(DBTextConex);
  // "Flexible" beside the number of a flexible connection (the distribution
  // panel writes it).
  auto* flex = new QLabel(pagina);
  flex->setObjectName("LFlex");
  // f is the copy already made bold and two points larger for the number, so the word beside it
  // looks the same except for the slant.
  f.setItalic(true);
  flex->setFont(f);
  arriba->addWidget(flex);
  arriba->addStretch(1);
  capa->addLayout(arriba);
  connect(wwDBNavigatorConex, &Navegador::Pulsado, this, [this](AccionNavegador a) {
    TDataMod& d = ventana_.DataMod();
    if (!d.TablaConex.Active()) return;
    if (a == AccionNavegador::Buscar) {
      // wwNavButton42Click: the navigator's search dialog does the search.
      if (gridActual_) gridActual_->IrACampo("EDIFICIO");
      bool ok = false;
      const QString n =
          QInputDialog::getText(this, Tr("SConexiones", "Conexiones"), "Conexión:", QLineEdit::Normal, QString(), &ok);
      // Cancelling or leaving the text blank searches for nothing. Otherwise the text is trimmed
      // and read as a number, so " 7 " becomes 7, and TextoConexion turns that into the form in
      // which the key is stored. Text that is not a number is read by toInt as 0.
      if (ok && !n.trimmed().isEmpty()) d.TablaConex->findNearest({dbf::KeyValue(TextoConexion(n.trimmed().toInt()))});
    } else {
      MoverTabla(d.TablaConex.T(), a);
    }
    // Runs after each button press on an open table, also after a cancelled search, so that the
    // page is brought into line with the current connection wherever the cursor ended up.
    DataSourceConexDataChange();
  });
  DBGridConex = CrearRejillaLineas(dm.TablaAsigEstruct, "DBGridConex", pagina);
  DBGridConex->SeleccionPermitida = false;
  connect(DBGridConex, &RejillaDatos::EntradaRejilla, this, [this] { DBGridAsigEstructEnter(); });
  connect(DBGridConex, &RejillaDatos::SalidaRejilla, this, [this] { DBGridAsigEstructExit(); });
  capa->addWidget(DBGridConex, 1);
  return pagina;
}

QWidget* TMarcoDatos::CrearPaginaComent() {
  MemoComent = new QPlainTextEdit(this);
  MemoComent->setObjectName("MemoComent");
  // The typing stops at what the data set keeps.
  LimitarBytes(MemoComent, MAX_TEXTO_COMENTARIO_DATOS);
  // What the user types is data as any other edit: in the model at once, so
  // that saving or closing never loses it.
  connect(MemoComent, &QPlainTextEdit::textChanged, this, [this] {
    // Called on each change of the text, not when the field is left. Code that fills the memo
    // itself must block its signals, as TabComentShow does, or the filling would count as an edit
    // by the user.
    GuardarComentario();
    ventana_.Datos().DatosModificados = 1;
  });
  return MemoComent;
}

// ---------------------------------------------------------------- Show handlers

void TMarcoDatos::MostrarPaginaActual() {
  // The handlers for pages with a grid return at once when their grid is already gridActual_, so
  // showing the same page again does not sort or filter it anew. The comment page has no grid and
  // loads its text each time.
  switch (PaginaActual()) {
    case PaginaDatos::NomAsg:
      TabNomAsgShow();
      break;
    case PaginaDatos::Profes:
      TabRecursoShow(TipoRecurso::Profe);
      break;
    case PaginaDatos::Grupos:
      TabRecursoShow(TipoRecurso::Grupo);
      break;
    case PaginaDatos::Aulas:
      TabRecursoShow(TipoRecurso::Aula);
      break;
    case PaginaDatos::Asig:
      TabAsigShow();
      break;
    case PaginaDatos::AsigProf:
      TabAsigProfShow();
      // Called even when TabAsigProfShow returned early, so an old filter is dropped and the
      // panels are hidden on each show of this page, not just the first.
      TabAsigProfEnter();
      break;
    case PaginaDatos::Conex:
      TabConexShow();
      break;
    case PaginaDatos::Coment:
      TabComentShow();
      break;
    case PaginaDatos::Depart:
    case PaginaDatos::PGA:
    case PaginaDatos::ResPref:
      // Pages of other windows: the frame's commands are off there, but for
      // the line commands a page has taken on for its own grid.
      if (gridActual_ && !(PaginaActual() == PaginaDatos::Depart && gridActual_ == rejillaPagina_)) {
        // Clearing the pointer also makes the next Show handler do its full work: with the old
        // value left in place, going back to the former page would hit the early return and leave
        // its commands off.
        gridActual_ = nullptr;
        InhabilitarEdicion();
      }
      break;
  }
  // What was cut or deleted before, on this page or another, can be put
  // back here while it fits.
  HabilitarDepositos();
}

// Lets a page with its own grid of lines take over the line commands. It records the grid in
// rejillaPagina_ as well as gridActual_, and that pair is what MostrarPaginaActual compares to
// leave the Depart page's commands alone. The commands are first switched off and then three are
// switched on; the other way round, those three would be lost too. The master table may be null.
void TMarcoDatos::PaginaConLineas(RejillaDatos* rejilla, TablaDatos& tabla, TablaDatos* maestra) {
  InhabilitarEdicion();
  tablas_->TablaActual = &tabla;
  tablas_->TablaMaestra = maestra;
  gridActual_ = rejillaPagina_ = rejilla;
  listaRecurso_.reset();
  for (Orden o : {Orden::Suprimir, Orden::Insertar, Orden::Duplicar}) Habilitar(o, true);
}

void TMarcoDatos::TabNomAsgShow() {
  // gridActual_ doubles as the mark that a page is set up. Any code that upsets this page's table,
  // order or commands has to change gridActual_ too, or the handler will skip its work on the next
  // show.
  if (gridActual_ == DBGridNomAsg) return;
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  tablas_->TablaActual = &dm.TablaNomAsg;
  tablas_->TablaMaestra = nullptr;
  gridActual_ = DBGridNomAsg;
  listaRecurso_.reset();
  dm.TablaNomAsg.Open();
  InhabilitarEdicion();
  Habilitar(Orden::Buscar, true);
  // When this setting is not 0, the page offers searching but neither inserting nor deleting.
  if (m.NoNuevosNomasgProfGrupAula == 0) {
    Habilitar(Orden::Suprimir, true);
    Habilitar(Orden::Insertar, true);
  }
  // An empty table gets a row to fill.
  if (m.NumNomAsg == 0 && dm.TablaNomAsg->rowCount() == 0 && dm.TablaNomAsg->append() &&
      dm.TablaNomAsg->state() != dbf::Table::State::Browse) {
    // Reached only when append has left the table in an editing state, with a row open to be
    // written. As the only row it gets number 1, and it is posted before the sort and the
    // renumbering below deal with the table.
    dm.TablaNomAsg->field("N").setInt(1);
    dm.TablaNomAsg->post();
  }
  OrdenarPor(dm.TablaNomAsg, CampoOrdenNomAsg);
  Renumerar();
  ResaltarOrden(DBGridNomAsg);
  // Once the rows stand in their order: the colour panel shows the current one.
  DataSourceNomAsgDataChange(false);
}

// Leaving the page flushes the names table. The test is needed because the page can be left with
// the table closed.
void TMarcoDatos::TabNomAsgExit() {
  TDataMod& dm = ventana_.DataMod();
  if (dm.TablaNomAsg.Active()) dm.TablaNomAsg->flush();
}

// Points the frame at one record page: the record table becomes the master, TablaAsigEstruct the
// current table, filtered to the code of the current record. The order counts: both tables are
// opened before the master's row is read, the filter is in force before sorting and counting, and
// the controls are refreshed last, from the finished state.
void TMarcoDatos::TabRecursoShow(TipoRecurso tipo) {
  RejillaDatos* rejilla = tipo == TipoRecurso::Profe   ? DBGridAsigProf
                          : tipo == TipoRecurso::Grupo ? DBGridAsigGrup
                                                       : DBGridAsigAula;
  if (gridActual_ == rejilla) return;
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& estruct = dm.TablaAsigEstruct;
  TablaDatos& registro = TablaDe(dm, tipo);
  InhabilitarEdicion();
  if (tipo != TipoRecurso::Grupo) estruct.SetFiltrado(false);
  estruct.Open();
  registro.Open();
  tablas_->TablaActual = &estruct;
  // Marks whose lines the shared table now holds: 1 teacher, 2 group, 3 room, and 4 is set by
  // TabConexShow. This is not the numbering that the name table in CrearPaginaRecurso uses for
  // TipoRecurso, so the enum cannot simply be cast.
  estruct.Tag = tipo == TipoRecurso::Profe ? 1 : tipo == TipoRecurso::Grupo ? 2 : 3;
  tablas_->TablaMaestra = &registro;
  ColumnasOpcionales();
  // The predicate still in the table may be that of another page or record. The filter is taken
  // off, given its new predicate and then put on again.
  estruct.SetFiltrado(false);
  const bool vacia = registro->rowCount() == 0;
  // An empty record table has no row to take ABREV from, so row() is not called; FiltroRecurso
  // gets an empty code plus the flag that says why it is empty.
  const vardes::FiltroLineas f = FiltroRecurso(tipo, vacia ? std::string() : registro->row().asString("ABREV"), vacia);
  estruct.SetFiltro(f.Predicado);
  estruct.SetFiltrado(true);
  OrdenarPor(estruct, CampoOrdenPagina(PaginaActual()));
  if (estruct->rowCount() > 0) Renumerar();
  // From here on the early return at the top applies to this page, so everything that only a full
  // setup does has to be done by the end of this call.
  gridActual_ = rejilla;
  listaRecurso_ = tipo;
  if (tipo != TipoRecurso::Aula) rejilla->IrACampo("EDIFICIO");
  if (tipo == TipoRecurso::Profe) RellenarDepartamentos();
  // The record's controls follow the row the page shows.
  propagacion_->RegistroAnterior(tipo) = registro->recordNumber();
  RefrescarPaginaRecurso(tipo);
  TitulosLineas(rejilla);
  ResaltarOrden(rejilla);
}

void TMarcoDatos::TabConexShow() {
  if (gridActual_ == DBGridConex) return;
  TDataMod& dm = ventana_.DataMod();
  TablaDatos& estruct = dm.TablaAsigEstruct;
  paneles_->OcultarPaneles();
  // Sets every entry of GiroFilas to 0, whatever the size of the array.
  std::fill(std::begin(ventana_.Prep().GiroFilas), std::end(ventana_.Prep().GiroFilas), 0);
  InhabilitarEdicion();
  estruct.Open();
  tablas_->TablaActual = &estruct;
  estruct.Tag = 4;
  dm.TablaConex.Open();
  tablas_->TablaMaestra = &dm.TablaConex;
  ColumnasOpcionales();
  gridActual_ = DBGridConex;
  if (dm.TablaConex->rowCount() == 0) {
    DBGridConex->setEnabled(false);
    // With no connection there is nothing to match, so a predicate that refuses every row empties
    // the grid. Without it, the shared table would go on showing lines selected for another page.
    estruct.SetFiltro([](const dbf::RowView&) { return false; });
    estruct.SetFiltrado(true);
    DBTextConex->clear();
    dm.CopiandoTablas = 0;
    return;
  }
  // Undoes the disabling above, which may remain from an earlier visit when there were no
  // connections.
  DBGridConex->setEnabled(true);
  // The page comes back on the connection shown when it was left.
  if (!ConexActual.empty()) dm.TablaConex->findKey({dbf::KeyValue(ConexActual)});
  estruct.SetFiltrado(false);
  const std::string a = dm.TablaConex->row().asString("ABREV");
  const int n = std::atoi(a.c_str());
  // The connection's code is its number as text: "12" gives n = 12 and looks at
  // ListaConexiones[12]. The range test keeps the index inside the array; text that is not a
  // number gives 0 and, like a number from MAX_CONEXIONES up, counts as not flexible.
  const bool flexible = n > 0 && n < MAX_CONEXIONES && ventana_.Datos().ListaConexiones[n].TipoDistrib != 0;
  estruct.SetFiltro(FiltroConexion(a, flexible).Predicado);
  estruct.SetFiltrado(true);
  OrdenarPor(estruct, CampoOrdenConex);
  if (estruct->rowCount() > 0) Renumerar();
  DBTextConex->setText(DesdeTabla(a));
  DBGridConex->IrACampo("EDIFICIO");
  TitulosLineas(DBGridConex);
  ResaltarOrden(DBGridConex);
}

// Sets up the subject-lines page in a fixed order: reopen the tables, switch on the commands, add
// a line if there is none, refill the combos, apply their filter, then sort and renumber.
// ReglaFiltro comes near the end because it reads whether the table is filtered, which
// FiltroCombos has settled by then.
void TMarcoDatos::TabAsigShow() {
  if (gridActual_ == DBGridAsig) return;
  TDataMod& dm = ventana_.DataMod();
  Modelo& m = ventana_.Datos();
  // Saved because RellenarCombosFiltro fills the lists again further down; the texts are put back
  // afterwards, so the user's filter survives a visit to another page.
  const QString textos[5] = {CBAsigFiltro->currentText(), CBProfFiltro->currentText(), CBGrupFiltro->currentText(),
                             CBAulaFiltro->currentText(), CBConexFiltro->currentText()};
  dm.TablaAsigEstruct.Close();
  dm.TablaAsig.Close();
  tablas_->TablaMaestra = nullptr;
  tablas_->TablaActual = &dm.TablaAsig;
  dm.TablaAsig.SetIndice("N");
  dm.TablaAsig.Open();
  dm.TablaAsigEstruct.Open();
  ColumnasOpcionales();
  gridActual_ = DBGridAsig;
  listaRecurso_.reset();
  InhabilitarEdicion();
  for (Orden o : {Orden::Buscar, Orden::Filtro, Orden::Suprimir, Orden::Insertar, Orden::Duplicar}) Habilitar(o, true);
  MReplicarLinea->setEnabled(true);
  DBGridAsigIButton->setEnabled(wwFilterDialogAsig->HayCondiciones());
  // Both the model and the table must be empty before a line is added. InsertarLinea runs only
  // after the current table and grid have been pointed at this page.
  const bool lineaNueva = m.NumAsig == 0 && dm.TablaAsig->rowCount() == 0;
  if (lineaNueva) InsertarLinea();
  RellenarCombosFiltro();
  QComboBox* combos[5] = {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro};
  for (int i = 0; i < 5; ++i) {
    // Keeps the combo's own signals quiet while the saved texts go back in; FiltroCombos then
    // applies all five together.
    QSignalBlocker b(combos[i]);
    combos[i]->setEditText(textos[i]);
  }
  FiltroCombos();
  OrdenarPor(dm.TablaAsig, CampoOrdenAsig);
  Renumerar();
  paneles_->OcultarPaneles();
  DBGridAsig->IrACampo("EDIFICIO");
  TitulosLineas(DBGridAsig);
  ResaltarOrden(DBGridAsig);
  ReglaFiltro();
  if (lineaNueva && dm.TablaAsig->rowCount() == 1) {
    // Remembers the line just added and the table's change count at this point. Taken after
    // sorting and renumbering, the count does not mistake the work of those steps for a later
    // change to the line.
    lineaVaciaAsig_ = dm.TablaAsig->bookmark();
    cambiosLineaVaciaAsig_ = dm.TablaAsig->changeCount();
  }
}

void TMarcoDatos::TabAsigProfShow() {
  if (gridActual_ == DBGridAsigDeProf) return;
  TDataMod& dm = ventana_.DataMod();
  paneles_->OcultarPaneles();
  // The table is loaded before it becomes the current one, so the sort below works on the new
  // rows.
  tablas_->CargarAsigProf();
  tablas_->TablaActual = &dm.TablaAsigProf;
  tablas_->TablaMaestra = nullptr;
  gridActual_ = DBGridAsigDeProf;
  listaRecurso_.reset();
  InhabilitarEdicion();
  for (Orden o : {Orden::Buscar, Orden::Suprimir, Orden::Insertar, Orden::Duplicar}) Habilitar(o, true);
  OrdenarPor(dm.TablaAsigProf, CampoOrdenAsigProf);
  ResaltarOrden(DBGridAsigDeProf);
}

void TMarcoDatos::TabAsigProfEnter() {
  // The page shows every row: an old filter expression goes.
  ventana_.DataMod().TablaAsigProf.SetFiltro(nullptr);
  paneles_->OcultarPaneles();
}

// This page has no grid or table, so all the pointers are cleared; that also makes the page
// visited next set itself up in full. Printing and the font controls are switched off here as
// well.
void TMarcoDatos::TabComentShow() {
  const Modelo& m = ventana_.Datos();
  tablas_->TablaActual = nullptr;
  tablas_->TablaMaestra = nullptr;
  gridActual_ = nullptr;
  listaRecurso_.reset();
  InhabilitarEdicion();
  paneles_->OcultarPaneles();
  ventana_.HabilitarOrden(Orden::Imprimir, false);
  ventana_.MostrarFuentes(false);
  // sizeof gives the length of the whole field only while ComentarioDatos is an array; as a
  // pointer it would give the pointer's size.
  QString texto = DesdeTabla(text::fieldView(m.ComentarioDatos, sizeof m.ComentarioDatos));
  // Done before the last break is cut, so that chop(1) removes a whole line end and leaves no
  // stray carriage return: "a\r\n" becomes "a\n" and then "a". Only one break goes, so a comment
  // ending in two still shows one empty line.
  texto.replace("\r\n", "\n");
  // A comment that ends with a line break shows no empty last line.
  if (texto.endsWith('\n')) texto.chop(1);
  // Without this, setPlainText would raise textChanged, and merely opening the page would store
  // the comment again and mark the data as modified.
  QSignalBlocker b(MemoComent);
  MemoComent->setPlainText(texto);
}

// ---------------------------------------------------------------- grid enter and exit

void TMarcoDatos::DBGridAsigEnter() {
  DBGridAsig->IrACampo("EDIFICIO");
  // Filtro is not simply switched on when the grid is entered, because a filter from the combos or
  // errors in the lines may forbid it.
  ReglaFiltro();
  MReplicarLinea->setEnabled(true);
  Habilitar(Orden::Buscar, true);
}

// Undoes only part of DBGridAsigEnter: filtering and replicating a line need the grid to be
// entered, while Buscar stays as it was.
void TMarcoDatos::DBGridAsigExit() {
  Habilitar(Orden::Filtro, false);
  MReplicarLinea->setEnabled(false);
}

// ---------------------------------------------------------------- optional columns, filter rule

void TMarcoDatos::ColumnasOpcionales() {
  const Modelo& m = ventana_.Datos();
  for (RejillaDatos* r : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) {
    // A grid whose page has not been built is skipped, so this can run from any Show handler. The
    // function only hides columns; with an option switched on, they are left as they stand.
    if (!r) continue;
    if (m.ConexFlex == 0)
      for (const char* c : {"NCONFLEX", "NIVELCON"}) r->MostrarColumna(c, false);
    if (m.AulaIndet == 0)
      for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) r->MostrarColumna(c, false);
  }
}

// Three states in order of weight. Errors in the lines rule out both filters. A filter in force
// from the combos keeps the strip and turns the dialog's command off. Conditions in the dialog
// keep the command and hide the strip. With none of these, both are offered. For example, choosing
// a teacher in the strip disables Filtro until that filter is gone.
void TMarcoDatos::ReglaFiltro() {
  const bool combos = ventana_.DataMod().TablaAsig.Filtrado() && wwFilterDialogAsig->FiltroCombos() != nullptr;
  if (Errores().ErroresEnAsig) {
    Habilitar(Orden::Filtro, false);
    Draw3D8->hide();
  } else if (combos) {
    Habilitar(Orden::Filtro, false);
    Draw3D8->show();
  } else if (wwFilterDialogAsig->HayCondiciones()) {
    Habilitar(Orden::Filtro, true);
    Draw3D8->hide();
  } else {
    Habilitar(Orden::Filtro, true);
    Draw3D8->show();
  }
}

// Ends an edit left open in the current table. A row opened but not changed is cancelled without a
// post; a changed one is posted, and if the post is refused the change is dropped by cancel. A
// table in Browse state is left alone.
void TMarcoDatos::Volcar() {
  TablaDatos* t = tablas_->TablaActual;
  if (!t || !t->Active()) return;
  dbf::Table& tabla = t->T();
  if (tabla.state() != dbf::Table::State::Browse && (!tabla.modified() || !tabla.post())) tabla.cancel();
}

}  // namespace vardes::ui
