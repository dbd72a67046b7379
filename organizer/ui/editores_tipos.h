#pragma once
// The two editors of the types window: the course's types (tipos2.dbf), shown
// by type text, and its types in groups (tipgrup2.dbf), shown by group, where
// only the divisions and connections are edited.
#include <QDialog>
#include <string>

#include "organizer/tipos.h"
#include "organizer/ui/rejilla.h"

class QComboBox;

namespace vardes::grupos::ui {

class ControlGrupos;

// What both editors share: their own cursor on the table, the grid carrying the
// row commands, the chooser of what is shown and "&Cerrar edición".
class EditorTipos : public QDialog {
  Q_OBJECT

 public:
  ~EditorTipos() override;
  RejillaGrupos* Rejilla() { return rejilla_; }
  QComboBox* Elegir() { return elegir_; }
  // Shows the rows whose `campo_` equals the entry ("Todos": every row).
  void MostrarEntrada(const QString& entrada);

 protected:
  EditorTipos(QWidget* padre, ControlGrupos& control, const char* nombre, const char* tabla, const char* campo,
              const QString& etiqueta, const QRect& donde);
  // Creates the grid and fills the chooser with "Todos" and the field's distinct values.
  void Preparar(std::vector<ColumnaRejilla> columnas, const char* rejilla, const std::string& mostrado);
  virtual void EntradaElegida() {}

  ControlGrupos& control_;
  dbf::Table tabla_;
  std::string campo_;
  RejillaGrupos* rejilla_ = nullptr;
  QComboBox* elegir_;
};

class TEdiTiposForm2 : public EditorTipos {
  Q_OBJECT

 public:
  // `asigs`: the type text of the types window's current row; `contadores`: the
  // window's row numbers, which a row added here takes the next of.
  TEdiTiposForm2(QWidget* padre, ControlGrupos& control, const std::string& asigs, ContadoresTipos& contadores,
                 const QRect& donde);

 protected:
  void EntradaElegida() override;

 private:
  std::string tipoMostrado_;  // TipoMostrado: the type text given to added rows
  ContadoresTipos& contadores_;
  dbf::Table asigcur_;
};

class TEdiTipGrupForm2 : public EditorTipos {
  Q_OBJECT

 public:
  // `contadores`: the window's row numbers, which a row put back takes the next of.
  TEdiTipGrupForm2(QWidget* padre, ControlGrupos& control, const std::string& grupo, ContadoresTipos& contadores,
                   const QRect& donde);
};

}  // namespace vardes::grupos::ui
