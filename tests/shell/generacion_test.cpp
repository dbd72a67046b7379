// Generation from the main window, as a user asks for it: the Generate menu
// opens the run window on the open data set, the run goes to the end, the
// backup is written, the incidents of the run are listed afterwards; the
// wizard's preset reaches the run window; the reorganisation without a
// solution says so.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <cstring>

#include "generation/ui/form_asistente_generar.h"
#include "generation/ui/form_generar.h"
#include "generation/ui/form_incidencias.h"
#include "platform/paths.h"
#include "tables/incidencias.h"
#include "tables/modulo.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class GeneracionEnVentana : public VentanaGeneracion {
 protected:
  int ventanasGenerar = 0;
  std::vector<QString> incidencias;
};

TEST_F(GeneracionEnVentana, AllSessionsFromTheMenuRunsToTheEndAndWritesTheBackupKeepingTheFlags) {
  AbrirEscuela(150);
  ASSERT_TRUE(Accion("MPonerTodas")->isEnabled());
  int modificadosAlAbrir = -1;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      ++ventanasGenerar;
      modificadosAlAbrir = ventana->Datos.DatosModificados;
      GenerarYSalir(*f);
    }
    if (qobject_cast<TFormIncidencias*>(d)) incidencias.push_back("shown");
    return int(QDialog::Rejected);
  };
  dialogos->cajas.clear();
  auto leer = [&] {
    std::string b;
    EXPECT_TRUE(files::readFile(datos.path() / "ESCUELA.DAT", b));
    return b;
  };
  const std::string antes = leer();
  ASSERT_FALSE(antes.empty());
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(ventanasGenerar, 1);
  // The user's own data file is untouched; the backup leaves the data set's
  // flag as the run window found it.
  EXPECT_EQ(leer(), antes);
  EXPECT_EQ(ventana->Datos.DatosModificados, modificadosAlAbrir);
  // The delivered trees and presets were read without a word: the one box is
  // the numbering's question whether to make the checks of a full run.
  ASSERT_EQ(dialogos->cajas.size(), 1u) << dialogos->cajas.back().texto.toStdString();
  EXPECT_TRUE(dialogos->cajas[0].texto.contains("COMPROBACIONES"));
  EXPECT_EQ(NoColocadas(), 0);
  EXPECT_EQ(ventana->Datos.HaySolucion, 1);
  // The backup is a copy: the data set's solution still counts as unsaved.
  EXPECT_TRUE(paths::findNoCase(programa.path(), "RESPALDO.DAT").has_value());
  EXPECT_EQ(ventana->Datos.SolucionModificada, 1);
  // No incident, no dialog.
  EXPECT_TRUE(incidencias.empty());
  // The parameters survive the window.
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      EXPECT_EQ(f->EdTiempoParada->value(), 0);
      f->BSalir->click();
    }
    return int(QDialog::Rejected);
  };
  Accion("MPonerNoColocadas")->trigger();
}

TEST_F(GeneracionEnVentana, TheIncidentsOfARunAreListedAfterTheRunWindowCloses) {
  AbrirEscuela(60);
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      // What the run reports when a line's teacher set has no free member.
      f->Incidencia(4, "No hay profesor libre para la línea 4");
      f->Incidencia(1, "No hay profesor libre para la línea 1");
      f->BSalir->click();
    }
    if (auto* i = qobject_cast<TFormIncidencias*>(d))
      for (int r = 0; r < i->wwDBGrid1->rowCount(); ++r) incidencias.push_back(i->wwDBGrid1->item(r, 0)->text());
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(incidencias, (std::vector<QString>{"No hay profesor libre para la línea 1",
                                               "No hay profesor libre para la línea 4"}));
}

TEST_F(GeneracionEnVentana, TheWizardsPresetReachesTheRunWindowBeforeGenerar) {
  AbrirEscuela(60);
  bool visto = false;
  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* w = qobject_cast<TFormAsistenteGenerar*>(d)) {
      w->FormActivate();   // shown: nothing is placed yet, so step 2 of a full run
      EXPECT_EQ(w->Paso(), 2);
      w->RBAlta->setChecked(true);
      w->BSiguiente->click();
      return int(w->result());
    }
    if (auto* f = qobject_cast<TFormGenerar*>(d)) {
      visto = true;
      EXPECT_EQ(f->Gen().ModoGeneracion, "PonerTodas");
      EXPECT_EQ(f->TrackBarPotencia->value(), 6);
      EXPECT_TRUE(f->CBGenAvanzada->isChecked());
      EXPECT_EQ(f->EdTiempoMaxSesion->value(), 0);
      EXPECT_EQ(f->Gen().Ventana.ConfGen[std::size_t(f->Gen().Ventana.RegistroActual)].Pesos,
                (PesosGen{100, 100, 25, 25, 100}));
      f->BSalir->click();
    }
    return int(QDialog::Rejected);
  };
  Accion("MAsistenteGenerar")->trigger();
  EXPECT_TRUE(visto);
  EXPECT_EQ(ventana->DesdeAsistente, 0);
}

TEST_F(GeneracionEnVentana, DataWithFaultsNeverShowTheRunWindowAndKeepTheLastIncidents) {
  // A subject line of a group that does not exist.
  AbrirEscuela(60, [](Modelo& m) { std::memcpy(m.ListaAsig[0].Grup, "9Z\0", 3); });
  VaciarIncidencias(*ventana->DataMod);
  AnadirIncidencia(*ventana->DataMod, 2, "De la generación anterior");
  dialogos->alEjecutar = [&](QDialog* d) {
    if (qobject_cast<TFormGenerar*>(d)) ++ventanasGenerar;
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  EXPECT_EQ(ventanasGenerar, 0);
  EXPECT_EQ(ventana->Datos.HayErrores, 1);
  EXPECT_FALSE(Accion("MPonerTodas")->isEnabled());
  EXPECT_EQ(LeerIncidencias(*ventana->DataMod).size(), 1u);
}

TEST_F(GeneracionEnVentana, ReorganisingWithoutASolutionSaysThereIsNone) {
  AbrirEscuela(60);
  ventana->Datos.HaySolucion = 0;
  dialogos->cajas.clear();
  Accion("MReorganizarSistema")->trigger();
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_EQ(dialogos->cajas.back().texto, "No hay solución en memoria.");
}

}  // namespace
}  // namespace vardes::ui::prueba
