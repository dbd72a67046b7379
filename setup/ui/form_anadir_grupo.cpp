/*
 * Runs the dialog that builds a group from a template's level and course, with the real work done
 * by logica_. Choosing a course or typing the group letter proposes an abbreviation, a new
 * abbreviation loads the group into logica_, and MostrarListas repaints the lists from the result.
 * Picking an existing group goes the other way: it loads the group and fills the edits, with
 * cargando_ raised so they do not start the first chain again. The items of the course combo and
 * cursos_ must stay in the same order, since the handlers use the combo's index to look up the
 * course.
 */
#include "setup/ui/form_anadir_grupo.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "entry/ui/ficha_registro.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/plantillas.h"
#include "setup/ui/comun.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;
using setupui::Etiqueta;

namespace {

QToolButton* Flecha(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QToolButton(padre);
  b->setObjectName(nombre);
  b->setText(QString::fromUtf8(texto));
  b->setMinimumWidth(36);
  return b;
}

}  // namespace

// The order of construction counts: the template is opened before the courses are read, and most
// signals are connected only after the widgets they use exist and are filled. The first load is
// therefore started by hand at the end.
TFormAnadirGrupo::TFormAnadirGrupo(TDataMod& dm, const Modelo& m, const std::string& plantillaActual,
                                   Dialogos& dialogos, QWidget* padre)
    : QDialog(padre), dm_(dm), dialogos_(dialogos), logica_(std::make_unique<setup::GrupoDesdePlantilla>(dm, m)) {
  setObjectName("FormAnadirGrupo");
  setWindowTitle(QString::fromUtf8("Añadir grupo"));
  auto* LExplica = Etiqueta(this, "LExplica",
                            "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se "
                            "mostrarán las asig optativas a la izquierda y las comunes a la derecha. Ahora puede "
                            "añadir las asig. optativas. 3-Pulse crear grupo");
  LExplica->setWordWrap(true);

  // The template opened at creation; the list shows every template.
  const auto plantillas = setup::ListarPlantillas(dm.CarpetaPrograma);
  const std::string actual = setup::PlantillaElegida(plantillas, plantillaActual);
  cbPlantillas = new QComboBox(this);
  cbPlantillas->setObjectName("cbPlantillas");
  for (const auto& p : plantillas) cbPlantillas->addItem(QString::fromStdString(p));
  cbPlantillas->setCurrentText(QString::fromStdString(actual));
  // Called directly because the combo's signal is connected only afterwards, so setting its text
  // above opened nothing.
  logica_->Abrir(actual);
  // cursos_ is replaced before the combo is cleared because clear() and the first addItem both
  // change the current index, and that runs wwDBLookupComboNivCurChange. With two courses the
  // handler runs for index -1 and then for 0, so the new template's first course gets loaded
  // without a further call.
  connect(cbPlantillas, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    logica_->Abrir(t.toStdString());
    cursos_ = logica_->Cursos();
    wwDBLookupComboNivCur->clear();
    for (const auto& c : cursos_) wwDBLookupComboNivCur->addItem(DesdeTabla(c.NivCur));
  });

  wwDBLookupComboNivCur = new QComboBox(this);
  wwDBLookupComboNivCur->setObjectName("wwDBLookupComboNivCur");
  cursos_ = logica_->Cursos();
  for (const auto& c : cursos_) wwDBLookupComboNivCur->addItem(DesdeTabla(c.NivCur));
  lnivelcur = Etiqueta(this, "lnivelcur", "----");
  EdTurno = new QLineEdit(this);
  EdTurno->setObjectName("EdTurno");
  EdTurno->setMaxLength(1);
  EdTurno->setMaximumWidth(50);
  EdGrupo = new QLineEdit(this);
  EdGrupo->setObjectName("EdGrupo");
  EdGrupo->setMaxLength(1);
  EdGrupo->setMaximumWidth(50);
  EdAbrev = new QLineEdit(this);
  EdAbrev->setObjectName("EdAbrev");
  EdAbrev->setMaxLength(10);

  // The number of rows is fixed by the logic's constant, and MostrarListas fills exactly that
  // many, so rows without a subject are part of the grid.
  SGOptativas = new QTableWidget(setup::GrupoDesdePlantilla::kFilasOptativas, 2, this);
  SGOptativas->setObjectName("SGOptativas");
  SGOptativas->horizontalHeader()->hide();
  SGOptativas->verticalHeader()->hide();
  SGOptativas->verticalHeader()->setDefaultSectionSize(SGOptativas->fontMetrics().height() + 6);
  SGOptativas->setColumnWidth(0, 40);
  SGOptativas->setColumnWidth(1, 180);
  SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
  SGOptativas->setMinimumWidth(240);

  auto* SBDer = Flecha(this, "SBDer", ">");
  auto* SBDerTodo = Flecha(this, "SBDerTodo", ">>");
  auto* SBIzq = Flecha(this, "SBIzq", "<");
  auto* SIzqTodo = Flecha(this, "SIzqTodo", "<<");

  // The grid is given logica_'s own working table and not a copy. What the logic changes there is
  // shown after Refrescar, and the handlers that act on the current line first bring the table's
  // cursor to the grid's row.
  DBGridAsigGrup = new RejillaDatos(logica_->Trabajo().T(),
                                    {{"ASIG", 6, Tr("SAsig", "Asig.")},
                                     {"PROF", 6, Tr("SProf", "Prof.")},
                                     {"NHORAS", 4, Tr("SNHor", "Nº~Hor")},
                                     {"SESI", 10, Tr("SSesiones", "Sesiones")}},
                                    "DBGridAsigGrup", this);
  // A double quote typed in the hours or pattern column is "½".
  static_cast<RejillaDatos*>(DBGridAsigGrup)->ConMascaras = true;
  // Subjects and teachers are chosen among those of the data set.
  static_cast<RejillaDatos*>(DBGridAsigGrup)->Lista = [this](const std::string& campo) {
    // The table is read each time the list is asked for, so the choices follow its present
    // contents. The abbreviation is the value and the name goes beside it.
    if (campo == "ASIG") return setupui::ListaTabla(dm_.TablaNomAsg.Ruta(), "ABREV", "ABREV", "NOMBRE");
    if (campo == "PROF") return setupui::ListaTabla(dm_.TablaProf.Ruta(), "ABREV", "ABREV", "NOMBRE");
    return std::vector<ElementoLista>{};
  };
  DBGridAsigGrup->AjustarAnchos();
  DBGridAsigGrup->setMinimumWidth(260);
  // The navigator of the group's lines: moves, insert, delete (asked first).
  auto* wwDBNavigatorAsigGrup =
      new Navegador("wwDBNavigatorAsigGrup",
                    BotonesNavegador("wwDBNavigatorAsigGrup",
                                     {{AccionNavegador::Insertar, "wwDBNavigatorAsigGrupInsert"},
                                      {AccionNavegador::Borrar, "wwDBNavigatorAsigGrupDelete"}},
                                     false),
                    this);
  connect(wwDBNavigatorAsigGrup, &Navegador::Pulsado, this, &TFormAnadirGrupo::NavegadorAsigGrupClick);

  wwDBGridGrupos = new QTableWidget(0, 5, this);
  wwDBGridGrupos->setObjectName("wwDBGridGrupos");
  wwDBGridGrupos->setHorizontalHeaderLabels(
      {Tr("SAbrev", "Abrev"), "T", Tr("SNivel", "Nivel"), Tr("SCurso", "Curso"), Tr("SGrupo", "Grupo")});
  wwDBGridGrupos->verticalHeader()->hide();
  wwDBGridGrupos->verticalHeader()->setDefaultSectionSize(wwDBGridGrupos->fontMetrics().height() + 6);
  wwDBGridGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  wwDBGridGrupos->setSelectionBehavior(QAbstractItemView::SelectRows);
  wwDBGridGrupos->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int c = 0; c < 5; ++c) wwDBGridGrupos->setColumnWidth(c, c == 0 ? 60 : 48);
  wwDBGridGrupos->setMinimumWidth(270);
  // The navigator of the groups: moves and delete.
  auto* wwDBNavigatorGrupos = new Navegador(
      "wwDBNavigatorGrupos",
      BotonesNavegador("wwDBNavigatorGrupos", {{AccionNavegador::Borrar, "wwDBNavigatorGruposDelete"}}, false), this);

  auto* BCrearGrupo = new QPushButton("3 - Crear grupo", this);
  BCrearGrupo->setObjectName("BCrearGrupo");
  auto* BSalir = new QPushButton("&Salir", this);
  BSalir->setObjectName("BSalir");

  // Connected after the combo was filled, so adding its items during construction does not load
  // anything.
  connect(wwDBLookupComboNivCur, &QComboBox::currentIndexChanged, this, &TFormAnadirGrupo::wwDBLookupComboNivCurChange);
  // EdGrupo uses textEdited, so only typing makes a proposal. EdAbrev uses textChanged, so an
  // abbreviation typed by hand and one proposed by code both load the group. Changing either
  // signal would break this chain or make it run when the edits are merely being filled.
  connect(EdGrupo, &QLineEdit::textEdited, this, &TFormAnadirGrupo::EdGrupoChange);
  connect(EdAbrev, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdAbrevChange);
  connect(SBDer, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerClick);
  connect(SBDerTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerTodoClick);
  connect(SBIzq, &QToolButton::clicked, this, &TFormAnadirGrupo::SBIzqClick);
  connect(SIzqTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SIzqTodoClick);
  connect(BCrearGrupo, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
  connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
  connect(wwDBGridGrupos, &QTableWidget::itemSelectionChanged, this, &TFormAnadirGrupo::wwDBGridGruposRowChanged);
  connect(wwDBNavigatorGrupos, &Navegador::Pulsado, this, [this](AccionNavegador a) {
    const int n = wwDBGridGrupos->rowCount();
    // Delete is handled before the check for an empty grid because BBorrarGrupoClick makes its own
    // check for a current row.
    if (a == AccionNavegador::Borrar) {
      BBorrarGrupoClick();
      return;
    }
    if (n == 0) return;
    const int f = wwDBGridGrupos->currentRow();
    // Moves are held within the rows. With 5 rows, previous from row 0 gives max(0, -1) = 0 and
    // next from row 4 gives min(4, 5) = 4, both of which leave the row as it is. With no current
    // row (-1), previous and next both go to row 0.
    const int destino = a == AccionNavegador::Primero     ? 0
                        : a == AccionNavegador::Anterior  ? std::max(0, f - 1)
                        : a == AccionNavegador::Siguiente ? std::min(n - 1, f + 1)
                                                          : n - 1;
    // Changing the current cell also changes the selection, and so loads that group through
    // wwDBGridGruposRowChanged.
    if (destino != f) wwDBGridGrupos->setCurrentCell(destino, 0);
  });

  auto* cabecera = new QGridLayout;
  cabecera->addWidget(Etiqueta(this, "LPlantillaActual", "Plantilla actual:"), 0, 0);
  cabecera->addWidget(cbPlantillas, 0, 1);
  cabecera->addWidget(Etiqueta(this, "LNivelCurso", "Nivel/Curso:"), 0, 2);
  cabecera->addWidget(wwDBLookupComboNivCur, 0, 3);
  cabecera->addWidget(lnivelcur, 0, 4);
  cabecera->addWidget(Etiqueta(this, "LTurno", "Turno:"), 1, 0);
  cabecera->addWidget(EdTurno, 1, 1);
  cabecera->addWidget(Etiqueta(this, "LGrupo", "Grupo:"), 1, 2);
  cabecera->addWidget(EdGrupo, 1, 3);
  cabecera->addWidget(Etiqueta(this, "LAbrev", "Abreviatura:"), 1, 4);
  cabecera->addWidget(EdAbrev, 1, 5);

  auto* izquierda = new QVBoxLayout;
  izquierda->addWidget(Etiqueta(this, "Label1", "Optativas"));
  izquierda->addWidget(SGOptativas);
  auto* flechas = new QVBoxLayout;
  flechas->addStretch();
  for (QToolButton* b : {SBDer, SBDerTodo, SBIzq, SIzqTodo}) flechas->addWidget(b);
  flechas->addStretch();
  auto* centro = new QVBoxLayout;
  centro->addWidget(Etiqueta(this, "Label2", "Asignaturas del grupo"));
  centro->addWidget(DBGridAsigGrup);
  centro->addWidget(wwDBNavigatorAsigGrup, 0, Qt::AlignLeft);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(Etiqueta(this, "Label3", "Grupos creados"));
  derecha->addWidget(wwDBGridGrupos);
  derecha->addWidget(wwDBNavigatorGrupos, 0, Qt::AlignLeft);
  auto* cuerpo = new QHBoxLayout;
  cuerpo->addLayout(izquierda);
  cuerpo->addLayout(flechas);
  cuerpo->addLayout(centro, 1);
  cuerpo->addLayout(derecha);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(BCrearGrupo);
  pie->addWidget(BSalir);
  // Created on the dialog, this is its top layout. The layouts added to it become its children, so
  // they are deleted with the dialog and not by hand.
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(LExplica);
  capa->addLayout(cabecera);
  capa->addLayout(cuerpo, 1);
  capa->addLayout(pie);
  resize(980, 560);

  // Starts the usual chain once: course label, proposed abbreviation, load and repaint.
  wwDBLookupComboNivCurChange();
  MostrarListas();
}

TFormAnadirGrupo::~TFormAnadirGrupo() = default;

// Gives an empty key when no course is selected, which is the case for a moment while the combo is
// being refilled.
std::string TFormAnadirGrupo::NivCurActual() const {
  const int i = wwDBLookupComboNivCur->currentIndex();
  return i >= 0 && i < static_cast<int>(cursos_.size()) ? cursos_[static_cast<std::size_t>(i)].NivCur : std::string();
}

// Without a valid course the label keeps its last text, but the proposal is still made, with level
// and course empty.
void TFormAnadirGrupo::wwDBLookupComboNivCurChange() {
  const int i = wwDBLookupComboNivCur->currentIndex();
  if (i >= 0 && i < static_cast<int>(cursos_.size()))
    lnivelcur->setText(
        DesdeTabla(cursos_[static_cast<std::size_t>(i)].Nivel + " " + cursos_[static_cast<std::size_t>(i)].Curso));
  EdGrupoChange();
}

// Builds the proposal from the turn, the chosen course and the group letter as they stand now. It
// replaces whatever abbreviation was in the edit, including one typed by hand.
void TFormAnadirGrupo::EdGrupoChange() {
  if (cargando_) return;
  const int i = wwDBLookupComboNivCur->currentIndex();
  const bool hay = i >= 0 && i < static_cast<int>(cursos_.size());
  const std::string nivel = hay ? cursos_[static_cast<std::size_t>(i)].Nivel : std::string();
  const std::string curso = hay ? cursos_[static_cast<std::size_t>(i)].Curso : std::string();
  const QString abrev = DesdeTabla(
      setup::GrupoDesdePlantilla::ProponerAbrev(ParaTabla(EdTurno->text()), nivel, curso, ParaTabla(EdGrupo->text())));
  // setText with the same text emits no textChanged, so the load is called directly; the course
  // may have changed even if the abbreviation did not. With a different text the signal does the
  // loading, and a direct call as well would load twice.
  if (abrev == EdAbrev->text())
    EdAbrevChange();
  else
    EdAbrev->setText(abrev);
}

// Runs on each change of the text, so typing an abbreviation loads after every character. The text
// is trimmed here and again in BCrearGrupoClick, so that both use the same name.
void TFormAnadirGrupo::EdAbrevChange() {
  if (cargando_) return;
  logica_->Cargar(ParaTabla(EdAbrev->text().trimmed()), NivCurActual());
  MostrarListas();
}

// Repaints optional subjects, group lines and existing groups from their sources. Handlers call it
// after changing logica_, because the two plain grids hold copies of the text and do not follow
// the data by themselves.
void TFormAnadirGrupo::MostrarListas() {
  const auto& o = logica_->Optativas();
  for (int f = 0; f < setup::GrupoDesdePlantilla::kFilasOptativas; ++f) {
    // setItem deletes the item it replaces, so new items on every repaint do not pile up.
    SGOptativas->setItem(f, 0, new QTableWidgetItem(DesdeTabla(o[static_cast<std::size_t>(f)].Abrev)));
    SGOptativas->setItem(f, 1, new QTableWidgetItem(DesdeTabla(o[static_cast<std::size_t>(f)].Nombre)));
  }
  // Gives the optional list a current row the first time; later repaints leave the user's row
  // alone.
  if (SGOptativas->currentRow() < 0) SGOptativas->setCurrentCell(0, 0);
  DBGridAsigGrup->Modelo().Refrescar();
  // The groups of the data set, on the group being built or loaded.
  QSignalBlocker b(wwDBGridGrupos);
  const QString actual = EdAbrev->text().trimmed();
  // Signals are blocked at this point because emptying the grid and choosing a row would otherwise
  // run wwDBGridGruposRowChanged, which loads a group and calls this method again.
  wwDBGridGrupos->setRowCount(0);
  // The table is opened and read anew on each repaint, so a group just created or deleted shows at
  // once.
  dbf::Table g(dm_.TablaGrup.Ruta());
  g.setTag("N");
  for (g.first(); !g.eof(); g.next()) {
    const int f = wwDBGridGrupos->rowCount();
    wwDBGridGrupos->insertRow(f);
    int c = 0;
    for (const char* campo : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"})
      wwDBGridGrupos->setItem(f, c++, new QTableWidgetItem(DesdeTabla(g.row().asString(campo))));
    // Column 0 holds ABREV, set just above. The match is exact, letter case included; for a new
    // abbreviation no row is chosen.
    if (!actual.isEmpty() && wwDBGridGrupos->item(f, 0)->text() == actual) wwDBGridGrupos->setCurrentCell(f, 0);
  }
}

// With no current row, currentRow() is -1 and the first optional subject is taken instead.
void TFormAnadirGrupo::SBDerClick() {
  logica_->PasarDerecha(std::max(0, SGOptativas->currentRow()));
  MostrarListas();
}

void TFormAnadirGrupo::SBDerTodoClick() {
  logica_->PasarTodoDerecha();
  MostrarListas();
}

// PasarIzquierda takes no row, so the line to move is given by the working table's cursor. Without
// the synchronisation first, it could act on another line than the one chosen in the grid.
void TFormAnadirGrupo::SBIzqClick() {
  DBGridAsigGrup->SincronizarCursor();
  logica_->PasarIzquierda();
  MostrarListas();
}

// Moves every line, so unlike SBIzqClick it needs no cursor brought into place.
void TFormAnadirGrupo::SIzqTodoClick() {
  logica_->PasarTodoIzquierda();
  MostrarListas();
}

// Gathers the group's data, asks logica_ what would change, and writes only after that. A new
// group is created at once; an existing one first gets a list of the changes and a question.
// Nothing is stored before CrearGrupo, so each earlier return leaves the data set as it was.
void TFormAnadirGrupo::BCrearGrupoClick() {
  DBGridAsigGrup->SincronizarCursor();
  const int i = wwDBLookupComboNivCur->currentIndex();
  const bool hay = i >= 0 && i < static_cast<int>(cursos_.size());
  // The fields are given by position, so their order must follow DatosGrupo. Level and course come
  // from cursos_ in the table's encoding, while the edits go through ParaTabla.
  setup::GrupoDesdePlantilla::DatosGrupo g{ParaTabla(EdAbrev->text().trimmed()), ParaTabla(EdTurno->text()),
                                           hay ? cursos_[static_cast<std::size_t>(i)].Nivel : std::string(),
                                           hay ? cursos_[static_cast<std::size_t>(i)].Curso : std::string(),
                                           ParaTabla(EdGrupo->text())};
  // Over an existing group, what changes is named first, and nothing is
  // written when nothing would change.
  const setup::GrupoDesdePlantilla::CambiosGrupo c = logica_->Cambios(g.Abrev);
  // Returns without repainting, since neither the working lines nor the groups have changed.
  if (c.Nada()) {
    dialogos_.mensaje(this,
                      Tr("SGrupoSinCambios", "El grupo «%s» ya tiene estas asignaturas: no se cambia nada.")
                          .replace("%s", EdAbrev->text().trimmed()),
                      Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Informacion);
    return;
  }
  if (c.Existe) {
    QString texto = Tr("SGrupoCambia", "El grupo «%s» ya existe. Crear grupo hará estos cambios:")
                        .replace("%s", EdAbrev->text().trimmed());
    // Adds a heading and its lines only when there are any, so a change that only adds lines shows
    // no heading for removals. The lines are taken as UTF-8, unlike table texts, which go through
    // DesdeTabla.
    auto lista = [&](const char* clave, const char* defecto, const std::vector<std::string>& v) {
      if (v.empty()) return;
      texto += "\n\n" + Tr(clave, defecto);
      for (const std::string& l : v) texto += "\n  " + QString::fromStdString(l);
    };
    lista("SGrupoQuita", "Se quitan las líneas:", c.Quita);
    lista("SGrupoPone", "Se añaden las líneas:", c.Pone);
    lista("SGrupoCambiaLineas", "Se cambian las líneas:", c.Cambia);
    // Placed sessions are mentioned only when some would leave the timetable, because that loss
    // does not show in the lists of lines above.
    if (c.Colocadas > 0)
      texto += "\n\n" + Tr("SGrupoColocadas", "Salen del horario %d sesiones colocadas de las líneas que se quitan.")
                            .replace("%d", QString::number(c.Colocadas));
    texto += "\n\n" + Tr("SContinuar", "¿Continuar?");
    if (dialogos_.mensaje(this, texto, Tr("SAtencion", "Atención"), Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
      return;
  }
  // An empty text means success. The lists are repainted in both cases, so the screen shows what
  // is really stored even after an error.
  const std::string error = logica_->CrearGrupo(g);
  if (!error.empty())
    dialogos_.mensaje(this, QString::fromStdString(error), Tr("SAtencion", "Atención"), Botones::Aceptar,
                      Icono::Exclamacion);
  MostrarListas();
}

// Copies a chosen group into the edits and the working lines. The cells must be read before
// MostrarListas, which empties and refills this same grid.
void TFormAnadirGrupo::wwDBGridGruposRowChanged() {
  const int f = wwDBGridGrupos->currentRow();
  // A cleared selection can leave no current row, and then there is no group to load.
  if (f < 0) return;
  auto celda = [&](int c) { return wwDBGridGrupos->item(f, c) ? wwDBGridGrupos->item(f, c)->text() : QString(); };
  // Columns 2 and 3 are NIVEL and CURSO; joined without a space they form the course key, so "ESO"
  // and "1" give "ESO1", as in the template's NIVCUR.
  logica_->Cargar(ParaTabla(celda(0)), ParaTabla(celda(2) + celda(3)));
  // The edits show the group without proposing or loading again.
  cargando_ = true;
  EdTurno->setText(celda(1));
  EdGrupo->setText(celda(4));
  EdAbrev->setText(celda(0));
  // Lowered only after all three edits are set. EdAbrev's textChanged fires even when code sets
  // the text, and without the flag it would load again using the combo's course instead of this
  // group's.
  cargando_ = false;
  MostrarListas();
}

// Works straight on the working table and then brings the grid into line with it. An insertion or
// a deletion here changes the lines being prepared, and BCrearGrupoClick is what turns them into
// the group.
void TFormAnadirGrupo::NavegadorAsigGrupClick(AccionNavegador a) {
  dbf::Table& t = logica_->Trabajo().T();
  if (!t.isOpen()) return;
  DBGridAsigGrup->SincronizarCursor();
  if (a == AccionNavegador::Insertar) {
    // A new row still being edited is posted at once. If the post is refused, the cancel drops the
    // row, so the table is not left in the middle of an edit.
    if (t.append() && t.state() != dbf::Table::State::Browse && !t.post()) t.cancel();
  } else if (a == AccionNavegador::Borrar) {
    // Leaves before the question when there is no current record to delete.
    if (t.isEmpty() || t.recordNumber() <= 0) return;
    if (dialogos_.mensaje(this, Tr("SwwBorrarRegistro", "¿Borrar registro actual?"), Tr("SAtencion", "Atención"),
                          Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
      return;
    t.deleteRow();
  } else {
    MoverTabla(t, a);
  }
  // The model is refreshed before the grid follows the cursor, because an insertion or deletion
  // has changed the rows among which the cursor's place is sought.
  DBGridAsigGrup->Modelo().Refrescar();
  DBGridAsigGrup->SeguirCursor();
}

// The group is passed on by the abbreviation shown in its row. Without a current row nothing is
// asked, and after deletion MostrarListas reads the groups again, so the row disappears.
void TFormAnadirGrupo::BBorrarGrupoClick() {
  const int f = wwDBGridGrupos->currentRow();
  if (f < 0 || !wwDBGridGrupos->item(f, 0)) return;
  if (dialogos_.mensaje(this, Tr("SwwBorrarRegistro", "¿Borrar registro actual?"), Tr("SAtencion", "Atención"),
                        Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
    return;
  logica_->BorrarGrupo(ParaTabla(wwDBGridGrupos->item(f, 0)->text()));
  MostrarListas();
}

}  // namespace vardes::ui
