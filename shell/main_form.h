#pragma once
// The generator's main window: the program's model and settings, two menu
// bars (no data set / data set open), four panels of tool buttons, the data,
// solution and information panels, the status line, and the commands that do
// more than forward to another window.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/configuracion.h"
#include "core/modelo.h"
#include "core/nombres_dias.h"
#include "core/ui/dialogos.h"
#include "core/ui/ventana_principal.h"
#include "platform/files.h"
#include "shell/ordenes.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace vardes {
class ComprobacionDatos;
struct Preparacion;
class SesionArchivos;
class TDataMod;
struct PortapapelesLineas;
}  // namespace vardes

namespace vardes::ui {

class AnfitrionVentana;
class EnlaceOrdenes;
class OrdenesArchivos;
class OrdenesEdicion;
class OrdenesGeneracion;
class OrdenesSoluciones;
class OrdenesUtilidades;
class VentanaDatos;
class AvisosTablasVentana;
class Preparador;

inline constexpr int NUM_MARCOS_SOLUC = 10;

// What start-up takes from outside; tests fill it, the program leaves it empty.
struct OpcionesInicio {
  // The program folder; empty: the current folder.
  std::filesystem::path carpetaPrograma;
  // The dialogs; null: Qt's own.
  std::shared_ptr<Dialogos> dialogos;
  // Allocation of the model; null: ReservarMemoria.
  std::function<int(Modelo&)> reservarMemoria;
};

class TMainForm : public QMainWindow, public VentanaPrincipal, public RegistroOrdenes {
  Q_OBJECT
 public:
  explicit TMainForm(const OpcionesInicio& opciones = {});
  ~TMainForm() override;

  // False when the model could not be allocated, or when another program
  // works in the program folder: the program must not run.
  bool InicioCorrecto() const { return modeloReservado_ && CarpetaPropia(); }
  bool CarpetaPropia() const { return carpetaPropia_ && carpetaPropia_->held(); }

  // --- state the other windows share (the original's globals) ---
  Modelo Datos;
  Configuracion Config;
  std::filesystem::path CarpetaPrograma;
  QString TituloAtencion, TituloAdvertencia, TituloInformacion;
  // The weekday names of the language as the day names last took them: a
  // change of language renames the days that carry one of them.
  NombresSemana DiasIdioma;
  // The printed words of the language as the data set's last took them.
  TitulosIdioma TitulosIdiomaActual;
  QFont FuenteRejillas;
  int DesdeAsistente = 0;
  // The school's name the report headers and the about box show (UTF-8; a
  // program setting, typed in "Nombre del centro").
  std::string NombreCentro;
  // The section the language editor showed last; empty until one is picked.
  std::string SeccionActual;
  // Panel sizes, kept in the settings files.
  int32_t& AnchoPanelInfo = Config.AnchoPanelInfo;
  int32_t& AltoPanelSol = Config.AltoPanelSol;
  int AltoPanelSolUsuario = 0;

  // The data module with every working table, and the file commands.
  std::unique_ptr<TDataMod> DataMod;
  std::unique_ptr<SesionArchivos> Sesion;
  // The current data set's file (empty before any) and its name.
  std::string ArchivoDatos() const;
  std::string NombreDatos() const;
  // Copies the window's own settings (grid font, "Sincro", the automatic
  // reorganisation) into `c`, as a save takes them.
  void TomarConfigVentana(Configuracion& c) const;
  // What the line commands keep between commands (cut rows, the deleted
  // line); null before the data frame is first made.
  PortapapelesLineas* PortapapelesDatos();

  // The data-entry frame and the solution frames (null while closed).
  QPointer<QWidget> MarcoDatos;
  std::array<QPointer<QWidget>, NUM_MARCOS_SOLUC> ListaMarcoSoluc{};
  std::array<int, NUM_MARCOS_SOLUC> MarcoSolucUsado{};
  QPointer<QWidget> MarcoSoluc;
  QPointer<QWidget> FormBuscar;

  // The maker of the solution frames; without one no solution frame opens.
  using FabricaMarco = std::function<QWidget*(TMainForm&)>;
  static FabricaMarco FabricaMarcoSoluc;

  Dialogos& dialogos() { return *dialogos_; }

  // --- window services ---
  void FormActivate();
  void ActualizarTitulo();
  void MemoriaInsuficiente(const QString& marcador);
  void CerrarVentanas();
  void AbrirMarcoDatos(int a);
  void AbrirMarcoSoluc();
  void ActualizarHistoria();
  void AjustarPaneles();
  void Sincronizar();
  // The sessions were built again on the data side: the solution frames
  // show them as they are now.
  void SesionesRehechas();
  void AplicarFuente();
  // Adds the departments and cell-text lines a read collected to their
  // tables when missing.
  void AnadirDepartamentos(const std::vector<std::string>& departamentos);
  void AnadirTextosCelda(const std::vector<std::string>& textos);
  // The working tables made again for the data set in memory (after the
  // general parameters): the departments and cell-text lines they held stay.
  void RecrearTablasDeDatos();
  void CerrarVentanasSolucion();
  void PanelesNuevos();
  // Translates the main window and the open frames again and reads the
  // titles and printed words of the current language; the days named after
  // a weekday take the language's name of it.
  void Retraducir() override;
  // Writes the program settings file (the data set's is saved with it).
  void GuardarConfiguraciones() override;
  // The status line's first panel (hints and progress); `pintar` paints it
  // at once, for work that pumps no events.
  void TextoEstado(const QString& texto, bool pintar = false);
  // A message box under one of the three titles.
  Respuesta Mensaje(const QString& texto, const QString& titulo, Botones botones, Icono icono);

  // --- what the core's dialogs ask of the window ---
  QWidget* Ventana() override { return this; }
  const std::filesystem::path& CarpetaDelPrograma() const override { return CarpetaPrograma; }
  Configuracion& ConfiguracionActual() override { return Config; }
  Respuesta Atencion(const QString& texto, Botones botones, Icono icono) override {
    return Mensaje(texto, TituloAtencion, botones, icono);
  }
  Respuesta AtencionSobre(QWidget* sobre, const QString& texto, Botones botones, Icono icono) override {
    return dialogos_->mensaje(sobre ? sobre : this, texto, TituloAtencion, botones, icono);
  }

  // --- the data-entry frame (marco_datos_ventana.cpp) ---
  // Opens a page of the suite's help (a file of the program folder's "ayuda").
  void AbrirAyuda(const QString& pagina);
  // Whether the command's window exists in this program (the others stay
  // disabled whatever the frames ask).
  bool OrdenDisponible(Mando m) const override { return sinVentana_.count(m) == 0; }
  // The same by object name (none for another name).
  bool OrdenDisponible(const QString& nombre) const;
  // Marks commands whose windows this program now holds: the wiring of a
  // subsystem calls it for each command it connects, and they are enabled.
  void OrdenesConVentana(std::initializer_list<Mando> mandos) override;

  // --- the commands (shell/ordenes.h), every one made at start-up ---
  QAction& Accion(Comando c) const override { return *comandos_[static_cast<std::size_t>(c)]; }
  QMenu& Menu(MenuVentana m) const override { return *menus_[static_cast<std::size_t>(m)]; }
  QToolButton& Boton(BotonVentana b) const override { return *botones_[static_cast<std::size_t>(b)]; }
  // Switches a command on or off, whatever its kind.
  void HabilitarMando(Mando m, bool si) override;
  // The strip of tool buttons, the data side's panel of it and the two menu
  // bars, which the data frame and the data-entry guide show and hide.
  QFrame& BarraBotones() const { return *SpeedBarInicio; }
  QFrame& BotonesDatos() const { return *PanelSBDatos; }
  QMenuBar& BarraInicio() const { return *MenuInicio; }
  QMenuBar& BarraDatos() const { return *MenuDatos; }
  // One of the tool panels, font boxes or menu bars.
  QWidget& Parte(Pieza p) const;
  // The state key assignment keeps between calls.
  Preparacion& PreparacionClaves();
  // The data checks of the data frame, which holds the working tables and
  // the error list (the frame is opened when there is none); null when it
  // cannot open.
  ComprobacionDatos* ComprobacionMarco();
  // The frame's error pane shows the error list as it now stands: open on
  // the first fault when the list has any.
  void MostrarErroresMarco();

  // Opens the data-set file `ruta` as "Abrir datos" does with the file its
  // dialog gives (the file the program is started with). True when opened.
  bool AbrirArchivoDatos(const std::filesystem::path& ruta);

 public slots:
  // "Nuevos datos" (archivos_ventana.h has the file commands).
  void FileNew();
  void FileExit();
  void MFuenteClick();
  void OvcFontComboBoxChange();
  void OvcComboSizeFontBoxChange();
  void LayoutClick();
  void MMarcoDatosClick();
  void CBSincroClick();
  void MReorganizarAutomatClick();
  void SplitHorMoved();
  void SplitVertMoved();
  // Entering the solution panel checks the data (edicion_ventana.h).
  void PanelSolEnter();

 protected:
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void CrearComponentes();
  void CrearMenus();
  void CrearBotones();
  void FormCreate();
  void FormDestroy();
  void HabilitarOrdenes();
  // The grid font a settings file gives (the program's at start, each data
  // set's when it is read), in the grids and in the tool bar's font boxes,
  // as it stands: a font that is not installed is kept, not replaced by the
  // one shown for it.
  void FuenteLeida(const Fuente& f);
  // What is typed in the data frame, or in a solution frame's comments page,
  // and not yet confirmed goes into the data set; the box or grid it was
  // typed in keeps the focus.
  void EntregarTecleado();
  // Asks to save when the data set has unsaved changes. False when the
  // command must stop (Cancel, or the save failed).
  void MostrarPanelSol(int alto);
  void MostrarPanelInfo(int ancho);
  void CrearTablasTrabajo();
  // Another data set replaces the one in memory: the line commands' clipboard
  // and deleted lines, and where their sessions stood, are forgotten.
  void OlvidarPortapapeles();
  // The data-entry frame and the commands that reach it (marco_datos_ventana.cpp).
  QWidget* CrearMarcoDatos();
  // The wiring of each subsystem's windows, one file of shell/ each; called
  // once, after the menus and buttons exist. The generation and solution
  // commands are groups of their own (generacion_ventana.h,
  // solucion_ventana.h).
  void ConectarImpresion();      // impresion_ventana.cpp
  void ConectarParametros();     // parametros_ventana.cpp
  void ConectarPaneles();        // paneles_ventana.cpp
  void ConectarConfiguracion();  // configuracion_ventana.cpp
  void ConectarIntercambio();    // intercambio_ventana.cpp
  void AjustarPanelErroresMarco();
  void ActivarMarcoDatos();
  void RenumerarMarco();
  void RelojIdle();
  DimensionesVentana Dimensiones() const;
  QAction* NuevaAccion(QMenu* menu, Comando c, const char* texto);
  QMenu* NuevoSubmenu(QWidget* padre, MenuVentana m, const char* texto);
  // Fails (std::logic_error) when a command of shell/ordenes.h was not made.
  void ComprobarMandos() const;

  std::shared_ptr<Dialogos> dialogos_;
  // The program folder, held while this program works in it: a second
  // program there would rewrite this one's working tables.
  std::unique_ptr<files::FolderLock> carpetaPropia_;
  bool modeloReservado_ = false;
  bool destruido_ = false;
  // Commands whose windows this program does not hold: disabled whatever
  // the frames ask.
  std::set<Mando> sinVentana_;
  // A command is running (its dialogs pump events): no backup meanwhile.
  int ocupado_ = 0;
  std::unique_ptr<AvisosTablasVentana> avisosTablas_;
  std::unique_ptr<AnfitrionVentana> anfitrion_;
  std::unique_ptr<Preparador> preparador_;
  std::unique_ptr<VentanaDatos> ventanaDatos_;
  friend class AnfitrionVentana;
  friend class EnlaceOrdenes;
  // Every command, made by CrearMenus and CrearBotones.
  std::array<QAction*, NUM_COMANDOS> comandos_{};
  std::array<QMenu*, NUM_MENUS_VENTANA> menus_{};
  std::array<QToolButton*, NUM_BOTONES_VENTANA> botones_{};

  // Components with the names of the window definition.
  QFrame* SpeedBarInicio = nullptr;
  QFrame* PanelSBAbrir = nullptr;
  QFrame* PanelSBDatos = nullptr;
  QFrame* PanelSBGuardar = nullptr;
  QFrame* PanelSBSoluc = nullptr;
  QCheckBox* CBSincro = nullptr;
  QFontComboBox* OvcFontComboBox = nullptr;
  QComboBox* OvcComboSizeFontBox = nullptr;
  QSplitter* SplitVert = nullptr;
  QSplitter* SplitHor = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* PanelDat = nullptr;
  QWidget* PanelSol = nullptr;
  QWidget* PanelInfo = nullptr;
  QScrollArea* DesplazaInfo = nullptr;  // holds PanelInfo
  QStatusBar* StatusLine = nullptr;
  QLabel* PanelEstado0 = nullptr;
  QProgressBar* OvcMeter1 = nullptr;
  QLabel* PanelEstado2 = nullptr;
  QWidget* Menus = nullptr;
  QMenuBar* MenuInicio = nullptr;
  QMenuBar* MenuDatos = nullptr;
  QTimer* RelojRespaldo = nullptr;

  // The groups of commands with their wiring state, and the window as they
  // see it (made first, gone last).
  std::unique_ptr<EnlaceOrdenes> enlaceOrdenes_;
  std::unique_ptr<OrdenesArchivos> archivos_;
  std::unique_ptr<OrdenesEdicion> edicion_;
  std::unique_ptr<OrdenesGeneracion> generacion_;
  std::unique_ptr<OrdenesSoluciones> soluciones_;
  std::unique_ptr<OrdenesUtilidades> utilidades_;

 public:
  // The menu bar in use: MenuDatos once the data frame opened.
  QMenuBar* MenuActual() const;

  // --- general parameters (parametros_ventana.cpp) ---
  // The parameters dialog of a new data set (and of an import): shown until
  // it stops asking to be shown again.
  void ParametrosDatosNuevos();
};

}  // namespace vardes::ui
