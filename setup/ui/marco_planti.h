#pragma once
// "Configuración de plantillas": edits the current curriculum template (its
// subject names on one page, its levels/courses and their subjects on the
// other), switches to another template and creates new ones. Every edit is
// written to the template's tables as its row is stored.
#include <QDialog>
#include <string>

#include "core/configuracion.h"
#include "core/ui/dialogos.h"
#include "tables/modulo.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QTabWidget;

namespace vardes::ui {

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
  void BInsertarCursoClick();
  void BBorrarCursoClick();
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
  void LlenarCursos();

  TDataMod& dm_;
  Configuracion& config_;
  Dialogos& dialogos_;
  bool activaNombres_ = true;
  QComboBox* cbPlantillas = nullptr;
  QTabWidget* PageControl = nullptr;
  QSplitter *SplitNomAsgPl = nullptr, *SplitCursosPl = nullptr;
  RejillaTabla *DBGridNomAsgPl = nullptr, *DBGridAsigCurPl = nullptr;
  QFrame *ShapeMuestra = nullptr, *ShapeMuestraSolido = nullptr;
  QLabel *LabelMuestra = nullptr, *LabelMuestraSolido = nullptr;
  QListWidget* ListaCursos = nullptr;
  QLineEdit *EditNivel = nullptr, *EditCurso = nullptr;
};

}  // namespace vardes::ui
