/*
 * Edits subject templates: the user picks or creates one, then works on its subject names on one
 * page and on its levels/courses with their subjects on the other. Abrir points the shared tables
 * of dm_ at the template and opens them, and entering a page renumbers and refreshes its rows.
 * activaNombres_ tells which grid the common menu and Ctrl+Del act on, so it must be set before
 * they run. A new level/course exists just in the two edits, marked by cursoNuevo_, until
 * GuardarCursoNuevo posts it. The destructor saves the splitter positions and closes the tables.
 */
#include "setup/ui/marco_planti.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/modelo.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/panel_color.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/plantillas.h"
#include "setup/ui/buscar_registro.h"
#include "setup/ui/comun.h"
#include "tables/campos.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;
using setupui::Etiqueta;

// Table name and field of the title last clicked, joined in one string. Being static it outlives
// the dialog, so the next one opened marks the same column.
std::string TMarcoPlanti::ColumnaOrdenPl;

TMarcoPlanti::TMarcoPlanti(TDataMod& dm, Configuracion& config, Dialogos& dialogos, QWidget* padre)
    : QDialog(padre), dm_(dm), config_(config), dialogos_(dialogos) {
  setObjectName("MarcoPlanti");
  setWindowTitle(QString::fromUtf8("Configuración de plantillas"));

  cbPlantillas = new QComboBox(this);
  cbPlantillas->setObjectName("cbPlantillas");
  cbPlantillas->setEditable(true);
  cbPlantillas->setMinimumWidth(200);
  auto* BCrearPlantilla = new QPushButton("&Crear Plantilla", this);
  BCrearPlantilla->setObjectName("BCrearPlantilla");
  auto* BSalir = new QPushButton("&Salir", this);
  BSalir->setObjectName("BSalir");
  connect(BCrearPlantilla, &QPushButton::clicked, this, &TMarcoPlanti::BCrearPlantillaClick);
  connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");

  // Page of the subject names.
  auto* TabNomAsg = new QWidget;
  TabNomAsg->setObjectName("TabNomAsg");
  SplitNomAsgPl = new QSplitter(Qt::Horizontal, TabNomAsg);
  SplitNomAsgPl->setObjectName("SplitNomAsgPl");
  DBGridNomAsgPl = new RejillaTabla(dm.TablaNomAsgPl.T(),
                                    {{"N", 4, Tr("SNum", "Nº")},
                                     {"ABREV", 6, Tr("SAbrev", "Abrev")},
                                     {"ABREV8", 9, Tr("SAbrevLarga", "Abrev.larga")},
                                     {"NOMBRE", 30, Tr("SNombre", "Nombre")},
                                     {"POND", 5, Tr("SPond", "Pond.")}},
                                    "DBGridNomAsgPl", SplitNomAsgPl);
  auto* lado = new QWidget(SplitNomAsgPl);
  auto* BColorAsig = new QPushButton("Color", lado);
  BColorAsig->setObjectName("BColorAsig");
  connect(BColorAsig, &QPushButton::clicked, this, &TMarcoPlanti::BColorAsigClick);
  ShapeMuestra = new MuestraColor("ShapeMuestra", "LabelMuestra", false, lado);
  ShapeMuestraSolido = new MuestraColor("ShapeMuestraSolido", "LabelMuestraSolido", true, lado);
  for (QFrame* f : {static_cast<QFrame*>(ShapeMuestra), static_cast<QFrame*>(ShapeMuestraSolido)})
    f->setFixedSize(90, 40);
  auto* capaLado = new QVBoxLayout(lado);
  capaLado->addWidget(BColorAsig);
  capaLado->addWidget(ShapeMuestra);
  capaLado->addWidget(ShapeMuestraSolido);
  capaLado->addStretch();
  auto* capaNomAsg = new QVBoxLayout(TabNomAsg);
  capaNomAsg->addWidget(SplitNomAsgPl);
  PageControl->addTab(TabNomAsg, "Nombres de asignaturas");

  // Page of the levels/courses and their subjects.
  auto* TabCursos = new QWidget;
  TabCursos->setObjectName("TabCursos");
  SplitCursosPl = new QSplitter(Qt::Horizontal, TabCursos);
  SplitCursosPl->setObjectName("SplitCursosPl");
  auto* izquierda = new QWidget(SplitCursosPl);
  wwDBNavigatorNivCur = new Navegador(
      "wwDBNavigatorNivCur",
      BotonesNavegador("wwDBNavigatorNivCur", {{AccionNavegador::Insertar, "wwDBNavigatorNivCurInsert"},
                                               {AccionNavegador::Borrar, "wwDBNavigatorNivCurDelete"},
                                               {AccionNavegador::PonerMarca, "wwDBNavigatorNivCurSetBookmark"},
                                               {AccionNavegador::IrAMarca, "wwDBNavigatorNivCurGotoBookmark"},
                                               {AccionNavegador::Buscar, "wwDBNavigatorNivCurSearchDialog"}}),
      izquierda);
  connect(wwDBNavigatorNivCur, &Navegador::Pulsado, this, &TMarcoPlanti::NavegadorNivCurClick);
  EditNivel = new QLineEdit(izquierda);
  EditNivel->setObjectName("EditNivel");
  EditNivel->setMaxLength(5);
  EditCurso = new QLineEdit(izquierda);
  EditCurso->setObjectName("EditCurso");
  EditCurso->setMaxLength(3);
  auto* form = new QGridLayout(izquierda);
  form->addWidget(wwDBNavigatorNivCur, 0, 0, 1, 2);
  form->addWidget(Etiqueta(izquierda, "LNivel", "Nivel:"), 1, 0);
  form->addWidget(EditNivel, 1, 1);
  form->addWidget(Etiqueta(izquierda, "LCurso", "Curso:"), 2, 0);
  form->addWidget(EditCurso, 2, 1);
  form->setRowStretch(3, 1);
  // The name column is not stored in this table: it is looked up by ABREV in nombresPl_, so it
  // shows what CargarNombresPl last read.
  DBGridAsigCurPl = new RejillaDatos(dm.TablaAsigCurPl.T(),
                                     {{"N", 4, Tr("SNum", "Nº")},
                                      {"ABREV", 6, Tr("SAsig", "Asig.")},
                                      {"NOMBRE",
                                       24,
                                       Tr("SNombre", "Nombre"),
                                       true,
                                       {},
                                       false,
                                       true,
                                       [this](const dbf::RowView& r) { return NombrePl(r.asString("ABREV")); }},
                                      {"BLOQUE", 5, "Com~Opt"},
                                      {"NHORAS", 5, Tr("SNHor", "Nº~Hor")},
                                      {"SESIONES", 14, Tr("SSesiones", "Sesiones")}},
                                     "DBGridAsigCurPl", SplitCursosPl);
  // A double quote typed in the hours or pattern column is "½"; the subject
  // is chosen among the template's subject names; the block is C or O.
  auto* asigCur = static_cast<RejillaDatos*>(DBGridAsigCurPl);
  asigCur->ConMascaras = true;
  asigCur->Lista = [this](const std::string& campo) {
    if (campo == "ABREV") return setupui::ListaTabla(dm_.TablaNomAsgPl.Ruta(), "ABREV", "ABREV", "NOMBRE");
    if (campo == "BLOQUE") return std::vector<ElementoLista>{{"C", "Común"}, {"O", "Optativa"}};
    return std::vector<ElementoLista>{};
  };
  auto* capaCursos = new QVBoxLayout(TabCursos);
  capaCursos->addWidget(SplitCursosPl);
  PageControl->addTab(TabCursos, "Cursos");
  // Editing the level or course of a stored level/course changes the text
  // only: its key NIVCUR stays, so its subjects stay with it. A new one is
  // stored once both are filled.
  for (auto [edit, campo] : {std::pair{EditNivel, "NIVEL"}, std::pair{EditCurso, "CURSO"}})
    connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, campo = campo] {
      TablaDatos& nc = dm_.TablaNivCurPl;
      // While a course is new there is no row to edit. Leaving the first edit with the other still
      // blank does nothing; once both have text the whole course is stored.
      if (cursoNuevo_) {
        if (!EditNivel->text().trimmed().isEmpty() && !EditCurso->text().trimmed().isEmpty()) GuardarCursoNuevo();
        return;
      }
      if (!nc.Active() || nc->isEmpty()) return;
      const std::string nuevo = ParaTabla(edit->text().trimmed());
      // editingFinished also comes when the focus merely leaves the edit, so an unchanged text
      // must not start an edit and a post.
      if (nc->row().asString(campo) == nuevo) return;
      nc->edit();
      campos::Poner(nc.T(), campo, nuevo);
      nc->post();
    });
  connect(DBGridAsigCurPl, &RejillaTabla::Entrada, this, &TMarcoPlanti::DBGridAsigCurPlEnter);

  // The popup menu of both grids.
  auto* menu = new QMenu(this);
  auto* MInsertar = menu->addAction(QString::fromUtf8("&Insertar línea"));
  MInsertar->setObjectName("MInsertar");
  auto* MSuprimirLinea = menu->addAction(QString::fromUtf8("&Suprimir línea"));
  MSuprimirLinea->setObjectName("MSuprimirLinea");
  MInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
  MSuprimirLinea->setShortcut(QKeySequence("Ctrl+S"));
  for (QAction* a : {MInsertar, MSuprimirLinea}) {
    // The same two actions hang from both grids. This context lets the shortcut work in whichever
    // grid, or cell editor inside it, has the focus.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBGridNomAsgPl->addAction(a);
    DBGridAsigCurPl->addAction(a);
  }
  // A double quote typed in the pattern column is "½" (the grid's own filter
  // knows the hours column).
  DBGridAsigCurPl->viewport()->installEventFilter(this);
  // Ctrl+Del in either grid deletes its current row after asking.
  DBGridNomAsgPl->installEventFilter(this);
  DBGridAsigCurPl->installEventFilter(this);
  connect(MInsertar, &QAction::triggered, this, &TMarcoPlanti::MInsertarClick);
  connect(MSuprimirLinea, &QAction::triggered, this, &TMarcoPlanti::MSuprimirLineaClick);
  DBGridNomAsgPl->PonerMenuFilas(menu);
  DBGridAsigCurPl->PonerMenuFilas(menu);
  connect(DBGridNomAsgPl, &RejillaTabla::FilaCambiada, this, &TMarcoPlanti::DataSourceNomAsgPlDataChange);
  connect(DBGridNomAsgPl, &RejillaTabla::TituloPulsado, this, [this](const QString& campo) {
    DBGridPlTitleButtonClick(DBGridNomAsgPl, dm_.TablaNomAsgPl, campo.toStdString());
  });
  connect(DBGridAsigCurPl, &RejillaTabla::TituloPulsado, this, [this](const QString& campo) {
    DBGridPlTitleButtonClick(DBGridAsigCurPl, dm_.TablaAsigCurPl, campo.toStdString());
  });
  // The index follows the order of the addTab calls: 0 is the subject names, anything else the
  // courses. A page added in front would need this test changed.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 0)
      TabNomAsgEnter();
    else
      TabCursosEnter();
  });

  auto* cabecera = new QHBoxLayout;
  cabecera->addWidget(Etiqueta(this, "LPlantillaActual", "Plantilla actual:"));
  cabecera->addWidget(cbPlantillas);
  cabecera->addWidget(BCrearPlantilla);
  cabecera->addStretch();
  cabecera->addWidget(BSalir);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(cabecera);
  capa->addWidget(PageControl, 1);
  resize(900, 560);

  // The templates, and the current one opened.
  const auto lista = setup::ListarPlantillas(dm.CarpetaPrograma);
  for (const auto& n : lista) cbPlantillas->addItem(QString::fromStdString(n));
  const std::string actual = setup::PlantillaElegida(lista, text::cp1252ToUtf8(config.PlantillaActual));
  cbPlantillas->setCurrentText(QString::fromStdString(actual));
  Abrir(actual);
  // Connected after the list is filled: the first addItem makes its entry current, and the handler
  // would then open that template and write it to the configuration in place of the saved choice.
  connect(cbPlantillas, &QComboBox::currentIndexChanged, this, &TMarcoPlanti::cbPlantillasChange);
  // A saved width under 200 gives way to the default, so 0 becomes 450. The first value is the
  // width of the left pane, the second that of the right one: 540 there gives panes of 360 and
  // 540. The destructor saves them the same way round.
  const int a = config.DivisoresPlanti[0] < 200 ? 450 : config.DivisoresPlanti[0];
  const int b = config.DivisoresPlanti[1] < 200 ? 540 : config.DivisoresPlanti[1];
  SplitNomAsgPl->setSizes({a, 900 - a});
  SplitCursosPl->setSizes({900 - b, b});
  ResaltarOrden();
}

// Serves three cases: a new cell editor in the courses grid, Ctrl+Del on either grid, and a double
// quote typed in a pattern editor. Returning true keeps the key from being handled again by the
// widget.
bool TMarcoPlanti::eventFilter(QObject* objeto, QEvent* e) {
  // Qt sends ChildPolished once the child is fully built. At ChildAdded the cast to QLineEdit
  // could still fail, and the editor would miss its filter.
  if (e->type() == QEvent::ChildPolished && objeto == DBGridAsigCurPl->viewport()) {
    if (auto* l = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(e)->child()))
      if (DBGridAsigCurPl->CampoActual() == "SESIONES") l->installEventFilter(this);
  } else if (e->type() == QEvent::KeyPress && (objeto == DBGridNomAsgPl || objeto == DBGridAsigCurPl)) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
      // The grid that got the key decides which table loses a row, so the flag is set before the
      // deletion looks it up.
      activaNombres_ = objeto == DBGridNomAsgPl;
      BorrarConConfirmacion();
      return true;
    }
  } else if (e->type() == QEvent::KeyPress) {
    auto* l = qobject_cast<QLineEdit*>(objeto);
    // The typed text is compared rather than a key code, so it works wherever the keyboard has the
    // quote. Typing 1 and then the quote leaves 1½ in the cell.
    if (l && static_cast<QKeyEvent*>(e)->text() == "\"") {
      l->insert(QString::fromUtf8("½"));
      return true;
    }
  }
  return QDialog::eventFilter(objeto, e);
}

// The names are compared in upper case, and what follows the table name is the field to mark: for
// a table Tabla, "TablaABREV" gives ABREV. A grid whose table does not match gets an empty field,
// which clears the mark left by an earlier click.
void TMarcoPlanti::ResaltarOrden() {
  for (auto [r, t] : {std::pair{DBGridNomAsgPl, &dm_.TablaNomAsgPl}, std::pair{DBGridAsigCurPl, &dm_.TablaAsigCurPl}}) {
    const std::string prefijo = text::toUpper1252(t->Nombre());
    const std::string columna = text::toUpper1252(ColumnaOrdenPl);
    r->Modelo().ResaltarCampo(columna.rfind(prefijo, 0) == 0 ? ColumnaOrdenPl.substr(prefijo.size()) : std::string());
  }
}

void TMarcoPlanti::DBGridPlTitleButtonClick(RejillaTabla* rejilla, TablaDatos& tabla, const std::string& campo) {
  // N needs no sorting of its own, as Renumerar leaves the table ordered by it.
  if (campo.empty() || campo == "N" || !tabla.Active()) return;
  ColumnaOrdenPl = tabla.Nombre() + campo;
  // A field without an index (the weight) keeps the order it has.
  bool hayIndice = false;
  for (const dbf::TagDef& t : tabla->tags()) hayIndice = hayIndice || t.name == campo;
  if (hayIndice) tabla.SetIndice(campo);
  // Writes the order of the index just set into N, so a click on a title changes the stored
  // numbering and not just the view. With MAT as 1 and BIO as 2, sorting by ABREV makes BIO 1 and
  // MAT 2.
  Renumerar(tabla);
  ResaltarOrden();
  rejilla->Modelo().Refrescar();
}

// A pane folded to width 0 is not saved, so the last useful width stays in the configuration.
TMarcoPlanti::~TMarcoPlanti() {
  const auto a = SplitNomAsgPl->sizes(), b = SplitCursosPl->sizes();
  if (!a.isEmpty() && a[0] > 0) config_.DivisoresPlanti[0] = a[0];
  if (b.size() > 1 && b[1] > 0) config_.DivisoresPlanti[1] = b[1];
  for (TablaDatos* t :
       {&dm_.TablaNomAsgPl, &dm_.TablaNomAsgPlList, &dm_.TablaNivCurPl, &dm_.TablaNivCurPlList, &dm_.TablaAsigCurPl})
    t->Close();
}

QString TMarcoPlanti::PlantillaMostrada() const {
  return cbPlantillas->currentText();
}

// The tables are pointed at the template before they are opened. With an empty name they are not
// opened here, and after an error some may stay closed, which is why the other methods ask
// Active() first.
void TMarcoPlanti::Abrir(const std::string& nombre) {
  setup::ApuntarPlantilla(dm_, nombre);
  if (!nombre.empty()) {
    try {
      for (TablaDatos* t : {&dm_.TablaNomAsgPl, &dm_.TablaNomAsgPlList, &dm_.TablaNivCurPl, &dm_.TablaNivCurPlList,
                            &dm_.TablaAsigCurPl})
        t->Open();
    } catch (const dbf::Error& e) {
      dialogos_.mensaje(this, QString::fromUtf8(e.what()), Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Error);
    }
  }
  // A half-typed course and a bookmark belong to the template being left and mean nothing in the
  // new one.
  cursoNuevo_ = false;
  marcaCurso_ = {};
  CargarNombresPl();
  PageControl->setCurrentIndex(0);
  MostrarCurso();
  // Called directly because setCurrentIndex signals a change only if the other page was showing.
  // When it was, this runs a second time and numbers the rows the same way again.
  TabNomAsgEnter();
}

void TMarcoPlanti::cbPlantillasChange() {
  const QString t = cbPlantillas->currentText();
  // The combo is editable, so its text may match no entry; such a text opens nothing and leaves
  // the configuration alone.
  if (cbPlantillas->findText(t) < 0) return;
  Abrir(t.toStdString());
  config_.PlantillaActual = ParaTabla(t);
}

void TMarcoPlanti::BCrearPlantillaClick() {
  bool ok = false;
  const QString nombre = QInputDialog::getText(this, Tr("SNombre", "Nombre"), QString(), QLineEdit::Normal, {}, &ok);
  if (ok) CrearPlantilla(nombre);
}

// A blank name is ignored. If the template cannot be created, the reason is shown and the current
// one stays open.
void TMarcoPlanti::CrearPlantilla(const QString& nombre) {
  if (nombre.trimmed().isEmpty()) return;
  std::string error;
  if (!setup::CrearPlantilla(dm_.CarpetaPrograma, nombre.toStdString(), &error)) {
    dialogos_.mensaje(this, QString::fromStdString(error), Tr("SAtencion", "Atención"), Botones::Aceptar,
                      Icono::Exclamacion);
    return;
  }
  if (cbPlantillas->findText(nombre) < 0) cbPlantillas->addItem(nombre);
  // Without the blocker, setting the index would run cbPlantillasChange and open the template once
  // more, ahead of the Abrir below.
  QSignalBlocker b(cbPlantillas);
  cbPlantillas->setCurrentText(nombre);
  // In an editable combo setCurrentText changes just the text in the edit, so the index has to be
  // set as well.
  cbPlantillas->setCurrentIndex(cbPlantillas->findText(nombre));
  Abrir(nombre.toStdString());
  config_.PlantillaActual = ParaTabla(nombre);
}

TablaDatos& TMarcoPlanti::TablaPlActiva() {
  return activaNombres_ ? dm_.TablaNomAsgPl : dm_.TablaAsigCurPl;
}

// Gives the rows the numbers 1, 2, 3 and so on in the order the table has on entry, then leaves it
// ordered by N. The cursor goes back to the row it was on if its bookmark is still valid.
void TMarcoPlanti::Renumerar(TablaDatos& t) {
  if (!t.Active()) return;
  const dbf::Bookmark marca = t->bookmark();
  const std::string indice = t.Indice();
  // The order is taken first: numbering moves rows that are ordered by N.
  std::vector<dbf::Bookmark> orden;
  for (t->first(); !t->eof(); t->next()) orden.push_back(t->bookmark());
  int n = 0;
  {
    // The object lives until the end of this inner block, so it covers the posts of the loop but
    // not the change of index after it.
    auto copiando = dm_.Copiando();
    for (const dbf::Bookmark& b : orden) {
      // A row that can no longer be reached is skipped before n is raised, so it leaves no gap in
      // the numbers.
      if (!t->gotoBookmark(b)) continue;
      t->edit();
      campos::PonerEntero(t.T(), "N", ++n);
      t->post();
    }
  }
  t.SetIndice("N");
  if (!marca.empty() && t->bookmarkValid(marca)) t->gotoBookmark(marca);
}

void TMarcoPlanti::TabNomAsgEnter() {
  // Set first: DataSourceNomAsgPlDataChange returns at once while the flag is false, and the
  // colour samples would keep their old colours.
  activaNombres_ = true;
  Renumerar(dm_.TablaNomAsgPl);
  DBGridNomAsgPl->Modelo().Refrescar();
  DataSourceNomAsgPlDataChange();
}

// The names are read again because they may have been edited on the other page. The flag is
// cleared before the last call, which renumbers the subjects just when it is false.
void TMarcoPlanti::TabCursosEnter() {
  Renumerar(dm_.TablaNomAsgPl);
  CargarNombresPl();
  activaNombres_ = false;
  DatSourceNivCurPlDataChange();
}

void TMarcoPlanti::CargarNombresPl() {
  nombresPl_.clear();
  if (!dm_.TablaNomAsgPl.Active()) return;
  // A second table object on the same file does the reading, so the cursor of the one behind the
  // grid does not move.
  dbf::Table t(dm_.TablaNomAsgPl.Ruta());
  // emplace keeps the first entry, so of two rows with the same ABREV the earlier one read gives
  // the name. The key stays in the table's encoding, as NombrePl receives it from a row.
  for (t.first(); !t.eof(); t.next())
    nombresPl_.emplace(t.row().asString("ABREV"), DesdeTabla(t.row().asString("NOMBRE")));
}

QString TMarcoPlanti::NombrePl(const std::string& abrev) const {
  const auto i = nombresPl_.find(abrev);
  return i == nombresPl_.end() ? QString() : i->second;
}

// setText does not emit editingFinished, so showing a course never writes it back to the table.
// Without a current row both edits are emptied.
void TMarcoPlanti::MostrarCurso() {
  TablaDatos& nc = dm_.TablaNivCurPl;
  const bool hay = nc.Active() && !nc->isEmpty();
  EditNivel->setText(hay ? DesdeTabla(nc->row().asString("NIVEL")) : QString());
  EditCurso->setText(hay ? DesdeTabla(nc->row().asString("CURSO")) : QString());
}

// Brings the edits and the subjects grid in line with the current level/course. It has to be
// called after each move of that table's cursor made here, since nothing else resets the filter.
void TMarcoPlanti::DatSourceNivCurPlDataChange() {
  TablaDatos& nc = dm_.TablaNivCurPl;
  TablaDatos& ac = dm_.TablaAsigCurPl;
  if (!nc.Active() || !ac.Active()) return;
  MostrarCurso();
  // For a new course the cursor still stands on some stored row. Leaving the key empty keeps that
  // row's subjects from being shown as if they belonged to the new one.
  const std::string nivcur = cursoNuevo_ || nc->isEmpty() ? std::string() : nc->row().asString("NIVCUR");
  // The key is captured by value because the filter stays in use after this method returns.
  ac.SetFiltro([nivcur](const dbf::RowView& r) { return r.asString("NIVCUR") == nivcur; });
  ac.SetFiltrado(true);
  // Done after the filter is set, and skipped while the names page is active; TabCursosEnter does
  // it on the way in.
  if (!activaNombres_) Renumerar(ac);
  DBGridAsigCurPl->Modelo().Refrescar();
}

// True means that nothing is left waiting: the course was stored, there was none, or the table is
// closed. False leaves cursoNuevo_ set and the typed texts in place, so the user can correct them
// and try again.
bool TMarcoPlanti::GuardarCursoNuevo() {
  TablaDatos& nc = dm_.TablaNivCurPl;
  if (!cursoNuevo_ || !nc.Active()) return true;
  // The refusal's message takes the focus from the edit being left, which
  // asks to store the level/course again: that second call waits for the first.
  if (guardandoCurso_) return false;
  guardandoCurso_ = true;
  // Clears the flag on whichever way out is taken, an exception included; left set, it would
  // refuse later attempts to store.
  struct Guardando {
    bool& b;
    ~Guardando() { b = false; }
  } guardando{guardandoCurso_};
  bool guardado = false;
  try {
    // An edit still open on another row is dropped, so that the append starts from browsing.
    if (nc->state() != dbf::Table::State::Browse) nc->cancel();
    nc->append();
    campos::Poner(nc.T(), "NIVEL", ParaTabla(EditNivel->text().trimmed()));
    campos::Poner(nc.T(), "CURSO", ParaTabla(EditCurso->text().trimmed()));
    // The record rule builds NIVCUR and refuses a level/course that exists;
    // the edits keep what was typed, for the user to change.
    guardado = nc->post();
  } catch (const dbf::Abort&) {
    guardado = false;
  }
  if (!guardado) {
    // Removes the unposted row from the table; what was typed survives in the edits.
    nc->cancel();
    return false;
  }
  // Cleared before the refresh, which would otherwise take the course for a new one and use an
  // empty key instead of the NIVCUR just built.
  cursoNuevo_ = false;
  DatSourceNivCurPlDataChange();
  return true;
}

// Subjects are tied to a course by its key, which a new course gets when it is posted. So entering
// the grid first sends the user back to the blank edit, level before course, or stores the course
// if both are filled.
void TMarcoPlanti::DBGridAsigCurPlEnter() {
  if (!cursoNuevo_) return;
  if (EditNivel->text().trimmed().isEmpty()) {
    EditNivel->setFocus();
    return;
  }
  if (EditCurso->text().trimmed().isEmpty()) {
    EditCurso->setFocus();
    return;
  }
  GuardarCursoNuevo();
}

void TMarcoPlanti::NavegadorNivCurClick(AccionNavegador a) {
  TablaDatos& nc = dm_.TablaNivCurPl;
  if (!nc.Active()) return;
  // Leaving a new level/course stores it when it can be stored, else drops it.
  if (cursoNuevo_ && a != AccionNavegador::Insertar) {
    // The tests run left to right: a course with a blank edit is dropped without trying to store
    // it. A successful store clears the flag by itself, so this covers the failures.
    if (EditNivel->text().trimmed().isEmpty() || EditCurso->text().trimmed().isEmpty() || !GuardarCursoNuevo())
      cursoNuevo_ = false;
  }
  switch (a) {
    case AccionNavegador::Insertar:
      cursoNuevo_ = true;
      // The refresh comes before the edits are cleared because it writes the texts of the current
      // row into them. Nothing is appended to the table yet.
      DatSourceNivCurPlDataChange();
      EditNivel->clear();
      EditCurso->clear();
      EditNivel->setFocus();
      return;
    case AccionNavegador::Borrar: {
      if (nc->isEmpty()) return;
      const QString curso = DesdeTabla(nc->row().asString("NIVEL")) + " " + DesdeTabla(nc->row().asString("CURSO"));
      if (dialogos_.mensaje(this, Tr("SwwBorrarRegistro", "¿Borrar registro actual?") + "\n" + curso,
                            Tr("SAtencion", "Atención"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
        return;
      // Its subjects stay in the template's table.
      nc->deleteRow();
      break;
    }
    case AccionNavegador::PonerMarca:
      // Marking does not move the cursor, so it returns without the refresh at the end.
      if (!nc->isEmpty()) marcaCurso_ = nc->bookmark();
      return;
    case AccionNavegador::IrAMarca:
      // There may be no mark yet, or its row may have gone since; in both cases the cursor stays
      // where it is.
      if (marcaCurso_.empty() || !nc->bookmarkValid(marcaCurso_)) return;
      nc->gotoBookmark(marcaCurso_);
      break;
    case AccionNavegador::Buscar: {
      TBuscarRegistro b(dm_.TablaNivCurPlList.Ruta(), "NIVCUR",
                        {{"NIVCUR", "Nivel/Curso"}, {"NIVEL", "Nivel"}, {"CURSO", "Curso"}}, Tr("SCurso", "Ccurso"),
                        nc->isEmpty() ? std::string() : std::string(nc->row().asString("NIVCUR")), this);
      b.setObjectName("wwSearchDialogNivCur");
      if (dialogos_.ejecutar(&b) != QDialog::Accepted || b.Clave().empty()) return;
      const std::string clave = b.Clave();
      // Walks the table until the chosen key turns up. If it does not, the walk ends past the last
      // row, and the next step moves back onto a real one.
      for (nc->first(); !nc->eof(); nc->next())
        if (nc->row().asString("NIVCUR") == clave) break;
      if (nc->eof()) nc->last();
      break;
    }
    default:
      MoverTabla(nc.T(), a);
      break;
  }
  DatSourceNivCurPlDataChange();
}

// The question belongs to Ctrl+Del alone: the menu's action calls MSuprimirLineaClick directly and
// deletes without asking.
void TMarcoPlanti::BorrarConConfirmacion() {
  TablaDatos& t = TablaPlActiva();
  if (!t.Active() || t->isEmpty()) return;
  if (dialogos_.mensaje(this, Tr("SwwBorrarRegistro", "¿Borrar registro actual?"), Tr("SAtencion", "Atención"),
                        Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
    return;
  MSuprimirLineaClick();
}

void TMarcoPlanti::MInsertarClick() {
  TablaDatos& t = TablaPlActiva();
  if (!t.Active()) return;
  RejillaTabla* r = activaNombres_ ? DBGridNomAsgPl : DBGridAsigCurPl;
  // The table's cursor is lined up with the grid before N is read, because the number must come
  // from the row the user is on.
  r->SincronizarCursor();
  // Set before the append so that it is in place when the row is created: with the cursor on row 5
  // it is 5, and in an empty table 1.
  dm_.NRegistroNuevo = t->isEmpty() ? 1 : static_cast<int32_t>(t->row().asInt("N"));
  t->append();
  // A refused row is cancelled, so the table does not stay in the middle of an insertion.
  if (!t->post()) t->cancel();
  r->Modelo().Refrescar();
  r->SeguirCursor();
}

void TMarcoPlanti::MSuprimirLineaClick() {
  TablaDatos& t = TablaPlActiva();
  if (!t.Active() || t->isEmpty()) return;
  RejillaTabla* r = activaNombres_ ? DBGridNomAsgPl : DBGridAsigCurPl;
  // Must come before deleteRow, which acts on the table's current row and not on the grid's
  // selection.
  r->SincronizarCursor();
  t->deleteRow();
  r->Modelo().Refrescar();
}

void TMarcoPlanti::DataSourceNomAsgPlDataChange() {
  TablaDatos& t = dm_.TablaNomAsgPl;
  if (!activaNombres_ || !t.Active() || t->isEmpty()) return;
  DBGridNomAsgPl->SincronizarCursor();
  // Starts from the colours on show and lets LeerColoresFila work on them, then gives both samples
  // the same result.
  ColoresCelda c = ShapeMuestra->Colores();
  LeerColoresFila(t, c);
  ShapeMuestra->Poner(c);
  ShapeMuestraSolido->Poner(c);
}

void TMarcoPlanti::BColorAsigClick() {
  TablaDatos& t = dm_.TablaNomAsgPl;
  if (!activaNombres_ || !t.Active() || t->isEmpty()) return;
  // The chooser is handed the table itself, so its cursor has to stand on the row selected in the
  // grid.
  DBGridNomAsgPl->SincronizarCursor();
  // The subject colour dialog: background, letter colour and brush style.
  ColoresCelda c;
  ElegirColoresFila(this, &t, Tr("SColorAsigHor", "Color de la asignatura en el horario"), ShapeMuestra,
                    ShapeMuestraSolido, c);
}

}  // namespace vardes::ui
