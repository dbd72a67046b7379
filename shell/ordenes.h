#pragma once
// The main window's commands: its menu items, submenus and tool buttons, each
// an enumerator spelt as the object's name (the tests and the language file
// know them by it). The window makes every one of them and checks at start-up
// that none is missing, so the wiring reaches them without looking them up.
#include <compare>
#include <initializer_list>
#include <optional>
#include <string_view>

class QAction;
class QMenu;
class QToolButton;

namespace vardes::ui {

// Menu items (QAction), the start menu bar's first.
// clang-format off
#define VARDES_COMANDOS(X) \
  X(MNuevosdatos0) X(MAbrirDatos0) X(MHist01) X(MHist02) X(MHist03) X(MHist04) X(MHist05) \
  X(MAsistenteEntrarDatos1) X(MAsistenteCombinarHorarios1) X(MImprimir0) X(MImportarDatos0) \
  X(MSalir) X(MFuente0) X(MCopiaSeguridad0) X(MCambioIdioma0) X(MCambioTextosImpHorarios0) \
  X(MConfigurarplantillas0) X(MNombreCentro0) X(MContenidos0) X(MComoUsarAyuda0) \
  X(MAcercaDe0) X(MNuevosDatos) X(MAbrirDatos) X(MHist1) X(MHist2) X(MHist3) X(MHist4) \
  X(MHist5) X(MSalvarDatos) X(MSalvarDatosComo) X(MAsistenteEntrarDatos2) \
  X(MAsistenteCombinarHorarios2) X(MNuevaSol) X(MSalvarestadoactual) \
  X(MRecuperarEstadosAnteriores) X(MImprimir) X(MImportarDatos) X(MSalir1) X(MCortar) \
  X(MCopiar) X(MPegar) X(MBorrar) X(MInsertar) X(MSuprimirLinea) X(MRecuperarLinea) \
  X(MDuplicarLinea) X(MFiltro) X(MBuscar) X(MEnviaraDepart) X(MParametrosGenerales) \
  X(MMarcoDatos) X(MAsistenteGenerar) X(MPonerTodas) X(MPonerNoColocadas) X(MPonerEditada) \
  X(MPonerActual) X(MMoverNoCondic) X(MMoverMarcadas) X(MMoverEditada) X(MMoverActual) \
  X(MReorganizarSistema) X(MReorganizarAutomat) X(MMarcoSoluciones) X(MExportar) \
  X(MHorarioAsignat) X(MFuente) X(MCopiaSeguridad) X(MCambioIdioma) \
  X(MCambioTextosImpHorarios) X(MConfigurarPlantillas) X(MNombreCentro) X(MContenidos) \
  X(MComoUsar) X(MAcercaDe)
// clang-format on

// Submenus (QMenu), the menu bars' own and the nested ones.
// clang-format off
#define VARDES_MENUS(X) \
  X(MArchivos0) X(MHistoria0) X(MAsistentes1) X(MUtilidades0) X(MAyuda0) X(MArchivos) \
  X(MHistoria) X(MAsistentes2) X(MEditar) X(MDatos) X(MGenerar) X(MPoner) X(MMover) \
  X(MSoluciones) X(MUtilidades) X(MAyuda)
// clang-format on

// Tool buttons (QToolButton), panel by panel.
// clang-format off
#define VARDES_BOTONES(X) \
  X(SpeedButton4) X(SpeedButton8) X(SpeedButtonCorta) X(SpeedButtonCopia) X(SpeedButtonPega) \
  X(SpeedButtonBusca) X(SpeedButtonFiltro) X(SpeedButton3) X(SpeedButton5) X(SpeedButton9) \
  X(SBLayout1) X(SBLayout2) X(SBLayout3) X(SpeedButtonEditar) X(SpeedButtonCopiar) \
  X(SpeedButtonQuitar) X(SpeedButtonPoner) X(SpeedButtonFijar) X(SpeedButtonfijartodo) \
  X(SpeedButtonFijarhorario) X(SpeedButtonMarcar) X(SpeedButtonMarcartodo) \
  X(SpeedButtonPermutar) X(SpeedButtonIntercambiar) X(SpeedButtonConfCelda) \
  X(SpeedButtonCopiaClip)
// clang-format on

// The tool panels, font boxes and menu bars the windows of both sides show and
// hide, each spelled like its member and object name.
// clang-format off
#define VARDES_PIEZAS(X) \
  X(SpeedBarInicio) X(PanelSBAbrir) X(PanelSBDatos) X(PanelSBGuardar) X(PanelSBSoluc) \
  X(CBSincro) X(OvcFontComboBox) X(OvcComboSizeFontBox) X(MenuInicio) X(MenuDatos)
// clang-format on

#define VARDES_ENUMERADOR(n) n,
// One term of a sum; parentheses would not fit it.
#define VARDES_CUENTA(n) +1  // NOLINT(bugprone-macro-parentheses)
enum class Comando { VARDES_COMANDOS(VARDES_ENUMERADOR) };
enum class MenuVentana { VARDES_MENUS(VARDES_ENUMERADOR) };
enum class BotonVentana { VARDES_BOTONES(VARDES_ENUMERADOR) };
enum class Pieza { VARDES_PIEZAS(VARDES_ENUMERADOR) };
inline constexpr int NUM_COMANDOS = 0 VARDES_COMANDOS(VARDES_CUENTA);
inline constexpr int NUM_MENUS_VENTANA = 0 VARDES_MENUS(VARDES_CUENTA);
inline constexpr int NUM_BOTONES_VENTANA = 0 VARDES_BOTONES(VARDES_CUENTA);
#undef VARDES_ENUMERADOR
#undef VARDES_CUENTA

// The object names.
const char* Nombre(Comando c);
const char* Nombre(MenuVentana m);
const char* Nombre(BotonVentana b);

// One command of any kind, for the lists that mix them (the commands a
// subsystem's windows serve, those the data frame switches).
struct Mando {
  enum class Tipo { Comando, Menu, Boton };
  constexpr Mando(Comando c) : tipo(Tipo::Comando), indice(static_cast<int>(c)) {}
  constexpr Mando(MenuVentana m) : tipo(Tipo::Menu), indice(static_cast<int>(m)) {}
  constexpr Mando(BotonVentana b) : tipo(Tipo::Boton), indice(static_cast<int>(b)) {}
  const char* Nombre() const;
  auto operator<=>(const Mando&) const = default;

  Tipo tipo;
  int indice;
};

// The command of that object name; none for another name.
std::optional<Mando> MandoDe(std::string_view nombre);

// The commands as the groups of handlers reach them: the main window makes
// and keeps every one, the groups connect them and switch them.
class RegistroOrdenes {
 public:
  virtual ~RegistroOrdenes() = default;
  virtual QAction& Accion(Comando c) const = 0;
  virtual QMenu& Menu(MenuVentana m) const = 0;
  virtual QToolButton& Boton(BotonVentana b) const = 0;
  // Switches a command on or off, whatever its kind.
  virtual void HabilitarMando(Mando m, bool si) = 0;
  // Whether the command's window exists in this program.
  virtual bool OrdenDisponible(Mando m) const = 0;
  // Marks commands whose windows this program now holds, and enables them.
  virtual void OrdenesConVentana(std::initializer_list<Mando> mandos) = 0;
};

}  // namespace vardes::ui
