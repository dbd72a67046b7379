/*
 * Builds the window that moves student types into groups and back, and turns a command into one
 * stored change of the tables. The manual commands go through Recalcular to Cambiar, which hands
 * the work to CambiarTiposJuntos and keeps the lists it returns in listas_. The organizer's run
 * stores through CambiarJuntas instead and takes both contadores_ and listas_ from
 * DespuesDeGuardar. Refrescar then rebuilds the trees and summaries by reading the tables again,
 * with the row number, heading flag and group stored in the tree items as the way back from a
 * selection to its row. Rebuilding drops the selection, so commands read it before they change
 * anything.
 */
#include "organizer/ui/tipos_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "organizer/colocar_alumnos.h"
#include "organizer/guardado.h"
#include "organizer/organizar_curso.h"
#include "organizer/tablas.h"
#include "organizer/ui/control_grupos.h"
#include "organizer/ui/editores_tipos.h"
#include "organizer/ui/espera_form.h"
#include "organizer/ui/organizar_form.h"
#include "organizer/ui/trasladar_form.h"

namespace vardes::grupos::ui {

namespace {

// What a view's item carries: the N of its row (a heading: of its first row),
// whether it is a heading, and its group.
constexpr int kN = Qt::UserRole;
constexpr int kCabecera = Qt::UserRole + 1;
constexpr int kGrupo = Qt::UserRole + 2;

}  // namespace

// "Sí" empties the types in groups and the connections as well: the question says so.
const char* const TEXTO_BORRAR_TIPOS =
    "Borrar tipos?\n\n"
    "Sí: se borran los tipos y también los grupos ya formados (los tipos en grupos y sus conexiones).\n"
    "No: se conservan tipos y grupos, y los alumnos se vuelven a contar en ellos.";

namespace {

// The fixed-pitch font keeps texts laid out in columns aligned from row to row. Column 0 takes the
// width left over, which is why the last section must not stretch as well.
QTreeWidget* Vista(QWidget* padre, const char* nombre, const QStringList& columnas) {
  auto* v = new QTreeWidget(padre);
  v->setObjectName(nombre);
  v->setHeaderLabels(columnas);
  v->setFont(QFont("Monospace", 9));
  v->setUniformRowHeights(true);
  v->setAlternatingRowColors(true);
  v->header()->setStretchLastSection(false);
  v->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  return v;
}

// Both headers are hidden because Llenar writes the titles as ordinary cells in row 0. The grid
// starts with no rows, and ResumenTipos relies on that to tell a grid not yet filled.
QTableWidget* GrillaResumen(QWidget* padre, const char* nombre, int columnas) {
  auto* t = new QTableWidget(0, columnas, padre);
  t->setObjectName(nombre);
  t->horizontalHeader()->hide();
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
  t->setColumnWidth(0, 90);
  for (int c = 1; c < columnas; ++c) t->setColumnWidth(c, 50);
  // The width is fixed from the columns plus 24 pixels to spare: two columns give 90 + 50 + 24 =
  // 164, three give 90 + 100 + 24 = 214.
  t->setFixedWidth(90 + 50 * (columnas - 1) + 24);
  return t;
}

// The summary grid: its title row, the totals, then a row per line.
void Llenar(QTableWidget* t, const QStringList& titulos, const std::optional<Resumen>& r, bool horas) {
  t->clearContents();
  // Row 0 holds the titles and row 1 the totals, so three summary lines make five rows, with the
  // lines in rows 2 to 4.
  t->setRowCount(r ? static_cast<int>(r->Filas.size()) + 2 : 2);
  auto poner = [t](int fila, int columna, const QString& texto) {
    t->setItem(fila, columna, new QTableWidgetItem(texto));
  };
  for (int c = 0; c < titulos.size(); ++c) poner(0, c, titulos[c]);
  // Without a summary the totals row stays blank, which keeps "nothing to show" apart from a total
  // of zero.
  if (!r) return;
  poner(1, 0, "Total");
  poner(1, 1, QString::number(r->Alumnos));
  // Column 2 exists in the grid made with three columns, so horas must be false for the two-column
  // one.
  if (horas) poner(1, 2, QString::number(r->Horas));
  int fila = 2;
  for (const FilaResumen& f : r->Filas) {
    poner(fila, 0, DesdeTabla(f.Clave));
    poner(fila, 1, QString::number(f.Alumnos));
    if (horas) poner(fila, 2, QString::number(f.Horas));
    ++fila;
  }
}

// The heading carries the N of one of its rows, so code that looks a row up by N works from a
// heading too; kCabecera is what tells the two apart. The tree owns the item from its
// construction.
QTreeWidgetItem* Cabecera(QTreeWidget* v, const QString& texto, int alumnos, int n, const std::string& grupo) {
  auto* c = new QTreeWidgetItem(v, {texto, QString::number(alumnos)});
  c->setData(0, kN, n);
  c->setData(0, kCabecera, true);
  c->setData(0, kGrupo, DesdeTabla(grupo));
  QFont f = c->font(0);
  f.setBold(true);
  c->setFont(0, f);
  c->setFont(1, f);
  return c;
}

// The group is stored in the row as well as in its heading, so GrupoSeleccionado needs no step up
// to the parent.
QTreeWidgetItem* Hijo(QTreeWidgetItem* padre, const QStringList& textos, int n, const std::string& grupo) {
  auto* h = new QTreeWidgetItem(padre, textos);
  h->setData(0, kN, n);
  h->setData(0, kCabecera, false);
  h->setData(0, kGrupo, DesdeTabla(grupo));
  return h;
}

}  // namespace

TTiposForm::TTiposForm(ControlGrupos& control) : VentanaPaso(control, "TTiposForm", QString()) {
  const CursoActual& c = control.Estado().Curso;
  setWindowTitle("Tipos de " + DesdeTabla(c.Turno) + " " + DesdeTabla(c.Nivel) + " " + DesdeTabla(c.Curso));
  CrearComponentes();
  TEsperaForm espera(&control_, "Clasificando los tipos");
  // The components must exist by now, because Cambiar reads the check boxes through Opciones. This
  // call fills contadores_ and listas_, which later commands pass on. It places no students
  // (colocar is false), and it runs outside Proteger, so a failure leaves the constructor as an
  // exception.
  Cambiar([this](const fs::path& copia) { contadores_ = AbrirTiposDelCurso(copia, TNC()); }, false);
  Refrescar();
}

const fs::path& TTiposForm::Carpeta() const {
  return control_.Estado().CarpetaDatos;
}

const std::string& TTiposForm::TNC() const {
  return control_.Estado().Curso.TNC;
}

void TTiposForm::CrearComponentes() {
  odbrvTipos_ = Vista(this, "ODBRVTipos", {"Asignaturas", "Alum"});
  // Several types can be selected for the automatic organizer, which reads them through
  // TiposSeleccionados. The transfers and the editor work from the current item alone.
  odbrvTipos_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  sgTipos_ = GrillaResumen(this, "SGTipos", 2);
  odbrvConex_ = Vista(this, "ODBRVConex", {"Conex", "G", "AsigDv", "Alum"});
  odbrvTipGrup_ = Vista(this, "ODBRVTipGrup", {"Asignatura.Division:Conexion", "Alum"});
  sgTipGrup_ = GrillaResumen(this, "SGTipGrup", 3);
  listBoxAlum_ = new QListWidget(this);
  listBoxAlum_->setObjectName("ListBoxAlum");
  listBoxAlum_->setFlow(QListView::TopToBottom);
  listBoxAlum_->setWrapping(true);
  listBoxAlum_->setResizeMode(QListView::Adjust);

  auto* arriba = new QWidget(this);
  auto* capaArriba = new QHBoxLayout(arriba);
  capaArriba->setContentsMargins(0, 0, 0, 0);
  capaArriba->addWidget(odbrvTipos_, 3);
  capaArriba->addWidget(sgTipos_);
  capaArriba->addWidget(odbrvConex_, 2);
  auto* grupos = new QWidget(this);
  auto* capaGrupos = new QHBoxLayout(grupos);
  capaGrupos->setContentsMargins(0, 0, 0, 0);
  capaGrupos->addWidget(odbrvTipGrup_, 1);
  capaGrupos->addWidget(sgTipGrup_);
  auto* inferior = new QSplitter(Qt::Vertical, this);
  inferior->addWidget(grupos);
  inferior->addWidget(listBoxAlum_);
  inferior->setStretchFactor(0, 3);
  inferior->setStretchFactor(1, 1);
  auto* abajo = new QWidget(this);
  auto* capaAbajo = new QVBoxLayout(abajo);
  capaAbajo->setContentsMargins(0, 0, 0, 0);
  // The buttons and check boxes are made here, before the signals below are connected, because
  // ResumenGrupos uses bArriba_ and cbMostrarComunes_.
  capaAbajo->addWidget(CrearBotones());
  capaAbajo->addWidget(inferior, 1);
  auto* principal = new QSplitter(Qt::Vertical, this);
  principal->setObjectName("Splitter1");
  principal->addWidget(arriba);
  principal->addWidget(abajo);
  principal->setStretchFactor(0, 4);
  principal->setStretchFactor(1, 5);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(principal);

  // These are the two views a transfer can start from; the connections view takes no part in
  // enabling the transfer buttons.
  for (QTreeWidget* v : {odbrvTipos_, odbrvTipGrup_}) v->installEventFilter(this);
  connect(odbrvTipos_, &QTreeWidget::currentItemChanged, this, [this] { ListaAlumnosTipo(); });
  connect(odbrvTipGrup_, &QTreeWidget::currentItemChanged, this, [this] {
    ResumenGrupos();
    ListaAlumnosGrupo();
  });
  connect(odbrvTipos_, &QTreeWidget::itemDoubleClicked, this, [this] { ODBRVTiposDblClick(); });
  connect(odbrvTipGrup_, &QTreeWidget::itemDoubleClicked, this, [this] { ODBRVTipGrupDblClick(); });
  resize(1000, 700);
}

QWidget* TTiposForm::CrearBotones() {
  auto* panel = new QWidget(this);
  auto* capa = new QGridLayout(panel);
  capa->setContentsMargins(2, 2, 2, 2);
  // The connection has the window as its context object, so it ends with the window and the action
  // can use its members.
  auto boton = [&](const char* nombre, const char* texto, int fila, int columna, auto accion) {
    auto* b = new QPushButton(texto, panel);
    b->setObjectName(nombre);
    capa->addWidget(b, fila, columna);
    connect(b, &QPushButton::clicked, this, accion);
    return b;
  };
  bCalcular_ = boton("BCalcularTipos", "&Calcular Tipos", 0, 0, [this] { BRecontarClick(); });
  bAbajo_ = boton("BTrasladarAbajo", "Tr&asladar", 0, 1, [this] { BAbajoClick(); });
  bArriba_ = boton("BTrasladarArriba", "T&rasladar", 1, 1, [this] { BArribaClick(); });
  bEditarTipos_ = boton("BEditarTipos", "Ed&itar", 0, 2, [this] { ODBRVTiposDblClick(); });
  bEditarTipGrup_ = boton("BEditarTipGrup", "Ed&itar", 1, 2, [this] { ODBRVTipGrupDblClick(); });
  bOrgAuto_ = boton("BOrgAuto", "&Org. Automática", 1, 0, [this] { BOrgAutoClick(); });
  capa->addWidget(new QLabel("Vistas de tipos:", panel), 0, 3);
  capa->addWidget(new QLabel("Vistas de grupos:", panel), 1, 3);
  vistaTipos_ = new QComboBox(panel);
  vistaTipos_->setObjectName("CBVistaTipos");
  // MostrarTipos reads the position: index 1 shows ASIGSCOL, and another index shows ASIGS.
  vistaTipos_->addItems({"Simple", "Columnas"});
  vistaGrupos_ = new QComboBox(panel);
  vistaGrupos_->setObjectName("CBVistaGrupos");
  // The order must match the field array in MostrarTipGrup, which is indexed by the position
  // chosen here: the first entry shows ASIGSDCM, the last ASIGSDCM3.
  vistaGrupos_->addItems({"Simple", "Asig en columnas", "Conex y Asig en Columnas", "Solo Conex en Columnas"});
  // Set before the signal is connected further down, so choosing the initial view does not run
  // MostrarTipGrup while the window is still being built.
  vistaGrupos_->setCurrentIndex(3);
  capa->addWidget(vistaTipos_, 0, 4);
  capa->addWidget(vistaGrupos_, 1, 4);
  // Changing a view picks another text field of rows already stored, so the tree is redrawn
  // without going through Recalcular.
  connect(vistaTipos_, &QComboBox::currentIndexChanged, this, [this] { MostrarTipos(); });
  connect(vistaGrupos_, &QComboBox::currentIndexChanged, this, [this] { MostrarTipGrup(); });
  auto caja = [&](const char* nombre, const char* texto, int fila) {
    auto* c = new QCheckBox(texto, panel);
    c->setObjectName(nombre);
    capa->addWidget(c, fila, 5);
    // Connected to clicked, not toggled, so setting a box from code does not start a
    // recalculation. The three boxes share one handler because their states travel together in
    // Opciones.
    connect(c, &QCheckBox::clicked, this, [this] { CBMostrarComunesClick(); });
    return c;
  };
  cbMostrarComunes_ = caja("CBMostrarComunes", "Mostrar comunes", 0);
  cbOpcion_ = caja("CBOpcion", "Tener en cuenta OPCION al agrupar por tipos", 1);
  cbRepite_ = caja("CBRepite", "Tener en cuenta REPITE al agrupar por tipos", 2);
  // The empty column 6 takes the spare width and keeps the controls together on the left.
  capa->setColumnStretch(6, 1);
  return panel;
}

OpcionesTextos TTiposForm::Opciones() const {
  // The values are given by position, so their order must follow the fields of OpcionesTextos.
  return {cbMostrarComunes_->isChecked(), cbOpcion_->isChecked(), cbRepite_->isChecked()};
}

void TTiposForm::Cambiar(const std::function<void(const fs::path&)>& cambio, bool colocar, Recolocar modo) {
  // The assignment happens once the call has returned. If the change throws, listas_ keeps the
  // lists of the tables as they were.
  listas_ = CambiarTiposJuntos(Carpeta(), TNC(), Opciones(), cambio, colocar, modo);
}

bool TTiposForm::Recalcular(const std::function<void(const fs::path&)>& cambio, bool colocar, Recolocar modo) {
  // Proteger turns an exception into a message and a false result. The refresh follows in both
  // cases, so tree items obtained before this call are gone after it, and a caller that needs the
  // selection must look it up again, as Trasladar does.
  const bool hecho = Proteger(control_.Dialogos(), this, [&] { Cambiar(cambio, colocar, modo); });
  Refrescar();
  return hecho;
}

// The trees come before the summaries because ResumenGrupos reads the current item of the tree
// MostrarTipGrup has just rebuilt.
void TTiposForm::Refrescar() {
  MostrarTipos();
  MostrarTipGrup();
  MostrarConex();
  ResumenTipos();
  ResumenGrupos();
  VentanaPaso::Refrescar();
}

void TTiposForm::Cerrar() {
  // Every change was stored with the tables it touched: nothing is left to write.
}

// ---------------------------------------------------------------- views

void TTiposForm::MostrarTipos() {
  // N is kept beside the text because sorting moves the lines away from their table order, and the
  // tree item still has to lead back to its row.
  struct Linea {
    int N, Alumnos;
    std::string Texto;
  };
  std::map<std::string, std::vector<Linea>> tipos;  // by type text
  dbf::Table t;
  AbrirTabla(t, Carpeta(), TIPOS2);
  t.setTag("N");
  const char* campo = vistaTipos_->currentIndex() == 1 ? "ASIGSCOL" : "ASIGS";
  // Rows with the same ASIGSCU gather under one heading, and the map puts the headings in the
  // order of that text.
  for (t.first(); !t.eof(); t.next())
    tipos[t.row().asString("ASIGSCU")].push_back(
        {static_cast<int>(t.row().asInt("N")), static_cast<int>(t.row().asInt("NALUM")), t.row().asString(campo)});
  odbrvTipos_->clear();
  for (auto& [tipo, lineas] : tipos) {
    // Texts go in descending order, and equal ones keep their order by N. Rows 1 "A", 2 "B" and 3
    // "A" become 2, 1, 3, and the heading then carries N 2. The field shown can therefore change
    // which N a heading stands for.
    std::stable_sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) { return a.Texto > b.Texto; });
    int total = 0;
    for (const Linea& l : lineas) total += l.Alumnos;
    // A map entry is created by adding a line to it, so front() has a line to return.
    QTreeWidgetItem* c = Cabecera(odbrvTipos_, DesdeTabla(tipo), total, lineas.front().N, {});
    for (const Linea& l : lineas) Hijo(c, {DesdeTabla(l.Texto), QString::number(l.Alumnos)}, l.N, {});
  }
  odbrvTipos_->collapseAll();
  odbrvTipos_->resizeColumnToContents(1);
}

void TTiposForm::MostrarTipGrup() {
  // The group is a text key, so groups are ordered as text: "10" comes before "2". Within a group
  // the rows keep the order of N, without the sorting MostrarTipos does.
  std::map<std::string, std::vector<std::pair<int, QStringList>>> grupos;
  dbf::Table t;
  AbrirTabla(t, Carpeta(), TIPGRUP2);
  t.setTag("N");
  const char* campos[] = {"ASIGSDCM", "ASIGSDCM1", "ASIGSDCM2", "ASIGSDCM3"};
  // A combo box with nothing chosen reports index -1; the clamp turns that into 0, so ASIGSDCM is
  // shown and the array is not read outside its four entries.
  const char* campo = campos[std::clamp(vistaGrupos_->currentIndex(), 0, 3)];
  for (t.first(); !t.eof(); t.next())
    grupos[t.row().asString("GRUPO")].push_back(
        {static_cast<int>(t.row().asInt("N")),
         {DesdeTabla(t.row().asString(campo)), QString::number(t.row().asInt("NALUM"))}});
  odbrvTipGrup_->clear();
  for (const auto& [grupo, filas] : grupos) {
    int total = 0;
    // The count is read back from the text of column 1, so that column must stay a plain number:
    // rows of "12" and "8" give a heading of 20.
    for (const auto& f : filas) total += f.second[1].toInt();
    QTreeWidgetItem* c =
        Cabecera(odbrvTipGrup_, "        Alumnos en el grupo " + DesdeTabla(grupo), total, filas.front().first, grupo);
    for (const auto& [n, textos] : filas) Hijo(c, textos, n, grupo);
  }
  odbrvTipGrup_->collapseAll();
  odbrvTipGrup_->resizeColumnToContents(1);
}

void TTiposForm::MostrarConex() {
  std::map<std::string, std::vector<QStringList>> conexiones;
  std::map<std::string, int> alumnos;
  dbf::Table t;
  AbrirTabla(t, Carpeta(), CONEX);
  t.setTag("TNCCON");
  for (t.first(); !t.eof(); t.next()) {
    const dbf::RowView f = t.row();
    // The table can hold rows of other courses, so the whole of it is walked and those with
    // another TNC are passed over.
    if (f.asString("TNC") != TNC()) continue;
    // The first text is empty because the heading above already names the connection; the other
    // three fill the group, subject and student columns.
    conexiones[f.asString("CON")].push_back({QString(), DesdeTabla(f.asString("GRUPO")),
                                             DesdeTabla(f.asString("ASIGDIV")), QString::number(f.asInt("NALUM1"))});
    alumnos[f.asString("CON")] += static_cast<int>(f.asInt("NALUM1"));
  }
  odbrvConex_->clear();
  for (const auto& [con, filas] : conexiones) {
    // These items carry no N, heading flag or group, so Seleccion and GrupoSeleccionado cannot be
    // used on this view.
    auto* c = new QTreeWidgetItem(odbrvConex_, {"Conex " + DesdeTabla(con), {}, {}, QString::number(alumnos[con])});
    for (const QStringList& f : filas) new QTreeWidgetItem(c, f);
  }
  odbrvConex_->collapseAll();
}

void TTiposForm::ResumenTipos() {
  // The full qualification is needed: inside the class the plain name finds the member function,
  // which hides the free one.
  const std::optional<Resumen> r = vardes::grupos::ResumenTipos(Carpeta(), listas_, cbMostrarComunes_->isChecked());
  // When no summary comes back, a grid already filled keeps what it shows. The titles are written
  // alone just the first time, while the grid has no rows, since Llenar leaves at least two.
  if (r || sgTipos_->rowCount() == 0) Llenar(sgTipos_, {"AsigDv", "Alum"}, r, false);
}

void TTiposForm::ResumenGrupos() {
  const std::string grupo = GrupoSeleccionado();
  std::optional<Resumen> r;
  // With no current item the result stays empty, and Llenar leaves the titles over a blank totals
  // row. That also clears the figures of a group selected earlier.
  if (odbrvTipGrup_->currentItem()) {
    // Enabled here besides in eventFilter, because an item can become current without the view
    // receiving the focus, as when Trasladar selects it again.
    bArriba_->setEnabled(true);
    r = vardes::grupos::ResumenGrupos(Carpeta(), TNC(), grupo, listas_, cbMostrarComunes_->isChecked());
  }
  Llenar(sgTipGrup_, {"Asig", "Alum", "Horas"}, r, true);
}

std::optional<SeleccionVista> TTiposForm::Seleccion(QTreeWidget* vista) const {
  // The current item counts, not the set of selected ones. A heading gives the N of its first row
  // with the heading flag set, and callers pass both on, since the flag decides between the row
  // and the whole heading.
  const QTreeWidgetItem* i = vista->currentItem();
  if (!i) return std::nullopt;
  return SeleccionVista{i->data(0, kN).toInt(), i->data(0, kCabecera).toBool()};
}

std::string TTiposForm::GrupoSeleccionado() const {
  const QTreeWidgetItem* i = odbrvTipGrup_->currentItem();
  // The group was stored as display text, so it is converted back before it is compared with or
  // passed to the tables. Without a current item the result is empty.
  return i ? ParaTabla(i->data(0, kGrupo).toString()) : std::string();
}

std::vector<int> TTiposForm::TiposSeleccionados() const {
  std::vector<int> n;
  for (const QTreeWidgetItem* i : odbrvTipos_->selectedItems()) {
    // A heading's own N is skipped because the loop below adds its rows, the first of which has
    // that same N. Duplicates stay: a heading over rows 4 and 7, selected together with row 7,
    // gives 7 twice.
    if (!i->data(0, kCabecera).toBool()) n.push_back(i->data(0, kN).toInt());
    for (int h = 0; h < i->childCount(); ++h) n.push_back(i->child(h)->data(0, kN).toInt());
  }
  return n;
}

void TTiposForm::MostrarLineas(const std::vector<std::string>& lineas) {
  listBoxAlum_->clear();
  for (const std::string& l : lineas) listBoxAlum_->addItem(DesdeTabla(l));
}

void TTiposForm::ListaAlumnosTipo() {
  const std::optional<SeleccionVista> s = Seleccion(odbrvTipos_);
  // With nothing selected the list keeps its lines, which is why Trasladar empties it itself when
  // the old selection no longer exists.
  if (!s) return;
  Proteger(control_.Dialogos(), this,
           [&] { MostrarLineas(AlumnosDeTipo(Carpeta(), TNC(), s->N, s->Cabecera, Opciones())); });
}

void TTiposForm::ListaAlumnosGrupo() {
  const std::optional<SeleccionVista> s = Seleccion(odbrvTipGrup_);
  if (!s) return;
  Proteger(control_.Dialogos(), this, [&] {
    // A heading lists the whole group by its name, while a row lists just the students of that
    // type in the group, found by N.
    MostrarLineas(s->Cabecera ? AlumnosDelGrupo(Carpeta(), TNC(), GrupoSeleccionado())
                              : AlumnosDeTipoEnGrupo(Carpeta(), TNC(), s->N));
  });
}

bool TTiposForm::eventFilter(QObject* o, QEvent* e) {
  // The transfer that goes out of the view with the focus is the one enabled.
  if (e->type() == QEvent::FocusIn && (o == odbrvTipos_ || o == odbrvTipGrup_)) {
    // Focus moving to another control, such as the transfer button itself, changes nothing here,
    // so the button stays enabled while it is being clicked. The event still goes on to the base
    // class.
    bAbajo_->setEnabled(o == odbrvTipos_);
    bArriba_->setEnabled(o == odbrvTipGrup_);
  }
  return VentanaPaso::eventFilter(o, e);
}

// ---------------------------------------------------------------- commands

void TTiposForm::BRecontarClick() {
  // Si stands when there are neither types nor groups: nothing would be lost, so nothing is asked.
  RespuestaGrupos r = RespuestaGrupos::Si;
  if (HayTiposOGrupos(Carpeta())) r = control_.Dialogos().PreguntarSiNoCancelar(this, TEXTO_BORRAR_TIPOS, "Atención");
  // Cancelled: the window is shown again as it is, and nothing is stored.
  if (r == RespuestaGrupos::Cancelar) {
    Refrescar();
    return;
  }
  TEsperaForm espera(&control_, "Calculando los tipos");
  Recalcular(
      [&](const fs::path& copia) {
        // Both steps work on the same copy, so the new count and the adjustment of the kept rows
        // are stored together or not at all. Cancelar has already returned, which leaves just Si
        // and No to tell apart.
        CalcularTipos(copia, TNC(), r == RespuestaGrupos::Si ? BorrarTipos::Si : BorrarTipos::No);
        // Kept types in groups give up the places of students annulled since.
        AjustarTiposAAlumnos(copia, TNC(), contadores_);
      },
      true);
}

bool TTiposForm::Trasladar(
    QTreeWidget* vista, int tag, const std::function<std::optional<PropuestaTraslado>(SeleccionVista)>& proponer,
    const std::function<void(const fs::path&, SeleccionVista, int, const std::string&)>& trasladar) {
  DialogosGrupos& d = control_.Dialogos();
  // The selection is copied as plain values, because the tree items it comes from are destroyed by
  // the refresh inside Recalcular.
  const std::optional<SeleccionVista> s = Seleccion(vista);
  bool aceptado = false;
  int numero = 0;
  std::string grupo;
  if (s)
    Proteger(d, this, [&] {
      const std::optional<PropuestaTraslado> p = proponer(*s);
      // No proposal means no dialog; aceptado stays false and the rest runs as after a cancelled
      // one.
      if (!p) return;
      TTrasladarForm dialogo(this, d, tag, QString::fromStdString(p->Titulo), DesdeTabla(p->Texto), p->Maximo);
      aceptado = d.Ejecutar(&dialogo) == QDialog::Accepted;
      // The answers are copied out because the dialog ends with this block. They are read after a
      // cancel too, but the transfer that uses them runs just when aceptado is true.
      numero = dialogo.Numero();
      grupo = ParaTabla(dialogo.Grupo());
    });
  // Whatever happened, the students are placed again and everything is shown anew.
  const bool hecho = Recalcular(aceptado ? [&](const fs::path& copia) { trasladar(copia, *s, numero, grupo); }
                                         : std::function<void(const fs::path&)>(),
                                true);
  // The views were rebuilt: what was selected is selected again, so the student
  // list shows it as it is now (gone: the list is emptied).
  QTreeWidgetItem* igual = nullptr;
  // N alone is not enough: a heading and its first row share it, so with N 3 selected the flag
  // decides which of the two is taken. The walk stops at the first match.
  for (QTreeWidgetItemIterator i(vista); s && *i && !igual; ++i)
    if ((*i)->data(0, kN).toInt() == s->N && (*i)->data(0, kCabecera).toBool() == s->Cabecera) igual = *i;
  if (igual)
    vista->setCurrentItem(igual);
  else
    listBoxAlum_->clear();
  // Recalcular also succeeds after a cancelled dialog, since it still places the students again,
  // so both conditions are needed to report a transfer.
  return aceptado && hecho;
}

void TTiposForm::BAbajoClick() {
  std::string aviso;  // students left without a class of a subject
  const bool hecho = Trasladar(
      odbrvTipos_, 1, [this](SeleccionVista s) { return ProponerAGrupo(Carpeta(), s); },
      [this, &aviso](const fs::path& copia, SeleccionVista s, int numero, const std::string& grupo) {
        // The notice is prepared while the copies are being changed, before it is known whether
        // they will be stored. That is why it is shown further down just when Trasladar returns
        // true.
        aviso = AvisoSinDivision(TrasladarAGrupo(copia, TNC(), s, numero, grupo, contadores_), grupo);
      });
  if (hecho && !aviso.empty()) Atencion(control_.Dialogos(), this, QString::fromStdString(aviso));
}

void TTiposForm::BArribaClick() {
  // The group from the dialog is ignored, because this direction takes students out of a group. No
  // notice depends on the result, so it is dropped.
  Trasladar(
      odbrvTipGrup_, 2, [this](SeleccionVista s) { return ProponerATipos(Carpeta(), s); },
      [this](const fs::path& copia, SeleccionVista s, int numero, const std::string&) {
        TrasladarATipos(copia, TNC(), s, numero, contadores_, listas_);
      });
}

void TTiposForm::ODBRVTiposDblClick() {
  // Stays empty when nothing is selected or the row is no longer found; the editor then opens
  // without a type to start from.
  std::string asigs;
  if (const std::optional<SeleccionVista> s = Seleccion(odbrvTipos_)) {
    dbf::Table t;
    AbrirTabla(t, Carpeta(), TIPOS2);
    t.setTag("N");
    if (t.findKey({s->N})) asigs = t.row().asString("ASIGS");
  }
  // The rows as they are: the students of a type the editor deletes are still
  // the course's, and stay counted and placeable in their type.
  std::vector<FilaDeTipos> antes;
  Proteger(control_.Dialogos(), this, [&] { antes = FilasDeTipos(Carpeta(), TIPOS2); });
  // The editor covers the lower part of the window.
  const QPoint abajo = odbrvTipos_->mapToGlobal(QPoint(0, odbrvTipos_->height()));
  const int ancho = QGuiApplication::primaryScreen()->geometry().width() - 50;
  Proteger(control_.Dialogos(), this, [&] {
    // The editor starts at the lower edge of the types view and reaches the bottom of the window,
    // but is at least 200 high: with the view ending at 750 and the window at 900, the 150 between
    // them become 200. On a screen 1920 wide it is 1870 wide.
    TEdiTiposForm2 editor(this, control_, asigs, contadores_,
                          QRect(20, abajo.y(), ancho, std::max(200, geometry().bottom() - abajo.y())));
    control_.Dialogos().Ejecutar(&editor);
  });
  int devueltos = 0;
  // This runs however the editor was left, even after a failure in it, so rows it deleted or
  // changed are compared with those read beforehand and their students returned.
  const bool hecho = Recalcular(
      [&](const fs::path& copia) {
        // Assigned here and added to below, so the count starts anew with the change: 2 students
        // returned and 1 added by the adjustment are announced as 3.
        devueltos = DevolverFilasBorradas(copia, TNC(), TIPOS2, antes, contadores_, listas_);
        // A type given fewer students than its kind has keeps counting them all.
        devueltos += AjustarTiposAAlumnos(copia, TNC(), contadores_).Anadidos;
      },
      true);
  if (hecho && devueltos > 0)
    Atencion(
        control_.Dialogos(), this,
        QString::number(devueltos) +
            (devueltos == 1 ? " alumno de las filas suprimidas o cambiadas sigue en el curso y vuelve a su tipo"
                            : " alumnos de las filas suprimidas o cambiadas siguen en el curso y vuelven a su tipo") +
            ". Para dejar a un alumno fuera de la organización, anúlelo en \"3 - Alumnos\".");
}

void TTiposForm::ODBRVTipGrupDblClick() {
  std::string grupo;
  dbf::Table t;
  AbrirTabla(t, Carpeta(), TIPGRUP2);
  t.setTag("N");
  if (const std::optional<SeleccionVista> s = Seleccion(odbrvTipGrup_)) {
    // A selected row missing from the table ends the command. With no selection the first row by N
    // provides the group, unlike the types editor, which opens with an empty text.
    if (!t.findKey({s->N})) return;
  } else {
    t.first();
  }
  grupo = t.row().asString("GRUPO");
  // Closed before the editor opens, so this handle is not held while the change below replaces the
  // stored tables.
  t.close();
  // The rows as they are: the students of a row the editor deletes go back to their types.
  std::vector<FilaDeTipos> antes;
  Proteger(control_.Dialogos(), this, [&] { antes = FilasDeTipos(Carpeta(), TIPGRUP2); });
  // The editor covers the upper part of the window.
  const QPoint arriba = mapToGlobal(QPoint(0, 0));
  // The distance from the top of the window to the groups view is the height the editor may cover,
  // with 200 as the least.
  const int alto = odbrvTipGrup_->mapTo(this, QPoint(0, 0)).y();
  const int ancho = QGuiApplication::primaryScreen()->geometry().width() - 50;
  Proteger(control_.Dialogos(), this, [&] {
    TEdiTipGrupForm2 editor(this, control_, grupo, contadores_, QRect(20, arriba.y(), ancho, std::max(200, alto)));
    control_.Dialogos().Ejecutar(&editor);
  });
  std::vector<std::string> noRecuperadas;
  const bool hecho = Recalcular(
      [&](const fs::path& copia) {
        // Emptied at the start of the change, so the notice names the rows of this pass alone.
        noRecuperadas.clear();
        DevolverFilasBorradas(copia, TNC(), TIPGRUP2, antes, contadores_, listas_, &noRecuperadas);
        AjustarTiposAAlumnos(copia, TNC(), contadores_);
      },
      true);
  if (hecho && !noRecuperadas.empty())
    Atencion(control_.Dialogos(), this, QString::fromStdString(AvisoFilasNoRecuperadas(noRecuperadas)));
}

void TTiposForm::CBMostrarComunesClick() {
  // There is no change of its own to make: the null function leaves Cambiar to redo the texts with
  // the new options, and false leaves the students where they are placed.
  Recalcular(nullptr, false);
}

void TTiposForm::BOrgAutoClick() {
  DialogosGrupos& d = control_.Dialogos();
  EstadoGrupos& e = control_.Estado();
  // A run on a course with types in groups only placed the students without a
  // group: those placed before keep their place.
  Recolocar recolocar = Recolocar::Todos;
  // Kept outside the protected block so the notices can be given after the refresh, over views
  // that already show the result.
  std::vector<std::string> movidos;
  std::vector<GrupoLleno> llenos;
  Proteger(d, this, [&] {
    // The types view is still as the user left it here; the refresh at the end drops the
    // selection.
    MarcarSeleccion(Carpeta(), TiposSeleccionados());
    // The course's numbering: its stored letters are read in it, and the run
    // window offers it; a run saves in the one the window shows then.
    const Numeracion delCurso = NumeracionDelCurso(Carpeta(), TNC());
    TFormOrganizar ventana(
        &control_, d,
        "Organizar " + DesdeTabla(e.Curso.Turno) + " " + DesdeTabla(e.Curso.Nivel) + " " + DesdeTabla(e.Curso.Curso),
        delCurso);
    // The window and the organizer refer to each other, the second link being made by Preparar.
    // Declared in this order, the window outlives the organizer.
    Organizador organizador(ventana);
    // A value returned is the reason the course cannot be loaded, not a success: it is shown and
    // the run ends before its window opens.
    if (const std::optional<std::string> no = organizador.Cargar(Carpeta(), TNC(), listas_, delCurso)) {
      Atencion(d, this, QString::fromStdString(*no));
      return;
    }
    if (organizador.HayTiposEnGrupos()) {
      // Groups already formed change the mode from placing everyone again to keeping those already
      // placed; it takes effect in DespuesDeGuardar.
      recolocar = Recolocar::ConservarColocados;
      // Students the course's changed numbers leave without their place are named before anyone moves.
      const std::string aviso = AvisoCambiaran(AlumnosQueCambiaran(Carpeta(), TNC(), listas_, delCurso));
      if (!aviso.empty() && !d.Mensaje(this, QString::fromStdString(aviso + "\n\n¿Organizar de todos modos?"),
                                       "Atención", BotonesGrupos::CancelarPorDefecto, IconoGrupos::Exclamacion))
        return;
    }
    ventana.Preparar(organizador);
    d.Ejecutar(&ventana);
    // Only a saved result is loaded again: without one the tables stay as they were.
    if (!ventana.Resultado() || !ventana.Resultado()->HayQueGuardar()) return;
    // Read after the dialog has closed, because the numbering can be changed in it and may then
    // differ from delCurso.
    const Numeracion escritura = ventana.Letras();
    TEsperaForm espera(&control_, "Clasificando los tipos");
    // The result, the working copies loaded again and the students placed: together.
    DespuesDeOrganizar despues;
    CambiarJuntas(Carpeta(), [&](const fs::path& copia) {
      organizador.Guardar(copia, TNC(), escritura);
      // The result is written in the chosen numbering first, then the course's is renamed from
      // delCurso to it, and just then are the working copies loaded again, so that they are read
      // with a single numbering.
      RenombrarNumeracion(copia, TNC(), delCurso, escritura);
      despues = DespuesDeGuardar(copia, TNC(), recolocar, Opciones());
      return true;
    });
    // The members change after CambiarJuntas has returned. If it throws, contadores_ and listas_
    // still belong to the tables left in place.
    contadores_ = despues.Contadores;
    listas_ = std::move(despues.Listas);
    movidos = despues.Colocacion.NombresMovidos;
    llenos = despues.Llenos;
  });
  // The returns above leave just the protected block, so the views are refreshed after a refusal,
  // a cancel or a failure too. The notices then stay silent, since both lists are empty.
  Refrescar();
  // What grupos-org reports as students_moved and groups_over_maximum, said here too.
  if (!movidos.empty()) Atencion(d, this, QString::fromStdString(AvisoMovidos(movidos)));
  if (!llenos.empty()) Atencion(d, this, QString::fromStdString(AvisoGruposLlenos(llenos)));
}

}  // namespace vardes::grupos::ui
