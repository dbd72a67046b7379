/*
 * Builds a form of labelled boxes over the current row of a table, and a bar of buttons for moving
 * through one. Mostrar loads the boxes and remembers both the row and the texts. When a box is
 * left or Confirmar runs, Editado compares against that memory, puts the cursor on the remembered
 * row and hands the text to AlEditar, so the form itself writes no field. The bar only emits the
 * action pressed; MoverTabla turns a movement action into a cursor move.
 */
#include "entry/ui/ficha_registro.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include "platform/text.h"

namespace vardes::ui {

FichaRegistro::FichaRegistro(TablaDatos& tabla, std::vector<CampoFicha> campos, QWidget* padre)
    : QFrame(padre), tabla_(tabla), campos_(std::move(campos)) {
  setFrameShape(QFrame::StyledPanel);
  auto* capa = new QFormLayout(this);
  capa->setContentsMargins(8, 6, 8, 6);
  capa->setVerticalSpacing(3);
  const int caracter = fontMetrics().averageCharWidth();
  for (const CampoFicha& c : campos_) {
    QWidget* caja;
    if (c.Combo) {
      auto* combo = new QComboBox(this);
      combo->setEditable(true);
      // Text typed by hand stays in the edit line and is not added to the list on Enter.
      combo->setInsertPolicy(QComboBox::NoInsert);
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
              [this, c, combo] { Editado(c, combo->currentText()); });
      // A pick from the list is handed over at once, without waiting for the focus to leave the
      // box.
      connect(combo, &QComboBox::activated, this, [this, c, combo] { Editado(c, combo->currentText()); });
      combo->lineEdit()->installEventFilter(this);
      caja = combo;
    } else {
      auto* l = new QLineEdit(this);
      connect(l, &QLineEdit::editingFinished, this, [this, c, l] { Editado(c, l->text()); });
      l->installEventFilter(this);
      caja = l;
    }
    caja->setObjectName(c.Nombre);
    // The two limits clamp differently: with 7-pixel characters, an Ancho of 2 gives 30 to 68
    // pixels, while one of 60 gives 296 to 460.
    caja->setMinimumWidth(std::min(c.Ancho, 40) * caracter + 16);
    caja->setMaximumWidth(std::max(c.Ancho, 4) * caracter + 40);
    auto* etiqueta = new QLabel(QString::fromUtf8(c.Etiqueta), this);
    etiqueta->setObjectName(QString("L") + c.Nombre);
    capa->addRow(etiqueta, caja);
    cajas_[c.Campo] = caja;
    // The first box becomes the focus proxy, so giving the form the focus puts the caret there.
    if (!focusProxy()) setFocusProxy(caja);
  }
}

QWidget* FichaRegistro::Caja(std::string_view campo) {
  auto it = cajas_.find(std::string(campo));
  return it == cajas_.end() ? nullptr : it->second;
}

// Null both for an unknown field and for a plain line edit, which is how Linea and Mostrar tell
// the two kinds of box apart.
QComboBox* FichaRegistro::Combo(std::string_view campo) {
  return qobject_cast<QComboBox*>(Caja(campo));
}

void FichaRegistro::Habilitar(std::initializer_list<const char*> campos, bool si) {
  for (const char* c : campos)
    if (QWidget* w = Caja(c)) w->setEnabled(si);
}

QString FichaRegistro::Texto(const CampoFicha& c) const {
  auto it = cajas_.find(c.Campo);
  if (it == cajas_.end()) return {};
  if (auto* combo = qobject_cast<QComboBox*>(it->second)) return combo->currentText();
  if (auto* l = qobject_cast<QLineEdit*>(it->second)) return l->text();
  return {};
}

// The line edit of a box: the box itself or an editable list's.
QLineEdit* FichaRegistro::Linea(std::string_view campo) {
  if (QComboBox* combo = Combo(campo)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(Caja(campo));
}

// Reloads every box from the cursor row, or blanks them when the table is inactive or stands on no
// record. Whatever was typed and not handed over is lost.
void FichaRegistro::Mostrar() {
  // While this is set Editado returns at once, so filling the boxes cannot be taken for typing.
  mostrando_ = true;
  const bool hay = tabla_.Active() && tabla_->recordNumber() > 0;
  // An empty bookmark stands for the form without a row; Editado reads it as the cue to create
  // one.
  fila_ = hay ? tabla_->bookmark() : dbf::Bookmark{};
  for (const CampoFicha& c : campos_) {
    const QString texto = hay ? QString::fromStdString(text::cp1252ToUtf8(tabla_->row().asString(c.Campo))) : QString();
    cargados_[c.Campo] = texto;
    // The typing stops at what the field keeps (one byte a character), as
    // in the grids, instead of the field cutting what was typed.
    QLineEdit* l = Linea(c.Campo);
    // The limit is set before the text, and is at least 1 even for a field of width 0.
    if (l && tabla_.Active()) {
      const int campo = tabla_->fieldIndex(c.Campo);
      if (campo >= 0) l->setMaxLength(std::max(1, tabla_->fieldInfo(campo).width));
    }
    if (auto* combo = Combo(c.Campo))
      combo->setEditText(texto);
    else if (l)
      l->setText(texto);
  }
  mostrando_ = false;
}

// Watches the line edits, including those inside the lists, since they receive the keys rather
// than the form.
bool FichaRegistro::eventFilter(QObject* objeto, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return QFrame::eventFilter(objeto, e);
  auto* k = static_cast<QKeyEvent*>(e);
  auto* l = qobject_cast<QLineEdit*>(objeto);
  if (!l) return QFrame::eventFilter(objeto, e);
  if (EsTeclaVaciarLinea(e)) return true;
  // Esc gives the box back the text it showed before the typing.
  if (e->type() == QEvent::KeyPress && k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier) {
    for (const CampoFicha& c : campos_)
      if (Linea(c.Campo) == l) {
        // With the loaded text back in the box, leaving it later finds no difference and Editado
        // does nothing.
        l->setText(cargados_[c.Campo]);
        l->selectAll();
        return true;
      }
  }
  return QFrame::eventFilter(objeto, e);
}

void FichaRegistro::Confirmar() {
  // The changed boxes are taken first: handing one over shows its row again.
  std::vector<std::pair<const CampoFicha*, QString>> cambiadas;
  // Texts are copied because Mostrar would overwrite the boxes still waiting; the pointers hold as
  // long as campos_ is not altered. Spaces at either end do not count as a change.
  for (const CampoFicha& c : campos_)
    if (const QString t = Texto(c); t.trimmed() != cargados_[c.Campo].trimmed()) cambiadas.emplace_back(&c, t);
  for (const auto& [c, texto] : cambiadas) Editado(*c, texto);
}

// Ends in one of three ways: nothing to store, the boxes shown again because there is no row to
// take the text, or AlEditar called with the cursor on the row the text belongs to.
void FichaRegistro::Editado(const CampoFicha& c, const QString& texto) {
  if (mostrando_ || !tabla_.Active()) return;
  // A box that still holds what it was loaded with has nothing to hand over,
  // whichever row the cursor stands on now.
  if (texto.trimmed() == cargados_[c.Campo].trimmed()) return;
  dbf::Table& t = tabla_.T();
  dbf::Bookmark volver;
  if (fila_.empty()) {
    // The empty form: what is typed there makes its row.
    if (!AlCrear || !AlCrear() || t.recordNumber() <= 0) {
      Mostrar();
      return;
    }
  } else if (t.bookmark() != fila_) {
    // The cursor moved without the boxes: the text goes to the row it was
    // typed over, or nowhere when that row is gone.
    volver = t.bookmark();
    // When the row cannot be reached, the boxes are reloaded from the table and remember its
    // present row instead.
    if (!t.gotoBookmark(fila_)) {
      Mostrar();
      return;
    }
  }
  // The row is read again because it may have changed since loading: if the box was loaded with
  // "3", the row now holds "5" and "5" was typed, only the remembered text needs updating.
  const QString antes = QString::fromStdString(text::cp1252ToUtf8(t.row().asString(c.Campo)));
  if (texto.trimmed() == antes) {
    cargados_[c.Campo] = antes;
    if (!volver.empty()) t.gotoBookmark(volver);
    return;
  }
  if (AlEditar) AlEditar(c.Campo, texto);
}

// True for both events a key press produces, the shortcut query and the press itself, so callers
// can swallow the pair.
bool EsTeclaVaciarLinea(QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  if (!k->matches(QKeySequence::DeleteCompleteLine)) return false;
  // Left ignored, the query does not claim the key for the line edit, and a shortcut bound to it
  // can still run.
  if (e->type() == QEvent::ShortcutOverride) k->ignore();
  return true;
}

bool FiltroVaciarLinea::eventFilter(QObject*, QEvent* e) {
  return EsTeclaVaciarLinea(e);
}

// ---------------------------------------------------------------- navigator

Navegador::Navegador(const QString& nombre, const std::vector<std::pair<AccionNavegador, QString>>& botones,
                     QWidget* padre)
    : QFrame(padre) {
  setObjectName(nombre);
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(1);
  for (const auto& [accion, nombreBoton] : botones) {
    auto* b = new QToolButton(this);
    b->setObjectName(nombreBoton);
    b->setAutoRaise(false);
    b->setFixedSize(26, 24);
    QStyle::StandardPixmap icono = QStyle::SP_MediaSkipBackward;
    QString pista;
    switch (accion) {
      case AccionNavegador::Primero:
        icono = QStyle::SP_MediaSkipBackward;
        pista = "Primero";
        break;
      case AccionNavegador::PaginaAnterior:
        icono = QStyle::SP_MediaSeekBackward;
        pista = "Página anterior";
        break;
      case AccionNavegador::Anterior:
        icono = QStyle::SP_ArrowLeft;
        pista = "Anterior";
        break;
      case AccionNavegador::Siguiente:
        icono = QStyle::SP_ArrowRight;
        pista = "Siguiente";
        break;
      case AccionNavegador::PaginaSiguiente:
        icono = QStyle::SP_MediaSeekForward;
        pista = "Página siguiente";
        break;
      case AccionNavegador::Ultimo:
        icono = QStyle::SP_MediaSkipForward;
        pista = "Último";
        break;
      case AccionNavegador::Buscar:
        icono = QStyle::SP_FileDialogContentsView;
        pista = "Buscar";
        break;
      case AccionNavegador::Insertar:
        icono = QStyle::SP_FileDialogNewFolder;
        pista = "Insertar";
        break;
      case AccionNavegador::Borrar:
        icono = QStyle::SP_DialogDiscardButton;
        pista = "Borrar";
        break;
      case AccionNavegador::PonerMarca:
        icono = QStyle::SP_DialogSaveButton;
        pista = "Poner marca";
        break;
      case AccionNavegador::IrAMarca:
        icono = QStyle::SP_DialogOpenButton;
        pista = "Ir a la marca";
        break;
    }
    b->setIcon(style()->standardIcon(icono));
    b->setToolTip(pista);
    capa->addWidget(b);
    // If an action is listed twice both buttons work, but Boton finds the later one.
    botones_[accion] = b;
    // The action is copied under a new name because a structured binding cannot be captured
    // directly before C++20.
    connect(b, &QToolButton::clicked, this, [this, a = accion] { emit Pulsado(a); });
  }
  capa->addStretch(1);
}

QToolButton* Navegador::Boton(AccionNavegador a) {
  auto it = botones_.find(a);
  return it == botones_.end() ? nullptr : it->second;
}

// Order here is the order on screen, with the extras after the movement buttons. For "Nav" without
// pages the names are NavFirst, NavPrior, NavNext and NavLast.
std::vector<std::pair<AccionNavegador, QString>> BotonesNavegador(
    const QString& nombre, std::vector<std::pair<AccionNavegador, QString>> extra, bool paginas) {
  std::vector<std::pair<AccionNavegador, QString>> v{{AccionNavegador::Primero, nombre + "First"}};
  if (paginas) v.push_back({AccionNavegador::PaginaAnterior, nombre + "PriorPage"});
  v.push_back({AccionNavegador::Anterior, nombre + "Prior"});
  v.push_back({AccionNavegador::Siguiente, nombre + "Next"});
  if (paginas) v.push_back({AccionNavegador::PaginaSiguiente, nombre + "NextPage"});
  v.push_back({AccionNavegador::Ultimo, nombre + "Last"});
  v.insert(v.end(), extra.begin(), extra.end());
  return v;
}

// False means the action is not a movement, such as Buscar or Borrar, and the table was left
// untouched for the caller to act on.
bool MoverTabla(dbf::Table& t, AccionNavegador a) {
  constexpr int PAGINA = 10;
  switch (a) {
    case AccionNavegador::Primero:
      t.first();
      return true;
    case AccionNavegador::Ultimo:
      t.last();
      return true;
    case AccionNavegador::Anterior:
      t.prior();
      // Stepping back past the start can leave the cursor on no record; this returns it to the
      // first row.
      if (t.bof() && t.recordNumber() == 0) t.first();
      return true;
    case AccionNavegador::Siguiente:
      t.next();
      // Stepping past the end returns to the last row, so the cursor does not rest at end of file.
      if (t.eof()) t.last();
      return true;
    case AccionNavegador::PaginaAnterior:
    case AccionNavegador::PaginaSiguiente: {
      // A negative row index counts as row 0. With 25 rows and the cursor at index 20, a page
      // forward stops at 24 and a page back lands on 10; forward in an empty table gives -1 and
      // moves nothing.
      const int fila = std::max(0, t.rowIndex());
      const int destino =
          a == AccionNavegador::PaginaAnterior ? std::max(0, fila - PAGINA) : std::min(t.rowCount() - 1, fila + PAGINA);
      if (destino >= 0) t.moveToRow(destino);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace vardes::ui
