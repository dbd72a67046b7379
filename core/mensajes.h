#pragma once
// What a message box shows, as the core asks the windows for one.

namespace vardes {

enum class Respuesta { Aceptar, Si, No, Cancelar };
enum class TituloMensaje { Atencion, Advertencia, Informacion };
enum class IconoMensaje { Error, Exclamacion, Informacion, Pregunta };
enum class BotonesPregunta { Aceptar, SiNo, SiNoCancelar };

}  // namespace vardes
