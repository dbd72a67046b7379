#pragma once
// "Buscar sesion" (TFormBuscarSesion): the features of a session to look for.
// It changes nothing: after OK the caller reads the boxes into the edited
// session's description (Campos) and searches.
#include <QDialog>

#include "generation/manual.h"

class QComboBox;
class QLineEdit;

namespace vardes::ui {

class TFormBuscarSesion : public QDialog {
  Q_OBJECT
 public:
  TFormBuscarSesion(QWidget* padre, const Modelo& m);

  QComboBox* wwDBLookupComboDlgNomAsg = nullptr;
  QComboBox* wwDBLookupComboDlgProfes = nullptr;
  QComboBox* wwDBLookupComboDlgGrupos = nullptr;
  QComboBox* wwDBLookupComboDlgAulas = nullptr;
  QLineEdit* EdSesion = nullptr;
  QComboBox* wwDBComboBoxTipo = nullptr;

  // The boxes into the description: the names cut to 10 characters and the
  // length to 4, trimmed (Windows-1252); the type when one is chosen.
  void LeerCampos(TCamposSesion& c) const;
};

}  // namespace vardes::ui
