// The main window's import command end to end: the wizard's first item, the
// exchange tables read into a new data set, and a refused import that leaves
// the data set as it was.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "core/archivo_datos.h"
#include "core/sesion_archivos.h"
#include "exchange/ui/asistente_fundir.h"
#include "platform/text.h"
#include "exchange/ui/asistente_transformador.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

using test::EscribirTablaPrueba;

class Intercambio : public VentanaPrueba {
protected:
  void SetUp() override {
    VentanaPrueba::SetUp();
    vtemp = raiz.path() / "VTEMP";
    std::filesystem::create_directories(vtemp);
    EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(),
                        {{{"COD", "MAT"}, {"NOMBRE", "Matematicas"}}, {{"COD", "LEN"}, {"NOMBRE", "Lengua"}}});
    EscribirTablaPrueba(vtemp, "GRUPOST.DBF", test::CamposGrupost(),
                        {{{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
    EscribirTablaPrueba(vtemp, "PROFT.DBF", test::CamposProft(), {{{"ABREV", "P1"}, {"NOMBRE", "Uno"}}});
    EscribirTablaPrueba(vtemp, "AULAT.DBF", test::CamposAulat(), {{{"ABREV", "A1"}}});
    // The first item of the list is chosen and carried out.
    dialogos->alEjecutar = [](QDialog* d) {
      auto* a = dynamic_cast<intercambio::ui::AsistenteTransformador*>(d);
      if (!a) return static_cast<int>(QDialog::Rejected);
      a->BSiguiente->click();
      return a->result();
    };
  }
  std::filesystem::path vtemp;
};

TEST_F(Intercambio, OrdenesDisponiblesAlEmpezar) {
  Abrir();
  for (const char* n : {"MImportarDatos0", "MImportarDatos", "MAsistenteCombinarHorarios1",
                        "MAsistenteCombinarHorarios2"})
    EXPECT_TRUE(Accion(n)->isEnabled()) << n;
  // "&Exportar" waits for a solution frame.
  EXPECT_FALSE(Accion("MExportar")->isEnabled());
}

TEST_F(Intercambio, ImportaLasTablasDeIntercambioEnUnNuevoConjunto) {
  EscribirTablaPrueba(vtemp, "ASIGT.DBF", test::CamposAsigt(),
                      {{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "3"},
                        {"SESIONES", "111"}}});
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Datos.NumNomAsg, 2);
  EXPECT_EQ(v.Datos.NumGrupos, 1);
  EXPECT_EQ(v.Datos.NumProfes, 1);
  EXPECT_EQ(v.Datos.NumAsig, 1);
  EXPECT_STREQ(v.Datos.ListaAsig[0].Prof, "P1");
  EXPECT_EQ(v.Datos.DatosModificados, 1);
  EXPECT_EQ(v.Sesion->ArchivoDatos().filename(), "anonimo.dat");
  EXPECT_TRUE(v.MarcoDatos);
}

TEST_F(Intercambio, ImportacionRechazadaNombraElArchivoYNoCambiaNada) {
  EscribirTablaPrueba(vtemp, "ASIGT.DBF", {dbf::charField("CPROF", 10)}, {{{"CPROF", "P1"}}});
  TMainForm& v = Abrir();
  Accion("MImportarDatos0")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  EXPECT_EQ(v.Datos.NumNomAsg, 0);
  EXPECT_FALSE(v.MarcoDatos);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("ASIGT.DBF")) << dialogos->cajas.back().texto.toStdString();
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("CASIG"));
}

TEST_F(Intercambio, CerrarElAsistenteNoCambiaNada) {
  dialogos->alEjecutar = {};
  TMainForm& v = Abrir();
  Accion("MImportarDatos")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  EXPECT_TRUE(dialogos->cajas.empty());
}

// Two data sets of one teacher and one line each, written by the writer, and
// the merge wizard run through its three steps on them.
class Combinar : public Intercambio {
protected:
  void SetUp() override {
    Intercambio::SetUp();
    for (const char* abrev : {"P1", "P2"}) {
      auto m = NuevoModelo();
      TRecurso& p = m->ListaProfes[0];
      p.Id = 0;
      text::copyToField(p.Abrev, abrev);
      m->NumProfes = 1;
      archivos.push_back(programa / (std::string(abrev) + ".dat"));
      ASSERT_TRUE(EscribirArchivoDatos(*m, archivos.back()));
    }
    dialogos->archivosAbrir = {QString::fromStdString(archivos[0].string()),
                               QString::fromStdString(archivos[1].string())};
    dialogos->alEjecutar = [this](QDialog* d) {
      auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
      if (!a) return static_cast<int>(QDialog::Rejected);
      // What the status line shows each time the merge changes it.
      auto estado = a->Estado;
      a->Estado = [this, estado](const QString& t) {
        estado(t);
        estados.push_back(ventana->findChild<QLabel*>("PanelEstado0")->text());
      };
      a->BHorario1->click();
      a->BHorario2->click();
      a->BSiguiente->click();
      a->BSiguiente->click();
      return a->result();
    };
  }
  std::vector<std::filesystem::path> archivos;
  QStringList estados;
};

TEST_F(Combinar, HaceElConjuntoActual) {
  TMainForm& v = Abrir();
  // The merged set is named in the data folder in use, not the one the
  // settings name.
  const std::filesystem::path enUso = programa / "EnUso";
  std::filesystem::create_directories(enUso);
  v.Config.CarpetaDatos = enUso.string();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(v.Datos.NumProfes, 2);
  EXPECT_EQ(v.Datos.Horas, 12);
  EXPECT_EQ(v.Datos.DatosAbiertos, 1);
  EXPECT_EQ(v.Sesion->ArchivoDatos(), enUso / "anonimo.dat");
  EXPECT_TRUE(v.MarcoDatos);
}

// Each of the six cell layouts shows one line and the merged day's hours; the
// program's switches (automatic reorganisation, data checks) stay as they
// were; the data frame takes the focus.
TEST_F(Combinar, RehaceLasSeisCeldasYConservaLosInterruptores) {
  TMainForm& v = Abrir();
  for (TConfCelda& c : v.Config.ConfCelda) {
    c.Lineas = 3;
    c.PrimeraHora = 2;
    c.UltimaHora = 4;
  }
  v.Datos.ReorganizarAutomat = 1;
  Accion("MReorganizarAutomat")->setChecked(true);
  v.Datos.HacerComprobaciones = 1;
  Accion("MAsistenteCombinarHorarios1")->trigger();
  ASSERT_EQ(v.Datos.Horas, 12);
  for (int i = 0; i < NUM_VISTAS_CONF; ++i) {
    EXPECT_EQ(v.Config.ConfCelda[i].Lineas, 1) << i;
    EXPECT_EQ(v.Config.ConfCelda[i].PrimeraHora, 1) << i;
    EXPECT_EQ(v.Config.ConfCelda[i].UltimaHora, 12) << i;
  }
  EXPECT_EQ(v.Datos.ReorganizarAutomat, 1);
  EXPECT_TRUE(Accion("MReorganizarAutomat")->isChecked());
  EXPECT_EQ(v.Datos.HacerComprobaciones, 1);
  EXPECT_EQ(v.Datos.ComprobacionActiva, 1);
  // The data frame has the focus, on its first grid.
  ASSERT_TRUE(v.MarcoDatos);
  EXPECT_EQ(v.focusWidget(), v.MarcoDatos->findChild<QWidget*>("DBGridNomAsg"));
}

TEST_F(Combinar, LaLineaDeEstadoNombraCadaArchivoMientrasSeCombina) {
  TMainForm& v = Abrir();
  auto* medidor = v.findChild<QProgressBar*>("OvcMeter1");
  medidor->setValue(40);
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(medidor->value(), 0);
  // The language file's text, then the file being merged.
  ASSERT_EQ(estados.size(), 4);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(estados[2 * k].endsWith("Trabajando . . .: " + QString::fromStdString(archivos[k].string())))
        << estados[2 * k].toStdString();
    EXPECT_TRUE(estados[2 * k + 1].isEmpty());
  }
  EXPECT_TRUE(v.findChild<QLabel*>("PanelEstado0")->text().isEmpty());
}

TEST_F(Intercambio, CombinarConArchivoDanadoNoCambiaNada) {
  test::writeFileBytes(programa / "malo.dat", "VARDES-VO.00E 1 2");
  dialogos->archivosAbrir = {QString::fromStdString((programa / "malo.dat").string()),
                             QString::fromStdString((programa / "malo.dat").string())};
  dialogos->alEjecutar = [](QDialog* d) {
    auto* a = dynamic_cast<intercambio::ui::TFormAsistenteFundirHorarios*>(d);
    if (!a) return static_cast<int>(QDialog::Rejected);
    a->BHorario1->click();
    a->BHorario2->click();
    a->BSiguiente->click();
    return static_cast<int>(QDialog::Rejected);
  };
  TMainForm& v = Abrir();
  Accion("MAsistenteCombinarHorarios1")->trigger();
  EXPECT_EQ(v.Datos.DatosAbiertos, 0);
  ASSERT_FALSE(dialogos->cajas.empty());
  EXPECT_TRUE(dialogos->cajas.back().texto.contains("Archivo incompatible"));
}

}  // namespace
}  // namespace vardes::ui::prueba
