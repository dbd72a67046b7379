/*
 * Builds the session side panel and carries out its buttons on the shared model. The selection
 * lives in four model indices, SesionActual, SesionEditada, IndTextoActual and IndTextoEditado,
 * where a negative value means none. Handlers change those indices and end by redrawing the panel
 * from them, mostly through MostrarSesion, which refreshes both tabs and the distribution grid.
 * Commands that alter the timetable or its texts call RefrescarTodas before that, so the frames
 * and the panel agree. Commands that need a cell ask the active frame for it and stop when it has
 * none.
 */
#include "solution/ui/form_info_sesion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/traduccion.h"
#include "core/ui/traducir_form.h"
#include "generation/anillo.h"
#include "generation/edicion.h"
#include "generation/manual_texto.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "solution/disgregar.h"
#include "solution/distribucion.h"
#include "solution/filas.h"
#include "solution/reasignar.h"
#include "solution/ui/form_buscar_sesion.h"
#include "solution/ui/lineas_texto.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_distribucion.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

QString U(const std::string& s) {
  return QString::fromStdString(s);
}
QString Tr(const char* clave, const char* defecto) {
  return U(vardes::Mensaje(clave, defecto));
}
QString Abrev(const TRecurso* lista, int32_t i, int32_t max) {
  return U(manual::U8(manual::Abrev(lista, i, max)));
}

// The room box: entering it (focus or its list) rebuilds its rows first.
class CajaAulasLibres : public QComboBox {
 public:
  // The callback runs on each entry, so what it captures must live as long as the box. The model
  // set here has to remain a QStandardItemModel, because wwDBLookupComboDlgAulasLibEnter casts it
  // back without a check.
  CajaAulasLibres(std::function<void()> alEntrar, QWidget* padre) : QComboBox(padre), alEntrar_(std::move(alEntrar)) {
    auto* filas = new QStandardItemModel(0, 3, this);
    filas->setHorizontalHeaderLabels({"ABREV", "OCUP", "NOMBRE"});
    setModel(filas);
    auto* vista = new QTableView(this);
    vista->verticalHeader()->hide();
    vista->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    vista->setShowGrid(false);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->horizontalHeader()->setStretchLastSection(true);
    setView(vista);
    setModelColumn(0);
  }
  void showPopup() override {
    alEntrar_();
    // Wide enough for the three columns, whatever the box's own width.
    auto* vista = static_cast<QTableView*>(view());
    // The rows were refilled just above, so the widths measured here belong to the new list. With
    // a scroll bar of 15 and columns of 50, 30 and 120, the popup needs 15 + 4 + 200 = 219 pixels,
    // and a wider box wins over that.
    vista->resizeColumnsToContents();
    int ancho = vista->verticalScrollBar()->sizeHint().width() + 4;
    for (int c = 0; c < 3; ++c) ancho += vista->columnWidth(c);
    vista->setMinimumWidth(std::max(width(), ancho));
    QComboBox::showPopup();
  }

 protected:
  // Typing in the box without opening its list also needs fresh rows. Opening the list after
  // focusing refills them once more.
  void focusInEvent(QFocusEvent* e) override {
    alEntrar_();
    QComboBox::focusInEvent(e);
  }

 private:
  std::function<void()> alEntrar_;
};

}  // namespace

// The service is held by reference and must outlive the panel. The teacher, group and owner boxes
// take their rows from the model once, here; the room box gets its rows when it is entered.
TFormInfoSesion::TFormInfoSesion(ServicioSoluciones& c, QWidget* padre) : QWidget(padre), c_(c) {
  setObjectName("FormInfoSesion");
  auto* capa = new QVBoxLayout(this);
  labHoras = new QLabel(this);
  labHoras->setObjectName("labHoras");
  labHoras->setTextFormat(Qt::PlainText);
  capa->addWidget(labHoras);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  auto* tab = new QWidget(PageControl);
  tab->setObjectName("TabSesion");
  PageControl->addTab(tab, QString::fromUtf8("Sesión"));
  capa->addWidget(PageControl, 1);
  auto* f = new QFormLayout(tab);
  // Plain text keeps abbreviations and messages literal: Qt would otherwise try to detect markup
  // in them. The layout that receives the label later moves it under its own parent widget.
  auto valor = [this](const char* nombre) {
    auto* l = new QLabel(this);
    l->setObjectName(nombre);
    l->setTextFormat(Qt::PlainText);
    return l;
  };
  labNomAsg = valor("labNomAsg");
  labProf = valor("labProf");
  labProfVar = valor("labProfVar");
  labGrup = valor("labGrup");
  labAula = valor("labAula");
  labAulaVar = valor("labAulaVar");
  labConex = valor("labConex");
  labConexFlex = valor("labConexFlex");
  labses = valor("labses");
  labdh = valor("labdh");
  f->addRow("Asig:", labNomAsg);
  f->addRow("Prof:", labProf);
  f->addRow("", labProfVar);
  f->addRow("Grupo:", labGrup);
  f->addRow("Aula:", labAula);
  f->addRow("", labAulaVar);
  f->addRow("Conex:", labConex);
  f->addRow("Conex. flex:", labConexFlex);
  const char* cajas[] = {"wwDBLookupComboDlgProfesLib", "wwDBLookupComboDlgGruposLib", "wwDBLookupComboDlgAulasLib"};
  const TipoRecurso tipos[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
  // The order teacher, group, room is shared by Reasignar, Propietarios and the parallel arrays of
  // the other methods, so a change here has to be made in all of them.
  for (std::size_t k = 0; k < 3; ++k) {
    QComboBox* b =
        k == 2 ? new CajaAulasLibres([this] { wwDBLookupComboDlgAulasLibEnter(); }, this) : new QComboBox(this);
    b->setObjectName(cajas[k]);
    b->setEditable(true);
    if (k < 2) {
      b->addItem(QString());
      for (const FilaEntidad& fila : FilasDelModelo(c_.M, tipos[k])) b->addItem(U(text::cp1252ToUtf8(fila.Abrev)));
    }
    Reasignar[k] = b;
    // A change of a box makes the shown session the picked-up one.
    connect(b, &QComboBox::editTextChanged, this, [this] {
      // The methods that fill these boxes block their signals first, so this answers the user's
      // changes. Without that, merely redrawing the panel would replace the picked-up session with
      // the current one.
      if (c_.M.SesionActual >= 0) c_.M.SesionEditada = c_.M.SesionActual;
    });
  }
  f->addRow("Reasignar a:", Reasignar[0]);
  f->addRow("", Reasignar[1]);
  f->addRow("", Reasignar[2]);
  f->addRow(labses);
  f->addRow(labdh);
  auto* botones = new QGridLayout;
  auto boton = [this, botones](const char* nombre, const char* texto, int fila, int col, void (TFormInfoSesion::*h)()) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    botones->addWidget(b, fila, col);
    connect(b, &QPushButton::clicked, this, h);
    return b;
  };
  // Two buttons a row: the panel fits beside the data side of a small screen.
  BLimpiar = boton("BLimpiar", "&Limpiar", 0, 0, &TFormInfoSesion::BLimpiarClick);
  BBuscaSesion = boton("BBuscaSesion", "&Buscar", 0, 1, &TFormInfoSesion::BBuscaSesionClick);
  BDisgregar = boton("BDisgregar", "&Disgregar", 1, 0, &TFormInfoSesion::BDisgregarClick);
  BCopiar = boton("BCopiar", "&Copiar", 1, 1, &TFormInfoSesion::BCopiarClick);
  BQuitar = boton("BQuitar", "&Quitar", 2, 0, &TFormInfoSesion::BQuitarClick);
  BPoner = boton("BPoner", "&Poner", 2, 1, &TFormInfoSesion::BPonerClick);
  f->addRow(botones);
  LDistribucion = new QLabel(QString::fromUtf8("Distribución de las sesiones"), tab);
  LDistribucion->setObjectName("LDistribucion");
  f->addRow(LDistribucion);
  // A connection may be wider than the panel: the grid scrolls.
  auto* desplazable = new QScrollArea(tab);
  desplazable->setFrameShape(QFrame::NoFrame);
  desplazable->setMinimumHeight(60);
  DGConex = new RejillaDistribucion(c_.M, 14, true);
  // The grid was created without a parent; the scroll area takes ownership of it here.
  desplazable->setWidget(DGConex);
  f->addRow(desplazable);
  connect(DGConex, &RejillaDistribucion::CeldaElegida, this, &TFormInfoSesion::DGConexSelectCell);
  connect(DGConex, &RejillaDistribucion::DobleClic, this, &TFormInfoSesion::DGConexDblClick);
  auto* texto = new QWidget(PageControl);
  texto->setObjectName("TabTextoLibre");
  PageControl->addTab(texto, "Texto libre");
  auto* ft = new QFormLayout(texto);
  LineasTexto = CrearLineasTexto(texto, ft, "DBLookupComboDlgTexto", c_.Tablas);
  ft->addRow(new QLabel("Poner estos textos en:", texto));
  const char* duenos[] = {"wwDBLookupComboDlgProfesTexto", "wwDBLookupComboDlgGruposTexto",
                          "wwDBLookupComboDlgAulasTexto"};
  const char* titulos[] = {"Profesor:", "Grupo:", "Aula:"};
  for (std::size_t k = 0; k < 3; ++k) {
    auto* b = new QComboBox(texto);
    b->setObjectName(duenos[k]);
    b->setEditable(true);
    b->addItem(QString());
    for (const FilaEntidad& fila : FilasDelModelo(c_.M, tipos[k])) b->addItem(U(text::cp1252ToUtf8(fila.Abrev)));
    Propietarios[k] = b;
    ft->addRow(titulos[k], b);
  }
  auto* bt = new QGridLayout;
  auto botonTexto = [this, texto, bt](const char* nombre, const char* t, void (TFormInfoSesion::*h)()) {
    auto* b = new QPushButton(t, texto);
    b->setObjectName(nombre);
    // The number of buttons already in the grid gives the next place, two to a row: counts 0, 1, 2
    // and 3 become (0,0), (0,1), (1,0) and (1,1).
    bt->addWidget(b, bt->count() / 2, bt->count() % 2);
    connect(b, &QPushButton::clicked, this, h);
    return b;
  };
  BCopiarTexto = botonTexto("BCopiarTexto", "&Copiar", &TFormInfoSesion::BCopiarTextoClick);
  BQuitarTexto = botonTexto("BQuitarTexto", "&Quitar", &TFormInfoSesion::BQuitarTextoClick);
  BPonerTexto = botonTexto("BPonerTexto", "&Poner", &TFormInfoSesion::BPonerTextoClick);
  BLimpiarTexto = botonTexto("BLimpiarTexto", "&Limpiar", &TFormInfoSesion::BLimpiarTextoClick);
  ft->addRow(bt);
  auto* titulo = new QLabel(QString::fromUtf8("Sesión almacenada"), this);
  titulo->setObjectName("LTitSesEditada");
  capa->addWidget(titulo);
  LSesEditada = valor("LSesEditada");
  LSesEditada->setWordWrap(true);
  capa->addWidget(LSesEditada);
  BEditar = new QPushButton("&Editar", this);
  BEditar->setObjectName("BEditar");
  connect(BEditar, &QPushButton::clicked, this, &TFormInfoSesion::BEditarClick);
  capa->addWidget(BEditar);
  // The boxes do not widen the panel to their longest entry: beside the
  // data side on a small screen it keeps what is left.
  for (QComboBox* b : findChildren<QComboBox*>()) {
    b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    b->setMinimumContentsLength(6);
  }
}

void TFormInfoSesion::MostrarSesion() {
  Modelo& m = c_.M;
  // The current session comes first; the picked-up one stands in only when no text is current.
  // With SesionActual -1 and SesionEditada 7 the result is 7, but if IndTextoActual is 3 it is -1.
  SesionMostrada = m.SesionActual >= 0                            ? m.SesionActual
                   : m.SesionEditada >= 0 && m.IndTextoActual < 0 ? m.SesionEditada
                                                                  : -1;
  MostrarTextoLibre();
  MostrarPestanaSesion();
  // The spread of the current session's line or connection.
  if (m.SesionActual < 0)
    DGConex->hide();
  else
    DGConex->Mostrar(PrepararDistribucion(c_.M, m.SesionActual));
  // The text tab comes forward only when no session is shown and some text is current or picked
  // up. Each refresh chooses the tab again, whichever one the user had opened.
  const bool sesion = SesionMostrada >= 0 || (m.IndTextoActual < 0 && m.IndTextoEditado < 0);
  PageControl->setCurrentIndex(sesion ? 0 : 1);
}

// Clears and disables everything first, then fills in and enables what the state allows, so
// nothing from the previous session remains. The details describe SesionActual; a session that is
// only picked up reaches the editor and the buttons, not these labels.
void TFormInfoSesion::MostrarPestanaSesion() {
  const Modelo& m = c_.M;
  EdicionManual& ed = c_.Ed();
  ed.MostrarSesionEditada(m.SesionEditada);
  for (QLabel* l :
       {labNomAsg, labProf, labGrup, labAula, labConex, labConexFlex, labProfVar, labAulaVar, labses, labdh})
    l->clear();
  for (QPushButton* b : {BLimpiar, BDisgregar, BCopiar, BQuitar, BPoner, BEditar}) b->setEnabled(false);
  for (QComboBox* b : Reasignar) {
    const QSignalBlocker bloqueo(b);
    b->setEditText(QString());
    b->setEnabled(false);
  }
  const int s = m.SesionActual;
  // UltimaSesion is the last valid index, not a count, hence the inclusive comparison.
  if (s >= 0 && s <= m.UltimaSesion) {
    const TSesion& x = m.ListaSesiones[s];
    labNomAsg->setText(U(manual::U8(manual::AbrevMateria(m, x.IndNomAsg))));
    // With VARIOS there is no single teacher to look up, so the chosen one is shown, and the
    // asterisk set further down marks the case. The room below follows the same rule with
    // IndAulaElegida.
    labProf->setText(Abrev(m.ListaProfes.get(), x.IndProfe == VARIOS ? x.IndProfeElegido : x.IndProfe, MaxProfes));
    labGrup->setText(Abrev(m.ListaGrupos.get(), x.IndGrupo, MaxGrupos));
    labAula->setText(Abrev(m.ListaAulas.get(), x.IndAula == VARIOS ? x.IndAulaElegida : x.IndAula, MaxAulas));
    // VACIO is narrowed to 16 bits for the comparison with the connection numbers, here and where
    // BDisgregar is enabled. The label stays blank when there is no connection.
    if (x.NCon != int16_t(VACIO)) labConex->setText(QString::number(x.NCon));
    if (x.NConFlex != int16_t(VACIO)) labConexFlex->setText(QString::number(x.NConFlex));
    if (x.Inicio >= 0) {
      // Inicio counts cells through the whole week, and each cell is half an hour on the label.
      // With 10 cells a day, Inicio 23 gives day 23 / 10 + 1 = 3 and hour (3 + 2) * 0.5 = 2.5; the
      // first cell of a day reads 1.0. The minimum of 1 prevents a division by zero.
      const int cd = std::max(1, m.CeldasDia());
      labdh->setText(Tr("SDia", "Día") + QString(": %1, ").arg(x.Inicio / cd + 1) + Tr("SHora", "Hora") + ": " +
                     QString::number((x.Inicio % cd + 2) * 0.5, 'f', 1));
    } else {
      labdh->setText(Tr("SSinColocar", "Sin colocar"));
    }
    // The length is counted in halves: a LongBloque of 3 with a unit of 1 gives n = 3 and the text
    // \"1½\", while 2 with a unit of 2 gives 4 and \"2\".
    const int n = x.LongBloque * m.UnidadSesion();
    labses->setText((x.Disgregada ? Tr("SSesActDisg", "Sesión actual disgregada - Duración :")
                                  : Tr("SSesAct", "Sesión actual - Duración :")) +
                    " " + QString::number(n / 2) + (n % 2 ? QString::fromUtf8("½") : QString()));
    const int32_t reasig[] = {x.IndProfeReasig, x.IndGrupoReasig, x.IndAulaReasig};
    const TRecurso* listas[] = {m.ListaProfes.get(), m.ListaGrupos.get(), m.ListaAulas.get()};
    const int32_t maximos[] = {MaxProfes, MaxGrupos, MaxAulas};
    for (std::size_t k = 0; k < 3; ++k) {
      const QSignalBlocker bloqueo(Reasignar[k]);
      Reasignar[k]->setEditText(U(manual::U8(manual::Abrev(listas[k], reasig[k], maximos[k]))));
    }
    if (x.IndProfe == VARIOS) labProfVar->setText("*");
    // SesionReal is asked before IndAsig is used as an index into ListaAsig. The label then lists
    // the room fields of that entry, separated by spaces.
    if (x.IndAula == VARIOS && SesionReal(x)) {
      QString aulas;
      const TAsig& a = m.ListaAsig[x.IndAsig];
      for (const auto& t : a.Aula) aulas += U(text::cp1252ToUtf8(text::fieldView(t))) + " ";
      labAulaVar->setText(aulas);
    }
  }
  // On a timetable page of the active frame every command can be used; on
  // a list page only Limpiar, Copiar and Editar.
  TMarcoSoluc* marco = c_.Activo;
  const bool horario = marco && marco->HorarioMostrado();
  if (s >= 0 && s <= m.UltimaSesion) {
    const TSesion& x = m.ListaSesiones[s];
    BLimpiar->setEnabled(true);
    BCopiar->setEnabled(true);
    BPoner->setEnabled(horario);
    // Only a placed session can be taken out. Splitting, on the next line, needs a block longer
    // than one and no flexible connection.
    BQuitar->setEnabled(horario && x.Inicio >= 0);
    BDisgregar->setEnabled(horario && x.LongBloque > 1 && x.NConFlex == int16_t(VACIO));
    for (QComboBox* b : Reasignar) b->setEnabled(horario);
  }
  // A picked-up session is enough for Poner even when none is current, because BPonerClick makes
  // it the current one before going on.
  if (m.SesionEditada >= 0) {
    BPoner->setEnabled(horario);
    BLimpiar->setEnabled(true);
  }
  // "Editar" shows the picked-up session or text as the current one.
  BEditar->setEnabled(m.SesionEditada >= 0 || m.IndTextoEditado >= 0);
}

// Only the selection is forgotten; the timetable and the stored texts stay as they are, so the
// frames need no refresh.
void TFormInfoSesion::BLimpiarClick() {
  // The picked-up session is forgotten; the boxes go with it.
  Modelo& m = c_.M;
  EdicionManual& ed = c_.Ed();
  ed.SesionMostrada = SesionMostrada = m.SesionEditada = m.SesionActual = -1;
  // A zero in the first char empties each field. These are the same CamposSesion that
  // BBuscaSesionClick fills, so the criteria of the last search go too.
  for (char* campo : {ed.CamposSesion.Asig, ed.CamposSesion.Prof, ed.CamposSesion.Grup, ed.CamposSesion.Aula,
                      ed.CamposSesion.ConjuntoProf, ed.CamposSesion.ListaAulas})
    campo[0] = 0;
  // Only the session tab is redrawn, which leaves the text tab and the chosen page alone. That is
  // why the grid, normally handled by MostrarSesion, is hidden by hand.
  MostrarPestanaSesion();
  DGConex->hide();
}

void TFormInfoSesion::DGConexSelectCell(int fila, int columna) {
  Modelo& m = c_.M;
  const DistribucionSesiones& d = DGConex->Distribucion();
  // The distribution remembers the session it was prepared for, and a click on one that no longer
  // matches the shown session is ignored.
  if (d.Sesion != SesionMostrada) return;
  const int s = SesionDeCelda(m, d, fila, columna);
  // A cell without a session keeps the current one. Either way the picked-up session then follows
  // the current one, and the grid is prepared again by the refresh.
  if (s >= 0) m.SesionActual = s;
  if (m.SesionActual >= 0) m.SesionEditada = m.SesionActual;
  MostrarSesion();
}

void TFormInfoSesion::DGConexDblClick() {
  BCopiarClick();
}

// The rows are computed for SesionActual on every entry, since any move in the timetable can
// change which rooms are free.
void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter() {
  const std::vector<FilaAulaLibre> filas = FilasAulasLibres(c_.M, c_.M.SesionActual);
  if (c_.Tablas) {
    // stocup.dbf follows the list; a table that cannot be written leaves the
    // list, which is rebuilt from the model every time, as good as ever.
    try {
      EscribirAulasLibres(*c_.Tablas, filas);
    } catch (const dbf::Error&) {
    }
  }
  QComboBox* caja = Reasignar[2];
  auto* modelo = static_cast<QStandardItemModel*>(caja->model());
  // Emptying and refilling the list changes the edit text. Blocked signals keep that from counting
  // as a user's change, and the saved text is put back at the end.
  const QSignalBlocker bloqueo(caja);
  const QString texto = caja->currentText();
  modelo->removeRows(0, modelo->rowCount());
  for (const FilaAulaLibre& f : filas)
    modelo->appendRow({new QStandardItem(U(text::cp1252ToUtf8(f.Abrev))), new QStandardItem(f.Ocupada ? "X" : ""),
                       new QStandardItem(U(text::cp1252ToUtf8(f.Nombre)))});
  // A combo box selects its first row when rows arrive in an empty list. Resetting the index
  // undoes that but also clears the edit text, so the saved text has to be restored after it, not
  // before.
  caja->setCurrentIndex(-1);
  caja->setEditText(texto);
}

// Each box is compared with the label of the session's own resource, so the labels must describe
// SesionMostrada when this is called. Callers therefore set SesionMostrada to the current session
// first.
bool TFormInfoSesion::ReasignarSesion() {
  const QLabel* propios[] = {labProf, labGrup, labAula};
  std::array<PeticionReasignar, 3> p;
  for (std::size_t k = 0; k < 3; ++k) {
    // Both sides are compared in cp1252, with the box cut to ten characters and then trimmed. If
    // the label reads \"PER\", a box with \"PER\" gives {false, \"PER\"}, \"GAR \" gives {true,
    // \"GAR\"} and an empty box gives {true, \"\"}.
    const std::string caja = text::utf8ToCp1252(Reasignar[k]->currentText().left(10).trimmed().toStdString());
    p[k] = {caja != text::utf8ToCp1252(propios[k]->text().toStdString()), caja};
  }
  // The dialogs and translations go in as callbacks: a yes/no question, a text lookup and an error
  // message. The reassignment itself thus needs no widgets.
  return vardes::ReasignarSesion(
      c_.M, SesionMostrada, p,
      [this](const std::string& t) {
        return c_.Preguntas.mensaje(this, U(t), Tr("SAdvertencia", "Advertencia"), Botones::SiNo, Icono::Pregunta) ==
               Respuesta::Si;
      },
      [](const char* k, const char* d) { return vardes::Mensaje(k, d); },
      [this](const std::string& t) {
        c_.Preguntas.mensaje(this, U(t), Tr("SAtencion", "Atención"), Botones::Aceptar, Icono::Error);
      });
}

// On success d is the day and f the row within it, both from 0, and e is the entity of the view.
// On failure the model is untouched and the three values must not be used.
bool TFormInfoSesion::RecogerCelda(int& d, int& f, int& e) {
  TMarcoSoluc* marco = c_.Activo;
  if (!marco || !marco->CeldaActual(d, f, e)) return false;
  Modelo& m = c_.M;
  // The cell number has the same form as Inicio: day 2, row 3 with 10 cells a day is 2 * 10 + 3 =
  // 23. This line and the next overwrite both picked-up indices, whatever they held.
  m.SesionEditada = marco->Vista(marco->VistaActual).SesionCapa0(e, d * m.CeldasDia() + f);
  m.IndTextoEditado = TextoLibreEn(m, d, f, marco->TipoActual(), e);
  return true;
}

void TFormInfoSesion::BCopiarClick() {
  c_.M.SesionEditada = c_.M.SesionActual;
  // ReasignarSesion works on SesionMostrada, so it has to be set before the call.
  SesionMostrada = c_.M.SesionActual;
  ReasignarSesion();  // a placed session keeps its own until it is put down
  MostrarSesion();
}

void TFormInfoSesion::BQuitarClick() {
  TMarcoSoluc* marco = c_.Activo;
  int d, f, e;
  // Success here also guarantees that marco is not null for its use further down.
  if (!RecogerCelda(d, f, e)) return;
  Modelo& m = c_.M;
  if (m.SesionActual >= 0) {
    // The whole ring of the shown session leaves the timetable, wherever it stands.
    m.SesionEditada = m.SesionActual;
    if (m.ListaSesiones[m.SesionActual].Inicio >= 0) {
      // The ring is discounted while the session still has its place, and only then is the session
      // lifted. Putting one back runs the other way round: PonerSesion first, then ContarAnillo.
      DescontarAnillo(m, m.SesionActual);
      QuitarSesion(m, m.SesionActual);
    }
  } else if (m.SesionEditada >= 0) {
    // With no current session, what leaves is the block in the frame's current cell, which
    // RecogerCelda has just picked up.
    QuitarBloque(m, marco->TipoActual(), e, d, f);
  }
  // Out of the timetable, the block is fixed nowhere.
  SoltarFijada(m, m.SesionEditada);
  if (m.SesionEditada >= 0)
    c_.Ed().MostrarSesionEditada(m.SesionEditada);
  else
    c_.Ed().MostrarTextoEditado(m.IndTextoEditado);
  c_.RefrescarTodas();
  MostrarSesion();
}

// Puts the session down in the frame's current cell by one of two routes. If the boxes still hold
// the stored reassignments, the frame's own command does it; if they differ, the session is
// lifted, reassigned and placed again here.
void TFormInfoSesion::BPonerClick() {
  TMarcoSoluc* marco = c_.Activo;
  int d, f, e;
  if (!marco || !marco->CeldaActual(d, f, e)) return;
  Modelo& m = c_.M;
  if (m.SesionActual < 0 && m.SesionEditada >= 0) {
    m.SesionActual = m.SesionEditada;
    // The refresh loads this session's reassignments into the boxes, which are compared with the
    // stored ones below. Without it they would still show the earlier, empty state.
    MostrarSesion();
  }
  const int a = m.SesionActual;
  if (a < 0 || a > m.UltimaSesion) return;
  TSesion& x = m.ListaSesiones[a];
  const std::string cajas[] = {Reasignar[0]->currentText().toStdString(), Reasignar[1]->currentText().toStdString(),
                               Reasignar[2]->currentText().toStdString()};
  // Kept for two uses: finding out whether the user changed a box, and undoing the reassignment if
  // the placement is refused.
  const int32_t antes[] = {x.IndProfeReasig, x.IndGrupoReasig, x.IndAulaReasig};
  const TRecurso* listas[] = {m.ListaProfes.get(), m.ListaGrupos.get(), m.ListaAulas.get()};
  const int32_t maximos[] = {MaxProfes, MaxGrupos, MaxAulas};
  bool iguales = true;
  for (std::size_t k = 0; k < 3; ++k)
    iguales = iguales && cajas[k] == manual::U8(manual::Abrev(listas[k], antes[k], maximos[k]));
  SesionMostrada = a;
  if (iguales) {
    ReasignarSesion();
    marco->MPonerClick();
  } else {
    // Out of the timetable, reassigned, and put down through the checks; a
    // refusal gives it back its reassignments and its place.
    const int inicio = c_.G().CeldaAncla(a);
    if (inicio >= 0) {
      DescontarAnillo(m, a);
      QuitarSesion(m, a);
    }
    // A placed session keeps its own resources, so the reassignment takes effect only after the
    // lifting above.
    ReasignarSesion();
    c_.G().PuntuacionHorario();
    c_.G().BorrarListaMovimientos(1);
    EdicionManual& ed = c_.Ed();
    ed.SesionMostrada = m.SesionEditada = a;
    LimpiarTextoCelda(ed.TextoMostrado);
    const int r = ed.ColocarEditada(d, f, EntidadVista{marco->TipoActual(), e});
    if (r == 2) {
      // The old reassignments return before the session does, so that it is put back with the
      // resources it had there. Its ring is counted again only if PonerSesion succeeds.
      x.IndProfeReasig = antes[0];
      x.IndGrupoReasig = antes[1];
      x.IndAulaReasig = antes[2];
      if (inicio >= 0 && PonerSesion(m, a, inicio)) ContarAnillo(m, a);
    } else if (r == 6 && c_.Enlaces.EjecutarGeneracion) {
      // The generation hook is optional, hence the test before this call; without it the placement
      // simply stands.
      c_.Enlaces.EjecutarGeneracion("PonerDesplazadas");
    }
  }
  ValidarTextosLibres(m);
  c_.RefrescarTodas();
  MostrarSesion();
}

void TFormInfoSesion::BDisgregarClick() {
  SesionMostrada = c_.M.SesionActual;
  // The frames are redrawn only if the block was really split; the panel is refreshed in both
  // cases.
  if (DisgregarSesion(c_.M, SesionMostrada)) c_.RefrescarTodas();
  MostrarSesion();
}

void TFormInfoSesion::BBuscaSesionClick() {
  TFormBuscarSesion f(this, c_.M);
  TraducirForm(&f);
  // Cancelling leaves the earlier criteria in CamposSesion, because the fields are read only after
  // acceptance.
  if (c_.Preguntas.ejecutar(&f) != QDialog::Accepted) return;
  EdicionManual& ed = c_.Ed();
  f.LeerCampos(ed.CamposSesion);
  const TCamposSesion& cs = ed.CamposSesion;
  // With all four criteria blank there is nothing to look for, and the selection stays as it was.
  if (!cs.Asig[0] && !cs.Prof[0] && !cs.Grup[0] && !cs.Aula[0]) return;
  // The session found is shown; the next search goes on after it.
  const int encontrada = ed.BuscarSesion(SesionMostrada < 0 ? 0 : SesionMostrada + 1);
  if (encontrada < 0) return;
  SesionMostrada = c_.M.SesionActual = c_.M.SesionEditada = encontrada;
  MostrarSesion();
}

void TFormInfoSesion::MostrarTextoLibre() {
  // The boxes show the current text (a copy: the text itself changes only
  // with Poner); the owner of the view's kind is the current entity.
  const Modelo& m = c_.M;
  OfrecerLineasTexto(LineasTexto, c_.Tablas);
  // The null text blanks the lines first, so nothing of an earlier text remains when there is none
  // to show.
  MostrarLineasTexto(LineasTexto, nullptr);
  for (QComboBox* b : Propietarios) b->setEditText(QString());
  const int t = m.IndTextoActual >= 0 ? m.IndTextoActual : m.IndTextoEditado;
  const TRecurso* listas[] = {m.ListaProfes.get(), m.ListaGrupos.get(), m.ListaAulas.get()};
  const int32_t maximos[] = {MaxProfes, MaxGrupos, MaxAulas};
  if (t >= 0 && t < MaxTextosCelda) {
    const TTextoCelda& x = m.ListaTextosCelda[t];
    MostrarLineasTexto(LineasTexto, &x);
    const int32_t duenos[] = {x.IndProfe, x.IndGrupo, x.IndAula};
    for (std::size_t k = 0; k < 3; ++k) Propietarios[k]->setEditText(Abrev(listas[k], duenos[k], maximos[k]));
  }
  TMarcoSoluc* marco = c_.Activo;
  int d, f, e;
  // d, f and e hold values only when celda is true, so they are read only under that test.
  const bool celda = marco && marco->CeldaActual(d, f, e);
  if (celda) {
    const TipoRecurso tipo = marco->TipoActual();
    const std::size_t k = tipo == TipoRecurso::Profe ? 0 : tipo == TipoRecurso::Grupo ? 1 : 2;
    // This replaces the text's own owner of that kind. In a group view, the group box shows the
    // group being viewed even if the text belongs to another, while the other two boxes keep the
    // text's owners.
    Propietarios[k]->setEditText(Abrev(listas[k], e, maximos[k]));
  }
  // Page 1 is the text tab, in the order the tabs were added. Without a cell there is no place to
  // put a text, so the whole page is disabled.
  PageControl->widget(1)->setEnabled(celda);
  BQuitarTexto->setEnabled(celda && m.IndTextoActual >= 0);
}

void TFormInfoSesion::BCopiarTextoClick() {
  c_.M.IndTextoEditado = c_.M.IndTextoActual;
  MostrarSesion();
}

void TFormInfoSesion::BQuitarTextoClick() {
  int d, f, e;
  if (!RecogerCelda(d, f, e)) return;
  Modelo& m = c_.M;
  if (m.IndTextoEditado >= 0) {
    // The slot is emptied in place, not removed, so the indices of the other texts stay valid.
    LimpiarTextoCelda(m.ListaTextosCelda[m.IndTextoEditado]);
    m.SolucionModificada = 1;
    if (m.IndTextoActual == m.IndTextoEditado) m.IndTextoActual = -1;
  }
  c_.RefrescarTodas();
  MostrarSesion();
}

void TFormInfoSesion::BPonerTextoClick() {
  TMarcoSoluc* marco = c_.Activo;
  int d, f, e;
  if (!marco || !marco->CeldaActual(d, f, e)) return;
  Modelo& m = c_.M;
  const int p = d * m.CeldasDia() + f;
  if (p < 0 || p >= MAX_CELDAS) return;
  // The owners first: an unknown one stops here and changes nothing.
  const TipoRecurso tipos[] = {TipoRecurso::Profe, TipoRecurso::Grupo, TipoRecurso::Aula};
  const char* claves[][2] = {
      {"SProfDesc", "Profesor desconocido"}, {"SGrupDesc", "Grupo desconocido"}, {"SAulaDesc", "Aula desconocida"}};
  int32_t duenos[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string a = text::utf8ToCp1252(Propietarios[k]->currentText().left(10).trimmed().toStdString());
    // A blank box means no owner of that kind and is accepted. A typed name has to resolve to one
    // resource; VACIO or VARIOS as the answer counts as unknown.
    duenos[k] = a.empty() ? VACIO : BuscarRecurso(m, tipos[k], a, -1);
    if (!a.empty() && (duenos[k] == VACIO || duenos[k] == VARIOS)) {
      c_.Mensaje(Tr(claves[k][0], claves[k][1]), Botones::Aceptar, Icono::Error);
      return;
    }
  }
  // A text shown for another cell is copied: the first one stays where it is.
  int t = m.IndTextoActual >= 0 ? m.IndTextoActual : m.IndTextoEditado;
  // A text at cell 23 is rewritten in its own slot when the target is 23, but with target 31 a new
  // slot is taken. A negative index then means that no slot is left.
  if (t < 0 || t >= MaxTextosCelda || m.ListaTextosCelda[t].Posicion != p) t = NuevoTextoLibre(m);
  if (t < 0) {
    c_.Mensaje(
        U(manual::Formato(vardes::Mensaje("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)"),
                          {std::to_string(MaxTextosCelda)})),
        Botones::Aceptar, Icono::Error);
    return;
  }
  TTextoCelda& x = m.ListaTextosCelda[t];
  // The old lines and owners go before the new ones are written. With all three owners blank
  // nothing is written afterwards, so Poner then works as a removal of the text in that slot.
  LimpiarTextoCelda(x);
  if (duenos[0] != VACIO || duenos[1] != VACIO || duenos[2] != VACIO) {
    x.Posicion = static_cast<int16_t>(p);
    EscribirLineasTexto(LineasTexto, x, c_.Tablas);
    x.IndProfe = duenos[0];
    x.IndGrupo = duenos[1];
    x.IndAula = duenos[2];
  }
  m.SolucionModificada = 1;
  // Only a slot with a position stays selected; after an emptied one both indices return to -1.
  m.IndTextoEditado = m.IndTextoActual = x.Posicion >= 0 ? t : -1;
  c_.RefrescarTodas();
  MostrarSesion();
}

// Drops only the selection; the stored texts keep their cells.
void TFormInfoSesion::BLimpiarTextoClick() {
  c_.M.IndTextoEditado = c_.M.IndTextoActual = -1;
  MostrarSesion();
}

// The reverse of the two copy commands: session and text both go from picked up to current,
// including -1 where one of them is missing.
void TFormInfoSesion::BEditarClick() {
  c_.M.SesionActual = c_.M.SesionEditada;
  c_.M.IndTextoActual = c_.M.IndTextoEditado;
  MostrarSesion();
}

}  // namespace vardes::ui
