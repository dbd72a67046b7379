/*
 * Keeps the lines remembered in a table in step with a set of editable combo boxes. The table and
 * the cell text hold Windows-1252, so text going to or from the boxes passes through Cp or U8.
 * Lines reach the table through Guardar, when a box finishes editing or when EscribirLineasTexto
 * stores them all, and come back through TextosEscritos to fill the drop-downs. A dbf::Error from
 * the table stops here, so editing goes on without the list.
 */
#include "solution/ui/lineas_texto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <string>
#include <vector>

#include "platform/dbf/error.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "tables/modulo.h"

namespace vardes::ui {

namespace {

QString U8(std::string_view cp1252) {
  return QString::fromStdString(text::cp1252ToUtf8(cp1252));
}
std::string Cp(const QString& s) {
  // The cut comes before the conversion and uses the same limit as the boxes' maximum length.
  return text::utf8ToCp1252(s.left(LON_LINEA_TEXTO - 1).toStdString());
}

// Works on textocel.dbf through its component, opened for the while when it
// was closed.
template <typename F>
void EnTextosCelda(TDataMod& dm, F&& f) {
  TablaDatos& tabla = dm.TablaTextosCelda;
  // Only a table opened here is closed again, on the exception path too, so code that already had
  // it open keeps it open.
  const bool abierta = tabla.Active();
  if (!abierta) tabla.Open();
  try {
    f(tabla.T());
  } catch (...) {
    if (!abierta) tabla.Close();
    throw;
  }
  if (!abierta) tabla.Close();
}

// The lines typed so far (Windows-1252), in the order of the TEXTO index.
std::vector<std::string> TextosEscritos(TDataMod& dm) {
  std::vector<std::string> textos;
  EnTextosCelda(dm, [&](dbf::Table& t) {
    const int f = t.fieldIndex("TEXTO");
    if (f < 0) return;
    for (t.first(); !t.eof(); t.next()) {
      const std::string texto(text::trimRight(t.row().asString(f)));
      if (!texto.empty()) textos.push_back(texto);
    }
  });
  return textos;
}

// Keeps each non-empty line that is not there yet. A table that cannot be
// written loses only the offer, never the text being edited.
void Guardar(TDataMod* tablas, const std::vector<std::string>& lineas) {
  if (!tablas) return;
  try {
    EnTextosCelda(*tablas, [&](dbf::Table& t) {
      const int f = t.fieldIndex("TEXTO");
      if (f < 0) return;
      for (const std::string& linea : lineas) {
        const std::string texto(text::trimRight(linea));
        // Trailing blanks are gone before the lookup, so a line that differs only in them counts
        // as already kept.
        if (texto.empty() || t.findKey({dbf::KeyValue(texto)})) continue;
        if (t.append()) {
          t.setString(f, texto);
          t.post();
        }
      }
    });
  } catch (const dbf::Error&) {
  }
}

}  // namespace

CajasLineasTexto CrearLineasTexto(QWidget* padre, QFormLayout* capa, const QString& prefijo, TDataMod* tablas) {
  CajasLineasTexto cajas{};
  for (std::size_t k = 0; k < cajas.size(); ++k) {
    auto* c = new QComboBox(padre);
    c->setObjectName(prefijo + QString::number(k + 1));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(LON_LINEA_TEXTO - 1);
    QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c, tablas] {
      const QString t = c->currentText();
      if (t.trimmed().isEmpty()) return;
      Guardar(tablas, {Cp(t)});
      if (c->findText(t) < 0) {
        // Adding the first item to an empty combo box selects it. The box's signals are blocked
        // meanwhile and the typed text is put back, so the user sees no change. The other boxes
        // get the line at the next OfrecerLineasTexto.
        const QSignalBlocker bloqueo(c);
        c->addItem(t);
        c->setEditText(t);
      }
    });
    capa->addRow(QString::number(k + 1), c);
    cajas[k] = c;
  }
  OfrecerLineasTexto(cajas, tablas);
  return cajas;
}

void OfrecerLineasTexto(const CajasLineasTexto& cajas, TDataMod* tablas) {
  if (!tablas) return;
  QStringList lista;
  // The whole list is read before any box is touched, so a failed read leaves every box as it was.
  try {
    for (const std::string& t : TextosEscritos(*tablas)) lista << U8(t);
  } catch (const dbf::Error&) {
    return;
  }
  for (QComboBox* c : cajas) {
    const QSignalBlocker bloqueo(c);
    // clear() also empties the edit line and addItems() then selects the first entry, so the text
    // shown is saved here and restored last.
    const QString t = c->currentText();
    c->clear();
    c->addItems(lista);
    c->setEditText(t);
  }
}

void MostrarLineasTexto(const CajasLineasTexto& cajas, const TTextoCelda* texto) {
  for (std::size_t k = 0; k < cajas.size(); ++k)
    cajas[k]->setEditText(texto ? U8(text::fieldView(texto->Texto[k])) : QString());
}

void EscribirLineasTexto(const CajasLineasTexto& cajas, TTextoCelda& texto, TDataMod* tablas) {
  std::vector<std::string> lineas;
  for (std::size_t k = 0; k < cajas.size(); ++k) {
    lineas.push_back(Cp(cajas[k]->currentText()));
    // Every line goes into the cell text, blank ones included; Guardar skips the blank ones for
    // the table.
    text::copyToField(texto.Texto[k], lineas.back());
  }
  Guardar(tablas, lineas);
}

}  // namespace vardes::ui
