#pragma once
// Replaces the captions of a window's components from the language file: the
// section is named after the window (SeccionDeVentana), each key after a
// component's object name.
class QWidget;

namespace vardes::ui {

// A frame embedded in another window carries this property (true): its
// components are its own, translated from its own section, not its host's.
inline constexpr char PROPIEDAD_VENTANA[] = "vardesVentana";

// The window's title becomes the value of the key equal to the window's whole
// object name; labels, buttons (not tool buttons), check boxes, radio buttons,
// group boxes, menu items and tab pages take the value of the key equal to
// their object name. A missing key keeps the current caption; a key present
// with an empty value empties it; backslash-n pairs stay as they are. Unnamed
// windows and components are left alone; so is everything while no language
// file is open.
void TraducirForm(QWidget* ventana);

}  // namespace vardes::ui
