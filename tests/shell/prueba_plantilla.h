#pragma once
// Test support for "Añadir Grupo (desde plantilla)": the dialog driven as the
// user does it.
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest/QTest>
#include <vector>

#include "setup/ui/form_anadir_grupo.h"

namespace vardes::ui::prueba {

// The template's level and course `nivcur` chosen, the group's letter and
// code typed (an existing group's lines are loaded), the first `optativas`
// optional subjects moved over with ">", each line of a subject of `quitar`
// clicked in the group's lines and moved back with "<", and "3 - Crear
// grupo" pressed (the question naming the changes answered as the test's
// dialogs say).
inline void CrearGrupoDesdePlantilla(TFormAnadirGrupo& g, const QString& nivcur, const QString& letra,
                                     const QString& abrev, int optativas, const std::vector<QString>& quitar) {
  auto* cursos = g.findChild<QComboBox*>("wwDBLookupComboNivCur");
  cursos->setCurrentIndex(cursos->findText(nivcur));
  g.findChild<QLineEdit*>("EdGrupo")->setText(letra);
  g.findChild<QLineEdit*>("EdAbrev")->setText(abrev);
  for (int k = 0; k < optativas; ++k) g.SBDerClick();
  auto* lineas = g.findChild<QTableView*>("DBGridAsigGrup");
  for (const QString& asig : quitar) {
    for (int f = 0; f < lineas->model()->rowCount(); ++f)
      if (lineas->model()->index(f, 0).data().toString() == asig)
        QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                          lineas->visualRect(lineas->model()->index(f, 0)).center());
    g.SBIzqClick();
  }
  g.BCrearGrupoClick();
}

}  // namespace vardes::ui::prueba
