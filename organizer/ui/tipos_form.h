#pragma once
// Step 5 of the wizard: the student types of the current course, the types
// placed in groups and the connections between groups, with their summaries and
// the students of what is selected. Here the course is organized by hand (the
// transfers and the two editors) or with the automatic organizer. The window
// shows the working copies tipos2.dbf and tipgrup2.dbf, loaded when it opens.
// Each of its changes is made on copies of the tables: the working copies,
// tipos.dbf and tipgrup.dbf written back from them and the students placed in
// alum.dbf replace the stored tables together, so that however the window is
// left (its step, its close button, the program's end, a kill) they agree.
#include <functional>
#include <optional>

#include "organizer/colocar_alumnos.h"
#include "organizer/textos_tipos.h"
#include "organizer/tipos.h"
#include "organizer/traslados.h"
#include "organizer/ui/ventana_paso.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vardes::grupos::ui {

// The question of "&Calcular Tipos" when types or groups exist.
extern const char* const TEXTO_BORRAR_TIPOS;

class TTiposForm : public VentanaPaso {
  Q_OBJECT

 public:
  explicit TTiposForm(ControlGrupos& control);
  void Cerrar() override;
  // Every view and summary shown again from the tables.
  void Refrescar() override;

  // The window's commands, as its buttons, views and check boxes run them.
  void BRecontarClick();        // "&Calcular Tipos"
  void BAbajoClick();           // "Tr&asladar": types to a group
  void BArribaClick();          // "T&rasladar": a group to the types
  void ODBRVTiposDblClick();    // the types editor
  void ODBRVTipGrupDblClick();  // the types-in-groups editor
  void CBMostrarComunesClick();
  void BOrgAutoClick();  // "&Org. Automática"
  void ListaAlumnosTipo();
  void ListaAlumnosGrupo();

  const ContadoresTipos& Contadores() const { return contadores_; }

 protected:
  void FormActivate() override { Colocar(true); }

 private:
  void CrearComponentes();
  QWidget* CrearBotones();
  OpcionesTextos Opciones() const;
  // One change of the tables, made on copies (`cambio`, when given, on the
  // copies' folder), then the texts, the students placed again (when asked),
  // the connections and the working copies written back; all of it replaces the
  // stored tables together. Throws what the change throws, with nothing changed.
  void Cambiar(const std::function<void(const fs::path&)>& cambio, bool colocar,
               Recolocar modo = Recolocar::ConservarColocados);
  // The same for a command: a failure is shown; every view is shown again.
  // True when the change was stored.
  bool Recalcular(const std::function<void(const fs::path&)>& cambio, bool colocar,
                  Recolocar modo = Recolocar::ConservarColocados);
  void ResumenTipos();
  void ResumenGrupos();
  void MostrarTipos();
  void MostrarTipGrup();
  void MostrarConex();
  // What a view has selected: a row, or a heading standing for its first row.
  std::optional<SeleccionVista> Seleccion(QTreeWidget* vista) const;
  // The type rows selected in the types view (a heading: all its rows).
  std::vector<int> TiposSeleccionados() const;
  std::string GrupoSeleccionado() const;
  void MostrarLineas(const std::vector<std::string>& lineas);
  // A transfer out of `vista`: what the selection offers, the dialog, then the transfer itself.
  // `trasladar` gets the copies' folder, the selection, the number and the group
  // typed. True when a transfer was stored.
  bool Trasladar(QTreeWidget* vista, int tag,
                 const std::function<std::optional<PropuestaTraslado>(SeleccionVista)>& proponer,
                 const std::function<void(const fs::path&, SeleccionVista, int, const std::string&)>& trasladar);
  bool eventFilter(QObject* o, QEvent* e) override;

  const fs::path& Carpeta() const;
  const std::string& TNC() const;

  ContadoresTipos contadores_;
  ListasTipos listas_;
  QTreeWidget *odbrvTipos_, *odbrvTipGrup_, *odbrvConex_;
  QTableWidget *sgTipos_, *sgTipGrup_;
  QListWidget* listBoxAlum_;
  QPushButton *bCalcular_, *bAbajo_, *bArriba_, *bEditarTipos_, *bEditarTipGrup_, *bOrgAuto_;
  QComboBox *vistaTipos_, *vistaGrupos_;
  QCheckBox *cbMostrarComunes_, *cbOpcion_, *cbRepite_;
};

}  // namespace vardes::grupos::ui
