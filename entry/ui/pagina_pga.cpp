/*
 * Shows timetable lines in a table with teachers, groups or subjects on its two axes, and lets the
 * active cell's line be edited, dragged, cut, copied, pasted or deleted. ModeloPGA paints from the
 * same cuadro_ that TPaginaPGA changes, while the lines themselves live in m_.ListaAsig. An edit
 * goes from an editor through LookupExit or DoneEdit into the line and on to the frame, and
 * ActiveCellChanged then fills the editors again. Cells count from 1, and llenando_ keeps that
 * filling from being taken for user input. The entity lists must be loaded before MontarPGA builds
 * the table.
 */
#include "entry/ui/pagina_pga.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

#include "core/busquedas.h"
#include "entry/propagacion.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"

namespace vardes::ui {

using namespace marco;

namespace {

// The order matters: the axis buttons, their texts and their object names are indexed by the same
// position, and IndiceTipo is the inverse of this array.
constexpr char TIPOS[3] = {'P', 'G', 'A'};

// Whatever is neither 'P' nor 'G' counts as subjects, as in LookupDe, so the result is a valid
// index into filas_ and columnas_.
int IndiceTipo(char t) {
  return t == 'P' ? 0 : t == 'G' ? 1 : 2;
}

// A number field of a line as the editors show it: empty for VARIOS, VACIO.
QString Numero(int32_t v) {
  return v >= VARIOS ? QString() : QString::number(v);
}

// The decimal value of an editor as a 16-bit connection number; VACIO below 1.
int16_t NumeroConexion(const QString& s) {
  bool ok = false;
  const long long v = s.trimmed().toLongLong(&ok);
  // The low 16 bits are kept and then read as signed: 65537 gives 1, while 40000 turns negative
  // and so ends as VACIO, like blank or non-numeric text.
  const auto corto = static_cast<int16_t>(static_cast<uint16_t>(ok ? static_cast<unsigned long long>(v) & 0xFFFF : 0));
  return corto < 1 ? static_cast<int16_t>(VACIO) : corto;
}

// The leading digits of an editor (0 when none).
int16_t Entero(const QString& s) {
  long long v = 0;
  for (QChar ch : s.trimmed()) {
    if (!ch.isDigit()) break;
    // Capping at INT_MAX in each round keeps the product from overflowing however many digits
    // come. Reading stops at the first non-digit, so "12a3" gives 12.
    v = std::min<long long>(v * 10 + ch.digitValue(), INT_MAX);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long long>(v) & 0xFFFF));
}

}  // namespace

// ---------------------------------------------------------------- the table model

QVariant ModeloPGA::data(const QModelIndex& i, int rol) const {
  if (!i.isValid()) return {};
  // Qt counts rows and columns from 0, the cuadro from 1; the model index (0, 0) is cell (1, 1).
  const int r = i.row() + 1, c = i.column() + 1;
  if (rol == Qt::DisplayRole) return DesdeTabla(c_.Texto(m_, r, c));
  if (rol != Qt::BackgroundRole && rol != Qt::ForegroundRole) return {};
  QColor fondo, letra(Qt::black);
  if (const TAsig* l = DameAsig(m_, c_.Celda(r, c))) {
    const TAsig* activa = DameAsig(m_, c_.Celda(Fila, Columna));
    // The range test also guards the indexing of ListaConexiones below: a line without a
    // connection holds VACIO, which must not be used as an index.
    const bool conexion = l->NCon >= 1 && l->NCon <= 999;
    // With the active line in connection 12, the other cells whose line has NCon 12 turn black
    // too, so the whole connection stands out. A line without a connection is marked alone.
    if (activa && (l == activa || (conexion && l->NCon == activa->NCon))) {
      fondo = Qt::black;
      letra = Qt::white;
    } else if (conexion) {
      fondo = ColorDe(m_.ListaConexiones[l->NCon].ColorFondo);
      letra = ColorDe(m_.ListaConexiones[l->NCon].ColorFuent);
    } else if (const int s = BuscarNomAsg(m_, text::fieldView(l->Asig), -1); s >= 0 && s < MaxNomAsg) {
      fondo = ColorDe(m_.ListaNomAsg[s].ColorFondo);
      letra = ColorDe(m_.ListaNomAsg[s].ColorFuent);
    }
  }
  // The active cell shows when "Otra Asig." has a line to bring.
  if (r == Fila && c == Columna && c_.HayOtra(m_, r, c)) {
    // This comes after the colours above on purpose: the active cell would otherwise keep the
    // black that its own line has just been given.
    fondo = QColor(0x80, 0x80, 0x80);
    letra = Qt::yellow;
  }
  // An invalid colour becomes an empty QVariant, which leaves the view its default. That is the
  // case for the background of an empty cell.
  if (rol == Qt::BackgroundRole) return fondo.isValid() ? QVariant(fondo) : QVariant();
  return letra.isValid() ? QVariant(letra) : QVariant();
}

// The titles depend on which kind sits on the axis at the moment, so they are looked up from
// cuadro_ at each call and follow an axis change without being stored.
QVariant ModeloPGA::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (rol != Qt::DisplayRole) return {};
  const char tipo = o == Qt::Horizontal ? c_.Columnas() : c_.Filas();
  const int32_t id = o == Qt::Horizontal ? c_.EntidadColumna(seccion + 1) : c_.EntidadFila(seccion + 1);
  return DesdeTabla(CuadroPGA::Abrev(m_, tipo, id));
}

// ---------------------------------------------------------------- the page

TPaginaPGA::TPaginaPGA(TMarcoDatos& marco, QWidget* padre)
    : QWidget(padre), marco_(marco), m_(marco.Ventana().Datos()) {
  setObjectName("PaginaPGA");
  setToolTip("Cuadro de Profesores frente a grupos");
  CrearComponentes();
}

// Builds the widgets once, from the constructor. The editors come first because the event filters
// and connections further down use their pointers.
void TPaginaPGA::CrearComponentes() {
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);

  // The editors of the active cell's line.
  auto* tira = new QGridLayout;
  tira->setHorizontalSpacing(4);
  tira->setVerticalSpacing(1);
  int col = 0;
  // Puts the label in row 0 and its editor in row 1 of the same grid column, then moves on one
  // column, so the order of the calls is the order on screen.
  auto poner = [&](QWidget* w, const char* nombre, const char* etiqueta, int ancho) {
    w->setObjectName(nombre);
    auto* l = new QLabel(QString::fromUtf8(etiqueta), this);
    l->setObjectName(QString("L") + nombre);
    tira->addWidget(l, 0, col);
    tira->addWidget(w, 1, col++);
    w->setMinimumWidth(ancho);
  };
  auto lookup = [&](const char* nombre, const char* etiqueta) {
    auto* c = new QComboBox(this);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(10);
    CodigosExactos(c);
    poner(c, nombre, etiqueta, 70);
    return c;
  };
  auto edit = [&](const char* nombre, const char* etiqueta, int largo, int ancho) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(largo);
    poner(e, nombre, etiqueta, ancho);
    return e;
  };
  wwDBLookupComboDlgAsig2 = lookup("wwDBLookupComboDlgAsig2", "Asignatura:");
  wwDBLookupComboDlgProf2 = lookup("wwDBLookupComboDlgProf2", "Profesor:");
  wwDBLookupComboDlgGrup2 = lookup("wwDBLookupComboDlgGrup2", "Grupo:");
  wwDBLookupComboDlgAulas2 = lookup("wwDBLookupComboDlgAulas2", "Aula:");
  wwDBLookupComboDlgNomActiv2 = lookup("wwDBLookupComboDlgNomActiv2", "Actividad");
  EdNAlum = edit("EdNAlum", "Nº Al.", 6, 40);
  EdNHoras = edit("EdNHoras", "Nº Horas", 3, 40);
  EdSesion = edit("EdSesion", "Sesiones", 14, 80);
  EdEdificio = edit("EdEdificio", "Edif.", 1, 25);
  wwDBComboTipoHora2 = new QComboBox(this);
  // The blank item has to stay at index 0: ActiveCellChanged falls back to that index when a line
  // has no type or one that is not listed.
  wwDBComboTipoHora2->addItems({" ", "G", "B"});
  poner(wwDBComboTipoHora2, "wwDBComboTipoHora2", "Tipo", 40);
  EdNCon = edit("EdNCon", "N. Con.", 6, 40);
  EdNConFlex = edit("EdNConFlex", "N ConFlex", 6, 40);
  wwDBComboBoxNivelCon2 = new QComboBox(this);
  wwDBComboBoxNivelCon2->addItem(" ");
  for (int k = 1; k <= 9; ++k) wwDBComboBoxNivelCon2->addItem(QString::number(k));
  poner(wwDBComboBoxNivelCon2, "wwDBComboBoxNivelCon2", "Nivel Con", 40);
  EdSesicon = edit("EdSesicon", "Sesiones conectadas", 14, 80);
  // After the last editor col is one past the used columns. Giving that empty column the stretch
  // packs the editors to the left.
  tira->setColumnStretch(col, 1);
  capa->addLayout(tira);

  // Esc in an editor gives back what the cell's line holds.
  for (QLineEdit* e :
       {EdNAlum, EdNHoras, EdSesion, EdEdificio, EdNCon, EdNConFlex, EdSesicon, wwDBLookupComboDlgAulas2->lineEdit(),
        wwDBLookupComboDlgNomActiv2->lineEdit(), wwDBLookupComboDlgAsig2->lineEdit(),
        wwDBLookupComboDlgProf2->lineEdit(), wwDBLookupComboDlgGrup2->lineEdit()})
    e->installEventFilter(this);
  // Plain editors copy into the line when left; the line tells whether
  // that changed it (the editors are filled again by then).
  for (QLineEdit* e : {EdNAlum, EdNHoras, EdSesion, EdEdificio, EdNCon, EdNConFlex, EdSesicon,
                       wwDBLookupComboDlgAulas2->lineEdit(), wwDBLookupComboDlgNomActiv2->lineEdit()})
    connect(e, &QLineEdit::editingFinished, this, [this] {
      if (!llenando_) DoneEdit(fila_, columna_);
    });
  for (QComboBox* c : {wwDBComboTipoHora2, wwDBComboBoxNivelCon2})
    connect(c, &QComboBox::activated, this, [this] {
      // The activated signal comes from a choice by the user and not from setCurrentIndex, so
      // filling the box does not write into the line.
      if (!llenando_) DoneEdit(fila_, columna_);
    });
  // The subject, teacher and group lookups: only the third kind's is enabled.
  for (QComboBox* c : {wwDBLookupComboDlgAsig2, wwDBLookupComboDlgProf2, wwDBLookupComboDlgGrup2}) {
    connect(c, &QComboBox::activated, this, [this] {
      if (!llenando_) LookupExit();
    });
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
      // Qt sets the modified flag when the user types and clears it when the text is set by code.
      // Leaving the lookup untouched therefore writes nothing, and clearing the flag first keeps
      // Enter followed by loss of focus from writing twice.
      if (!llenando_ && c->lineEdit()->isModified()) {
        c->lineEdit()->setModified(false);
        LookupExit();
      }
    });
  }

  // The axes and the two buttons.
  auto* ejes = new QHBoxLayout;
  auto grupoEjes = [&](const char* titulo, std::array<QToolButton*, 3>& botones, const char* const nombres[3],
                       bool filas) {
    auto* g = new QGroupBox(titulo, this);
    g->setObjectName(filas ? "GBFilas" : "GBColumnas");
    auto* c = new QHBoxLayout(g);
    c->setContentsMargins(4, 2, 4, 2);
    auto* exclusivo = new QButtonGroup(g);
    const char* textos[3] = {"Profes.", "Grupos", "Asig."};
    // One k picks the caption, the object name and the kind, so the three arrays must keep the
    // order of TIPOS.
    for (int k = 0; k < 3; ++k) {
      auto* b = new QToolButton(g);
      b->setObjectName(nombres[k]);
      b->setText(textos[k]);
      b->setCheckable(true);
      exclusivo->addButton(b, k + 1);
      c->addWidget(b);
      botones[static_cast<std::size_t>(k)] = b;
      const char tipo = TIPOS[k];
      // The clicked signal is not sent by setChecked, so MontarPGA can set the buttons from the
      // axes in force without coming back here.
      connect(b, &QToolButton::clicked, this, [this, tipo, filas] {
        if (filas)
          BFilasPGAClick(tipo);
        else
          BColumPGAClick(tipo);
      });
    }
    ejes->addWidget(g);
  };
  static const char* const NOMBRES_FILAS[3] = {"BProfFilas", "BGrupFilas", "BAsigFilas"};
  static const char* const NOMBRES_COLUM[3] = {"BProfColum", "BGrupColum", "BAsigColum"};
  grupoEjes("En Filas", filas_, NOMBRES_FILAS, true);
  grupoEjes("En Columnas", columnas_, NOMBRES_COLUM, false);
  BOtraAsig = new QPushButton("&Otra Asig.", this);
  BOtraAsig->setObjectName("BOtraAsig");
  BOtraAsig->setToolTip("Editar otra asignatura de la misma celda.");
  connect(BOtraAsig, &QPushButton::clicked, this, [this] { BOtraAsigClick(); });
  BNuevaAsig = new QPushButton("&Nueva Asig.", this);
  BNuevaAsig->setObjectName("BNuevaAsig");
  BNuevaAsig->setToolTip("Editar nueva asignatura en la misma celda.");
  connect(BNuevaAsig, &QPushButton::clicked, this, [this] { BNuevaAsigClick(); });
  ejes->addWidget(BOtraAsig);
  ejes->addWidget(BNuevaAsig);
  ejes->addStretch(1);
  capa->addLayout(ejes);

  OvcTablePGA = new QTableView(this);
  OvcTablePGA->setObjectName("OvcTablePGA");
  modelo_ = new ModeloPGA(m_, cuadro_, this);
  OvcTablePGA->setModel(modelo_);
  // Cells are not edited in place; changes go through the strip of editors above.
  OvcTablePGA->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The active cell shows by its own colours (its line and connection in
  // black, the marker of more lines in grey), not by a selection.
  OvcTablePGA->setSelectionMode(QAbstractItemView::NoSelection);
  OvcTablePGA->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // In a scroll area the mouse events arrive at the viewport, so a filter on the table itself
  // would not see the drag.
  OvcTablePGA->viewport()->installEventFilter(this);
  // This has to follow setModel, which gives the view a new selection model. ActiveCellChanged
  // sets fila_ and columna_ before it moves the current index, so the comparison with them stops
  // the call from coming round again.
  connect(OvcTablePGA->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    if (!llenando_ && i.isValid() && (i.row() + 1 != fila_ || i.column() + 1 != columna_))
      ActiveCellChanged(i.row() + 1, i.column() + 1);
  });
  capa->addWidget(OvcTablePGA, 1);

  // The table's own menu: the frame's clipboard commands on the active cell.
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  const std::pair<const char*, void (TMarcoDatos::*)()> ordenes[] = {{"Cor&tar", &TMarcoDatos::Cortar},
                                                                     {"&Copiar", &TMarcoDatos::Copiar},
                                                                     {"&Pegar", &TMarcoDatos::Pegar},
                                                                     {"&Borrar", &TMarcoDatos::Borrar}};
  // The lambda copies orden under its own name because a structured binding cannot be captured
  // directly in C++17.
  for (const auto& [texto, orden] : ordenes)
    connect(PopupMenu2->addAction(QString::fromUtf8(texto)), &QAction::triggered, this,
            [this, orden = orden] { (marco_.*orden)(); });
  OvcTablePGA->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a scroll area the requested point is in viewport coordinates, so the viewport does the
  // mapping; mapping through the table would shift the menu by the size of the headers.
  connect(OvcTablePGA, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu2->popup(OvcTablePGA->viewport()->mapToGlobal(p)); });
}

void TPaginaPGA::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // After the frame has set the page up (its commands off), so that the
  // active cell switches on what its line allows.
  QTimer::singleShot(0, this, [this] {
    // The page may have been hidden again by the time the timer fires.
    if (isVisible()) TabPGAShow();
  });
}

// Raises the two flags of the frame's tables. DatosModificados in m_ is a separate flag that this
// does not touch.
void TPaginaPGA::MarcarCambio() {
  marco_.Tablas().CambiosPendientes = 1;
  marco_.Tablas().RegistrosCambiados = 1;
}

// Loads the ids of subjects, teachers and groups in row order of their tables, which is then the
// order of rows, columns and lookup items. A closed table is opened first and stays open.
void TPaginaPGA::LlenarListas() {
  TDataMod& dm = marco_.Ventana().DataMod();
  const std::pair<char, TablaDatos*> tablas[] = {{'A', &dm.TablaNomAsg}, {'P', &dm.TablaProf}, {'G', &dm.TablaGrup}};
  for (const auto& [tipo, t] : tablas) {
    std::vector<int32_t> ids;
    if (!t->Active()) t->Open();
    dbf::Table& tabla = t->T();
    for (int i = 0, n = tabla.rowCount(); i < n; ++i) ids.push_back(static_cast<int32_t>(tabla.rowAt(i).asInt("ID")));
    cuadro_.PonerLista(tipo, ids);
  }
}

// Asks again for teachers in rows and groups in columns at each showing, whatever axes were chosen
// before. LlenarListas goes before MontarPGA, which reads the lists; the axis buttons call
// MontarPGA alone and so reuse them.
void TPaginaPGA::TabPGAShow() {
  cuadro_.CambiarEje('A', false);
  cuadro_.CambiarEje('P', true);
  cuadro_.CambiarEje('G', false);
  LlenarListas();
  MontarPGA();
}

QComboBox* TPaginaPGA::LookupDe(char tipo) const {
  return tipo == 'P' ? wwDBLookupComboDlgProf2 : tipo == 'G' ? wwDBLookupComboDlgGrup2 : wwDBLookupComboDlgAsig2;
}

// Clearing an editable combo box and adding its first item change its text, hence llenando_ around
// the whole refill. The texts left behind belong to no cell until ActiveCellChanged runs, as it
// does at the end of MontarPGA.
void TPaginaPGA::RellenarLookups() {
  llenando_ = true;
  for (char tipo : TIPOS) {
    QComboBox* c = LookupDe(tipo);
    c->clear();
    for (int32_t id : cuadro_.Lista(tipo)) c->addItem(DesdeTabla(CuadroPGA::Abrev(m_, tipo, id)));
  }
  auto* aulas = wwDBLookupComboDlgAulas2;
  aulas->clear();
  // The count is limited to the size of the array, and slots whose Id is VACIO are free and give
  // no item.
  for (int i = 0; i < std::min<int>(m_.NumAulas, MaxAulas); ++i)
    if (m_.ListaAulas[i].Id != VACIO) aulas->addItem(DesdeTabla(text::fieldView(m_.ListaAulas[i].Abrev)));
  auto* activ = wwDBLookupComboDlgNomActiv2;
  activ->clear();
  for (int i = 0; i < std::min<int>(m_.NumNomAsg, MaxNomAsg); ++i)
    if (m_.ListaNomAsg[i].Id != VACIO && m_.ListaNomAsg[i].Activ == 1)
      activ->addItem(DesdeTabla(text::fieldView(m_.ListaNomAsg[i].Abrev)));
  llenando_ = false;
}

// Rebuilds everything that depends on the axes: enabled lookup, buttons, cells, lists and sizes.
// The two axes already fix two codes of a line, so just the lookup of the third kind can be used.
void TPaginaPGA::MontarPGA() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  for (char tipo : TIPOS) LookupDe(tipo)->setEnabled(tipo == cuadro_.Tercera());
  filas_[static_cast<std::size_t>(IndiceTipo(cuadro_.Filas()))]->setChecked(true);
  columnas_[static_cast<std::size_t>(IndiceTipo(cuadro_.Columnas()))]->setChecked(true);
  cuadro_.Llenar(m_);
  // A code waiting for an empty cell belongs to the old axes, where the third kind may have been
  // another.
  textoCeldaVacia_.clear();
  RellenarLookups();
  const QFont fuente = marco_.Ventana().FuenteRejillas();
  OvcTablePGA->setFont(fuente);
  const int ancho = QFontMetrics(fuente).horizontalAdvance("OOOOOOOO");
  modelo_->Rehacer();
  OvcTablePGA->horizontalHeader()->setDefaultSectionSize(ancho);
  OvcTablePGA->verticalHeader()->setFixedWidth(ancho);
  // The active cell keeps its position when the new axes still reach it; row 30 of a table that
  // now has 20 rows goes back to row 1.
  if (fila_ < 1 || fila_ > cuadro_.NumFilas()) fila_ = 1;
  if (columna_ < 1 || columna_ > cuadro_.NumColumnas()) columna_ = 1;
  QGuiApplication::restoreOverrideCursor();
  ActiveCellChanged(fila_, columna_);
}

// Makes a cell the active one and brings editors, frame commands and table into step with it. The
// other methods call it after a change, even for the same cell, to show what the line now holds.
void TPaginaPGA::ActiveCellChanged(int r, int c) {
  if (r < 1 || c < 1) return;
  fila_ = r;
  columna_ = c;
  // The model keeps its own copy of the position, because the colours of the other cells depend on
  // the active one.
  modelo_->Fila = r;
  modelo_->Columna = c;
  llenando_ = true;
  const TAsig* l = DameAsig(m_, cuadro_.Celda(r, c));
  auto texto = [](const char* campo, std::size_t n) { return DesdeTabla(text::fieldView(campo, n)); };
  if (!l) {
    for (char tipo : TIPOS) LookupDe(tipo)->setEditText("");
    const int32_t columna = cuadro_.EntidadColumna(c), fila = cuadro_.EntidadFila(r);
    // The axes already give two of the three codes of a future line, so these are shown and the
    // third stays blank. Ids from VARIOS up are markers and not entities, so they show no code.
    if (columna < VARIOS)
      LookupDe(cuadro_.Columnas())->setEditText(DesdeTabla(CuadroPGA::Abrev(m_, cuadro_.Columnas(), columna)));
    if (fila < VARIOS) LookupDe(cuadro_.Filas())->setEditText(DesdeTabla(CuadroPGA::Abrev(m_, cuadro_.Filas(), fila)));
    for (QComboBox* x : {wwDBLookupComboDlgAulas2, wwDBLookupComboDlgNomActiv2}) x->setEditText("");
    for (QLineEdit* e : {EdNAlum, EdNHoras, EdEdificio, EdSesion, EdNCon, EdNConFlex, EdSesicon}) e->clear();
    wwDBComboTipoHora2->setCurrentIndex(0);
    wwDBComboBoxNivelCon2->setCurrentIndex(0);
  } else {
    wwDBLookupComboDlgAsig2->setEditText(texto(l->Asig, sizeof l->Asig));
    wwDBLookupComboDlgProf2->setEditText(texto(l->Prof, sizeof l->Prof));
    wwDBLookupComboDlgGrup2->setEditText(texto(l->Grup, sizeof l->Grup));
    wwDBLookupComboDlgAulas2->setEditText(texto(l->Aula[0], sizeof l->Aula[0]));
    wwDBLookupComboDlgNomActiv2->setEditText(texto(l->Activ, sizeof l->Activ));
    EdNAlum->setText(QString::number(l->NAlum));
    EdNHoras->setText(texto(l->NHoras, sizeof l->NHoras));
    EdSesion->setText(texto(l->Sesi, sizeof l->Sesi));
    EdEdificio->setText(l->Edificio ? DesdeTabla(std::string_view(&l->Edificio, 1)) : QString());
    // findText gives -1 for a type that is not in the list, which max turns into 0, the blank
    // item.
    const int tipo = wwDBComboTipoHora2->findText(l->Tipo ? QString(QChar(l->Tipo)) : QString(" "));
    wwDBComboTipoHora2->setCurrentIndex(std::max(tipo, 0));
    EdNCon->setText(Numero(l->NCon));
    EdNConFlex->setText(Numero(l->NConFlex));
    // Level 3 sits at index 3. An empty level gives an empty text, which does not match the " "
    // item, so -1 again becomes the blank index 0.
    const int nivel = wwDBComboBoxNivelCon2->findText(Numero(l->NivelCon));
    wwDBComboBoxNivelCon2->setCurrentIndex(std::max(nivel, 0));
    EdSesicon->setText(texto(l->SesiCon, sizeof l->SesiCon));
  }
  llenando_ = false;
  // Cut, copy, clear and sending to the departments need a line; Paste a
  // line in the clipboard.
  for (Orden o : {Orden::Cortar, Orden::Copiar, Orden::Borrar, Orden::EnviarDepart}) marco_.Habilitar(o, l != nullptr);
  marco_.HabilitarDepositos();
  marco_.ActualizarPref();
  OvcTablePGA->setCurrentIndex(modelo_->index(r - 1, c - 1));
  // The whole viewport is repainted because cells far from the active one change colour when they
  // share its connection.
  OvcTablePGA->viewport()->update();
}

// Writes the editors into the line of the cell, creating the line first if the cell is empty.
// LookupExit passes in previa the line as it was before its own write; with null, the copy for
// comparing is taken here.
void TPaginaPGA::DoneEdit(int r, int c, const TAsig* previa) {
  if (r < 1 || c < 1) return;
  int32_t l = cuadro_.Celda(r, c);
  const bool existia = l != VACIO;
  const TAsig antes = existia ? (previa ? *previa : m_.ListaAsig[l]) : TAsig{};
  if (l == VACIO) {
    // Field edits in an empty cell wait for the third entity.
    if (textoCeldaVacia_.isEmpty()) return;
    l = cuadro_.CrearLinea(m_, r, c, ParaTabla(textoCeldaVacia_));
    textoCeldaVacia_.clear();
    if (l == VACIO) return;
  }
  TAsig& a = m_.ListaAsig[l];
  // The fields are copied together, whichever editor was left, so a new line also gets what was
  // typed while its cell was empty. Subject, teacher and group are not written here: they come
  // from CrearLinea or LookupExit.
  text::copyToField(a.Aula[0], ParaTabla(wwDBLookupComboDlgAulas2->currentText().trimmed()));
  text::copyToField(a.Activ, ParaTabla(wwDBLookupComboDlgNomActiv2->currentText().trimmed()));
  a.NAlum = Entero(EdNAlum->text());
  text::copyToField(a.NHoras, ParaTabla(EdNHoras->text().left(LON_NHORAS - 1)));
  text::copyToField(a.Sesi, ParaTabla(EdSesion->text()));
  // The list's blank item is no type.
  const std::string tipo = ParaTabla(wwDBComboTipoHora2->currentText().trimmed());
  a.Tipo = tipo.empty() ? '\0' : tipo[0];
  const std::string edificio = ParaTabla(EdEdificio->text());
  a.Edificio = edificio.empty() ? '\0' : edificio[0];
  // A blank editor gives VACIO in these three fields. The blank level item is a space, which is
  // trimmed and ends the same way.
  a.NCon = NumeroConexion(EdNCon->text());
  a.NConFlex = NumeroConexion(EdNConFlex->text());
  a.NivelCon = NumeroConexion(wwDBComboBoxNivelCon2->currentText());
  text::copyToField(a.SesiCon, ParaTabla(EdSesicon->text()));
  // A new line, or one whose fields the editors changed, is a change of the
  // data set: closing or opening another asks to save it.
  if (!existia || SesionesAfectadas(antes, a) || text::fieldView(antes.Activ) != text::fieldView(a.Activ)) {
    m_.DatosModificados = 1;
    MarcarCambio();
  }
  // A placed line's sessions follow what was edited; a new line has its own.
  if (existia) {
    marco_.LineaEditada(l, antes);
  } else {
    // A new line has no earlier state to compare with, so just its slot is passed on.
    CambioLinea nueva;
    nueva.Slot = l;
    marco_.LineasEditadas({std::move(nueva)});
  }
  modelo_->Rehacer();
  // Filling the editors again shows the values as stored: "12a" typed as the number of students
  // comes back as 12.
  ActiveCellChanged(r, c);
}

// Handles the lookup of the third kind. In an existing line the code is written straight into its
// field; in an empty cell it is kept in textoCeldaVacia_, from which DoneEdit creates the line. A
// blank text there creates nothing.
void TPaginaPGA::LookupExit() {
  const int32_t l = cuadro_.Celda(fila_, columna_);
  TAsig antes{};
  if (l == VACIO) {
    textoCeldaVacia_ = LookupDe(cuadro_.Tercera())->currentText().trimmed();
  } else {
    // The copy has to be made before the write below, or DoneEdit would compare the line with
    // itself and miss the change.
    antes = m_.ListaAsig[l];
    text::copyToField(CuadroPGA::CampoEscribible(m_.ListaAsig[l], cuadro_.Tercera()), LON_ABREV,
                      ParaTabla(LookupDe(cuadro_.Tercera())->currentText().trimmed()));
  }
  // The line as it was before the lookup wrote into it tells the change.
  DoneEdit(fila_, columna_, l == VACIO ? nullptr : &antes);
}

void TPaginaPGA::BOtraAsigClick() {
  cuadro_.Otra(m_, fila_, columna_);
  modelo_->Rehacer();
  ActiveCellChanged(fila_, columna_);
}

// Empties the cell in the table so that the editors are free for another line. No change is marked
// yet; that happens in DoneEdit once a third code has created the new line.
void TPaginaPGA::BNuevaAsigClick() {
  if (cuadro_.Celda(fila_, columna_) != VACIO) {
    cuadro_.PonerCelda(VACIO, fila_, columna_);
    modelo_->Rehacer();
    ActiveCellChanged(fila_, columna_);
  }
}

// MontarPGA sets the buttons of both groups from cuadro_, so they show the axes in force and not
// just the one clicked.
void TPaginaPGA::BFilasPGAClick(char tipo) {
  cuadro_.CambiarEje(tipo, true);
  MontarPGA();
}

void TPaginaPGA::BColumPGAClick(char tipo) {
  cuadro_.CambiarEje(tipo, false);
  MontarPGA();
}

// Moves the line of one cell to another and tells the frame both states, before and after, so that
// its sessions can follow.
void TPaginaPGA::Arrastrar(int rOrigen, int cOrigen, int r, int c) {
  textoCeldaVacia_.clear();
  const int32_t origen = cuadro_.Celda(rOrigen, cOrigen);
  // Copied before MoverLinea, which changes the line and may put it in another slot.
  const TAsig antes = origen != VACIO ? m_.ListaAsig[origen] : TAsig{};
  const int32_t l = cuadro_.MoverLinea(m_, rOrigen, cOrigen, r, c);
  if (l == VACIO) return;
  // The line now has another teacher, group or subject, maybe in another
  // slot: its sessions follow.
  CambioLinea movida;
  movida.Slot = l;
  movida.Antes = antes;
  // A line that stays in slot 40 needs no earlier slot; one that goes from 40 to 57 reports 57 as
  // Slot and 40 as SlotAnterior.
  if (l != origen) movida.SlotAnterior = origen;
  marco_.LineasEditadas({std::move(movida)});
  MarcarCambio();
  modelo_->Rehacer();
  ActiveCellChanged(r, c);
}

bool TPaginaPGA::eventFilter(QObject* o, QEvent* e) {
  if (auto* caja = qobject_cast<QLineEdit*>(o); caja && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
      // What was typed goes: the editors show the line again.
      caja->setModified(false);
      ActiveCellChanged(fila_, columna_);
      caja->selectAll();
      // The key stops here, so neither the editor nor a window around it acts on Esc as well.
      return true;
    }
  }
  if (o == OvcTablePGA->viewport()) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      const QModelIndex i = OvcTablePGA->indexAt(me->position().toPoint());
      // A press outside the cells, or on an empty one, must not leave an earlier drag alive. The
      // event still goes on to the table, which moves the current cell as usual.
      arrastrando_ = false;
      if (i.isValid()) {
        filaOrigen_ = i.row() + 1;
        columnaOrigen_ = i.column() + 1;
        arrastrando_ = cuadro_.Celda(filaOrigen_, columnaOrigen_) != VACIO;
        if (arrastrando_) OvcTablePGA->viewport()->setCursor(Qt::DragMoveCursor);
      }
    } else if (e->type() == QEvent::MouseButtonRelease && arrastrando_) {
      arrastrando_ = false;
      OvcTablePGA->viewport()->unsetCursor();
      const QModelIndex i = OvcTablePGA->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      // Releasing outside the cells drops the drag without a change. Press and release in the same
      // cell also get here, with origin and target equal.
      if (i.isValid()) Arrastrar(filaOrigen_, columnaOrigen_, i.row() + 1, i.column() + 1);
    }
  }
  return QWidget::eventFilter(o, e);
}

// Works on copies: linea holds the line as it was, both for the clipboard and for the frame to
// compare with after the cut.
void TPaginaPGA::Cortar() {
  const int32_t l = cuadro_.Celda(fila_, columna_);
  TAsig linea;
  // An empty cell cuts nothing: the clipboard keeps what it holds.
  if (!cuadro_.Copiar(m_, fila_, columna_, linea)) {
    ActiveCellChanged(fila_, columna_);
    return;
  }
  // The line goes into the one clipboard the grids share; where its
  // sessions stood is kept for its paste, here or on another grid, and they
  // leave the timetable with it.
  TDataMod& dm = marco_.Ventana().DataMod();
  // This result is dropped on purpose: the mark that goes with the line is the one taken after
  // ApartarLinea has set its sessions aside.
  dm.TomarMarca();
  dm.ApartarLinea(l);
  marco_.LineaAlPortapapeles(linea, dm.TomarMarca());
  cuadro_.PonerCelda(VACIO, fila_, columna_);
  // With the cut line out of the cell, another line that belongs there can take its place.
  cuadro_.Otra(m_, fila_, columna_);
  m_.DatosModificados = 1;
  MarcarCambio();
  marco_.Habilitar(Orden::Pegar, true);
  marco_.AvisarSesionesApartadas(true);
  marco_.LineaEditada(l, linea);
  modelo_->Rehacer();
  ActiveCellChanged(fila_, columna_);
}

void TPaginaPGA::Copiar() {
  // A copy is a new line wherever it is pasted: it takes no cells. An empty
  // cell copies nothing: the clipboard keeps what it holds.
  TAsig linea;
  if (cuadro_.Copiar(m_, fila_, columna_, linea)) {
    marco_.LineaAlPortapapeles(linea);
    marco_.Habilitar(Orden::Pegar, true);
  }
}

// Pastes into the active cell. The mark decides about the sessions: 0 means a copy, which starts
// without places, and another value leads to the places set aside by the cut.
void TPaginaPGA::Pegar() {
  TAsig linea;
  std::vector<std::string> clausulasFuera;
  // A copy is a new line, which takes no cells (it has no mark); a cut line
  // takes its own, whatever other line left its slot since.
  int64_t marca = 0;
  const bool hay = marco_.LineaDelPortapapeles(linea, &clausulasFuera, &marca);
  // l is VACIO both when the clipboard holds no line and when the paste gives none; either way the
  // frame is told of no edited line.
  const int32_t l = hay ? cuadro_.Pegar(m_, fila_, columna_, linea) : VACIO;
  if (!hay && cuadro_.EntidadFila(fila_) != VACIO && cuadro_.EntidadColumna(columna_) != VACIO) m_.DatosModificados = 1;
  if (l != VACIO) {
    // The new line has its sessions; a cut line the cells it had, once,
    // where the rules allow and the week still has them.
    CambioLinea pegada;
    pegada.Slot = l;
    pegada.Vuelve = true;
    pegada.ClausulasFuera = std::move(clausulasFuera);
    // The call returns the earlier places and fills in, through the pointers, those the rules or
    // the week no longer admit, so the three results travel in the same CambioLinea.
    if (marca != 0)
      pegada.Anteriores =
          marco_.Ventana().DataMod().TomarColocacion(marca, l, &pegada.Incumplidas, &pegada.FueraDeLaSemana, true);
    std::vector<CambioLinea> cambios;
    cambios.push_back(std::move(pegada));
    // The warning reads the changes, so it has to come before the next call, which moves the
    // vector away.
    marco_.AvisarFueraDeLaSemana(cambios);
    marco_.LineasEditadas(std::move(cambios));
  }
  MarcarCambio();
  modelo_->Rehacer();
  ActiveCellChanged(fila_, columna_);
}

void TPaginaPGA::Borrar() {
  const int32_t l = cuadro_.Celda(fila_, columna_);
  // Once the line is deleted its slot no longer tells what it held, so the frame gets this copy to
  // find what changed.
  const TAsig antes = l != VACIO ? m_.ListaAsig[l] : TAsig{};
  // What the clipboard holds stays there.
  cuadro_.Borrar(m_, fila_, columna_);
  if (l != VACIO) marco_.LineaEditada(l, antes);
  MarcarCambio();
  modelo_->Rehacer();
  ActiveCellChanged(fila_, columna_);
}

}  // namespace vardes::ui
