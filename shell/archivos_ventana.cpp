#include "shell/archivos_ventana.h"

#include <QAction>
#include <QToolButton>

#include "core/colocacion.h"
#include "core/modelo.h"
#include "core/sesion_archivos.h"
#include "core/traduccion.h"
#include "core/ui/form_estados.h"
#include "core/ui/traducir_form.h"
#include "generation/solucion_guardada.h"
#include "shell/preparador.h"
#include "tables/modulo.h"

namespace vardes::ui {

OrdenesArchivos::OrdenesArchivos(RegistroOrdenes& registro, VentanaArchivos& ventana) : v_(ventana) {
  using Orden = void (OrdenesArchivos::*)();
  const std::pair<Mando, Orden> ordenes[] = {
      {Comando::MNuevosdatos0, &OrdenesArchivos::Nuevo},
      {Comando::MNuevosDatos, &OrdenesArchivos::Nuevo},
      {BotonVentana::SpeedButton4, &OrdenesArchivos::Nuevo},
      {Comando::MAbrirDatos0, &OrdenesArchivos::Abrir},
      {Comando::MAbrirDatos, &OrdenesArchivos::Abrir},
      {BotonVentana::SpeedButton8, &OrdenesArchivos::Abrir},
      {Comando::MSalvarDatos, &OrdenesArchivos::Guardar},
      {BotonVentana::SpeedButton3, &OrdenesArchivos::Guardar},
      {Comando::MSalvarDatosComo, &OrdenesArchivos::GuardarComo},
      {Comando::MNuevaSol, &OrdenesArchivos::NuevaSolucion},
      {BotonVentana::SpeedButton5, &OrdenesArchivos::NuevaSolucion},
      {Comando::MSalvarestadoactual, &OrdenesArchivos::SalvarEstado},
      {Comando::MRecuperarEstadosAnteriores, &OrdenesArchivos::RecuperarEstados},
  };
  for (const auto& [mando, orden] : ordenes) {
    if (mando.tipo == Mando::Tipo::Boton)
      connect(&registro.Boton(static_cast<BotonVentana>(mando.indice)), &QToolButton::clicked, this, orden);
    else
      connect(&registro.Accion(static_cast<Comando>(mando.indice)), &QAction::triggered, this, orden);
  }
  // The five recent files of each menu bar.
  for (Comando primero : {Comando::MHist01, Comando::MHist1})
    for (int i = 0; i < 5; ++i) {
      QAction& a = registro.Accion(static_cast<Comando>(static_cast<int>(primero) + i));
      connect(&a, &QAction::triggered, this, [this, &a] { AbrirReciente(a); });
    }
}

OrdenesArchivos::~OrdenesArchivos() = default;

void OrdenesArchivos::Nuevo() {
  Ocupado o(v_.Ocupado());
  v_.Sesion().Nuevo();
}

void OrdenesArchivos::Abrir() {
  Ocupado o(v_.Ocupado());
  v_.Sesion().Abrir();
}

void OrdenesArchivos::AbrirReciente(const QAction& item) {
  if (item.data().toString().isEmpty()) return;
  Ocupado o(v_.Ocupado());
  v_.Sesion().AbrirReciente(item.data().toString().toStdString());
}

void OrdenesArchivos::Guardar() {
  if (!v_.Datos().DatosAbiertos) return;
  Ocupado o(v_.Ocupado());
  v_.Sesion().Guardar();
  v_.ActualizarTitulo();
}

void OrdenesArchivos::GuardarComo() {
  if (!v_.Datos().DatosAbiertos) return;
  Ocupado o(v_.Ocupado());
  v_.Sesion().GuardarComo();
  v_.ActualizarTitulo();
}

void OrdenesArchivos::NuevaSolucion() {
  Modelo& datos = v_.Datos();
  if (!datos.DatosAbiertos) return;
  Ocupado o(v_.Ocupado());
  // A save that fails or is declined stops the command: the solution is not
  // thrown away unsaved.
  if (!v_.Sesion().PreguntarGuardar(BotonesPregunta::SiNo)) return;
  if (v_.Advertencia(
          QString::fromStdString(vardes::Mensaje("SSolucEliminada", "La solución actual será eliminada. ¿Continuar?")),
          Botones::SiNo, Icono::Pregunta) != Respuesta::Si)
    return;
  // A timetable with something placed changes when it is cleared: the new
  // solution differs from the file until it is saved.
  bool habiaColocadas = false;
  for (int i = 0; i <= datos.UltimaSesion && !habiaColocadas; ++i)
    habiaColocadas = SesionReal(datos.ListaSesiones[i]) && datos.ListaSesiones[i].Inicio >= 0;
  datos.ComprobacionActiva = 0;
  v_.CerrarVentanasSolucion();
  datos.ComprobacionActiva = 1;
  // The solution stays as it was when the sessions cannot be rebuilt.
  const SolucionGuardada anterior(datos);
  const auto comprobaciones = datos.HacerComprobaciones;
  auto fallo = [&] {
    anterior.Restaurar(datos);
    datos.ClavesPendientes = 1;
    datos.HacerComprobaciones = comprobaciones;
  };
  ComprobacionDatos* comprobacion = v_.ComprobacionMarco();
  if (!comprobacion) return;
  LimpiarSesiones(datos, 1);
  datos.HacerComprobaciones = 0;
  // The same checks as before a generation: faulty data stops here, with
  // its rows in the error list of the data frame.
  const int numerado = v_.Preparacion().Numerar(datos, *comprobacion);
  v_.MostrarErroresMarco();
  if (!numerado) {
    fallo();
    v_.AbrirMarcoDatos();
    return;
  }
  if (!v_.Preparacion().Apila(datos)) {
    fallo();
    return;
  }
  datos.HacerComprobaciones = 1;
  // Where deleted lines stood belongs to the solution thrown away: a line
  // recovered now comes back unplaced.
  if (TDataMod* dm = v_.DataMod()) dm->OlvidarColocaciones();
  datos.HaySolucion = 1;
  datos.SesionesAlDia = 0;
  datos.SolucionModificada = habiaColocadas ? 1 : 0;
  datos.ClavesPendientes = 1;
  v_.ActualizarTitulo();
  v_.AbrirMarcoSoluc();
}

void OrdenesArchivos::SalvarEstado() {
  if (!v_.Datos().DatosAbiertos) return;
  Ocupado o(v_.Ocupado());
  v_.Sesion().GuardarEstado();
}

void OrdenesArchivos::RecuperarEstados() {
  if (!v_.Datos().DatosAbiertos) return;
  Ocupado o(v_.Ocupado());
  TFormEstados d(v_.Ventana(), v_.Sesion());
  TraducirForm(&d);
  v_.Preguntas().ejecutar(&d);
}

}  // namespace vardes::ui
