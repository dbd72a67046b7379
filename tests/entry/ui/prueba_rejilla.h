#pragma once
// Typing into a data grid's cell as a user does: through the cell's own
// editor, committed as Enter commits it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "entry/ui/rejilla_datos.h"

namespace vardes::ui::prueba {

// The editor open on a grid's cell, null when none.
inline QWidget* EditorAbierto(RejillaDatos* r, const std::string& campo) {
  // Closed editors wait for deletion hidden: the open one is the one shown.
  for (QWidget* w : r->viewport()->findChildren<QWidget*>(QString::fromStdString("Editor" + campo)))
    if (!w->isHidden()) return w;
  return nullptr;
}

// Types a value into a cell through its editor and commits it.
inline void EscribirEnCelda(RejillaDatos* r, int fila, const std::string& campo, const QString& valor) {
  const int c = r->Modelo().ColumnaDe(campo);
  ASSERT_GE(c, 0) << campo;
  const QModelIndex i = r->Modelo().index(fila, c);
  r->setCurrentIndex(i);
  r->edit(i);
  QWidget* editor = EditorAbierto(r, campo);
  ASSERT_NE(editor, nullptr) << campo;
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && !combo->isEditable())
    combo->setCurrentIndex(combo->findText(valor));  // a closed list: its item chosen
  else if (combo)
    combo->setEditText(valor);
  else if (auto* l = qobject_cast<QLineEdit*>(editor))
    l->setText(valor);
  emit r->itemDelegate()->commitData(editor);
  emit r->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  QApplication::processEvents();
}

}  // namespace vardes::ui::prueba
