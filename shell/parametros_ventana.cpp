// The main window's side of the general parameters and the cross table.
#include <QAction>
#include <QTabWidget>

#include "core/regenerar.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarParametros() {
  connect(&Accion(Comando::MParametrosGenerales), &QAction::triggered, this, [this] {
    if (!Datos.DatosAbiertos) return;
    const int32_t mediasHoras = Datos.MediasHoras;
    if (EjecutarParaGen(this, Datos, dialogos(), &Config) != 1) return;
    // Sessions made in the other unit are not what the data make now: they
    // are built again at once, each line's back onto its cells, so that no
    // road (a drag, a save, a check) meets sessions of the old length.
    if (Datos.MediasHoras != mediasHoras && Datos.Reservado() && Datos.UltimaSesion >= 0) {
      OpcionesRegenerar o;
      o.ConservarApartadas = true;
      TrabajoNumeracion trabajo;
      const SesionRecordada guardada = RecordarSesion(Datos, Datos.SesionEditada);
      Datos.ClavesPendientes = 1;  // the patterns are read in the new unit
      if (Regenerar(Datos, PreparacionClaves(), trabajo, nullptr, o) == 1) {
        // The old session numbers mean nothing now, but for the one kept aside.
        Datos.SesionEditada = SesionRecordadaAhora(Datos, guardada);
        Datos.SesionActual = -1;
      }
    }
    // The frames are built again from the model with the new week and
    // options, over fresh working tables; the solution panel stays as
    // it was (unless the data now have faults).
    const int alto = PanelSol->isVisible() ? PanelSol->height() : 0;
    const bool habiaErrores = Datos.HayErrores != 0;
    // The new frame shows the page the user was on, while the options
    // still offer it.
    const auto* anterior = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
    const PaginaDatos pagina = anterior ? anterior->PaginaActual() : PaginaDatos::NomAsg;
    Datos.ComprobacionActiva = 0;
    CerrarVentanas();
    Datos.ComprobacionActiva = 1;
    RecrearTablasDeDatos();
    AbrirMarcoSoluc();
    // The new frame starts with an empty error list: faulty data are
    // checked again, so that their faults stay listed.
    auto* marco = qobject_cast<TMarcoDatos*>(MarcoDatos.data());
    if (marco && habiaErrores) marco->ComprobarDatos();
    if (marco && marco->Paginas()->isTabVisible(static_cast<int>(pagina))) marco->IrAPagina(pagina);
    if (!Datos.HayErrores) {
      AltoPanelSol = AltoPanelSolUsuario = alto;
      MostrarPanelSol(alto);
    }
    ActualizarTitulo();
  });
  OrdenesConVentana({Comando::MParametrosGenerales});
  // The cross-table page of the data frame (shown while "Usar Vista
  // Pr/Gr/As" is on).
  TMarcoDatos::FabricaPaginaPGA = [](TMarcoDatos& marco) { return new TPaginaPGA(marco); };
}

void TMainForm::ParametrosDatosNuevos() {
  EjecutarParaGen(this, Datos, dialogos(), &Config);
}

}  // namespace vardes::ui
