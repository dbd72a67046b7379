/*
 * Builds and runs the dialog that shows one session of the timetable model and edits the free text
 * of a cell. The editing object returned by c_.Ed() holds CamposSesion, the code fields through
 * which the pieces talk: a grid row or a search fills them, BuscarSesion turns them into a session
 * index, and MostrarSesionEdicion copies them to the labels. SesionEdicion is the dialog's own
 * index, while SesionEditada in the model is the one PrepararEdicion starts from, so a handler
 * sets both before it calls PrepararEdicion. The text page works apart from this, on
 * ListaTextosCelda.
 */
#include "solution/ui/form_editar_sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>
#include <string_view>

#include "core/busquedas.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "generation/edicion.h"
#include "generation/manual_texto.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "solution/disgregar.h"
#include "solution/distribucion.h"
#include "solution/filas.h"
#include "solution/reasignar.h"
#include "solution/ui/form_buscar_sesion.h"
#include "solution/ui/lineas_texto.h"
#include "solution/ui/rejilla_distribucion.h"
#include "solution/ui/servicio_soluciones.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}
// Model and table text is in code page 1252, while QString::fromStdString expects UTF-8, so
// accented letters need this step before U.
QString U8(std::string_view cp) {
  return U(text::cp1252ToUtf8(cp));
}
// The cut to lon characters comes before the trim, so leading blanks count towards the limit: with
// lon 3, "  ANA" gives "A". One character takes one byte in code page 1252, which makes lon the
// limit in bytes too.
std::string Cp(const QString& s, int lon) {
  return text::utf8ToCp1252(s.left(lon).trimmed().toStdString());
}
// This order (teacher, group, room) is also the order of Reasignar, Propietarios, their name and
// title lists, and the local arrays reasig, propios, duenos and claves. A change here has to be
// made in all of them, since they are matched by index k alone.
const TipoRecurso TIPOS[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
QString Tr(const char* clave, const char* defecto) {
  return U(vardes::Mensaje(clave, defecto));
}

// The columns of the subject-line grid, read only.
std::vector<ColumnaRejilla> ColumnasLineas() {
  // Field name and drawn width of each column. The names must be those of the table, because
  // PrepararEdicion, TitularEdicion and the colour callback look the columns up by field.
  const std::pair<const char*, int> campos[] = {
      {"ASIG", 6}, {"GRUP", 6}, {"PROF", 6}, {"AULA0", 6},   {"EDIFICIO", 2}, {"NALUM", 3},   {"NHORAS", 3},
      {"SESI", 8}, {"TIPO", 2}, {"NCON", 3}, {"SESICON", 8}, {"NCONFLEX", 3}, {"NIVELCON", 3}};
  std::vector<ColumnaRejilla> c;
  for (const auto& [campo, ancho] : campos) {
    ColumnaRejilla x;
    x.Campo = campo;
    x.Ancho = ancho;
    x.SoloLectura = true;
    // The codes read whole, however narrow their column is drawn.
    for (const char* codigo : {"ASIG", "GRUP", "PROF", "AULA0"})
      if (std::string_view(campo) == codigo) x.Codigo = true;
    c.push_back(std::move(x));
  }
  return c;
}

// The box is editable and starts with an empty entry, so a code can be typed or removed as well as
// picked. The list is read from the model once, when the box is built.
QComboBox* Caja(QWidget* padre, const char* nombre, const Modelo& m, TipoRecurso tipo) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(true);
  c->addItem(QString());
  for (const FilaEntidad& f : FilasDelModelo(m, tipo)) c->addItem(U8(f.Abrev));
  return c;
}

}  // namespace

// Builds both pages, then calls TitularEdicion and PrepararEdicion. These two come last because
// they use the grid, the labels and the boxes created above. The dialog keeps a reference to the
// service, so the service must outlive it.
TFormEditarSesion1::TFormEditarSesion1(QWidget* padre, ServicioSoluciones& c, TipoRecurso tipo, int entidad, int dia,
                                       int franja)
    : QDialog(padre), c_(c), tipo_(tipo), entidad_(entidad), dia_(dia), franja_(franja) {
  setObjectName("FormEditarSesion1");
  setWindowTitle("Editar");
  const Modelo& m = c.M;
  auto* capa = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  capa->addWidget(PageControl);

  auto* sesion = new QWidget(PageControl);
  sesion->setObjectName("TabSesion");
  PageControl->addTab(sesion, QString::fromUtf8("Sesión"));
  auto* g = new QGridLayout(sesion);
  auto valor = [sesion](const char* nombre) {
    auto* l = new QLabel(sesion);
    l->setObjectName(nombre);
    // Plain text keeps a code or name that contains markup characters from being drawn as rich
    // text.
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  labNomAsg = valor("labNomAsg");
  labProf = valor("labProf");
  labGrup = valor("labGrup");
  labAula = valor("labAula");
  labSesion = valor("labSesion");
  labTipo = valor("labTipo");
  labProfVar = valor("labProfVar");
  labAulaVar = valor("labAulaVar");
  labses = valor("labses");
  labdh = valor("labdh");
  const char* nombres[] = {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"};
  for (int k = 0; k < 3; ++k) Reasignar[static_cast<std::size_t>(k)] = Caja(sesion, nombres[k], m, TIPOS[k]);
  int fila = 0;
  const std::pair<const char*, QLabel*> filas[] = {{"Asig:", labNomAsg}, {"Prof:", labProf},     {"Grupo:", labGrup},
                                                   {"Aula:", labAula},   {"Sesión:", labSesion}, {"Tipo:", labTipo}};
  for (auto [texto, l] : filas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto), sesion), fila, 0);
    g->addWidget(l, fila, 1);
    ++fila;
  }
  // Columns 2 and 3 are placed by fixed row numbers that follow the order of filas: row 1 is
  // "Prof:", row 2 "Grupo:" and row 3 "Aula:". Adding or moving an entry in filas means changing
  // these numbers and those of the Reasignar boxes.
  g->addWidget(labProfVar, 1, 2);
  g->addWidget(labAulaVar, 3, 2);
  g->addWidget(new QLabel("Reasignar a:", sesion), 0, 3);
  for (int k = 0; k < 3; ++k) g->addWidget(Reasignar[static_cast<std::size_t>(k)], k == 0 ? 1 : k == 1 ? 2 : 3, 3);
  g->addWidget(labses, fila, 0, 1, 3);
  g->addWidget(labdh, fila++, 3);
  TablaDatos* lineas = TablaLineas();
  // The grid needs a table to refer to even when there are no working tables; sinTabla_ is a
  // member so that it lives as long as the dialog.
  DBGridAsig = new RejillaTabla(lineas ? lineas->T() : sinTabla_, ColumnasLineas(), "DBGridAsig", sesion);
  DBGridAsig->Modelo().PermitirEdicion(false);
  DBGridAsig->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridAsig->setAlternatingRowColors(true);
  DBGridAsig->horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 6);
  DBGridAsig->Modelo().Colores = [this](int, int columna, const dbf::RowView& r, QColor& fondo, QColor& letra) {
    return DBGridAsigCalcCellColors(columna, r, fondo, letra);
  };
  connect(DBGridAsig, &RejillaTabla::FilaCambiada, this, &TFormEditarSesion1::DataSourceAsigEditSesDataChange);
  g->addWidget(DBGridAsig, fila++, 0, 1, 4);
  LDistribucion = new QLabel(QString::fromUtf8("Distribución de las sesiones"), sesion);
  LDistribucion->setObjectName("LDistribucion");
  g->addWidget(LDistribucion, fila++, 0, 1, 4);
  auto* desplazable = new QScrollArea(sesion);
  desplazable->setFrameShape(QFrame::NoFrame);
  desplazable->setFixedHeight(48);
  DGConex = new RejillaDistribucion(m, 9, false);
  // The grid is created without a parent; setWidget hands its ownership to the scroll area.
  desplazable->setWidget(DGConex);
  g->addWidget(desplazable, fila++, 0, 1, 4);
  auto* botones = new QHBoxLayout;
  // Creates a button in the shared row and ties its click to the member function given, so the
  // order of the calls below is the order on screen.
  auto boton = [sesion, botones, this](const char* nombre, const char* texto, void (TFormEditarSesion1::*h)()) {
    auto* b = new QPushButton(QString::fromUtf8(texto), sesion);
    b->setObjectName(nombre);
    botones->addWidget(b);
    connect(b, &QPushButton::clicked, this, h);
    return b;
  };
  BOtraSesion = boton("BOtraSesion", "&Otra\nSesión", &TFormEditarSesion1::BOtraSesionClick);
  BLimpiar = boton("BLimpiar", "&Limpiar\nSesión", &TFormEditarSesion1::BLimpiarClick);
  BBuscaSesion = boton("BBuscaSesion", "&Buscar\nSesión", &TFormEditarSesion1::BOtraAsigClick);
  BDisgregar = boton("BDisgregar", "&Disgregar\nSesiónes", &TFormEditarSesion1::BDisgregarClick);
  BCerrar = boton("BCerrar", "&Cerrar", &TFormEditarSesion1::BCerrarClick);
  BAyuda = boton("BAyuda", "&Ayuda", &TFormEditarSesion1::BAyudaClick);
  g->addLayout(botones, fila, 0, 1, 4);

  auto* texto = new QWidget(PageControl);
  texto->setObjectName("TabTextoLibre");
  PageControl->addTab(texto, "Texto libre");
  auto* f = new QFormLayout(texto);
  LineasTexto = CrearLineasTexto(texto, f, "wwDBLookupComboDlgTexto", c_.Tablas);
  f->addRow(new QLabel("Poner estos textos en:", texto));
  const char* propietarios[] = {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto",
                                "wwDBLookupComboDlgAulasTexto"};
  const char* titulos[] = {"Profesor:", "Grupo:", "Aula:"};
  for (int k = 0; k < 3; ++k) {
    Propietarios[static_cast<std::size_t>(k)] = Caja(texto, propietarios[k], m, TIPOS[k]);
    f->addRow(titulos[k], Propietarios[static_cast<std::size_t>(k)]);
  }
  BOKTextos = new QPushButton("&OK", texto);
  BOKTextos->setObjectName("BOKTextos");
  auto* cancelar = new QPushButton("&Cancelar", texto);
  cancelar->setObjectName("BCancelarTextos");
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(BOKTextos);
  pie->addWidget(cancelar);
  f->addRow(pie);
  connect(BOKTextos, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 520);
  TitularEdicion();
  PrepararEdicion();
}

// The result is null when the service has no working tables, so callers test it before use.
// LimitarLineas doesn't, and relies on its caller having done so.
TablaDatos* TFormEditarSesion1::TablaLineas() const {
  return c_.Tablas ? &c_.Tablas->TablaAsigEditSes : nullptr;
}

// Loads the dialog from the model's current session or text. It runs at construction and again
// after a search, so it must work on a dialog already in use: it reopens the table, sets the
// column visibility again and recomputes SesionEdicion.
void TFormEditarSesion1::PrepararEdicion() {
  Modelo& m = c_.M;
  PreparandoEdicion = true;
  TablaDatos* lineas = TablaLineas();
  if (lineas) {
    try {
      lineas->Open();
    } catch (const dbf::Error&) {
      lineas = nullptr;  // no table of lines (none written yet): the grid stays empty
    }
  }
  for (const char* campo : {"NCONFLEX", "NIVELCON"})
    DBGridAsig->setColumnHidden(DBGridAsig->Modelo().ColumnaDe(campo), !m.ConexFlex);
  SesionEdicion = m.SesionEditada;
  MostrarTextoEdicion();
  const bool haySesion = SesionEdicion >= 0 && SesionEdicion <= m.UltimaSesion;
  if (haySesion) MostrarSesionEdicion();
  // The session page opens when there is a session, and also when the model has no text index set.
  // With no session and IndTextoEditado at 2, for example, the text page opens instead.
  PageControl->setCurrentIndex(haySesion || (m.IndTextoActual < 0 && m.IndTextoEditado < 0) ? 0 : 1);
  if (!haySesion || !SesionReal(m.ListaSesiones[SesionEdicion])) {
    // No line to list.
    if (lineas) {
      lineas->T().setTag("ID");
      lineas->T().setRange({-1}, {-1});
    }
    DBGridAsig->Modelo().Refrescar();
    DGConex->hide();
    return;
  }
  DBGridAsig->show();
  // When the line is not found the grid is not refreshed and no row is looked for, but the column
  // widths are still adjusted below.
  if (lineas && LimitarLineas(m.ListaSesiones[SesionEdicion])) {
    DBGridAsig->Modelo().Refrescar();
    // The session's own line is the current row.
    const TCamposSesion& cs = c_.Ed().CamposSesion;
    // Compares a field of the current row with the session's own code. With patron set, a row
    // value containing '*' fits any code, so a line whose teacher is "MA*" is accepted whatever
    // teacher the session shows. Subject and group must be equal.
    auto es = [&](const char* campo, const char* valor, bool patron) {
      const std::string v = lineas->T().field(campo).asString();
      return (patron && v.find('*') != std::string::npos) || v == text::fieldView(valor, LON_CAMPO_SESION);
    };
    dbf::Table& t = lineas->T();
    for (t.first(); !t.eof(); t.next())
      if (es("ASIG", cs.Asig, false) && es("GRUP", cs.Grup, false) && es("PROF", cs.Prof, true) &&
          es("AULA0", cs.Aula, true))
        break;
    // If no line fits, the cursor is left past the end; going back to the first one gives the grid
    // a valid current row.
    if (t.eof()) t.first();
    DBGridAsig->SeguirCursor();
  }
  // The code columns take the width of the lines' codes.
  DBGridAsig->AjustarAnchos();
  DBGridAsig->viewport()->update();
  // Lowered only after the range and the cursor have been set, so that those moves are not taken
  // for a line picked by the user, which would replace the session being shown.
  PreparandoEdicion = false;
}

// Finds the session's line by its ID and reads the connection fields from it, then ranges the
// table over the widest group the line belongs to. A line with NCON "12" and no NCONFLEX gives tag
// NCON and range 12 to 12; with both empty the range holds its own ID. x.IndAsig is used as an
// index unchecked, so the session must have passed SesionReal.
bool TFormEditarSesion1::LimitarLineas(const TSesion& x) {
  dbf::Table& t = TablaLineas()->T();
  t.cancelRange();
  t.setTag("ID");
  if (!t.findKey({dbf::KeyValue(c_.M.ListaAsig[x.IndAsig].Id)})) return false;
  // The values are copied out before the tag and range change, because they must come from the
  // line just found.
  const std::string id = t.field("ID").asString();
  const std::string ncon = t.field("NCON").asString();
  const std::string nconflex = t.field("NCONFLEX").asString();
  // The lines of its flexible connection, else of its connection, else its own.
  const std::pair<const char*, std::string> clave = !nconflex.empty() ? std::pair{"NCONFLEX", nconflex}
                                                    : !ncon.empty()   ? std::pair{"NCON", ncon}
                                                                      : std::pair{"ID", id};
  t.setTag(clave.first);
  t.setRange({clave.second}, {clave.second});
  return true;
}

// Turns a picked line into a session: the row's codes go into CamposSesion, BuscarSesion looks for
// a session with them, and the labels are redrawn. It does nothing while PrepararEdicion is moving
// the cursor or while the table is closed.
void TFormEditarSesion1::DataSourceAsigEditSesDataChange() {
  TablaDatos* lineas = TablaLineas();
  if (PreparandoEdicion || !lineas || !lineas->Active()) return;
  // The table cursor has to be brought to the grid's row first, since the fields below are read
  // from the cursor.
  DBGridAsig->SincronizarCursor();
  dbf::Table& t = lineas->T();
  // Both ends at once means an empty range, with no row to read.
  if (t.eof() && t.bof()) return;
  EdicionManual& ed = c_.Ed();
  TCamposSesion& cs = ed.CamposSesion;
  const std::pair<char*, const char*> campos[] = {
      {cs.Asig, "ASIG"}, {cs.Prof, "PROF"}, {cs.Grup, "GRUP"}, {cs.Aula, "AULA0"}};
  for (const auto& [destino, campo] : campos) text::copyToField(destino, LON_CAMPO_SESION, t.field(campo).asString());
  // Only the first character of SESI is kept: "211" leaves "2" in Horas. An empty SESI leaves
  // Horas empty.
  text::copyToField(cs.Horas, LON_CAMPO_SESION, t.field("SESI").asString().substr(0, 1));
  // Starting at 0 the search prefers an unplaced session.
  SesionEdicion = -1;
  const int s = ed.BuscarSesion(0);
  // SesionEdicion was reset to -1 just before, so when the search fails the dialog has no session
  // and MostrarSesionEdicion disables the reassignment boxes and BDisgregar.
  if (s >= 0) SesionEdicion = c_.M.SesionEditada = s;
  MostrarSesionEdicion();
}

// True means both colours were set; false leaves fondo and letra as they came. The subject column
// takes the colours of its entry in ListaNomAsg, and the two connection columns use their number
// directly as an index into ListaConexiones.
bool TFormEditarSesion1::DBGridAsigCalcCellColors(int columna, const dbf::RowView& fila, QColor& fondo,
                                                  QColor& letra) const {
  const Modelo& m = c_.M;
  const std::string campo = DBGridAsig->Modelo().CampoDe(columna);
  if (campo == "ASIG") {
    const int n = BuscarNomAsg(m, fila.asString("ASIG"), -1);
    if (n < 0 || n >= MaxNomAsg) return false;
    fondo = QColorDe(m.ListaNomAsg[n].ColorFondo);
    letra = QColorDe(m.ListaNomAsg[n].ColorFuent);
    return true;
  }
  if (campo != "NCON" && campo != "NCONFLEX") return false;
  const std::string v = fila.asString(campo);
  // An empty field must stop here, because atoi would turn it into 0 and the cell would take the
  // colours of connection 0.
  if (v.empty() || !m.ListaConexiones) return false;
  const int n = std::atoi(v.c_str());
  if (n < 0 || n >= MAX_CONEXIONES) return false;
  fondo = QColorDe(m.ListaConexiones[n].ColorFondo);
  letra = QColorDe(m.ListaConexiones[n].ColorFuent);
  return true;
}

// Sets the heading of each column by field name, then refits the widths to the new headings.
// Without flexible connections the NCONFLEX and NIVELCON headings are blank, and PrepararEdicion
// hides those columns.
void TFormEditarSesion1::TitularEdicion() {
  const bool flex = c_.M.ConexFlex != 0;
  const QString titulos[][2] = {
      {"ASIG", Tr("SAsig", "Asig.")},
      {"GRUP", Tr("SGrupo", "Grupo")},
      {"PROF", Tr("SProf", "Prof.")},
      {"AULA0", Tr("SAula", "Aula")},
      {"NALUM", Tr("SNalum", "Nº~Alum")},
      {"NHORAS", Tr("SNHor", "Nº~Hor")},
      {"SESI", Tr("SSesiones", "Sesiones")},
      {"TIPO", Tr("STipo", "Tipo")},
      {"NCON", Tr("SConex", "Conex")},
      {"SESICON", Tr("SSesiones", "Sesiones") + "~" + Tr("SConexion", "Conexión")},
      {"NCONFLEX", flex ? Tr("SConex", "Conex") + "~" + Tr("SFlex", "Flex") : QString()},
      {"NIVELCON", flex ? Tr("SNivel", "Nivel") + "~" + Tr("SCon", "Con") + Tr("SFlex", "Flex") : QString()},
      {"EDIFICIO", Tr("SEdif", "Edif")}};
  ModeloTabla& modelo = DBGridAsig->Modelo();
  for (const auto& [campo, titulo] : titulos) modelo.PonerTitulo(modelo.ColumnaDe(campo.toStdString()), titulo);
  DBGridAsig->AjustarAnchos();
}

void TFormEditarSesion1::BAyudaClick() {
  // The help's contents page, in the desktop's browser.
  const std::filesystem::path carpeta = c_.Tablas ? c_.Tablas->CarpetaPrograma : paths::programFolder();
  const std::filesystem::path pagina = paths::resolveNoCase(paths::resolvePathNoCase(carpeta, "ayuda"), "indice.html");
  // The message below covers both failures: the page does not exist, or it exists but could not be
  // opened.
  if (std::filesystem::exists(pagina) && c_.Preguntas.abrirPagina(this, QUrl::fromLocalFile(U(pagina.string()))))
    return;
  c_.Preguntas.mensaje(this,
                       Tr("SNoAyuda", "No se encuentra la página de ayuda «%s».").replace("%s", U(pagina.string())),
                       Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Exclamacion);
}

// Has the editing object refill CamposSesion from the model, a session taking precedence over a
// text, and copies the fields to the labels. The controls then depend on SesionEdicion: with no
// valid index the boxes and BDisgregar are disabled and the duration and place labels are cleared.
void TFormEditarSesion1::MostrarSesionEdicion() {
  Modelo& m = c_.M;
  EdicionManual& ed = c_.Ed();
  if (m.SesionEditada >= 0)
    ed.MostrarSesionEditada(m.SesionEditada);
  else if (m.IndTextoEditado >= 0)
    ed.MostrarTextoEditado(m.IndTextoEditado);
  const TCamposSesion& cs = ed.CamposSesion;
  labNomAsg->setText(U8(text::fieldView(cs.Asig)));
  labProf->setText(U8(text::fieldView(cs.Prof)));
  labGrup->setText(U8(text::fieldView(cs.Grup)));
  labAula->setText(U8(text::fieldView(cs.Aula)));
  labSesion->setText(U8(text::fieldView(cs.Horas)));
  labTipo->setText(U8(text::fieldView(cs.Tipo)));
  labdh->setText(U8(text::fieldView(cs.Lugar)));
  labProfVar->setText(U8(text::fieldView(cs.ConjuntoProf)));
  labAulaVar->setText(U8(text::fieldView(cs.ListaAulas)));
  const bool hay = SesionEdicion >= 0 && SesionEdicion <= m.UltimaSesion;
  const TSesion* x = hay ? &m.ListaSesiones[SesionEdicion] : nullptr;
  // The boxes show the reassigned indexes of the session, while the labels above show the codes
  // from CamposSesion. ReasignarSesion later compares the two.
  const int32_t reasig[] = {x ? x->IndProfeReasig : VACIO, x ? x->IndGrupoReasig : VACIO, x ? x->IndAulaReasig : VACIO};
  for (int k = 0; k < 3; ++k) {
    QComboBox* b = Reasignar[static_cast<std::size_t>(k)];
    b->setEditText(U(manual::U8(manual::Abrev(m.Lista(TIPOS[k]), reasig[k], Modelo::MaxRecursos(TIPOS[k])))));
    // A placed session cannot be reassigned here.
    b->setEnabled(x && x->Inicio < 0);
  }
  if (x) {
    labses->setText((x->Disgregada ? U(vardes::Mensaje("SSesActDisg", "Sesión actual disgregada - Duración :"))
                                   : U(vardes::Mensaje("SSesAct", "Sesión actual - Duración :"))) +
                    " " + labSesion->text());
  } else {
    labses->clear();
    labdh->clear();
  }
  // Splitting needs a block longer than one and no flexible connection: LongBloque 2 with NConFlex
  // empty enables the button, LongBloque 1 does not. VACIO is narrowed to the 16 bits of NConFlex
  // so that both sides compare at the same width.
  BDisgregar->setEnabled(x && x->LongBloque > 1 && x->NConFlex == int16_t(VACIO));
  // The spread of the shown session's line or connection.
  if (x && SesionReal(*x)) DGConex->Mostrar(PrepararDistribucion(m, SesionEdicion, x->NConFlex != int16_t(VACIO)));
}

void TFormEditarSesion1::MostrarTextoEdicion() {
  Modelo& m = c_.M;
  const bool celda = dia_ >= 0 && franja_ >= 0;
  // Without a cell (an editor opened from a list) there is no text to place.
  PageControl->widget(1)->setEnabled(celda);
  if (!celda) return;
  // Lines and owners are blanked first, so a new text starts empty and nothing is left from an
  // earlier one.
  MostrarLineasTexto(LineasTexto, nullptr);
  for (QComboBox* b : Propietarios) b->setEditText(QString());
  if (m.IndTextoEditado >= 0 && m.IndTextoEditado < MaxTextosCelda) {
    const TTextoCelda& t = m.ListaTextosCelda[m.IndTextoEditado];
    MostrarLineasTexto(LineasTexto, &t);
    const int32_t duenos[] = {t.IndProfe, t.IndGrupo, t.IndAula};
    for (int k = 0; k < 3; ++k)
      Propietarios[static_cast<std::size_t>(k)]->setEditText(
          U(manual::U8(manual::Abrev(m.Lista(TIPOS[k]), duenos[k], Modelo::MaxRecursos(TIPOS[k])))));
  }
  // The owner of the editor's kind is the view's entity.
  const int k = tipo_ == TipoRecurso::Profe ? 0 : tipo_ == TipoRecurso::Grupo ? 1 : 2;
  // Written last, so it replaces the stored owner of this kind; the other two owners of an edited
  // text keep what was loaded.
  Propietarios[static_cast<std::size_t>(k)]->setEditText(
      U(manual::U8(manual::Abrev(m.Lista(tipo_), entidad_, Modelo::MaxRecursos(tipo_)))));
}

// Applies what is typed in the three boxes to the session shown. The handlers that leave a session
// call it first, since the boxes are rewritten when the next one is shown. Returns false at once
// for a missing or placed session.
bool TFormEditarSesion1::ReasignarSesion() {
  Modelo& m = c_.M;
  if (SesionEdicion < 0 || SesionEdicion > m.UltimaSesion || m.ListaSesiones[SesionEdicion].Inicio >= 0) return false;
  // A box that shows the session's own value (its label) only removes the
  // shown session's reassignment; any other text reassigns the block.
  const QLabel* propios[] = {labProf, labGrup, labAula};
  std::array<PeticionReasignar, 3> p;
  for (int k = 0; k < 3; ++k) {
    const std::string caja = Cp(Reasignar[static_cast<std::size_t>(k)]->currentText(), 10);
    // The first member tells whether the box differs from the label. Both texts go through the
    // same cut and trim, so stray blanks don't count as a change: label "ANA" and box "ANA " give
    // false, while box "LUIS" or an emptied box gives true.
    p[static_cast<std::size_t>(k)] = {caja != Cp(propios[k]->text(), 10), caja};
  }
  // The qualified name picks the free function; a plain ReasignarSesion would find this member.
  // The three callbacks let that function ask, translate and report without knowing about dialogs.
  return vardes::ReasignarSesion(
      m, SesionEdicion, p,
      [this](const std::string& t) {
        return c_.Preguntas.mensaje(this, U(t), U(vardes::Mensaje("SAdvertencia", "Advertencia")), Botones::SiNo,
                                    Icono::Pregunta) == Respuesta::Si;
      },
      [](const char* k, const char* d) { return vardes::Mensaje(k, d); },
      [this](const std::string& t) {
        c_.Preguntas.mensaje(this, U(t), U(vardes::Mensaje("SAtencion", "Atención")), Botones::Aceptar, Icono::Error);
      });
}

// Applies the boxes, then steps on: it finds a session with the current codes, starting at the one
// shown, and asks for the next of its class. If session 12 is found and 15 follows, 15 is shown;
// with no next one, 12 stays.
void TFormEditarSesion1::BOtraSesionClick() {
  ReasignarSesion();
  EdicionManual& ed = c_.Ed();
  const TCamposSesion& cs = ed.CamposSesion;
  // With all four codes empty there is nothing to search by.
  if (!cs.Asig[0] && !cs.Grup[0] && !cs.Prof[0] && !cs.Aula[0]) return;
  const int desde = SesionEdicion < 0 ? 0 : SesionEdicion;
  const int f = ed.BuscarSesion(desde);
  int n;
  if (f < 0) {
    n = ed.SiguienteSesionClase(desde);
  } else {
    SesionEdicion = f;
    n = ed.SiguienteSesionClase(f);
  }
  if (n >= 0) SesionEdicion = n;
  c_.M.SesionEditada = SesionEdicion;
  MostrarSesionEdicion();
}

void TFormEditarSesion1::BLimpiarClick() {
  EdicionManual& ed = c_.Ed();
  ed.SesionMostrada = SesionEdicion = -1;
  for (char* campo : {ed.CamposSesion.Asig, ed.CamposSesion.Prof, ed.CamposSesion.Grup, ed.CamposSesion.Aula,
                      ed.CamposSesion.ConjuntoProf, ed.CamposSesion.ListaAulas})
    campo[0] = 0;
  MostrarSesionEdicion();
  // PrepararEdicion shows this grid again when it next runs with a real session.
  DBGridAsig->hide();
  DGConex->hide();
}

void TFormEditarSesion1::BOtraAsigClick() {
  TFormBuscarSesion f(this, c_.M);
  TraducirForm(&f);
  if (c_.Preguntas.ejecutar(&f) != QDialog::Accepted) return;
  EdicionManual& ed = c_.Ed();
  // From here CamposSesion holds the codes searched for, while the labels still show the old
  // session. ReasignarSesion compares against the labels, so the call below still applies to the
  // old session.
  f.LeerCampos(ed.CamposSesion);
  ReasignarSesion();
  const TCamposSesion& cs = ed.CamposSesion;
  if (!cs.Asig[0] && !cs.Grup[0] && !cs.Prof[0] && !cs.Aula[0]) return;
  // The session found is shown (not the next of its ring).
  const int encontrada = ed.BuscarSesion(SesionEdicion < 0 ? 0 : SesionEdicion);
  if (encontrada < 0) return;
  SesionEdicion = c_.M.SesionEditada = encontrada;
  // SesionEditada has been set above because this call reads it; the range of lines and the
  // current row then follow the session found.
  PrepararEdicion();
}

void TFormEditarSesion1::BDisgregarClick() {
  if (SesionEdicion < 0) return;
  DisgregarSesion(c_.M, SesionEdicion);
  // Redrawing also updates the duration text and whether BDisgregar can be used again.
  MostrarSesionEdicion();
  DGConex->update();
}

void TFormEditarSesion1::BCerrarClick() {
  // Closing applies the reassignment boxes and nothing else.
  ReasignarSesion();
  // The dialog ends as rejected even when a reassignment was made, so its result does not tell the
  // caller whether the model changed.
  reject();
}

// Stores the text page in the edited text, or in a new entry when none is being edited. The owners
// are all checked before the entry is cleared, so an unknown code leaves the text in the entry as
// it was. The page is disabled without a cell, so dia_ and franja_ are not negative here.
void TFormEditarSesion1::BOKTextosClick() {
  Modelo& m = c_.M;
  int t = m.IndTextoEditado >= 0 ? m.IndTextoEditado : NuevoTextoLibre(m);
  auto atencion = [this](const QString& texto) {
    c_.Preguntas.mensaje(this, texto, U(vardes::Mensaje("SAtencion", "Atención")), Botones::Aceptar, Icono::Error);
  };
  if (t < 0) {
    atencion(
        U(manual::Formato(vardes::Mensaje("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
                          {std::to_string(MaxTextosCelda)})));
    return;
  }
  int32_t duenos[3];
  const char* claves[][2] = {
      {"SProfDesc", "Profesor desconocido"}, {"SGrupDesc", "Grupo desconocido"}, {"SAulaDesc", "Aula desconocida"}};
  for (int k = 0; k < 3; ++k) {
    const std::string a = Cp(Propietarios[static_cast<std::size_t>(k)]->currentText(), 10);
    duenos[k] = a.empty() ? VACIO : BuscarRecurso(m, TIPOS[k], a, -1);
    // An empty box is a valid "no owner". A typed code has to name a single resource, so VARIOS is
    // refused along with VACIO.
    if (!a.empty() && (duenos[k] == VACIO || duenos[k] == VARIOS)) {
      // The dialog stays open with what was typed.
      atencion(U(vardes::Mensaje(claves[k][0], claves[k][1])));
      return;
    }
  }
  TTextoCelda& x = m.ListaTextosCelda[t];
  LimpiarTextoCelda(x);
  // With no owner at all the entry stays cleared, which is how a text is removed from the cell.
  if (duenos[0] != VACIO || duenos[1] != VACIO || duenos[2] != VACIO) {
    // The cell is numbered through the whole week: with 28 cells a day, day 2 and half-slot 5 give
    // 2 * 28 + 5 = 61.
    x.Posicion = static_cast<int16_t>(dia_ * m.CeldasDia() + franja_);
    EscribirLineasTexto(LineasTexto, x, c_.Tablas);
    x.IndProfe = duenos[0];
    x.IndGrupo = duenos[1];
    x.IndAula = duenos[2];
  }
  m.SolucionModificada = 1;
  m.IndTextoEditado = t;
  accept();
}

}  // namespace vardes::ui
