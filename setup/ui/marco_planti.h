#pragma once
// "Configuración de plantillas": edits the current curriculum template (its
// subject names on one page, its levels/courses and their subjects on the
// other), switches to another template and creates new ones. Every edit is
// written to the template's tables as its row is stored.
#include <QDialog>
#include <map>
#include <string>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"
#include "entry/ui/ficha_registro.h"
#include "platform/dbf/table.h"
#include "tables/modulo.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QSplitter;
class QTabWidget;

namespace vardes::ui {

class MuestraColor;
class RejillaTabla;

class TMarcoPlanti : public QDialog {
  Q_OBJECT

 public:
  TMarcoPlanti(TDataMod& dm, Configuracion& config, Dialogos& dialogos, QWidget* padre = nullptr);
  ~TMarcoPlanti() override;

  void cbPlantillasChange();
  void BCrearPlantillaClick();
  // With `nombre` the name is not asked for (UTF-8).
  void CrearPlantilla(const QString& nombre);
  void TabNomAsgEnter();
  void TabCursosEnter();
  void DatSourceNivCurPlDataChange();
  void MInsertarClick();
  void MSuprimirLineaClick();
  void BColorAsigClick();
  void DataSourceNomAsgPlDataChange();
  // The level/course navigator: moves, insert, delete (asked first), the mark
  // and the search dialog.
  void NavegadorNivCurClick(AccionNavegador a);
  // A new level/course with its level and course filled is stored (the record
  // rule builds its key and refuses one that exists); false when refused.
  bool GuardarCursoNuevo();
  // Entering the course-subjects grid: an empty level or course takes the
  // focus, else a new level/course is stored first.
  void DBGridAsigCurPlEnter();
  // Deletes the active grid's current row after asking (the keyboard delete).
  void BorrarConConfirmacion();
  // A click on a column title: the grid's table in that column's order,
  // renumbered; the title stays red across openings of the window.
  void DBGridPlTitleButtonClick(RejillaTabla* rejilla, TablaDatos& tabla, const std::string& campo);
  // The table component and field of the last title clicked.
  static std::string ColumnaOrdenPl;
  // The current template's name (UTF-8).
  QString PlantillaMostrada() const;

 protected:
  bool eventFilter(QObject* objeto, QEvent* e) override;

 private:
  void Abrir(const std::string& nombre);
  void Renumerar(TablaDatos& t);
  void ResaltarOrden();
  TablaDatos& TablaPlActiva();
  void MostrarCurso();
  void CargarNombresPl();
  QString NombrePl(const std::string& abrev) const;

  TDataMod& dm_;
  Configuracion& config_;
  Dialogos& dialogos_;
  bool activaNombres_ = true;
  QComboBox* cbPlantillas = nullptr;
  QTabWidget* PageControl = nullptr;
  QSplitter *SplitNomAsgPl = nullptr, *SplitCursosPl = nullptr;
  RejillaTabla *DBGridNomAsgPl = nullptr, *DBGridAsigCurPl = nullptr;
  // The samples of the current subject name: in its brush style, and solid.
  MuestraColor *ShapeMuestra = nullptr, *ShapeMuestraSolido = nullptr;
  Navegador* wwDBNavigatorNivCur = nullptr;
  dbf::Bookmark marcaCurso_;
  bool cursoNuevo_ = false;      // the edits hold a level/course not yet stored
  bool guardandoCurso_ = false;  // storing it (its refusal's message is up)
  // The template's subject names by abbreviation, for the course subjects' name column.
  std::map<std::string, QString> nombresPl_;
  QLineEdit *EditNivel = nullptr, *EditCurso = nullptr;
};

}  // namespace vardes::ui
