#pragma once
// The departments page ("Depart.") of the data-entry frame: the planning
// lines of the current department, its teachers and total hours, the marking
// of lines, the creation of subject lines from the marked lines (errors to
// the frame's error list), and the exchange of the department's planning with
// the department-planning program through a folder.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "entry/ui/ficha_registro.h"
#include "platform/dbf/table.h"

class QLabel;
class QTableWidget;

namespace vardes::ui {

class RejillaDatos;
class TMarcoDatos;

class TPaginaDepart : public QWidget {
  Q_OBJECT

 public:
  explicit TPaginaDepart(TMarcoDatos& marco, QWidget* padre = nullptr);

  // The folder picker (caption, UTF-8); empty when cancelled. Tests replace it.
  static std::function<QString(QWidget*, const QString& titulo)> ElegirCarpeta;

  // Its two lists, which take the main window's grid font.
  std::vector<QWidget*> Rejillas() const;

  void TabDepartShow();
  void DataSourceDepartDataChange();
  void TotalesDepart();
  void BMarcarDepartClick();
  void BDesmarcarDepartClick();
  void BCrearAsignaturasClick();
  void BExportarDepartClick();
  void BImportarDepartClick();
  void BReconstruirDepartClick();
  // Sends the lines selected in the frame's subject-line grid to a department
  // the user picks in the department search dialog (`destino` given: that one,
  // without asking; UTF-8).
  void MEnviaraDepartClick(const QString& destino = {});
  // The department navigator: moves, the mark and the search dialog.
  void NavegadorDepartClick(AccionNavegador a);
  // The department search dialog ("Buscar departamento"), on `actual` at
  // first; the department chosen (Windows-1252), empty when cancelled.
  std::string BuscarDepartamento(const std::string& actual);
  // The department shown (Windows-1252, as in the tables).
  std::string Departamento() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Marcar(bool si);
  void Mensaje(const QString& texto, bool informacion);

  TMarcoDatos& marco_;
  Navegador* wwDBNavigator4 = nullptr;
  std::string dep_;  // the current department
  dbf::Bookmark marca_;
  QLabel *LDepartDepart2 = nullptr, *LNumProfDepart2 = nullptr, *LTotalHorasDepart2 = nullptr;
  RejillaDatos* DBGridAsigDepart = nullptr;
  QTableWidget* DBGridProfesDepart = nullptr;
};

}  // namespace vardes::ui
