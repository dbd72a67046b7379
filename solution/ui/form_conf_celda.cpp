/*
 * Edits how a timetable cell is laid out: a blue band stands for one line of the cell, and up to
 * ten labels on it stand for the elements printed there. The constructor builds the controls and
 * loads them from the record Conf() returns; BOKClick writes them back. A label's "Tag" property
 * holds its element code, with 0 for a free slot, and slot i matches entry i of the record's keys,
 * rectangles and fonts. Placing takes two steps, ElementoClick and then a press on the band, with
 * SlotPendiente linking them. Deleting an element or loading a default model changes the record at
 * once.
 */
#include "solution/ui/form_conf_celda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "core/traduccion.h"
#include "platform/text.h"
#include "solution/conf_celda.h"
#include "solution/ui/servicio_soluciones.h"

namespace vardes::ui {

namespace {

// The least width and height a box gets when it is loaded, the same limit the handles' class
// declares.
constexpr int MINIMO = ManejadorCaja::MINIMO;

// Object names and sample texts of the 21 element buttons, in code order.
const char* const NOMBRES_BOTON[21] = {
    "BPreferencias", "BAbrevAsig", "BAbrevLargaAsig", "BNombreAsig", "BAbrevProf", "BNombreProf",  "BDepartamento",
    "BGrupoInterno", "BTurno",     "BNivel",          "BCurso",      "BGrupo",     "BAbrevAula",   "BNombreAula",
    "BEdificio",     "BConexion",  "BHoraInicio",     "BDuracion",   "BNumAlum",   "BDescripGrup", "BHora"};
// Indexed by code - 1, in step with NOMBRES_BOTON and ElementosCelda(): code 4 is "BNombreAsig"
// and shows "ASIGNATURA".
const char* const MUESTRAS[21] = {"PREF",
                                  "ASIG",
                                  "ASIGNAT",
                                  "ASIGNATURA",
                                  "PROF",
                                  "NOMBRE PROFESOR",
                                  "DEPARTAMENTO",
                                  "GRUPO",
                                  "TUR",
                                  "NIV",
                                  "CUR",
                                  "GRU",
                                  "AULA",
                                  "NOMBRE AULA",
                                  "EDIFICIO",
                                  "CONEXION",
                                  "HORA DE INICIO",
                                  "DURACION DE LA SESION",
                                  "NUMERO DE ALUMNOS",
                                  "DESCRIPCIÓN DEL GRUPO",
                                  "HORA"};

// A null widget or one without the property gives 0, the same as a free slot.
int Tag(const QWidget* w) {
  return w ? w->property("Tag").toInt() : 0;
}

}  // namespace

// ---------------------------------------------------------------------------

TFormConfCelda::TFormConfCelda(QWidget* padre, Configuracion& cfg, int vistaConf, int horas, Dialogos& dialogos)
    : QDialog(padre), cfg_(cfg), vistaConf_(vistaConf), horas_(std::max(1, horas)), dialogos_(dialogos) {
  // horas_ is at least 1, since the hour boxes run from 1 to horas_ and the clamps below need a
  // lower bound that does not pass the upper one.
  setObjectName("FormConfCelda");
  const int vista = vistaConf;
  const bool profes = vista == VistaProfe || vista == VistaProfes;
  const bool general = vista == VistaProfes || vista == VistaGrupos || vista == VistaAulas;
  auto* capa = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  capa->addLayout(izquierda, 3);

  auto* explicacion = new QLabel(
      "Pulsar en los botones para seleccionar un elemento.\n"
      "A continuación hacer click en la banda azul para situar el elemento.\n"
      "Los elementos se pueden cambiar de posición y redimensionar.\n"
      "Se pueden usar un máximo de 10.\n"
      "La banda azul indica el tamaño de cada línea de una celda.\n"
      "También se puede redimensionar.",
      this);
  explicacion->setObjectName("LExplicacion");
  explicacion->setStyleSheet("color: maroon;");
  izquierda->addWidget(explicacion);
  ScrollBox1 = new QScrollArea(this);
  ScrollBox1->setObjectName("ScrollBox1");
  auto* fondo = new QWidget(ScrollBox1);
  // The scroll area does not resize its widget, so this minimum gives the background its size;
  // eventFilter raises it when the band outgrows it.
  fondo->setMinimumSize(700, 160);
  PanelCelda = new QFrame(fondo);
  PanelCelda->setObjectName("PanelCelda");
  // QLabel is a QFrame too, so the name in the selector keeps this rule off the element boxes
  // inside the band.
  PanelCelda->setStyleSheet("QFrame#PanelCelda { background: #8080FF; }");
  PanelCelda->move(8, 8);
  // A Tag other than 0 lets the band be selected. It equals element code 1, so code that looks for
  // a box must also rule the band out by its pointer.
  PanelCelda->setProperty("Tag", 1);
  ScrollBox1->setWidget(fondo);
  ScrollBox1->setMinimumHeight(180);
  izquierda->addWidget(ScrollBox1);

  auto* botones = new QGridLayout;
  const auto& elementos = ElementosCelda();
  // Three buttons to a row: k = 4 is "BAbrevProf", in row 1 and column 1, and it sends code 5.
  for (int k = 0; k < 21; ++k) {
    auto* b = new QPushButton(QString::fromUtf8(elementos[static_cast<std::size_t>(k)].Titulo), this);
    b->setObjectName(NOMBRES_BOTON[k]);
    b->setCheckable(true);
    BotonesElemento[static_cast<std::size_t>(k)] = b;
    botones->addWidget(b, k / 3, k % 3);
    connect(b, &QPushButton::clicked, this, [this, k] { ElementoClick(k + 1); });
  }
  izquierda->addLayout(botones);

  auto* derecha = new QVBoxLayout;
  capa->addLayout(derecha, 2);
  auto boton = [this, derecha](const char* nombre, const char* texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nombre);
    derecha->addWidget(b);
    return b;
  };
  BFuente = boton("BFuente", "&Fuente");
  FontCombo = new QFontComboBox(this);
  FontCombo->setObjectName("FontCombo");
  derecha->addWidget(FontCombo);
  FontSizeCombo = new QComboBox(this);
  FontSizeCombo->setObjectName("FontSizeCombo");
  for (const char* t : {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
    FontSizeCombo->addItem(t);
  derecha->addWidget(FontSizeCombo);
  BBorrar = boton("BBorrar", "&Borrar elemento");
  BDefecto = boton("BDefecto", "&Valores por defecto (modelo &pequeño)");
  BDefecto2 = boton("BDefecto2", "Valores por defecto (modelo &grande)");
  auto spin = [this, derecha](const char* nombreEtiqueta, const char* etiqueta, const char* nombre, int maximo) {
    auto* f = new QHBoxLayout;
    auto* l = new QLabel(etiqueta, this);
    l->setObjectName(nombreEtiqueta);
    f->addWidget(l);
    auto* s = new QSpinBox(this);
    s->setObjectName(nombre);
    s->setRange(1, maximo);
    f->addWidget(s);
    derecha->addLayout(f);
    return s;
  };
  SpinNLin = spin("LNumLineas", "Número de líneas:", "SpinNLin", 10);
  SpinDesde = spin("LMostrar", "Mostrar desde hora:", "SpinDesde", horas_);
  SpinHasta = spin("LHasta", "hasta hora:", "SpinHasta", horas_);
  auto casilla = [this, derecha](const char* nombre, const char* texto) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    derecha->addWidget(c);
    return c;
  };
  CBColor = casilla("CBColor", "Ver en color");
  CBAcumularGrupos = casilla("CBAcumularGrupos", "Acumular grupos en una sola línea");
  CBRepEnCadaCelda = casilla("CBRepEnCadaCelda", "Escribir en todas las celdas (en sesiones múltiples)");
  CBOcultarColumnaHoras = casilla("CBOcultarColumnaHoras", "Ocultar la primera columna (horas)");
  CBLineas = casilla("CBLineas", "Dibujar líneas");
  CBBorrador = casilla("CBBorrador", "Borrador");
  CBComentarios = casilla("CBComentarios", "Añadir comentarios");
  CBListaProf = casilla("CBListaProf", "Añadir lista de profesores");
  CBUnoSolo = casilla("CBUnoSolo", "Un solo horario en cada hoja");
  // Hidden, but still loaded from the record and written back by BOKClick, so their settings
  // survive an OK unchanged.
  for (QCheckBox* c : {CBLineas, CBBorrador, CBComentarios, CBListaProf, CBUnoSolo}) c->hide();
  BFuenteTextos = boton("BFuenteTextos", "&Fuente de otros textos");
  derecha->addStretch(1);
  auto* pie = new QHBoxLayout;
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("BOK");
  auto* cancelar = new QPushButton("&Cancelar", this);
  cancelar->setObjectName("BCancelar");
  pie->addWidget(ok);
  pie->addWidget(cancelar);
  derecha->addLayout(pie);

  SizeControl1 = new ManejadorCaja(fondo);
  // Answers false for a widget with Tag 0, which is what the band has while a box waits to be
  // placed.
  SizeControl1->AntesDeCambiar = [this](QWidget* w) {
    if (w == PanelCelda)
      for (QWidget* c : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo, BBorrar})
        c->setEnabled(false);
    return Tag(w) != 0;
  };
  SizeControl1->TrasCambiar = [this](QWidget* w) {
    // The font controls and the delete button work on an element box only, so choosing the band or
    // nothing turns them off.
    const bool caja = w && w != PanelCelda && Tag(w) >= 1 && Tag(w) <= 21;
    for (QWidget* c : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo, BBorrar}) c->setEnabled(caja);
    SizeControl1->PonerMover(caja);
    if (caja) {
      // Without the blockers, showing the box's font would fire FontComboChange and
      // FontSizeComboChange, which write to the selected box.
      QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
      FontCombo->setCurrentFont(w->font());
      FontSizeCombo->setCurrentText(QString::number(w->font().pointSize()));
      CodigoActual = Tag(w);
    }
  };
  SizeControl1->Vigilar(PanelCelda);
  // Qt runs the filter installed last first, so this form sees a press on the band ahead of a
  // filter installed earlier and can keep the press that places a box.
  PanelCelda->installEventFilter(this);
  fondo->installEventFilter(this);

  connect(BFuente, &QPushButton::clicked, this, &TFormConfCelda::BFuente0Click);
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, &TFormConfCelda::FontComboChange);
  connect(FontSizeCombo, &QComboBox::currentTextChanged, this, &TFormConfCelda::FontSizeComboChange);
  connect(BBorrar, &QPushButton::clicked, this, &TFormConfCelda::BBorrarClick);
  connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(false); });
  connect(BDefecto2, &QPushButton::clicked, this, [this] { BDefectoClick(true); });
  connect(BFuenteTextos, &QPushButton::clicked, this, &TFormConfCelda::BFuenteTextosClick);
  connect(ok, &QPushButton::clicked, this, &TFormConfCelda::BOKClick);
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  // The first hour shown never passes the last.
  connect(SpinDesde, &QSpinBox::valueChanged, this, [this](int v) {
    // The two handlers cannot chase each other: with hours 3 to 5, raising the first to 6 sets the
    // last to 6, and the other handler then finds nothing to correct.
    if (SpinHasta->value() < v) SpinHasta->setValue(v);
  });
  connect(SpinHasta, &QSpinBox::valueChanged, this, [this](int v) {
    if (SpinDesde->value() > v) SpinDesde->setValue(v);
  });

  // FormCreate.
  MostrarElementos(true);
  TConfCelda& c = Conf();
  SpinNLin->setValue(std::clamp(c.Lineas, 1, 10));
  // The first hour goes in before the last, whose lower bound is read from SpinDesde. With 6
  // hours, a stored range of 3 to 2 becomes 3 to 3, and 3 to 9 becomes 3 to 6.
  SpinDesde->setValue(std::clamp(c.PrimeraHora, 1, horas_));
  SpinHasta->setValue(std::clamp(c.UltimaHora, SpinDesde->value(), horas_));
  CBLineas->setChecked(c.DibujarLineas);
  CBBorrador->setChecked(c.Borrador);
  CBColor->setChecked(c.VerEnColor);
  CBComentarios->setChecked(c.Comentarios);
  CBListaProf->setChecked(c.ListaProfesores);
  CBRepEnCadaCelda->setChecked(c.EscribirTodas);
  CBOcultarColumnaHoras->setChecked(c.OcultarColumna0);
  CBUnoSolo->setChecked(c.UnHorarioPorHoja);
  CBAcumularGrupos->setChecked(c.AcumularGrupos);
  // Only the two teacher views offer to gather groups, and only the views of a single teacher,
  // group or room offer to hide the hour column. The hidden boxes keep their loaded values.
  CBAcumularGrupos->setVisible(profes);
  CBOcultarColumnaHoras->setVisible(!general);
  for (QWidget* w : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo, BBorrar}) w->setEnabled(false);
  {
    // The font boxes start with the font button's own font.
    QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
    FontCombo->setCurrentFont(BFuente->font());
    FontSizeCombo->setCurrentText(QString::number(BFuente->font().pointSize()));
  }

  // FormActivate: the caption names the view.
  const char* claves[][2] = {{"SGrupo", "Grupo"},       {"SGrupos", "Grupos"}, {"SProfe", "Profesor"},
                             {"SProfes", "Profesores"}, {"SAula", "Aula"},     {"SAulas", "Aulas"}};
  const char* fijos[] = {"Configuración de celda de grupo",    "Configuración de celda de grupos",
                         "Configuración de celda de profesor", "Configuración de celda de profesores",
                         "Configuración de celda de aula",     "Configuración de celda de aulas"};
  // Entry i of both tables belongs to view number i; a number outside 0 to 5 takes the nearest
  // end.
  const int i = std::clamp(vista, 0, 5);
  const QString palabra = QString::fromStdString(vardes::Mensaje(claves[i][0], claves[i][1]));
  // The fixed caption serves when the translated word is empty; with "Profesor" the title reads
  // "Configuración de celda de Profesor".
  setWindowTitle(palabra.isEmpty() ? QString::fromUtf8(fijos[i])
                                   : QString::fromUtf8("Configuración de celda de") + " " + palabra);
}

// Redraws the band and its boxes from the record. The constructor passes true once to create the
// labels; later calls pass false and reuse them, dropping positions and fonts not yet saved.
void TFormConfCelda::MostrarElementos(bool crear) {
  TConfCelda& c = Conf();
  // Each side is judged alone: a stored size of 5 by 30 gives a band of 150 by 30.
  PanelCelda->resize(c.AnchoCelda < 10 ? 150 : c.AnchoCelda, c.AltoCelda < 10 ? 25 : c.AltoCelda);
  // The button itself holds the font of the other texts until BOKClick reads it back.
  BFuenteTextos->setFont(QFontDe(c.Fuentes[FUENTE_OTROS]));
  const auto& elementos = ElementosCelda();
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    // A reference to the array's pointer, so that the label created below is stored in its slot.
    QLabel*& caja = CajasElemento[static_cast<std::size_t>(i)];
    if (crear) {
      caja = new QLabel(PanelCelda);
      caja->setObjectName(QString("CajaElemento%1").arg(i));
      caja->setStyleSheet("background: white; border: 1px solid black;");
      SizeControl1->Vigilar(caja);
    }
    // Every slot is first emptied; one whose key gives no valid code stays hidden with Tag 0, free
    // for ElementoClick.
    caja->setProperty("Tag", 0);
    caja->hide();
    caja->setFont(QFontDe(c.Fuentes[FUENTE_OTROS]));
    const int codigo = CodigoElemento(text::fieldView(c.ClavesCelda[i]));
    if (codigo < 1 || codigo > NUM_CODIGOS_ELEMENTO) continue;
    caja->setProperty("Tag", codigo);
    caja->setText(QString::fromUtf8(MUESTRAS[codigo - 1]));
    caja->setFont(QFontDe(c.Fuentes[i]));
    // Right and bottom are exclusive, so the width is a plain difference: 10 to 50 is 40 pixels.
    const TRectangulo& r = c.RectCelda[i];
    caja->setGeometry(r.Izquierda, r.Arriba, std::max(MINIMO, r.Derecha - r.Izquierda),
                      std::max(MINIMO, r.Abajo - r.Arriba));
    caja->show();
    caja->raise();
    (void)elementos;
  }
  // The former target may have just been hidden or moved.
  SizeControl1->PonerObjetivo(nullptr);
  PanelCelda->update();
}

QLabel* TFormConfCelda::CajaObjetivo() const {
  QWidget* w = SizeControl1->Objetivo();
  const int t = Tag(w);
  // The band is excluded by pointer because its Tag of 1 would pass for an element code. The other
  // tagged widgets are the labels, which makes the cast hold.
  return w && w != PanelCelda && t >= 1 && t <= 21 ? static_cast<QLabel*>(w) : nullptr;
}

// First step of placing an element: reserves the first hidden slot and waits for a press on the
// band. A second button clicked before that press finds the same slot still hidden and replaces
// its code.
void TFormConfCelda::ElementoClick(int codigo) {
  int libre = -1;
  // isHidden tells whether the label itself was hidden, whether or not the dialog is on screen.
  for (int i = 0; i < NUM_ELEMENTOS_CELDA && libre < 0; ++i)
    if (CajasElemento[static_cast<std::size_t>(i)]->isHidden()) libre = i;
  // FormClick also releases the button just pressed.
  if (libre < 0) {  // ten elements at most
    FormClick();
    return;
  }
  QLabel* caja = CajasElemento[static_cast<std::size_t>(libre)];
  caja->setProperty("Tag", codigo);
  caja->setText(QString::fromUtf8(MUESTRAS[codigo - 1]));
  SlotPendiente = libre;
  // With Tag 0 the band cannot be selected, so the next press on it is left for placing the box.
  PanelCelda->setProperty("Tag", 0);
  SizeControl1->PonerObjetivo(nullptr);
  setCursor(Qt::DragCopyCursor);
}

// Second step: p is in the band's coordinates, and the label is a child of the band, so it serves
// as its position directly.
void TFormConfCelda::PanelCeldaMouseDown(const QPoint& p) {
  if (SlotPendiente < 0) return;
  QLabel* caja = CajasElemento[static_cast<std::size_t>(SlotPendiente)];
  caja->adjustSize();
  caja->move(p);
  // Must come before FormClick, which takes a pending box that is still hidden as abandoned and
  // clears its Tag.
  caja->show();
  caja->raise();
  const int codigo = Tag(caja);
  FormClick();
  // Set after FormClick, which resets it to 0.
  CodigoActual = codigo;
  PanelCelda->setFocus();
}

// Ends the placing mode, whether the box was placed or given up; with nothing pending it just
// restores the resting state.
void TFormConfCelda::FormClick() {
  // A box chosen but not placed stays free.
  if (SlotPendiente >= 0 && CajasElemento[static_cast<std::size_t>(SlotPendiente)]->isHidden())
    CajasElemento[static_cast<std::size_t>(SlotPendiente)]->setProperty("Tag", 0);
  SlotPendiente = -1;
  CodigoActual = 0;
  PanelCelda->setProperty("Tag", 1);
  unsetCursor();
  for (QPushButton* b : BotonesElemento) b->setChecked(false);
}

// Watches the band and the area behind it. A placing press is consumed, while one beside the band
// cancels and goes on as usual. When the band is resized, the area keeps a margin around it: a
// band 800 wide at x = 8 has its right edge at 807 and needs 847.
bool TFormConfCelda::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (o == PanelCelda && SlotPendiente >= 0) {
      PanelCeldaMouseDown(m->position().toPoint());
      return true;
    }
    if (o != PanelCelda && SlotPendiente >= 0) FormClick();  // a press beside the band cancels
  }
  // The area behind the band grows with it, so that a wide band scrolls.
  if (o == PanelCelda && e->type() == QEvent::Resize)
    if (QWidget* fondo = PanelCelda->parentWidget())
      fondo->setMinimumSize(std::max(700, PanelCelda->geometry().right() + 40),
                            std::max(160, PanelCelda->geometry().bottom() + 40));
  return QDialog::eventFilter(o, e);
}

// Presses on the bare dialog do not pass through eventFilter, so the placing mode is cancelled
// here.
void TFormConfCelda::mousePressEvent(QMouseEvent* e) {
  FormClick();
  QDialog::mousePressEvent(e);
}

void TFormConfCelda::BFuente0Click() {
  QLabel* caja = CajaObjetivo();
  if (!caja) return;
  caja->setFont(ElegirFuenteImpresa(dialogos_, this, caja->font()));
  SizeControl1->Ajustar();
}

void TFormConfCelda::FontComboChange() {
  if (QLabel* caja = CajaObjetivo()) {
    // Starts from the box's own font, so that size and weight stay and only the family changes.
    QFont f = caja->font();
    f.setFamily(FontCombo->currentFont().family());
    caja->setFont(f);
    SizeControl1->Ajustar();
  }
}

void TFormConfCelda::FontSizeComboChange() {
  QLabel* caja = CajaObjetivo();
  bool ok = false;
  const int t = FontSizeCombo->currentText().toInt(&ok);
  // Qt accepts only point sizes above 0, and text that is not a number leaves the font alone.
  if (!caja || !ok || t <= 0) return;
  QFont f = caja->font();
  f.setPointSize(t);
  caja->setFont(f);
  SizeControl1->Ajustar();
}

void TFormConfCelda::BBorrarClick() {
  QLabel* caja = CajaObjetivo();
  if (!caja) return;
  // The record loses the element at once.
  const int slot =
      static_cast<int>(std::find(CajasElemento.begin(), CajasElemento.end(), caja) - CajasElemento.begin());
  // The target is dropped while the box still has its Tag; after this the slot is hidden, untagged
  // and free again.
  SizeControl1->PonerObjetivo(nullptr);
  caja->hide();
  caja->setProperty("Tag", 0);
  // A single dot is the key this form writes for an empty slot.
  if (slot < NUM_ELEMENTOS_CELDA) text::copyToField(Conf().ClavesCelda[slot], ".");
  PanelCelda->setFocus();
}

void TFormConfCelda::BDefectoClick(bool grande) {
  // The model overwrites the record first, and the boxes are then redrawn from it.
  ModeloCelda(Conf(), vistaConf_, grande, horas_);
  MostrarElementos(false);
}

void TFormConfCelda::BFuenteTextosClick() {
  BFuenteTextos->setFont(ElegirFuenteImpresa(dialogos_, this, BFuenteTextos->font()));
}

// Copies every control into the record and closes with Accepted; a box placed, moved or given a
// new font reaches the record only here.
void TFormConfCelda::BOKClick() {
  TConfCelda& c = Conf();
  c.Lineas = SpinNLin->value();
  c.AltoCelda = PanelCelda->height();
  c.AnchoCelda = PanelCelda->width();
  c.PrimeraHora = SpinDesde->value();
  c.UltimaHora = std::max(SpinDesde->value(), SpinHasta->value());
  c.DibujarLineas = CBLineas->isChecked();
  c.Borrador = CBBorrador->isChecked();
  c.VerEnColor = CBColor->isChecked();
  c.Comentarios = CBComentarios->isChecked();
  c.ListaProfesores = CBListaProf->isChecked();
  c.EscribirTodas = CBRepEnCadaCelda->isChecked();
  c.OcultarColumna0 = CBOcultarColumnaHoras->isChecked();
  c.UnHorarioPorHoja = CBUnoSolo->isChecked();
  c.AcumularGrupos = CBAcumularGrupos->isChecked();
  // Must precede the loop, where empty slots copy this font.
  FuenteDeQFont(BFuenteTextos->font(), c.Fuentes[FUENTE_OTROS]);
  const auto& elementos = ElementosCelda();
  for (int i = 0; i < NUM_ELEMENTOS_CELDA; ++i) {
    QLabel* caja = CajasElemento[static_cast<std::size_t>(i)];
    const int codigo = Tag(caja);
    // Visibility is tested as well as the code, because a box chosen but not yet placed has its
    // Tag set while still hidden and must count as empty.
    if (!caja->isHidden() && codigo >= 1 && codigo <= NUM_CODIGOS_ELEMENTO) {
      text::copyToField(c.ClavesCelda[i], elementos[static_cast<std::size_t>(codigo - 1)].Clave);
      const QRect g = caja->geometry();
      // Uses left plus width, not QRect::right(), which is one less: left 10 and width 40 are
      // stored as 10 to 50, and MostrarElementos gets 40 back. With right() the box would shrink
      // by a pixel on each save.
      c.RectCelda[i] = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
      FuenteDeQFont(caja->font(), c.Fuentes[i]);
    } else {
      text::copyToField(c.ClavesCelda[i], ".");
      c.Fuentes[i] = c.Fuentes[FUENTE_OTROS];
    }
  }
  accept();
}

}  // namespace vardes::ui
