/*
 * Maps grid positions to table rows and stores edited cells through the table. TomarEstado takes a
 * snapshot: field indexes, a bookmark for each row shown, two table counters and the place of a
 * row being inserted. FilaEnTabla uses plain positions while the table still matches that
 * snapshot, and bookmarks once Desfasado reports a difference. setData changes the table without
 * taking a new snapshot, so a position keeps meaning the row shown there until Refrescar runs.
 */
#include "platform/ui/modelo_tabla.h"

#include "platform/dbf/field.h"
#include "platform/text.h"

namespace vardes::ui {

namespace {

QString DesdeTabla(std::string_view texto) {
  return QString::fromStdString(text::cp1252ToUtf8(texto));
}
// A character that Windows-1252 lacks is stored as '?', so the text read back can differ from what
// was typed.
std::string ParaTabla(const QString& texto) {
  return text::utf8ToCp1252(texto.toStdString());
}

}  // namespace

ModeloTabla::ModeloTabla(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), tabla_(tabla), columnas_(std::move(columnas)) {
  // TomarEstado writes campos_ by index, so the vector needs its full size first.
  campos_.assign(columnas_.size(), -1);
  TomarEstado();
}

void ModeloTabla::TomarEstado() {
  abierta_ = tabla_.isOpen();
  // A negative index marks a column with no field to read, as every column is while the table is
  // closed; Texto, data and flags test for it.
  for (std::size_t i = 0; i < columnas_.size(); ++i) campos_[i] = abierta_ ? tabla_.fieldIndex(columnas_[i].Campo) : -1;
  cambios_ = abierta_ ? tabla_.changeCount() : 0;
  ajustes_ = abierta_ ? tabla_.settingsCount() : 0;
  marcas_.clear();
  nueva_ = -1;
  if (!abierta_) return;
  const int filas = tabla_.rowCount();
  marcas_.reserve(static_cast<std::size_t>(filas) + 1);
  for (int i = 0; i < filas; ++i) marcas_.push_back(tabla_.bookmarkAt(i));
  if (mostrarNueva_ && Insertando()) {
    // Before the row it was started at (at the end when none).
    const int donde = tabla_.rowIndex();
    // Started at row 2 of 5, the new row gets position 2 and an empty bookmark, marcas_ grows to
    // 6, and stored rows 2 to 4 are shown at 3 to 5.
    nueva_ = donde >= 0 ? donde : filas;
    marcas_.insert(marcas_.begin() + nueva_, dbf::Bookmark{});
  }
}

// nueva_ keeps its value after the row is stored or dropped, until the next refresh, so the
// table's state is checked as well.
int ModeloTabla::FilaNueva() const {
  return nueva_ >= 0 && Insertando() ? nueva_ : -1;
}

int ModeloTabla::FilaEnTabla(int fila) const {
  if (fila >= 0 && fila == FilaNueva()) return NUEVA;
  if (fila < 0 || !tabla_.isOpen()) return fila;
  // Snapshot still current: only the new row shifts the others. With nueva_ at 2, position 1 is
  // table row 1 and position 4 is table row 3.
  if (!Desfasado()) return nueva_ >= 0 && fila > nueva_ ? fila - 1 : fila;
  if (static_cast<std::size_t>(fila) >= marcas_.size()) return fila;
  // The table has changed since, so the position alone no longer tells the row; its bookmark finds
  // where the row stands now.
  return tabla_.rowOf(marcas_[static_cast<std::size_t>(fila)]);
}

dbf::RowView ModeloTabla::Fila(int fila) const {
  const int enTabla = FilaEnTabla(fila);
  // The row being inserted has no position in the table yet, so it is read from the cursor; a
  // stored row is read by position, leaving the cursor alone.
  return enTabla == NUEVA ? tabla_.row() : tabla_.rowAt(enTabla);
}

int ModeloTabla::rowCount(const QModelIndex& padre) const {
  if (padre.isValid() || !tabla_.isOpen()) return 0;
  // Counted from the table as it is now, not from marcas_. When a new row is stored and visible,
  // the total holds: 5 + 1 becomes 6 + 0.
  return tabla_.rowCount() + (FilaNueva() >= 0 ? 1 : 0);
}

int ModeloTabla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

int ModeloTabla::ColumnaDe(std::string_view campo) const {
  for (std::size_t i = 0; i < columnas_.size(); ++i)
    if (dbf::upperAscii(columnas_[i].Campo) == dbf::upperAscii(campo)) return static_cast<int>(i);
  return -1;
}

std::string ModeloTabla::CampoDe(int columna) const {
  if (columna < 0 || columna >= columnCount()) return {};
  return columnas_[static_cast<std::size_t>(columna)].Campo;
}

void ModeloTabla::PonerTitulo(int columna, const QString& titulo) {
  if (columna < 0 || columna >= columnCount()) return;
  if (columnas_[static_cast<std::size_t>(columna)].Titulo == titulo) return;
  columnas_[static_cast<std::size_t>(columna)].Titulo = titulo;
  emit headerDataChanged(Qt::Horizontal, columna, columna);
}

bool ModeloTabla::Logico(int columna) const {
  const int campo = Campo(columna);
  return campo >= 0 && tabla_.isOpen() && tabla_.fieldInfo(campo).type == dbf::FieldType::Logical;
}

bool ModeloTabla::EsCasilla(int columna) const {
  // Campo and the column vector are indexed without a range check, so the caller must pass a
  // column that exists.
  return Logico(columna) || (Campo(columna) >= 0 && columnas_[static_cast<std::size_t>(columna)].Casilla);
}

QString ModeloTabla::TextoCampo(const dbf::RowView& fila, int campo) const {
  if (!fila.valid() || fila.isNull(campo)) return {};
  const dbf::FieldInfo& f = tabla_.fieldInfo(campo);
  // Only numbers with decimals are formatted again from their value; other types, whole numbers
  // included, show the field's own text.
  if (f.type == dbf::FieldType::Numeric && f.decimals > 0)
    return QString::fromStdString(dbf::encoding::numberText(fila.asDouble(campo)));
  return DesdeTabla(fila.view(campo));
}

QString ModeloTabla::Texto(int fila, int columna) const {
  if (!tabla_.isOpen() || columna < 0 || columna >= columnCount()) return {};
  // Tested before the field index, because a computed column may name no field and still has text
  // to show.
  if (Calculada(columna)) {
    const dbf::RowView r = Fila(fila);
    return r.valid() ? Columna(columna).Calculada(r) : QString();
  }
  if (Campo(columna) < 0) return {};
  return TextoCampo(Fila(fila), Campo(columna));
}

QVariant ModeloTabla::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || !tabla_.isOpen()) return {};
  const bool calculada = Calculada(indice.column());
  if (!calculada && Campo(indice.column()) < 0) return {};
  const int campo = Campo(indice.column());
  // campo may be -1 here, so each role that would read the field has to return inside this switch.
  // Only the colour roles go on below, and they don't use campo.
  if (calculada) {
    switch (rol) {
      case Qt::DisplayRole:
      case Qt::EditRole:
        return Texto(indice.row(), indice.column());
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      case Qt::BackgroundRole:
      case Qt::ForegroundRole:
        break;
      default:
        return {};
    }
  }
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      // A check box cell has no text beside the box; its value travels by Qt::CheckStateRole
      // alone.
      if (EsCasilla(indice.column())) return {};
      return TextoCampo(Fila(indice.row()), campo);
    }
    case Qt::CheckStateRole: {
      if (!EsCasilla(indice.column())) return {};
      const dbf::RowView fila = Fila(indice.row());
      // Any number other than 0 shows as checked: a stored 5 does, although setData writes only 1
      // or 0.
      const bool si = Logico(indice.column()) ? fila.asBool(campo) : fila.asInt(campo) != 0;
      return si ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole: {
      const dbf::FieldType tipo = tabla_.fieldInfo(campo).type;
      return QVariant::fromValue(tipo == dbf::FieldType::Numeric ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      QColor fondo, letra;
      // When the rule returns false, colours it may already have set are discarded, and the
      // column's Fondo can still apply.
      if (Colores && !Colores(indice.row(), indice.column(), Fila(indice.row()), fondo, letra))
        fondo = letra = QColor();
      if (!fondo.isValid()) fondo = columnas_[static_cast<std::size_t>(indice.column())].Fondo;
      const QColor& c = rol == Qt::BackgroundRole ? fondo : letra;
      return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
      return {};
  }
}

bool ModeloTabla::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
  // flags leaves out both bits for read-only, computed and fieldless columns, so campo is a real
  // field index from here on.
  if (!indice.isValid() || !(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int campo = Campo(indice.column());
  const bool casilla = EsCasilla(indice.column());
  // A check box takes only its check state and a text cell only edited text; any other role is
  // refused before the table is touched.
  if (rol != (casilla ? Qt::CheckStateRole : Qt::EditRole)) return false;
  std::string nombre;
  // The row shown there, wherever an earlier edit moved it; the row being
  // inserted is edited where it is, and stored with its first value.
  const int enTabla = FilaEnTabla(indice.row());
  try {
    // The row being inserted is already the cursor's row, and moving the cursor would drop it, so
    // only stored rows are moved to.
    if (enTabla != NUEVA && !tabla_.moveToRow(enTabla)) return false;
    nombre = tabla_.fieldInfo(campo).name;
    tabla_.edit();
    if (Logico(indice.column()))
      tabla_.setBool(campo, valor.toInt() == Qt::Checked);
    else if (casilla)
      tabla_.setInt(campo, valor.toInt() == Qt::Checked ? 1 : 0);
    else
      tabla_.setString(campo, ParaTabla(valor.toString().trimmed()));
    if (CampoCambiado) CampoCambiado(nombre);
    // Read after CampoCambiado, which may have stored or cancelled the row itself; post is called
    // only if an edit or insertion is still open.
    const dbf::Table::State estado = tabla_.state();
    if ((estado == dbf::Table::State::Edit || estado == dbf::Table::State::Insert) && !tabla_.post()) tabla_.cancel();
    // The new row, now stored, stays at the position it was shown at until the grid shows the table again.
    if (enTabla == NUEVA && !Insertando() && static_cast<std::size_t>(indice.row()) < marcas_.size())
      marcas_[static_cast<std::size_t>(indice.row())] = tabla_.bookmark();
  } catch (const dbf::Abort&) {
    tabla_.cancel();  // a rule refused the change without a word
    emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return false;
  } catch (const dbf::Error&) {
    tabla_.cancel();
    // The message names the column on one line, so a title "A~B" reads "A B" here, while
    // headerData breaks it in two.
    if (AlFallar)
      AlFallar("El valor «" + valor.toString() + "» no es válido para la columna «" +
               QString(columnas_[static_cast<std::size_t>(indice.column())].Titulo).replace('~', ' ') + "».");
    return false;
  }
  // The row may have moved in the order or taken others with it: a grid shows
  // the table again once its editor is closed (RejillaTabla's paint check).
  emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
  emit CampoGuardado(QString::fromStdString(nombre));
  return true;
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex& indice) const {
  if (!indice.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(indice.column())];
  if (!editable_ || c.SoloLectura || c.Calculada || Campo(indice.column()) < 0) return f;
  // Check box columns are never marked editable, so no text editor opens over them.
  return f | (EsCasilla(indice.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant ModeloTabla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion == Qt::Vertical && numerar_ && rol == Qt::DisplayRole && seccion >= 0 && seccion < rowCount())
    return QString::number(seccion + 1);
  if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnCount()) return {};
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(seccion)];
  if (rol == Qt::DisplayRole) return QString(c.Titulo).replace('~', '\n');
  // With no field highlighted no colour is given and the view uses its own; otherwise every other
  // title is explicitly black.
  if (rol == Qt::ForegroundRole && !resaltado_.empty())
    return dbf::upperAscii(c.Campo) == dbf::upperAscii(resaltado_) ? QColor(Qt::red) : QColor(Qt::black);
  return {};
}

void ModeloTabla::Refrescar() {
  // The snapshot must change between the two reset signals: on the first, RejillaTabla bookmarks
  // its current row while positions still follow the old snapshot; on the second it returns to
  // that row.
  beginResetModel();
  TomarEstado();
  endResetModel();
}

bool ModeloTabla::Desfasado() const {
  if (tabla_.isOpen() != abierta_) return true;
  // Closed then and closed now counts as current; the counters below are compared only for an open
  // table.
  if (!abierta_) return false;
  // A row being inserted started, stored or dropped since.
  if ((nueva_ >= 0) != (mostrarNueva_ && Insertando())) return true;
  return tabla_.changeCount() != cambios_ || tabla_.settingsCount() != ajustes_;
}

void ModeloTabla::ResaltarCampo(const std::string& campo) {
  if (resaltado_ == campo) return;
  resaltado_ = campo;
  // All titles are announced, since the one highlighted before must lose its red as well.
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace vardes::ui
