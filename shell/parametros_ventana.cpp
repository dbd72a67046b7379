// The main window's side of the general parameters and the cross table.
#include <QAction>
#include <QTabWidget>

#include "entry/ui/form_para_gen.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "shell/main_form.h"

namespace vardes::ui {

void TMainForm::ConectarParametros() {
  connect(&Accion(Comando::MParametrosGenerales), &QAction::triggered, this, [this] {
    if (!Datos.DatosAbiertos) return;
    if (EjecutarParaGen(this, Datos, dialogos(), &Config) != 1) return;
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
