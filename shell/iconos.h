#pragma once
// The pictures of the tool buttons, drawn in code so that the program needs
// no icon theme or image files.
#include <QIcon>

namespace vardes::ui {

enum class Icono24 {
  Nuevo,
  Abrir,
  Guardar,
  NuevaSolucion,
  Imprimir,
  Layout1,
  Layout2,
  Layout3,
  Cortar,
  Copiar,
  Pegar,
  Buscar,
  Filtrar,
  Editar,
  Quitar,
  Poner,
  Fijar,
  FijarTodo,
  FijarHorario,
  Marcar,
  MarcarTodo,
  Permutar,
  Intercambiar,
  ConfCelda,
  Portapapeles,
};

QIcon IconoBoton(Icono24 icono);

}  // namespace vardes::ui
