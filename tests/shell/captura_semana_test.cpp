// The week's roads walked as a school does on a real-size school of seven
// days of nine periods with ten-letter accented codes, with screenshots:
// Monday deleted and the printed-words dialog's days, a day inserted where
// Monday was, Wednesday deleted (six days left); the department exported,
// the last hour deleted and one inserted before the first, saved, reopened,
// and the department's change imported (the question, the end); the school
// imported anew from the exchange folder (its printed words); two copies of
// it whose hours do not coincide by the clock merged (the wizard's second
// step, its question, the merged week). Disabled in the ordinary run;
// tests/screenshot_week.sh runs it under Xvfb.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "core/archivo_datos.h"
#include "core/conjunto_datos.h"
#include "core/sesion_archivos.h"
#include "core/ui/dialogos.h"
#include "entry/ui/marco_datos.h"
#include "exchange/ui/asistente_fundir.h"
#include "platform/dbf/table.h"
#include "platform/text.h"
#include "setup/ui/pagina_depart.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/shell/prueba_captura.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class CapturaSemana : public CapturaVentana {
 protected:
  // A dialog shown over the window, grabbed, then `despues` on it.
  int DialogoCapturado(QDialog* d, const QString& nombre, const std::function<void(QDialog&)>& despues = {}) {
    d->show();
    Capturar(nombre);
    if (despues) despues(*d);
    if (d->isVisible()) d->reject();
    return d->result();
  }
  void Estructura(bool dia, bool insertar, int numero) {
    dialogos->alEjecutar = EdicionEstructura(dia, insertar, numero);
    Accion("MParametrosGenerales")->trigger();
    dialogos->alEjecutar = nullptr;
  }
  void Textos(const QString& nombre) {
    dialogos->alEjecutar = [&](QDialog* d) { return DialogoCapturado(d, nombre); };
    Accion("MCambioTextosImpHorarios")->trigger();
    dialogos->alEjecutar = nullptr;
  }
  // The settings of a data-set file with its hours from `primera` minutes
  // of the day, one an hour.
  static void HorasDesde(const fs::path& dat, int primera, int horas) {
    Configuracion c = AjustesDeArchivo(dat);
    for (int h = 0; h < horas; ++h) {
      char b[8];
      std::snprintf(b, sizeof b, "%02d:%02d", (primera + 60 * h) / 60, (primera + 60 * h) % 60);
      text::copyToField(c.TextosHoras[2 * h].Inicio, b);
      c.TextosHoras[2 * h].LonInicio = 5;
    }
    ASSERT_TRUE(SalvarConfig(c, 2, RutaConfigDeArchivo(dat)));
  }
};

TEST_F(CapturaSemana, DISABLED_CaminosDeLaSemana) {
  TMainForm& v = AbrirDatosCaptura();
  ASSERT_NE(AbrirSolucionCaptura(v), nullptr);
  ASSERT_EQ(v.Datos.Dias, 7);

  // Monday deleted: the printed-words dialog lists the places past the week
  // as the weekdays they are, and heads the cell labels by the days' names.
  Estructura(true, false, 1);
  Textos("01_textos_sin_lunes");
  Estructura(true, true, 1);
  Textos("02_textos_lunes_insertado");
  Estructura(true, false, 3);  // Wednesday: six days from here on
  ASSERT_EQ(v.Datos.Dias, 6);
  const fs::path centro = programa / "CENTRO.DAT";
  ASSERT_TRUE(v.Sesion->GuardarComoArchivo(centro));

  // The department: lines rebuilt, all active, exported.
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  marco->IrAPagina(PaginaDatos::Depart);
  auto* pagina = marco->findChild<TPaginaDepart*>();
  ASSERT_NE(pagina, nullptr);
  const fs::path memoria = programa / "memoria";
  const auto elegir = TPaginaDepart::ElegirCarpeta;
  TPaginaDepart::ElegirCarpeta = [&](QWidget*, const QString&) { return QString::fromStdString(memoria.string()); };
  pagina->findChild<QPushButton*>("BReconstruirDepart")->click();
  pagina->findChild<QPushButton*>("BMarcarDepart")->click();
  pagina->findChild<QPushButton*>("BExportarDepart")->click();
  ASSERT_TRUE(fs::exists(memoria / "profe.dbf"));
  // The hours: the last deleted, one inserted before the first; saved, reopened.
  Estructura(false, false, 9);
  Estructura(false, true, 1);
  dialogos->respuestas = {Respuesta::Si};
  Accion("MSalvarDatos")->trigger();
  dialogos->archivosAbrir.push_back(QString::fromStdString(centro.string()));
  Accion("MAbrirDatos")->trigger();
  marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  marco->IrAPagina(PaginaDatos::Depart);
  pagina = marco->findChild<TPaginaDepart*>();
  // The department closes its first teacher's Monday hour 2.
  {
    dbf::Table p(memoria / "profe.dbf");
    p.first();
    std::string c = p.row().asString("CUAD1");
    c[2] = c[3] = 'x';
    p.edit();
    p.field("CUAD1").setString(c);
    p.post();
  }
  int vez = 0;
  dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
    CapturarCaja(c, vez++ == 0 ? "03_departamento_pregunta" : "04_departamento_fin");
  };
  dialogos->respuestas = {Respuesta::Si};
  pagina->findChild<QPushButton*>("BImportarDepart")->click();
  dialogos->alMostrar = nullptr;
  TPaginaDepart::ElegirCarpeta = elegir;
  Capturar("05_departamento_tomado");

  // The school's own printed word and a cell label of its own, then it is
  // imported anew from the exchange folder: every setting a new data set's.
  dialogos->alEjecutar = [](QDialog* d) {
    d->findChild<QLineEdit*>("EdHorario")->setText("HORARIO DEL CENTRO");
    d->findChild<QTableWidget*>("OvcTableDiasHoras")->item(0, 1)->setText(QString::fromUtf8("Tutoría"));
    d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  };
  Accion("MCambioTextosImpHorarios")->trigger();
  Textos("06_textos_propios");
  const fs::path vtemp = raiz.path() / "VTEMP";
  fs::create_directories(vtemp);
  const auto cp = [](const char* utf8) { return text::utf8ToCp1252(utf8); };
  test::EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(),
                            {{{"COD", cp("MATEMÁTICA")}, {"NOMBRE", cp("Matemáticas")}}});
  test::EscribirTablaPrueba(
      vtemp, "GRUPOST.DBF", test::CamposGrupost(),
      {{{"ABREV", cp("1ºESOA")}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
  test::EscribirTablaPrueba(vtemp, "PROFT.DBF", test::CamposProft(),
                            {{{"ABREV", cp("NÚÑEZIBÁÑE")}, {"NOMBRE", cp("Núñez Ibáñez, Ana")}}});
  test::EscribirTablaPrueba(vtemp, "AULAT.DBF", test::CamposAulat(), {{{"ABREV", "AULA101"}}});
  dialogos->respuestas = {Respuesta::Si};  // the school saved first
  dialogos->alEjecutar = ImportarElemento(0);
  Accion("MImportarDatos")->trigger();
  ASSERT_EQ(v.Sesion->ArchivoDatos().filename(), "anonimo.dat");
  Textos("07_importada_textos");

  // Two copies of the school whose hours do not coincide by the clock.
  const fs::path a = programa / "MANANA.DAT", b = programa / "TEMPRANO.DAT";
  for (const fs::path& copia : {a, b}) {
    fs::copy_file(centro, copia);
    fs::copy_file(RutaConfigDatos(centro), RutaConfigDatos(copia));
  }
  HorasDesde(a, 8 * 60 + 30, 9);
  HorasDesde(b, 7 * 60, 9);
  dialogos->archivosAbrir = {QString::fromStdString(a.string()), QString::fromStdString(b.string())};
  dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) { CapturarCaja(c, "09_combinar_pregunta"); };
  dialogos->respuestas = {Respuesta::No, Respuesta::Si};  // the import not saved; merge anyway
  dialogos->alEjecutar = [&](QDialog* d) {
    auto* w = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!w) return static_cast<int>(QDialog::Rejected);
    w->show();
    w->BHorario1->click();
    w->BHorario2->click();
    w->BSiguiente->click();
    Capturar("08_combinar_paso2");
    w->BSiguiente->click();
    return w->result();
  };
  Accion("MAsistenteCombinarHorarios1")->trigger();
  dialogos->alMostrar = nullptr;
  dialogos->alEjecutar = nullptr;
  ASSERT_EQ(v.Datos.DatosAbiertos, 1);
  if (auto* m = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data())) m->MostrarVista(VISTA_PROFES);
  Capturar("10_combinado");
}

}  // namespace
}  // namespace vardes::ui::prueba
