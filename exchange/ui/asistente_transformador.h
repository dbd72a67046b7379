#pragma once
// The two wizards that hand the data over to a school-administration program
// or take it from one: step 1 chooses the program from a list, step 2 carries
// the choice out, starting the program's transfer tool with the wizard's window
// handle (on X11 the tool shows itself inside the wizard) and waiting for its
// answer without blocking the window.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

#include "exchange/protocolo.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vardes::intercambio::ui {

class EsperaTransformador;

class AsistenteTransformador : public QDialog {
  Q_OBJECT
 public:
  struct Opciones {
    std::filesystem::path carpetaPrograma;     // holds "Vardewin.ini"
    std::filesystem::path carpetaIntercambio;  // holds MATIB (import)
  };

  // The chosen item, or -1 after Cerrar.
  int Tag = -1;
  int PasoActual = 1;
  bool EsperaCancelada = false;
  // The answer the program gave (0: none).
  long Respuesta() const { return respuesta_; }
  // Shows an information text ("Proceso terminado"); a message box unless set.
  std::function<void(const QString&)> Informar;
  // Asks a yes-or-no question; true for yes. A message box unless set.
  std::function<bool(const QString&)> Preguntar;

  EsperaTransformador& Espera() { return *espera_; }

  void MostrarPaso();
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  void BAyudaClick() {}

  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* Elementos = nullptr;
  QLabel* LTexto11 = nullptr;
  QLabel* LTitulo = nullptr;
  QLabel* LEspera = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BAyuda = nullptr, *BCerrar = nullptr;

 protected:
  AsistenteTransformador(const char* nombre, const QString& titulo, const QString& texto11, QSize tamano,
                         const std::vector<ElementoLista>& lista, int elegido, const char* verbo, bool importacion,
                         Opciones opciones, QWidget* padre);
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Paso2();
  // Export: before a program is started, whether the user goes on when placed
  // sessions have no teacher (always, when none lacks one).
  bool SeguirSinProfesores();
  // Keeps the wizard on top of other windows, or not (while a program runs).
  void EncimaDeTodo(bool encima);
  void FinEspera(long respuesta);

  const std::vector<ElementoLista>& lista_;
  const char* verbo_;
  bool importacion_;
  Opciones opciones_;
  EsperaTransformador* espera_;
  long respuesta_ = 0;
};

// "Asistente para importar datos": the import list, item 0 chosen at first.
class TFormAsistenteImportarDatos : public AsistenteTransformador {
  Q_OBJECT
 public:
  TFormAsistenteImportarDatos(Opciones opciones, QWidget* padre = nullptr);
};

// "Asistente para exportar": the export list, no item chosen at first.
class TFormAsistenteExportar : public AsistenteTransformador {
  Q_OBJECT
 public:
  TFormAsistenteExportar(Opciones opciones, QWidget* padre = nullptr);
};

}  // namespace vardes::intercambio::ui
