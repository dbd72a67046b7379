/*
 * Shows and edits time preferences as grids of one-letter codes beside their text form, in four
 * sections that share one EdicionPref. The legend sets the brush, the grids turn clicks and keys
 * into calls on EdicionPref, and a text box is committed on Enter or when it loses the focus.
 * Actualizar carries the resulting state back to the widgets. The section in use is kept in
 * TipoPref, with a copy in seccionBotones_ for the buttons, and both follow the focus, so the
 * order of focus events matters.
 */
#include "entry/ui/panel_pref.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/preferencias.h"
#include "entry/ui/marco_comun.h"
#include "entry/ui/panel_asistente.h"
#include "platform/text.h"

namespace vardes::ui {

using marco::DesdeTabla;
using marco::ParaTabla;

namespace {

// The colours of a cell by the code it shows: background and text.
std::pair<QColor, QColor> ColoresCodigo(char c) {
  switch (c) {
    case 'p':
      return {QColor(0x80, 0x80, 0x80), Qt::white};
    case 'x':
      return {QColor(0xFF, 0, 0), Qt::white};
    case 'z':
      return {QColor(0x80, 0, 0x80), Qt::white};
    case 'a':
      return {QColor(0xFF, 0xFF, 0), Qt::black};
    case 'd':
      return {QColor(0, 0xFF, 0xFF), Qt::black};
    case 'o':
      return {QColor(0, 0, 0x80), Qt::white};
    default:
      // The digits share one pair of colours; any other code, the '.' of a cleared cell included,
      // falls to grey.
      if (c >= '1' && c <= '9') return {Qt::black, Qt::white};
      return {QColor(0xC0, 0xC0, 0xC0), Qt::black};
  }
}

// The legend's codes: the first seven take 82 pixels, all sixteen 186.
constexpr char kCodigosLeyenda[] = ".pxzado123456789";
// Seven codes of 11 pixels and the gap of 5 after them make 82; sixteen make 181, which leaves 5
// spare in 186.
constexpr int kAnchoCodigo = 11;

// The day columns' headings: each day's two-letter abbreviation over its two halves.
constexpr const char* kCabeceras[] = {"L", "u", "M", "a", "M", "i", "J", "u", "V", "i", "S", "a", "D", "o"};

// Indexed by SeccionPref; the first is empty because the constructor gives most widgets of that
// section a name of their own.
const char* kNombres[] = {"", "Prof", "Grup", "Aula"};

}  // namespace

// When set, it is called in place of the assistant dialog; an empty optional means that the text
// stays as it is.
std::function<std::optional<std::string>(QWidget*, const std::string&)> TFormPref::AbrirAsistente;

// ---------------------------------------------------------------- legend

LeyendaPref::LeyendaPref(QWidget* padre) : QWidget(padre) {
  setObjectName("ImagePref");
  // No width yet: the legend stays unseen until PonerAncho gives it one.
  setFixedSize(0, 16);
  setCursor(Qt::PointingHandCursor);
}

void LeyendaPref::PonerAncho(int ancho) {
  setFixedWidth(ancho);
}

void LeyendaPref::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The test leaves out the gap, so at width 82 the eighth code passes (77 < 82) but is drawn from
  // 82 on, where the widget clips it.
  for (int i = 0; kCodigosLeyenda[i] && i * kAnchoCodigo < width(); ++i) {
    const char c = kCodigosLeyenda[i];
    const auto [fondo, letra] = ColoresCodigo(c);
    const QRect r(i * kAnchoCodigo + (i >= 7 ? 5 : 0), 0, kAnchoCodigo, height());
    p.fillRect(r, fondo);
    p.setPen(letra);
    p.drawText(r, Qt::AlignCenter, QString(QChar(c)));
    if (c == Pincel) {
      p.setPen(QPen(Qt::blue, 2));
      p.drawRect(r.adjusted(1, 1, -1, -1));
    }
  }
}

void LeyendaPref::mousePressEvent(QMouseEvent* e) {
  const int x = static_cast<int>(e->position().x());
  for (int i = 0; kCodigosLeyenda[i]; ++i) {
    const int desde = i * kAnchoCodigo + (i >= 7 ? 5 : 0);
    // Only a code that fits whole can be chosen: '1' spans 82 to 92 and needs a width of 93. A
    // click in the gap, 77 to 81, chooses nothing.
    if (x >= desde && x < desde + kAnchoCodigo && desde + kAnchoCodigo <= width()) {
      Pincel = kCodigosLeyenda[i];
      update();
      emit PincelElegido(Pincel);
      return;
    }
  }
}

// ---------------------------------------------------------------- grid

RejillaPref::RejillaPref(TFormPref& panel, SeccionPref seccion, const QString& nombre, QWidget* padre)
    : QWidget(padre), panel_(panel), seccion_(seccion) {
  setObjectName(nombre);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(false);
  Ajustar();
}

// Each day has two columns, the odd one for the first half and the even one for the second. With
// five days columns 1 to 10 show, or only 1, 3, 5, 7 and 9 when half hours are off.
bool RejillaPref::ColumnaVisible(int c) const {
  const Modelo& m = panel_.Datos();
  if (m.MediasHoras == 0 && c % 2 == 0) return false;
  return c <= 2 * m.Dias;
}

// One heading column plus the visible ones, and 5 pixels to spare: five days without half hours
// give 6 * kLado + 5. The 14 columns are the two halves of seven days.
void RejillaPref::Ajustar() {
  int ancho = kLado + 5;
  for (int c = 1; c <= 14; ++c)
    if (ColumnaVisible(c)) ancho += kLado;
  setFixedSize(ancho, (panel_.Datos().Horas + 1) * kLado + 5);
}

// Hidden columns take no room, so a hidden column gets the same place as the next visible one;
// callers test ColumnaVisible first. Row 0 is the heading, and column 15 gives the right edge of
// the grid.
QRect RejillaPref::Rectangulo(int fila, int columna) const {
  int x = kLado;
  for (int c = 1; c < columna; ++c)
    if (ColumnaVisible(c)) x += kLado;
  return QRect(x, fila * kLado, kLado, kLado);
}

// False on the headings and outside the cells. `fila` is written even then, `columna` only on
// success, so callers use neither after a false.
bool RejillaPref::CeldaEn(QPoint p, int& fila, int& columna) const {
  const Modelo& m = panel_.Datos();
  fila = p.y() / kLado;
  if (fila < 1 || fila > m.Horas || p.x() < kLado) return false;
  for (int c = 1; c <= 2 * m.Dias; ++c)
    if (ColumnaVisible(c) && Rectangulo(fila, c).contains(p)) {
      columna = c;
      return true;
    }
  return false;
}

void RejillaPref::paintEvent(QPaintEvent*) {
  const Modelo& m = panel_.Datos();
  const EdicionPref& e = panel_.Edicion();
  QPainter p(this);
  const QColor cabecera = palette().color(QPalette::Button);
  p.fillRect(QRect(0, 0, width() - 5, kLado), cabecera);
  p.fillRect(QRect(0, 0, kLado, (m.Horas + 1) * kLado), cabecera);
  p.setPen(palette().color(QPalette::ButtonText));
  for (int c = 1; c <= 14; ++c)
    if (ColumnaVisible(c)) p.drawText(Rectangulo(0, c), Qt::AlignCenter, panel_.Cabecera(c));
  for (int f = 1; f <= m.Horas; ++f) {
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(QRect(0, f * kLado, kLado, kLado), Qt::AlignCenter, QString::number(f));
    for (int c = 1; c <= 2 * m.Dias; ++c) {
      if (!ColumnaVisible(c)) continue;
      // The grid keeps no codes itself: each repaint asks EdicionPref, so a change there needs
      // only an update() to show.
      const char codigo = e.CodigoMostrado(seccion_, IndiceCelda(f, c, m.Horas));
      const auto [fondo, letra] = ColoresCodigo(codigo);
      const QRect r = Rectangulo(f, c);
      p.fillRect(r, fondo);
      p.setPen(letra);
      p.drawText(r, Qt::AlignCenter, QString(QChar(codigo ? codigo : ' ')));
    }
  }
  p.setPen(QColor(0x60, 0x60, 0x60));
  const int derecha = Rectangulo(0, 15).left();
  for (int f = 0; f <= m.Horas + 1; ++f) p.drawLine(0, f * kLado, derecha, f * kLado);
  for (int c = 1; c <= 15; ++c)
    if (c == 15 || ColumnaVisible(c))
      p.drawLine(Rectangulo(0, c).left(), 0, Rectangulo(0, c).left(), (m.Horas + 1) * kLado);
  p.drawLine(0, 0, 0, (m.Horas + 1) * kLado);
  if (hasFocus()) {
    p.setPen(QPen(Qt::blue, 2));
    p.drawRect(Rectangulo(Fila, Columna).adjusted(1, 1, -1, -1));
  }
}

void RejillaPref::PintarEn(QPoint punto) {
  int f = 0, c = 0;
  if (!CeldaEn(punto, f, c)) return;
  const int celda = IndiceCelda(f, c, panel_.Datos().Horas);
  // A drag sends many moves inside one cell; the code is applied once on entering it, not at each
  // move.
  if (celda == ultimaCelda_) return;
  ultimaCelda_ = celda;
  Fila = f;
  Columna = c;
  panel_.Edicion().Pintar(seccion_, celda, pintando_);
  panel_.RepintarRejillas();
}

void RejillaPref::mousePressEvent(QMouseEvent* e) {
  // The focus moves before the section changes. A text box losing it commits its text at once,
  // under the section still in TipoPref; with SeccionActiva first, the text of the wrong section
  // would be committed. The explicit call after it also covers a grid that already had the focus
  // and gets no focus event.
  setFocus(Qt::MouseFocusReason);
  panel_.SeccionActiva(seccion_, true);
  int f = 0, c = 0;
  if (!CeldaEn(e->position().toPoint(), f, c)) return;
  Fila = f;
  Columna = c;
  // The right button clears with '.', whatever the brush.
  char codigo = e->button() == Qt::RightButton ? '.' : panel_.Pincel();
  // A room capacity means nothing in the other grids.
  if (!CodigoValido(seccion_, codigo)) codigo = '.';
  pintando_ = codigo;
  // With no last cell remembered, the pressed cell is painted even if it was the last one painted.
  ultimaCelda_ = -1;
  PintarEn(e->position().toPoint());
  update();
}

void RejillaPref::mouseMoveEvent(QMouseEvent* e) {
  // `pintando_` is set only from a press on a cell until the release, so a drag begun on a heading
  // paints nothing.
  if (pintando_) PintarEn(e->position().toPoint());
}

void RejillaPref::mouseReleaseEvent(QMouseEvent*) {
  pintando_ = 0;
  ultimaCelda_ = -1;
}

// Moves to the next visible cell, then to the start of the next row, and stays put on the last
// cell. With five days the last column is 10, or 9 without half hours, where a step from column 1
// lands on 3.
void RejillaPref::Avanzar() {
  const Modelo& m = panel_.Datos();
  const int ultima = m.MediasHoras ? 2 * m.Dias : 2 * m.Dias - 1;
  if (Columna < ultima) {
    do ++Columna;
    while (Columna < ultima && !ColumnaVisible(Columna));
  } else if (Fila < m.Horas) {
    ++Fila;
    Columna = 1;
  }
}

void RejillaPref::keyPressEvent(QKeyEvent* e) {
  const Modelo& m = panel_.Datos();
  // A sideways move passes over hidden columns and does not wrap: left from column 1 reaches 0 and
  // is refused. The row is held between 1 and the number of hours.
  auto mover = [&](int df, int dc) {
    int c = Columna;
    do c += dc;
    while (c >= 1 && c <= 2 * m.Dias && !ColumnaVisible(c));
    if (c >= 1 && c <= 2 * m.Dias) Columna = c;
    Fila = std::clamp(Fila + df, 1, std::max(1, static_cast<int>(m.Horas)));
    update();
  };
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Backtab:
      mover(0, -1);
      return;
    case Qt::Key_Right:
    case Qt::Key_Tab:
      mover(0, 1);
      return;
    case Qt::Key_Up:
      mover(-1, 0);
      return;
    case Qt::Key_Down:
      mover(1, 0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Avanzar();
      update();
      return;
    case Qt::Key_Delete:
      // An empty cell is refused.
      QApplication::beep();
      return;
    default:
      break;
  }
  const QString t = e->text();
  // Keys without text, or typed with no preferences loaded, go on to the base class, as do those
  // that Tecla answers with 0.
  if (t.isEmpty() || !panel_.Edicion().PrefCargada) {
    QWidget::keyPressEvent(e);
    return;
  }
  // The codes are plain ASCII, so any other character is passed as '?' instead of being cut to a
  // byte that might match one.
  const char tecla = t.at(0).unicode() < 128 ? static_cast<char>(t.at(0).unicode()) : '?';
  const int celda = IndiceCelda(Fila, Columna, m.Horas);
  if (panel_.Edicion().Tecla(seccion_, celda, tecla) == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  // Closes the edit on the cell typed in; its index was taken before Avanzar moves the cursor.
  panel_.Edicion().TerminarEdicion(seccion_, celda);
  // A typed code moves the cursor on; a space cycles the code in place.
  if (tecla != ' ') Avanzar();
  panel_.RepintarRejillas();
}

// Reaching the grid by keyboard also makes its section the one the buttons act on.
void RejillaPref::focusInEvent(QFocusEvent* e) {
  panel_.SeccionActiva(seccion_, true);
  QWidget::focusInEvent(e);
  update();
}

void RejillaPref::focusOutEvent(QFocusEvent* e) {
  panel_.RejillaSalida();
  QWidget::focusOutEvent(e);
  update();
}

// ---------------------------------------------------------------- panel

QString TFormPref::Cabecera(int c) const {
  // Column 4 is the second half of day 1, counting from 0, and shows the second letter of that
  // day's name. Without names, or with one shorter than two letters, the fixed headings serve.
  if (c < 1 || c > 14) return {};
  const int d = (c - 1) / 2;
  const QString nombre = dias_ ? DesdeTabla(text::fieldView(dias_[d])).trimmed() : QString();
  if (nombre.size() < 2) return QString::fromLatin1(kCabeceras[c - 1]);
  return nombre.at((c - 1) % 2);
}

// `dias` may be null. Otherwise the names are read at each repaint of the headings, not copied, so
// the array has to outlive the panel.
TFormPref::TFormPref(Modelo& m, QWidget* padre, const char (*dias)[LON_NOMBRE_DIA])
    : QFrame(padre), m_(m), dias_(dias), edicion_(m) {
  setObjectName("FormPref");
  setWindowTitle("Preferencias");
  // A click on the panel (its buttons take no focus) leaves the focus in it,
  // not with a window around it: the buttons stay on for the section the
  // user was in while the click that presses them goes down.
  setFocusPolicy(Qt::ClickFocus);
  titulo_ = windowTitle();
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(2, 2, 2, 2);
  auto* barra = new QHBoxLayout;
  auto boton = [&](const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(nombre);
    b->setFocusPolicy(Qt::NoFocus);
    barra->addWidget(b);
    return b;
  };
  BCortar = boton("BCortar", "Cortar");
  BCopiar = boton("BCopiar", "Copiar");
  BPegar = boton("BPegar", "Pegar");
  BAsistente = boton("BAsistente", "Asistente");
  ImagePref = new LeyendaPref(this);
  barra->addSpacing(6);
  barra->addWidget(ImagePref);
  barra->addStretch(1);
  capa->addLayout(barra);
  connect(BCortar, &QPushButton::clicked, this, &TFormPref::BCortarClick);
  connect(BCopiar, &QPushButton::clicked, this, &TFormPref::BCopiarClick);
  connect(BPegar, &QPushButton::clicked, this, &TFormPref::BPegarClick);
  connect(BAsistente, &QPushButton::clicked, this, &TFormPref::BAsistenteClick);

  QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fija.setBold(true);
  auto* columnas = new QGridLayout;
  capa->addLayout(columnas);
  capa->addStretch(1);
  // The line above the group on the left, the teacher above the room on the right.
  const std::pair<int, int> lugar[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (SeccionPref s : kSeccionesPref) {
    // The section's number is the index into all the widget arrays, `kNombres` and `lugar`, so
    // their order has to follow SeccionPref.
    const std::size_t i = static_cast<std::size_t>(s);
    const QString suf = kNombres[i];
    auto* marco = new QFrame(this);
    marco->setObjectName(QString("Draw3D%12").arg(i == 0 ? "Asig" : suf));
    marco->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(marco);
    v->setContentsMargins(3, 3, 3, 3);
    titulos_[i] = new QLabel(marco);
    titulos_[i]->setObjectName(i == 0 ? "LAsig" : "L" + suf);
    QFont negrita = titulos_[i]->font();
    negrita.setBold(true);
    titulos_[i]->setFont(negrita);
    recuentos_[i] = new QLabel(marco);
    recuentos_[i]->setObjectName(i == 0 ? "stRecuento" : "stRecuento" + suf);
    textos_[i] = new QPlainTextEdit(marco);
    textos_[i]->setObjectName("EditPref" + suf);
    textos_[i]->setFont(fija);
    textos_[i]->setFixedHeight(QFontMetrics(fija).lineSpacing() * 3 + 10);
    textos_[i]->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The panel sees the box's focus and key events first, in eventFilter.
    textos_[i]->installEventFilter(this);
    rejillas_[i] = new RejillaPref(*this, s, (i == 0 ? "gridPref" : "gridPref" + suf), marco);
    // The text box as wide as the grid, the section no wider.
    textos_[i]->setFixedWidth(std::max(rejillas_[i]->width(), 170));
    v->addWidget(titulos_[i]);
    v->addWidget(recuentos_[i]);
    v->addWidget(textos_[i]);
    v->addWidget(rejillas_[i]);
    marcos_[i] = marco;
    marco->hide();
    columnas->addWidget(marco, lugar[i].first, lugar[i].second, Qt::AlignTop | Qt::AlignLeft);
  }
  // The buttons act on the section that has the focus: none has it yet.
  for (QPushButton* b : {BCortar, BCopiar, BPegar, BAsistente}) b->setEnabled(false);
}

char TFormPref::Pincel() const {
  return ImagePref->Pincel;
}

// EdicionPref recomputes its buffers first; the widgets are then filled from them.
void TFormPref::Actualizar() {
  edicion_.Actualizar();
  setWindowTitle(titulo_ + ": ");
  for (SeccionPref s : kSeccionesPref) {
    const std::size_t i = static_cast<std::size_t>(s);
    const SeccionBuffers& b = edicion_.Seccion(s);
    marcos_[i]->setVisible(b.Visible);
    titulos_[i]->setText(QString::fromStdString(b.Titulo));
    recuentos_[i]->setText(QString::fromStdString(b.Recuento));
    // The box being typed in is left alone, or a refresh would wipe text not yet committed.
    if (!textos_[i]->hasFocus()) {
      QSignalBlocker bloqueo(textos_[i]);
      textos_[i]->setPlainText(DesdeTabla(b.Texto).replace("\r\n", "\n"));
    }
  }
  // The line's text box shows only while macros are on (lines take their
  // preferences from the text otherwise shown).
  textos_[0]->setVisible(m_.MacrosPref != 0);
  ImagePref->PonerAncho(edicion_.AnchoLeyenda);
  RepintarRejillas();
}

void TFormPref::RepintarRejillas() {
  for (RejillaPref* r : rejillas_) r->update();
}

// The digits are offered only where they can be painted: the room section gets the full 186
// pixels, the other grids 82, and their text boxes the width EdicionPref asks for.
void TFormPref::SeccionActiva(SeccionPref s, bool rejilla) {
  ImagePref->PonerAncho(rejilla && s != SeccionPref::Aula ? 82 : edicion_.AnchoLeyenda);
  if (s == SeccionPref::Aula) ImagePref->PonerAncho(186);
  edicion_.TipoPref = static_cast<int>(s);
  seccionBotones_ = edicion_.TipoPref;
  // BPegar is left out: it is enabled by the first copy or cut, not by the focus.
  for (QPushButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(true);
}

void TFormPref::RejillaSalida() {
  // The buttons act on the section that has the focus: with the focus gone
  // elsewhere they rest until a grid or a text box takes it again.
  QWidget* foco = QApplication::focusWidget();
  // Focus passing to another grid or box of this panel, or to the panel itself, keeps the buttons
  // on. No focus widget at all counts as gone.
  if (foco && (foco == this || isAncestorOf(foco))) return;
  for (QPushButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(false);
  seccionBotones_ = -1;
}

int TFormPref::SeccionBotones() {
  // The record shown again forgets the section; the one the focus is in is
  // still the user's.
  if (edicion_.TipoPref < 0 && seccionBotones_ >= 0 &&
      edicion_.Seccion(static_cast<SeccionPref>(seccionBotones_)).Visible)
    edicion_.TipoPref = seccionBotones_;
  // Still negative when no visible section is known; callers check for that before using it as an
  // index.
  return edicion_.TipoPref;
}

// Commits the box of the section in TipoPref, which FocusIn set. With no section nothing is
// confirmed and the stored preferences are shown again.
void TFormPref::EditPrefExit() {
  if (edicion_.TipoPref < 0) {
    Actualizar();
    return;
  }
  const SeccionPref s = static_cast<SeccionPref>(edicion_.TipoPref);
  QString t = textos_[static_cast<std::size_t>(s)]->toPlainText();
  // The stored text is a single line; each break becomes one space, so the cut below counts the
  // same characters.
  t.replace('\n', ' ');
  edicion_.ConfirmarTexto(s, ParaTabla(t.left(static_cast<int>(kLongTextoPref))));
  // Written here because Actualizar skips a box that has the focus, as this one does after Enter.
  // It then shows the text as EdicionPref took it.
  QSignalBlocker bloqueo(textos_[static_cast<std::size_t>(s)]);
  textos_[static_cast<std::size_t>(s)]->setPlainText(DesdeTabla(edicion_.Seccion(s).Texto).replace("\r\n", "\n"));
  Actualizar();
}

bool TFormPref::eventFilter(QObject* o, QEvent* e) {
  for (SeccionPref s : kSeccionesPref) {
    QPlainTextEdit* t = textos_[static_cast<std::size_t>(s)];
    if (o != t) continue;
    if (e->type() == QEvent::FocusIn) {
      SeccionActiva(s, false);
    } else if (e->type() == QEvent::FocusOut) {
      EditPrefExit();
      RejillaSalida();
    } else if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->text() == "\"") {
        // A double quote types the half-hour mark.
        t->insertPlainText(QString::fromUtf8("½"));
        return true;
      }
      // Enter commits without adding a line break, and the focus stays in the box.
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        EditPrefExit();
        return true;
      }
      // Only printable characters stop at the limit, so deleting and moving still work in a full
      // box. Longer text that was pasted is cut when EditPrefExit commits it.
      if (!k->text().isEmpty() && k->text().at(0).isPrint() &&
          t->toPlainText().size() >= static_cast<int>(kLongTextoPref))
        return true;
    }
  }
  return QFrame::eventFilter(o, e);
}

void TFormPref::BCopiarClick() {
  // Called before TipoPref is read, since it may restore the section there.
  if (SeccionBotones() < 0) return;
  edicion_.Copiar(static_cast<SeccionPref>(edicion_.TipoPref));
  BPegar->setEnabled(true);
}

void TFormPref::BCortarClick() {
  if (SeccionBotones() < 0) return;
  edicion_.Cortar(static_cast<SeccionPref>(edicion_.TipoPref));
  BPegar->setEnabled(true);
  // Cutting changes the preferences, so the panel is refreshed; copying needs no refresh.
  Actualizar();
}

void TFormPref::BPegarClick() {
  // The paste button stays on when the focus leaves the panel, so a paste with no section is
  // turned away here.
  if (SeccionBotones() < 0) return;
  edicion_.Pegar(static_cast<SeccionPref>(edicion_.TipoPref));
  Actualizar();
}

void TFormPref::BAsistenteClick() {
  const int tipo = SeccionBotones();
  // The assistant opens even without a section, on an empty text; its answer is then dropped.
  const std::string texto = tipo >= 0 ? edicion_.Seccion(static_cast<SeccionPref>(tipo)).Texto : std::string();
  std::optional<std::string> r =
      AbrirAsistente ? AbrirAsistente(this, texto) : TFormPrefAsist::Ejecutar(this, m_, texto);
  if (!r || tipo < 0) return;
  std::string nuevo = *r;
  // At most 99 bytes are kept: an answer of 120 loses its last 21.
  if (nuevo.size() > 99) nuevo.resize(99);
  edicion_.ConfirmarTexto(static_cast<SeccionPref>(tipo), nuevo);
  Actualizar();
}

}  // namespace vardes::ui
