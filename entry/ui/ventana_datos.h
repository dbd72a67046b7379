#pragma once
// What the data-entry frame asks of the generator's main window, and the
// places where later windows join the frame (side panels, the departments,
// cross-table and preference-summary pages, the bulk-add dialogs). The main
// window (shell/) implements VentanaDatos; the frame knows only this.
#include <QFont>
#include <QString>
#include <string>

#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "core/ui/ventana_principal.h"
#include "entry/deposito.h"

namespace vardes {
struct Modelo;
class TDataMod;
struct Preparacion;
}  // namespace vardes

namespace vardes::ui {

// The main window's commands the frame switches on and off, each standing
// for its menu item and, where it has one, its tool button. The edit
// commands (Cortar to EnviarDepart) are also items of the frame's popup menu.
enum class Orden {
  Cortar,
  Copiar,
  Pegar,
  Borrar,
  Insertar,
  Suprimir,
  Recuperar,
  Duplicar,
  Filtro,
  Buscar,
  EnviarDepart,
  Imprimir,
  // The generation menu.
  AsistenteGenerar,
  PonerTodas,
  Mover,
  PonerNoColocadas,
  PonerEditada,
  MoverNoCondic,
  MoverMarcadas,
  MoverEditada,
  ReorganizarSistema,
  PonerActual,
  // The layout button "Ver solo Solución".
  VerSoloSolucion,
};

class VentanaDatos {
 public:
  virtual ~VentanaDatos() = default;
  // The window the core's dialogs (find and replace) sit on.
  virtual VentanaPrincipal& Principal() = 0;
  // Message boxes and modal dialogs.
  virtual Dialogos& Preguntas() = 0;
  virtual Modelo& Datos() = 0;
  virtual TDataMod& DataMod() = 0;
  // The state key assignment keeps beside the model.
  virtual Preparacion& Prep() = 0;
  // 1 while an import has filled the working tables: the frame then reads
  // them into the model instead of filling them from it.
  virtual int TagImportacion() = 0;
  // The data font chosen on the main window.
  virtual QFont FuenteRejillas() = 0;
  // The first panel of the status line.
  virtual void TextoEstado(const QString& texto) = 0;
  // A command of the main window switched on or off (one whose window this
  // program does not hold stays off).
  virtual void HabilitarOrden(Orden o, bool si) = 0;
  // The font and size boxes of the tool bar shown or hidden.
  virtual void MostrarFuentes(bool si) = 0;
  // The data side shows: PanelSBGuardar and PanelSBDatos visible, PanelSBSoluc
  // hidden, the menu MenuDatos with MEditar shown.
  virtual void MostrarLadoDatos() = 0;
  virtual void AjustarPaneles() = 0;
  virtual void ActualizarTitulo() = 0;
  virtual void Sincronizar() = 0;
  // A floating solution window (slots 1 to 9) is open.
  virtual bool HayMarcosSolucionFlotantes() = 0;
  // Opens a page of the suite's help (its file name in the help folder).
  virtual void Ayuda(const QString& pagina) = 0;
  // The name of day d (0 is Monday) as the week grid labels it (UTF-8).
  virtual std::string NombreDia(int d) {
    return d >= 0 && d < 7 ? Mensaje(DIAS_SEMANA[d].clave, DIAS_SEMANA[d].defecto) : std::string();
  }
  // The sessions were built again from the data on the data side: the
  // solution windows show them as they are now.
  virtual void SesionesRehechas() {}

  // What the line commands keep between commands; it outlives the frame,
  // which may be built again while the data set stays.
  PortapapelesLineas& Portapapeles() { return portapapeles_; }

 private:
  PortapapelesLineas portapapeles_;
};

// The side panels of the frame (preferences, subject colours, connection
// distribution, session inspector) share the main window's PanelInfo; they
// come with their own windows. Every default does nothing.
class PanelesMarco {
 public:
  virtual ~PanelesMarco() = default;
  // The panel that belongs to the page now shown.
  virtual void MostrarPref() {}
  virtual void MostrarColorNomAsg() {}
  virtual void MostrarDistriConex() {}
  // The preference panel shows the current row again / takes the current line.
  virtual void ActualizarPref() {}
  virtual void PasarAPref() {}
  // The preference panel shown or hidden (the indeterminate teacher and room
  // have no preferences).
  virtual void VerPref(bool visible) { (void)visible; }
  // The four panels hidden.
  virtual void OcultarPaneles() {}
  // The distribution grid drawn again after lines of a connection changed.
  virtual void RepintarDistriConex() {}
};

}  // namespace vardes::ui
