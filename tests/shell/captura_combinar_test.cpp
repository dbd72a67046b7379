// Screenshots of "Combinar horarios" in the main window on a real-size placed
// data set, as a school goes: the timetable saved, Monday deleted and saved
// under another name, then both merged: the wizard's two steps, what the
// merge names, and the merged timetable's day headings. Disabled in the
// ordinary run; tests/screenshot_merge.sh runs it under Xvfb.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/sesion_archivos.h"
#include "exchange/ui/asistente_fundir.h"
#include "tests/shell/prueba_captura.h"

namespace vardes::ui::prueba {
namespace {

using CapturaCombinar = CapturaVentana;

TEST_F(CapturaCombinar, DISABLED_CombinarEnLaVentana) {
  TMainForm& v = AbrirDatosCaptura();
  TMarcoSoluc* marco = AbrirSolucionCaptura(v);
  ASSERT_NE(marco, nullptr);
  const std::filesystem::path completo = programa / "COMPLETO.DAT", sinLunes = programa / "SINLUNES.DAT";
  ASSERT_TRUE(v.Sesion->GuardarComoArchivo(completo));
  // Monday deleted, saved under another name.
  dialogos->alEjecutar = EdicionEstructura(true, false, 1);
  Accion("MParametrosGenerales")->trigger();
  ASSERT_TRUE(v.Sesion->GuardarComoArchivo(sinLunes));
  // Both merged, the second over the same hours.
  dialogos->archivosAbrir = {QString::fromStdString(completo.string()), QString::fromStdString(sinLunes.string())};
  dialogos->alEjecutar = [this](QDialog* d) -> int {
    auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!a) return int(QDialog::Rejected);
    a->show();
    a->BHorario1->click();
    a->BHorario2->click();
    Capturar("paso1");
    a->BSiguiente->click();
    a->EdCom2->setText("1");
    a->EdComChange();
    Capturar("paso2");
    a->BSiguiente->click();
    return a->result();
  };
  dialogos->alMostrar = [this](const DialogosPrueba::Caja&) { Capturar("avisos"); };
  dialogos->respuestas = {Respuesta::No};  // the data set in memory is not saved again
  Accion("MAsistenteCombinarHorarios1")->trigger();
  dialogos->alMostrar = nullptr;
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  if (auto* m = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data())) m->MostrarVista(VISTA_PROFES);
  Capturar("combinado");
}

}  // namespace
}  // namespace vardes::ui::prueba
