#pragma once
// Everything the organizer's windows ask the user goes through one object:
// message boxes, the text box for a folder name and the modal showing of a
// dialog. The program uses the Qt implementation; tests put a scripted one in
// its place.
#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vardes::grupos::ui {

// CancelarPorDefecto: OK and Cancel, with Cancel the default button (Enter
// keeps what is there), for a question whose OK loses data.
enum class BotonesGrupos { Aceptar, AceptarCancelar, CancelarPorDefecto };
enum class IconoGrupos { Ninguno, Exclamacion, Informacion };
enum class RespuestaGrupos { Si, No, Cancelar };

class DialogosGrupos {
 public:
  virtual ~DialogosGrupos() = default;
  // True when the user pressed OK.
  virtual bool Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos botones,
                       IconoGrupos icono) = 0;
  // A question with the buttons Yes, No and Cancel.
  virtual RespuestaGrupos PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) = 0;
  // The text typed, or nothing when the box was cancelled.
  virtual std::optional<QString> PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                            const QString& porDefecto) = 0;
  // Shows a dialog modally; its result code.
  virtual int Ejecutar(QDialog* dialogo) = 0;
};

class DialogosGruposQt : public DialogosGrupos {
 public:
  bool Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos botones,
               IconoGrupos icono) override;
  RespuestaGrupos PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) override;
  std::optional<QString> PedirTexto(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                    const QString& porDefecto) override;
  int Ejecutar(QDialog* dialogo) override;
};

// The wizard's strip stays on top of every window of the program: a window
// whose frame (its title included) would open under it, as a dialog centred on
// the strip, is moved down to open just below it, and made shorter when it
// would then leave the screen.
void AbrirBajoLaBarra(QWidget* ventana);

// "Atención" with an OK button.
void Atencion(DialogosGrupos& d, QWidget* padre, const QString& texto);

// Runs `trabajo`; a failure (of the organizer's data work, of the table layer or
// any other) is shown in an "Atención" box instead of leaving the event loop.
// False when it failed.
bool Proteger(DialogosGrupos& d, QWidget* padre, const std::function<void()>& trabajo);

// Text at rest (Windows-1252) for the windows and back.
QString DesdeTabla(const std::string& texto);
std::string ParaTabla(const QString& texto);

}  // namespace vardes::grupos::ui
