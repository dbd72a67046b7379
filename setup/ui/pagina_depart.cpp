/*
 * Shows and edits the planning lines of one department at a time, beside its teachers and total
 * hours, and moves those lines to and from the subject lines and an exchange folder. The
 * department code held by the page drives everything: showing the page or using the navigator
 * picks it, then the planning table is filtered and renumbered for it and the totals are redone.
 * The lines live both in that table and in the data model, so a single edit is read into its model
 * slot at once. Commands that work on the model first read the planning table into it, and load
 * the tables from it once it has changed.
 */
#include "setup/ui/pagina_depart.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "core/configuracion.h"
#include "entry/propagacion.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/dbf/table.h"
#include "platform/errores.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/intercambio_depart.h"
#include "setup/planificacion_depart.h"
#include "setup/textos.h"
#include "setup/ui/buscar_registro.h"
#include "setup/ui/comun.h"
#include "tables/campos.h"
#include "tables/modulo.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;
using marco::Tr;
using setupui::Etiqueta;

// Held in a replaceable function object, so the folder choice can be swapped without touching the
// commands. Export and import both go through it and take an empty string, which Qt's dialog gives
// on cancel, as the sign to stop.
std::function<QString(QWidget*, const QString&)> TPaginaDepart::ElegirCarpeta =
    [](QWidget* padre, const QString& titulo) { return QFileDialog::getExistingDirectory(padre, titulo); };

namespace {

// The columns with their titles in the current language.
std::vector<ColumnaRejilla> Columnas() {
  // The order matters here: these twelve fixed columns take positions 0 to 11, and PRIMERA_PROF is
  // 12 because of them. Adding or removing one without changing that constant would put the
  // teacher band over the wrong columns. N and THORAS carry the extra flag, and both are filled in
  // by this page's own code.
  std::vector<ColumnaRejilla> c = {{"N", 4, Tr("SNum", "Nº"), true},
                                   {"MARCA", 4, Tr("SActiva", "Act~iva")},
                                   {"ASIG", 6, Tr("SAsig", "Asig.")},
                                   {"NIVEL", 5, Tr("SNivel", "Nivel")},
                                   {"CURSO", 3, Tr("SCurso", "Curso")},
                                   {"NHORAS", 4, Tr("SNHor", "Nº~Hor")},
                                   {"SESI", 8, Tr("SSesiones", "Sesiones")},
                                   {"TIPO", 3, Tr("STipo", "Tipo")},
                                   {"NGRUPOS", 4, Tr("SNumGrup", "Num~grupos")},
                                   {"THORAS", 5, "Total~horas", true},
                                   {"GRUPOS", 10, Tr("SGruposSepComas", "Grupos~(separados por comas)")},
                                   {"PROFINDET", 4, Tr("SProfIndet", "Prof~indet")}};
  // Adds ten groups of three, which makes 42 columns in all. Teacher k starts at 12 + 3 * (k - 1),
  // so teacher 1 has columns 12 to 14 and teacher 10 has 39 to 41. BandaProfesores relies on the
  // three columns of a group staying together and in this sequence.
  for (int k = 1; k <= 10; ++k) {
    c.push_back({"PR" + std::to_string(k), 6, Tr("SProf", "Prof.")});
    c.push_back({"NGR" + std::to_string(k), 3, "NGr"});
    c.push_back({"GR" + std::to_string(k), 8, Tr("SGrupos", "Grupos")});
  }
  return c;
}

// The title of the department's teacher list, as the grids title their teachers.
QString TituloProfesores() {
  return Tr("SProfe", "Profesor");
}

// The first column of teacher k's group (PRk, NGRk, GRk).
constexpr int PRIMERA_PROF = 12;

// A band over the grid's titles naming each teacher's group of three columns;
// it follows the columns as they are resized and scrolled.
class BandaProfesores : public QWidget {
 public:
  // The grid is kept as a plain pointer and is not owned, so it has to outlive the band's
  // painting. The band is the context object of both connections, so Qt drops them when the band
  // is destroyed.
  BandaProfesores(QTableView* rejilla, QWidget* padre) : QWidget(padre), rejilla_(rejilla) {
    setObjectName("BandaProfesores");
    setFixedHeight(fontMetrics().height() + 6);
    connect(rejilla->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
    connect(rejilla->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  }
  // The title over teacher k's columns (1..10).
  static QString Titulo(int k) { return "Profesor " + QString::number(k); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QHeaderView* h = rejilla_->horizontalHeader();
    // Where the grid's cells start, in this band's coordinates (both sit in one window).
    const int desde = rejilla_->viewport()->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // Columns scrolled off to the left have positions before the first cell. Without the clip
    // their titles would be painted over the strip above the grid's row headers.
    p.setClipRect(desde, 0, width() - desde, height());
    for (int k = 1; k <= 10; ++k) {
      const int c = PRIMERA_PROF + 3 * (k - 1);
      // Stops at the first group whose third column is not in the header. With 42 columns teacher
      // 10 just fits, as 39 + 2 is 41; with 41 columns the band would end at teacher 9.
      if (c + 2 >= h->count()) break;
      const int x = desde + h->sectionViewportPosition(c);
      const int ancho = h->sectionSize(c) + h->sectionSize(c + 1) + h->sectionSize(c + 2);
      // One pixel is taken off because drawRect's outline reaches one pixel beyond the rectangle's
      // size. A group 120 pixels wide gets a rectangle of 119, whose border fills exactly 120 and
      // does not run into the next group.
      const QRect r(x, 0, ancho - 1, height() - 1);
      p.fillRect(r, palette().button());
      p.setPen(palette().mid().color());
      p.drawRect(r);
      p.setPen(palette().buttonText().color());
      p.drawText(r, Qt::AlignCenter, Titulo(k));
    }
  }

 private:
  QTableView* rejilla_;
};

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(QString::fromUtf8(texto), padre);
  b->setObjectName(nombre);
  return b;
}

}  // namespace

std::vector<QWidget*> TPaginaDepart::Rejillas() const {
  return {DBGridAsigDepart, DBGridProfesDepart};
}

// Builds the widgets and their connections but picks no department. That waits until the page is
// shown, when TabDepartShow chooses one and fills the grid, the teacher list and the totals.
TPaginaDepart::TPaginaDepart(TMarcoDatos& marco, QWidget* padre) : QWidget(padre), marco_(marco) {
  setObjectName("PaginaDepart");
  TDataMod& dm = marco.Ventana().DataMod();
  dm.TablaAsigDepart.Open();
  wwDBNavigator4 =
      new Navegador("wwDBNavigator4",
                    BotonesNavegador("wwDBNavigator4", {{AccionNavegador::PonerMarca, "wwDBNavigator4SetBookmark"},
                                                        {AccionNavegador::IrAMarca, "wwDBNavigator4GotoBookmark"},
                                                        {AccionNavegador::Buscar, "wwDBNavigator4SearchDialog"}}),
                    this);
  connect(wwDBNavigator4, &Navegador::Pulsado, this, &TPaginaDepart::NavegadorDepartClick);
  LDepartDepart2 = Etiqueta(this, "LDepartDepart2", "");
  LNumProfDepart2 = Etiqueta(this, "LNumProfDepart2", "0");
  LTotalHorasDepart2 = Etiqueta(this, "LTotalHorasDepart2", "0");
  auto* rejilla = new RejillaDatos(dm.TablaAsigDepart.T(), Columnas(), "DBGridAsigDepart", this);
  rejilla->ConMascaras = true;
  // Subjects of the data set, teachers of the department, the three types.
  rejilla->Lista = [this, &dm](const std::string& campo) {
    if (campo == "ASIG") {
      // With the exchange folder's subject list, the subjects of the line's level and course.
      std::string nivel, curso;
      // With no current record, both codes stay empty and are passed on like that. The row is read
      // at each request, so the list follows the line being edited.
      if (dm.TablaAsigDepart.Active() && dm.TablaAsigDepart->recordNumber() > 0) {
        nivel = dm.TablaAsigDepart->row().asString("NIVEL");
        curso = dm.TablaAsigDepart->row().asString("CURSO");
      }
      // An empty optional means there is no subject list for the course, and the whole subject
      // table is offered instead. An optional that holds an empty list is still returned as it is.
      if (auto v = marco_.AsignaturasDeCurso(nivel, curso)) return *v;
      return setupui::ListaTabla(dm.TablaNomAsg.Ruta(), "ABREV", "ABREV", "NOMBRE");
    }
    // PROFINDET also begins with "PR" but is not a teacher column, hence the exclusion; NGRk and
    // GRk do not match the prefix. The department is asked for on each call, so the teachers
    // offered change with the department shown, and the filter keeps its own copy of the code.
    if (campo.rfind("PR", 0) == 0 && campo != "PROFINDET") {
      const std::string dep = Departamento();
      return setupui::ListaTabla(dm.TablaProf.Ruta(), "ABREV", "ABREV", "NOMBRE",
                                 [dep](const dbf::RowView& r) { return r.asString("DEPART") == dep; });
    }
    if (campo == "TIPO") return std::vector<ElementoLista>{{" ", ""}, {"G", ""}, {"B", ""}};
    return std::vector<ElementoLista>{};
  };
  rejilla->ListaCerrada = [](const std::string& campo) { return campo == "TIPO"; };
  DBGridAsigDepart = rejilla;
  DBGridAsigDepart->AjustarAnchos();
  auto* banda = new BandaProfesores(DBGridAsigDepart, this);
  // Lines inserted, deleted or duplicated by the frame's commands change the totals.
  connect(&DBGridAsigDepart->Modelo(), &QAbstractItemModel::modelReset, this, [this] {
    // A hidden page can skip this, because showing it again goes through
    // DataSourceDepartDataChange, which ends by redoing the totals.
    if (isVisible()) TotalesDepart();
  });
  // The department's teachers, one column titled as the grids title theirs.
  DBGridProfesDepart = new QTableWidget(0, 1, this);
  DBGridProfesDepart->setObjectName("DBGridProfesDepart");
  DBGridProfesDepart->setHorizontalHeaderLabels({TituloProfesores()});
  DBGridProfesDepart->horizontalHeader()->setStretchLastSection(true);
  DBGridProfesDepart->verticalHeader()->hide();
  DBGridProfesDepart->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridProfesDepart->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridProfesDepart->setMaximumWidth(220);

  auto* BCrearAsignaturas = Boton(this, "BCrearAsignaturas", "Crear Asignaturas desde aquí");
  auto* BExportarDepart = Boton(this, "BExportarDepart", "Exportar hacia VardesDep");
  auto* BImportarDepart = Boton(this, "BImportarDepart", "Importar desde VardesDep");
  auto* BMarcarDepart = Boton(this, "BMarcarDepart", "Activar todas");
  auto* BDesmarcarDepart = Boton(this, "BDesmarcarDepart", "Desactivar todas");
  auto* BReconstruirDepart = Boton(this, "BReconstruirDepart", "Reconstruir líneas desde Asignaturas");
  connect(BReconstruirDepart, &QPushButton::clicked, this, &TPaginaDepart::BReconstruirDepartClick);
  connect(BCrearAsignaturas, &QPushButton::clicked, this, &TPaginaDepart::BCrearAsignaturasClick);
  connect(BExportarDepart, &QPushButton::clicked, this, &TPaginaDepart::BExportarDepartClick);
  connect(BImportarDepart, &QPushButton::clicked, this, &TPaginaDepart::BImportarDepartClick);
  connect(BMarcarDepart, &QPushButton::clicked, this, &TPaginaDepart::BMarcarDepartClick);
  connect(BDesmarcarDepart, &QPushButton::clicked, this, &TPaginaDepart::BDesmarcarDepartClick);
  // An edited line reaches its model slot at once, its total following its
  // groups and hours.
  connect(&DBGridAsigDepart->Modelo(), &ModeloTabla::CampoGuardado, this, [this, &dm](const QString& campo) {
    dbf::Table& t = dm.TablaAsigDepart.T();
    if (campo == "NGRUPOS" || campo == "NHORAS") {
      // THORAS is derived from the groups and the hours, so it is worked out again when either is
      // stored. The tolerance avoids rewriting the record for a mere floating-point difference: a
      // stored 6 against a computed 6 posts nothing. This has to come before the model slot is
      // read below, or the slot would keep the old total.
      const double total = setup::TotalHorasLinea(t.row().asInt("NGRUPOS"), t.row().asString("NHORAS"));
      if (std::abs(t.row().asDouble("THORAS") - total) > 1e-9) {
        t.edit();
        t.setDouble(t.fieldIndex("THORAS"), total);
        t.post();
      }
    }
    const long long id = t.row().asInt("ID");
    // The record's ID is its slot number in the model, valid from 0 to MaxAsigDepart - 1; a record
    // outside that range is not read. TotalesDepart adds up the hours from the model, so the slot
    // must be up to date before it runs.
    if (id >= 0 && id < MaxAsigDepart) marco_.Tablas().LeerRegAsigDepart(static_cast<int>(id));
    marco_.Ventana().Datos().DatosModificados = 1;
    TotalesDepart();
  });

  auto* cabecera = new QGridLayout;
  cabecera->addWidget(Etiqueta(this, "LDepartDepart", "Departamento:"), 0, 0);
  cabecera->addWidget(wwDBNavigator4, 0, 1);
  cabecera->addWidget(LDepartDepart2, 0, 2);
  cabecera->addWidget(Etiqueta(this, "LNumProfDepart", "Nº de profesores:"), 0, 3);
  cabecera->addWidget(LNumProfDepart2, 0, 4);
  cabecera->addWidget(Etiqueta(this, "LTotalHorasDepart", "Total horas:"), 0, 5);
  cabecera->addWidget(LTotalHorasDepart2, 0, 6);
  cabecera->setColumnStretch(7, 1);
  auto* botones = new QHBoxLayout;
  for (QPushButton* b :
       {BMarcarDepart, BDesmarcarDepart, BReconstruirDepart, BCrearAsignaturas, BExportarDepart, BImportarDepart})
    botones->addWidget(b);
  botones->addStretch();
  auto* cuerpo = new QHBoxLayout;
  auto* rejillaConBanda = new QVBoxLayout;
  rejillaConBanda->setSpacing(0);
  rejillaConBanda->addWidget(banda);
  rejillaConBanda->addWidget(DBGridAsigDepart, 1);
  cuerpo->addLayout(rejillaConBanda, 1);
  cuerpo->addWidget(DBGridProfesDepart);
  auto* capa = new QVBoxLayout(this);
  capa->addLayout(cabecera);
  capa->addLayout(cuerpo, 1);
  capa->addLayout(botones);
}

std::string TPaginaDepart::Departamento() const {
  return dep_;
}

void TPaginaDepart::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The titles follow the language chosen since the page was made.
  ModeloTabla& modelo = DBGridAsigDepart->Modelo();
  for (const ColumnaRejilla& c : Columnas()) modelo.PonerTitulo(modelo.ColumnaDe(c.Campo), c.Titulo);
  DBGridProfesDepart->setHorizontalHeaderLabels({TituloProfesores()});
  TabDepartShow();
}

void TPaginaDepart::TabDepartShow() {
  TDataMod& dm = marco_.Ventana().DataMod();
  dm.TablaDepart.Open();
  // The code below reads the current department row without checking for one, so an empty table
  // first gets a "-" row.
  if (dm.TablaDepart->isEmpty()) {
    dm.TablaDepart->append();
    campos::Poner(dm.TablaDepart.T(), "DEP", "-");
    dm.TablaDepart->post();
  }
  // Out of the way while the department plans: the floating panels and the
  // frame's other commands; its line commands act on the planning lines.
  if (marco_.GridActual() != DBGridAsigDepart) {
    // This block runs when the frame's current grid is another one, that is, on arriving from
    // another page. If the page is merely shown again with its grid still current, the block is
    // skipped and the department stays as it was.
    marco_.Paneles().OcultarPaneles();
    marco_.PaginaConLineas(DBGridAsigDepart, dm.TablaAsigDepart, &dm.TablaDepart);
    DBGridAsigDepart->IrACampo("NHORAS");
    // Forgetting the department makes the code below choose afresh.
    dep_.clear();
  }
  // The department shown (coming from another page: the first, or the one
  // after "-" when there are others).
  dm.TablaDepart->setTag("DEP");
  if (dep_.empty() || !dm.TablaDepart->findKey({dep_})) {
    // Also reached when the remembered department no longer exists in the table. With "-", "LEN"
    // and "MAT" in key order the page opens on "LEN"; with "-" alone it stays there.
    dm.TablaDepart->first();
    if (dm.TablaDepart->row().asString("DEP") == "-" && dm.TablaDepart->rowCount() > 1) dm.TablaDepart->next();
  }
  dep_ = dm.TablaDepart->row().asString("DEP");
  DataSourceDepartDataChange();
}

void TPaginaDepart::NavegadorDepartClick(AccionNavegador a) {
  TDataMod& dm = marco_.Ventana().DataMod();
  dm.TablaDepart.Open();
  dbf::Table& d = dm.TablaDepart.T();
  d.setTag("DEP");
  // The department table is shared, so its current row may have been moved elsewhere. Going back
  // to the department shown makes a step forward or back start from what the user sees.
  if (!dep_.empty()) d.findKey({dep_});
  switch (a) {
    case AccionNavegador::PonerMarca:
      if (!d.isEmpty()) marca_ = d.bookmark();
      return;
    case AccionNavegador::IrAMarca:
      // A mark not yet set, or one whose record is no longer valid, leaves the page as it is.
      if (marca_.empty() || !d.bookmarkValid(marca_)) return;
      d.gotoBookmark(marca_);
      break;
    case AccionNavegador::Buscar: {
      const std::string elegido = BuscarDepartamento(dep_);
      if (elegido.empty() || !d.findKey({elegido})) return;
      break;
    }
    default:
      MoverTabla(d, a);
      break;
  }
  if (d.isEmpty()) return;
  dep_ = d.row().asString("DEP");
  DataSourceDepartDataChange();
}

// Gives the chosen department's code, or an empty string when the dialog is not accepted. Callers
// treat empty as "do nothing".
std::string TPaginaDepart::BuscarDepartamento(const std::string& actual) {
  TBuscarRegistro b(marco_.Ventana().DataMod().TablaDepart.Ruta(), "DEP", {{"DEP", "Departamento"}},
                    QString::fromUtf8("Buscar departamento"), actual, this);
  b.setObjectName("wwSearchDialogDepart");
  if (marco_.Ventana().Preguntas().ejecutar(&b) != QDialog::Accepted) return {};
  return b.Clave();
}

void TPaginaDepart::DataSourceDepartDataChange() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const std::string dep = Departamento();
  // The department's row is current: new lines take it.
  dm.TablaDepart.Open();
  dm.TablaDepart->setTag("DEP");
  dm.TablaDepart->findKey({dep});
  dm.TablaAsigDepart.Open();
  // The filter stays on the table after this method returns, so it captures its own copy of the
  // code. Marcar depends on it too: its walk over the table meets the lines of this department and
  // no others.
  dm.TablaAsigDepart.SetFiltro([dep](const dbf::RowView& r) { return r.asString("DEPART") == dep; });
  dm.TablaAsigDepart.SetFiltrado(true);
  // A table error while choosing the order does not stop the page: the lines are then numbered in
  // whatever order the table has.
  try {
    dm.TablaAsigDepart.SetIndice("ASIG");
  } catch (const dbf::Error&) {
  }
  // The department's lines numbered 1, 2, 3 ... in the order shown.
  {
    dbf::Table& t = dm.TablaAsigDepart.T();
    // The bookmarks are gathered before anything is edited, so posting a record cannot disturb the
    // walk that sets the order.
    std::vector<dbf::Bookmark> orden;
    for (t.first(); !t.eof(); t.next()) orden.push_back(t.bookmark());
    auto copiando = dm.Copiando();
    int n = 0;
    for (const dbf::Bookmark& b : orden) {
      if (!t.gotoBookmark(b)) continue;
      ++n;
      // Lines that already have their number are not written. Lines numbered 1, 4, 5 become 1, 2,
      // 3 with two posts, and a line whose bookmark is gone uses up no number.
      if (t.row().asInt("N") == n) continue;
      t.edit();
      campos::PonerEntero(t, "N", n);
      t.post();
    }
    t.first();
  }
  DBGridAsigDepart->Modelo().Refrescar();
  // The subject and teacher columns as wide as the department's codes.
  DBGridAsigDepart->AjustarAnchos();
  TotalesDepart();
}

void TPaginaDepart::TotalesDepart() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const std::string dep = Departamento();
  LDepartDepart2->setText(DesdeTabla(dep));
  DBGridProfesDepart->setRowCount(0);
  // A separate handle on the teacher table, so that listing the teachers does not move the current
  // row or change the order of the shared one.
  dbf::Table p(dm.TablaProf.Ruta());
  p.setTag("ABREV");
  for (p.first(); !p.eof(); p.next())
    if (p.row().asString("DEPART") == dep) {
      const int fila = DBGridProfesDepart->rowCount();
      DBGridProfesDepart->insertRow(fila);
      DBGridProfesDepart->setItem(fila, 0, new QTableWidgetItem(DesdeTabla(p.row().asString("NOMBRE"))));
    }
  LNumProfDepart2->setText(QString::number(DBGridProfesDepart->rowCount()));
  // The hours come from the model, not from the table, unlike the teachers above. A change to a
  // line shows here once it has been read into its slot.
  LTotalHorasDepart2->setText(QString::number(setup::TotalHorasDepart(marco_.Ventana().Datos(), dep)));
}

void TPaginaDepart::Marcar(bool si) {
  TDataMod& dm = marco_.Ventana().DataMod();
  dbf::Table& t = dm.TablaAsigDepart.T();
  bool cambiada = false;
  for (t.first(); !t.eof(); t.next()) {
    // Lines already in the wanted state are left alone, so the data counts as modified only if a
    // mark really changed. With five lines, two of them already active, "Activar todas" writes
    // three.
    if (t.row().asBool("MARCA") == si) continue;
    t.edit();
    t.field("MARCA").setBool(si);
    t.post();
    const long long id = t.row().asInt("ID");
    if (id >= 0 && id < MaxAsigDepart) marco_.Tablas().LeerRegAsigDepart(static_cast<int>(id));
    cambiada = true;
  }
  // The marks are the data set's: a save keeps them, so the change is asked about.
  if (cambiada) marco_.Ventana().Datos().DatosModificados = 1;
  DBGridAsigDepart->Modelo().Refrescar();
}

void TPaginaDepart::BMarcarDepartClick() {
  Marcar(true);
}
void TPaginaDepart::BDesmarcarDepartClick() {
  Marcar(false);
}

void TPaginaDepart::Mensaje(const QString& texto, bool informacion) {
  marco_.Ventana().Preguntas().mensaje(this, texto,
                                       informacion ? Tr("SInformacion", "Información") : QString::fromUtf8("Atención"),
                                       Botones::Aceptar, informacion ? Icono::Informacion : Icono::Exclamacion);
}

void TPaginaDepart::BCrearAsignaturasClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  Modelo& m = marco_.Ventana().Datos();
  marco_.Tablas().LeerAsigDepart();
  // The display number of each planning slot.
  std::map<int, int> numeros;
  {
    // Read through its own handle, which does not carry the page's filter or move the grid's row.
    // The numbers let error messages name a line as the grid shows it; a slot with no record falls
    // back to slot + 1, so slot 7 would be named 8.
    dbf::Table t(dm.TablaAsigDepart.Ruta());
    for (t.first(); !t.eof(); t.next())
      numeros[static_cast<int>(t.row().asInt("ID"))] = static_cast<int>(t.row().asInt("N"));
  }
  marco_.VaciarErrores();
  // Must be taken before the lines are created: LineasEscritas receives this earlier state at the
  // end to tell which lines are new or changed.
  const std::map<int32_t, TAsig> lineas = LineasEnUso(m);
  const setup::ResultadoCrearDepart r = setup::CrearAsignaturasDepart(
      m, Departamento(), [&](int slot) { return numeros.count(slot) ? numeros[slot] : slot + 1; });
  for (const auto& e : r.Errores) marco_.Errores().AnadirError(e.Texto, "DEPART", e.Linea, e.Item);
  marco_.RefrescarErrores();
  marco_.AjustarPanelErrores(r.HayErrores);
  // With errors listed, the method ends before the subject tables are loaded from the model.
  if (r.HayErrores) return;
  if (r.LineasCreadas + r.LineasCambiadas == 0) {
    Mensaje(Tr("SNadaCreadoDepart",
               "No se ha creado ni cambiado ninguna línea de asignaturas: las asignaturas ya tienen las líneas "
               "marcadas del departamento, o no hay ninguna marcada."),
            true);
    return;
  }
  marco_.Tablas().CargarAsig();
  marco_.Tablas().CargarAsigProf();
  // The lines made, and those that took a teacher, have their sessions at once.
  marco_.LineasEscritas(lineas);
  Mensaje(Tr("SProcesoFin", "Proceso terminado"), true);
}

void TPaginaDepart::BExportarDepartClick() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const Modelo& m = marco_.Ventana().Datos();
  const Configuracion& c = marco_.Ventana().Principal().ConfiguracionActual();
  marco_.VaciarErrores();
  setup::DatosExportacion d;
  d.Depart = Departamento();
  d.Dias = m.Dias;
  d.Horas = m.Horas;
  d.MediasHoras = m.MediasHoras;
  d.Ajustes = &c;
  // Takes every second entry of the configured hour texts: label 0 from entry 0, label 1 from
  // entry 2, up to label 19 from entry 38.
  for (int k = 0; k < 20; ++k)
    d.EtiquetasHoras[static_cast<std::size_t>(k)] = std::string(text::fieldView(c.TextosHoras[2 * k].Etiqueta));
  // The exchange data is written first and copied to the user's folder afterwards, so a department
  // without active lines, or a write that fails, is reported before a folder is asked for. This
  // step reports failure by exception, the copy below by a returned text.
  try {
    const setup::ResultadoExportacion r = setup::EscribirIntercambio(dm, m, d);
    if (r.Lineas == 0) {
      Mensaje(
          Tr("SNoLineasActivasDepart", "No hay ninguna línea activa en este departamento: no se ha exportado nada."),
          false);
      return;
    }
  } catch (const std::exception& e) {
    Mensaje(QString::fromStdString(TextoError(e)), false);
    return;
  }
  const QString destino = ElegirCarpeta(this, Tr("SSelecDestino", "Seleccione un destino"));
  if (destino.isEmpty()) return;
  const std::string error = setup::CopiarIntercambio(dm, destino.toStdString());
  if (!error.empty()) {
    Mensaje(QString::fromStdString(error), false);
    return;
  }
  Mensaje(Tr("SProcesoFin", "Proceso terminado"), true);
}

void TPaginaDepart::BImportarDepartClick() {
  marco_.VaciarErrores();
  const QString origen = ElegirCarpeta(this, Tr("SSelecOrigen", "Seleccione un origen"));
  // No folder chosen: nothing to import.
  if (origen.isEmpty()) return;
  // Hours inserted or deleted since the export: what goes to another hour,
  // and what has none, is asked about before anything changes.
  auto preguntar = [this](const std::string& texto) {
    return marco_.Ventana().Preguntas().mensaje(this, QString::fromStdString(texto), QString::fromUtf8("Atención"),
                                                Botones::SiNo, Icono::Pregunta) == Respuesta::Si;
  };
  const setup::ResultadoImportacion r =
      setup::ImportarIntercambio(marco_.Tablas(), Departamento(), std::filesystem::path(origen.toStdString()),
                                 &marco_.Ventana().Principal().ConfiguracionActual(), preguntar);
  // Tested before the error text: answering no to a question is the user's own choice and ends the
  // import without a message.
  if (r.Cancelado) return;
  if (!r.Error.empty()) {
    Mensaje(QString::fromStdString(r.Error), false);
    return;
  }
  // What was taken shows at once, as typed values do.
  DBGridAsigDepart->Modelo().Refrescar();
  DBGridAsigDepart->AjustarAnchos();
  TotalesDepart();
  marco_.Paneles().ActualizarPref();
  // One line for each item.
  auto renglones = [](const std::vector<std::string>& v) {
    QString t;
    for (const auto& p : v) t += "\n- " + QString::fromStdString(p);
    return t;
  };
  // The import can succeed and still have things to tell, so each list that is not empty gets its
  // own warning. These come after the grid and totals are refreshed, so the user reads them with
  // the new values in view.
  if (!r.ProfesDesconocidos.empty())
    Mensaje(Tr("SProfDesconocidosDepart",
               "Estos profesores no son del departamento y no se ha tomado lo que cambió de ellos:") +
                renglones(r.ProfesDesconocidos),
            false);
  if (!r.NoTomados.empty())
    Mensaje(Tr("SNoTomadosDepart", "No se han tomado estos cambios del departamento:") + renglones(r.NoTomados), false);
  if (!r.Descuadradas.empty())
    Mensaje(Tr("SDescuadradasDepart",
               "En estas líneas los grupos de los profesores no suman los de la línea; corríjalas antes de crear "
               "las asignaturas:") +
                renglones(r.Descuadradas),
            false);
  // Classes left on hours the department made forbidden stay placed, named.
  marco_.AvisarIncumplidas(r.Incumplidas, false);
  QString fin = Tr("SProcesoFin", "Proceso terminado");
  // These changes were taken, unlike those in the warnings above, so they go into the closing
  // message. Two items add two lines, each starting with "- ".
  if (!r.CambiadosEnAmbos.empty())
    fin +=
        "\n\n" +
        Tr("SCambiadosEnAmbosDepart",
           "El centro también los había cambiado después de la exportación; se ha tomado el valor del departamento:") +
        renglones(r.CambiadosEnAmbos);
  Mensaje(fin, true);
}

void TPaginaDepart::BReconstruirDepartClick() {
  // The table is read into the model first because the model is what gets loaded back into the
  // table two steps later. Skipping this could bring back older values for lines edited in the
  // table.
  marco_.Tablas().LeerAsigDepart();
  // The null pointer stands where MEnviaraDepartClick passes its list of chosen slots: here no
  // selection limits the lines.
  setup::LineasDepartDesdeAsig(marco_.Ventana().Datos(), Departamento(), nullptr);
  marco_.Tablas().CargarAsigDepart();
  DataSourceDepartDataChange();
}

void TPaginaDepart::MEnviaraDepartClick(const QString& destino) {
  RejillaDatos* r = marco_.GridActual();
  // Works on the grid the frame has current, not on this page's own, and needs at least one
  // selected line.
  if (!r || r->Seleccion.empty()) return;
  // An empty destination asks the user through the search dialog. A given one is converted to the
  // table's encoding, so both ways yield a code that can be compared with the stored ones.
  const std::string dep = destino.isEmpty() ? BuscarDepartamento(dep_) : ParaTabla(destino);
  if (dep.empty()) return;
  std::vector<int> elegidas;
  dbf::Table& t = r->Tabla();
  for (const dbf::Bookmark& b : r->Seleccion) {
    const int fila = t.rowOf(b);
    // A bookmark with no row in the table gives a negative number and is skipped. The ID is read
    // by row number, without going to the bookmark, and the list holds at most MaxAsig slots.
    if (fila >= 0 && elegidas.size() < static_cast<std::size_t>(MaxAsig))
      elegidas.push_back(static_cast<int>(t.rowAt(fila).asInt("ID")));
  }
  marco_.Tablas().LeerAsigDepart();
  const int sinSitio = setup::LineasDepartDesdeAsig(marco_.Ventana().Datos(), dep, &elegidas);
  marco_.Tablas().CargarAsigDepart();
  // Checked after the table is loaded, so the lines that did fit are kept and the message concerns
  // the rest.
  if (sinSitio > 0)
    Mensaje(setup::ConNumero(Tr("STablaLlena", "No caben más filas en esta tabla: el máximo es %d.").toStdString(),
                             MaxAsigDepart)
                .c_str(),
            false);
}

}  // namespace vardes::ui
