#pragma once
// "Asistente para combinar horarios": step 1 chooses the two data-set files,
// step 2 shows each set's days and hours (by the clock too) and lets the user
// set where each starts in the merged day (first where the hours' start times
// put it), and the merged week's days, and names the hours that the starts
// set put at another hour's time of day, which are asked about before step 3
// merges them. The merged data set is handed to the
// caller (Tag 1); a refused file leaves nothing merged (Tag 0).
#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/modelo.h"
#include "exchange/fundir.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace vardes::intercambio::ui {

class TFormAsistenteFundirHorarios : public QDialog {
  Q_OBJECT
 public:
  // `base`: the data set in memory, whose general parameters the merge starts from.
  TFormAsistenteFundirHorarios(const Modelo& base, std::filesystem::path carpetaDatos, QWidget* padre = nullptr);

  int Tag = 0;
  int PasoActual = 1;
  int CabecerasLeidas = 0;
  int HorasHorario1 = 0, HorasHorario2 = 0;
  int ComienzoHorario1 = 0, ComienzoHorario2 = 0;
  int PrimeraHoraComb = 0, UltimaHoraComb = 0;

  // The file dialog ("Seleccionar archivo", *.dat) and the error messages;
  // Qt's own unless set.
  std::function<QString(const QString& carpeta)> ElegirArchivo;
  std::function<void(const QString& texto)> Error;
  // A question answered Sí (true) or No; Qt's own unless set.
  std::function<bool(const QString& texto)> Preguntar;
  // The main window's status line and progress meter while the merge works;
  // nothing unless set.
  std::function<void(const QString& texto)> Estado;
  std::function<void(int posicion)> Progreso;

  // The merge, once step 3 has succeeded.
  ResultadoFusion Resultado;

  void MostrarPaso();
  void BHorario1Click(int cual);
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick() { reject(); }
  void EdComChange();
  // Sets a chosen file directly (as the file buttons do), and the one chosen.
  void FijarArchivo(int cual, const QString& ruta);
  std::filesystem::path RutaHorario(int cual) const { return (cual == 1 ? ruta1_ : ruta2_).toStdString(); }

  QStackedWidget* Paneles = nullptr;
  QLabel *LHorario11 = nullptr, *LHorario12 = nullptr, *LHorario21 = nullptr, *LHorario22 = nullptr;
  QLabel *LnHoras1 = nullptr, *LnHoras2 = nullptr, *LComHor = nullptr, *LFinHor = nullptr, *LTitulo = nullptr;
  // The days of each set and of the merged week.
  QLabel *LDias1 = nullptr, *LDias2 = nullptr, *LComDias = nullptr;
  // Each set's day by the clock, and what the starts set put out of time.
  QLabel *LReloj1 = nullptr, *LReloj2 = nullptr, *LAvisoHoras = nullptr;
  QLineEdit *EdCom1 = nullptr, *EdCom2 = nullptr;
  QPushButton *BHorario1 = nullptr, *BHorario2 = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;

 private:
  bool LeerCabecera(const QString& ruta, int cual);
  void Paso2();
  void Paso3();
  void MostrarCombinadas();
  // The hours the starts set put at another hour's time of day (ChoquesDeHoras).
  std::vector<std::string> Choques() const;

  const Modelo& base_;
  std::filesystem::path carpetaDatos_;
  QString ruta1_, ruta2_;
  std::array<CabeceraHorario, 2> cabeceras_;
  bool cerrar_ = false;
};

}  // namespace vardes::intercambio::ui
