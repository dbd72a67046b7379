/*
 * Serves a dBase table to a Qt view cell by cell, keeping no copy of the rows: reading a cell's
 * value moves the table's own cursor to that row. The column list fixes which fields appear, and
 * campos_ maps each column to its field index. In the other direction, flags decides what may
 * change and setData posts the value, resets the model and announces the field. Since reading
 * moves the shared cursor, code that works on the current row has to place the cursor first.
 */
#include "organizer/ui/modelo_tabla.h"

#include "organizer/ui/dialogos_grupos.h"
#include "platform/dbf/field.h"

namespace vardes::grupos::ui {

ModeloTabla::ModeloTabla(dbf::Table& tabla, std::vector<ColumnaRejilla> columnas, QObject* padre)
    : QAbstractTableModel(padre), tabla_(tabla), columnas_(std::move(columnas)) {
  // Reads columnas_ because the parameter has already been moved from. The indexes are looked up
  // once, so the table needs its fields by now; a negative index marks a column without a field,
  // which data leaves blank and flags leaves read-only.
  for (const ColumnaRejilla& c : columnas_) campos_.push_back(tabla_.fieldIndex(c.Campo));
}

int ModeloTabla::rowCount(const QModelIndex& padre) const {
  return padre.isValid() || !tabla_.isOpen() ? 0 : tabla_.rowCount();
}

int ModeloTabla::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

int ModeloTabla::ColumnaDe(std::string_view campo) const {
  for (std::size_t i = 0; i < columnas_.size(); ++i)
    if (dbf::upperAscii(columnas_[i].Campo) == dbf::upperAscii(campo)) return static_cast<int>(i);
  return -1;
}

bool ModeloTabla::Logico(int columna) const {
  const int campo = campos_[static_cast<std::size_t>(columna)];
  return campo >= 0 && tabla_.fieldInfo(campo).type == dbf::FieldType::Logical;
}

QString ModeloTabla::Texto(const dbf::RowView& fila, int campo) const {
  if (fila.isNull(campo)) return {};
  const dbf::FieldInfo& f = tabla_.fieldInfo(campo);
  if (f.type == dbf::FieldType::Numeric && f.decimals > 0)
    return QString::fromStdString(dbf::encoding::numberText(fila.asDouble(campo)));
  return DesdeTabla(fila.asString(campo));
}

QVariant ModeloTabla::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || campos_[static_cast<std::size_t>(indice.column())] < 0) return {};
  const int campo = campos_[static_cast<std::size_t>(indice.column())];
  if (rol == Qt::BackgroundRole) {
    const QColor& fondo = columnas_[static_cast<std::size_t>(indice.column())].Fondo;
    return fondo.isValid() ? QVariant(fondo) : QVariant();
  }
  if (rol != Qt::DisplayRole && rol != Qt::EditRole && rol != Qt::CheckStateRole && rol != Qt::TextAlignmentRole)
    return {};
  if (rol == Qt::TextAlignmentRole) {
    const dbf::FieldType tipo = tabla_.fieldInfo(campo).type;
    return QVariant::fromValue(tipo == dbf::FieldType::Numeric ? Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter)
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
  }
  // The cursor moves only from here on: background and alignment depend on the column alone and
  // are answered above without touching the table's position.
  if (!tabla_.moveToRow(indice.row())) return {};
  const dbf::RowView fila = tabla_.row();
  if (Logico(indice.column())) {
    if (rol == Qt::CheckStateRole) return fila.asBool(campo) ? Qt::Checked : Qt::Unchecked;
    // A logical field shows as a check box alone, with no text beside it.
    return {};
  }
  if (rol == Qt::CheckStateRole) return {};
  return Texto(fila, campo);
}

bool ModeloTabla::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
  if (!indice.isValid() || !(flags(indice) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  const int campo = campos_[static_cast<std::size_t>(indice.column())];
  if (!tabla_.moveToRow(indice.row())) return false;
  try {
    const bool logico = Logico(indice.column());
    // A logical cell takes only a check state and the other cells only an edited text; a call with
    // another role leaves before edit() opens the row.
    if (rol != (logico ? Qt::CheckStateRole : Qt::EditRole)) return false;
    tabla_.edit();
    if (logico)
      tabla_.setBool(campo, valor.toInt() == Qt::Checked);
    else
      tabla_.setString(campo, ParaTabla(valor.toString().trimmed()));
    if (!tabla_.post()) tabla_.cancel();
  } catch (const dbf::Error&) {
    // The row is taken out of editing before the message, so AlFallar runs with no half-made
    // change pending.
    tabla_.cancel();
    if (AlFallar)
      AlFallar("El valor «" + valor.toString() + "» no es válido para la columna «" +
               columnas_[static_cast<std::size_t>(indice.column())].Titulo + "».");
    return false;
  }
  Refrescar();
  emit CampoGuardado(QString::fromStdString(tabla_.fieldInfo(campo).name));
  return true;
}

Qt::ItemFlags ModeloTabla::flags(const QModelIndex& indice) const {
  if (!indice.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(indice.column())];
  if (!editable_ || c.SoloLectura || campos_[static_cast<std::size_t>(indice.column())] < 0) return f;
  return f | (Logico(indice.column()) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant ModeloTabla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= columnCount()) return {};
  const ColumnaRejilla& c = columnas_[static_cast<std::size_t>(seccion)];
  if (rol == Qt::DisplayRole) return QString(c.Titulo).replace('~', '\n');
  if (rol == Qt::ForegroundRole && !resaltado_.empty())
    return dbf::upperAscii(c.Campo) == dbf::upperAscii(resaltado_) ? QColor(Qt::red) : QColor(Qt::black);
  return {};
}

// Nothing stands between the two calls because the model holds no rows of its own. The reset makes
// views ask again, and RejillaGrupos uses its two signals to keep the current row.
void ModeloTabla::Refrescar() {
  beginResetModel();
  endResetModel();
}

void ModeloTabla::ResaltarCampo(const std::string& campo) {
  resaltado_ = campo;
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

}  // namespace vardes::grupos::ui
