/*
 * Turns commands, menus and tool buttons into their names and back, through three constant tables
 * indexed by enumerator value, so each list must keep its enumerators' order.
 */
#include "shell/ordenes.h"

#include <array>

namespace vardes::ui {

namespace {

// The trailing comma separates the array entries: MCortar in a list becomes "MCortar",.
#define VARDES_NOMBRE(n) #n,
// Too many names fail to compile; too few would leave null pointers at the end, which MandoDe
// cannot compare.
constexpr std::array<const char*, NUM_COMANDOS> NOMBRES_COMANDOS = {VARDES_COMANDOS(VARDES_NOMBRE)};
constexpr std::array<const char*, NUM_MENUS_VENTANA> NOMBRES_MENUS = {VARDES_MENUS(VARDES_NOMBRE)};
constexpr std::array<const char*, NUM_BOTONES_VENTANA> NOMBRES_BOTONES = {VARDES_BOTONES(VARDES_NOMBRE)};
#undef VARDES_NOMBRE

}  // namespace

const char* Nombre(Comando c) {
  return NOMBRES_COMANDOS[static_cast<std::size_t>(c)];
}
const char* Nombre(MenuVentana m) {
  return NOMBRES_MENUS[static_cast<std::size_t>(m)];
}
const char* Nombre(BotonVentana b) {
  return NOMBRES_BOTONES[static_cast<std::size_t>(b)];
}

const char* Mando::Nombre() const {
  switch (tipo) {
    case Tipo::Comando:
      // The ui:: is needed because the member Nombre hides the free overloads.
      return ui::Nombre(static_cast<Comando>(indice));
    case Tipo::Menu:
      return ui::Nombre(static_cast<MenuVentana>(indice));
    case Tipo::Boton:
      return ui::Nombre(static_cast<BotonVentana>(indice));
  }
  return "";
}

// Exact, case-sensitive match; a name in two lists gives the command before the menu, and the menu
// before the button.
std::optional<Mando> MandoDe(std::string_view nombre) {
  for (int i = 0; i < NUM_COMANDOS; ++i)
    if (nombre == NOMBRES_COMANDOS[std::size_t(i)]) return Mando(static_cast<Comando>(i));
  for (int i = 0; i < NUM_MENUS_VENTANA; ++i)
    if (nombre == NOMBRES_MENUS[std::size_t(i)]) return Mando(static_cast<MenuVentana>(i));
  for (int i = 0; i < NUM_BOTONES_VENTANA; ++i)
    if (nombre == NOMBRES_BOTONES[std::size_t(i)]) return Mando(static_cast<BotonVentana>(i));
  return std::nullopt;
}

}  // namespace vardes::ui
