// Every writer of a data set leaves beside it the settings that belong to
// it: the copy opened on its own shows the same day names, hour labels,
// printed words and cell layouts as the data set it was written from. And
// the automatic backup (the idle one and the run window's at the end of a
// run) writes over nothing but its own files.
#if defined(VARDES_GEN_BIN) && defined(VARDES_DAT_BIN)
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/respaldo.h"
#include "core/sesion_archivos.h"
#include "generation/ui/form_generar.h"
#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_centro.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// A headless command of the suite; true when it ended with status 0.
bool Orden(const std::string& programa, const std::vector<std::string>& args) {
  std::string linea = "'" + programa + "'";
  for (const std::string& a : args) linea += " '" + a + "'";
  linea += " > /dev/null 2>&1";
  return std::system(linea.c_str()) == 0;
}

class CopiaReabreIgual : public CentroAbierto {
 protected:
  void SetUp() override {
    CentroAbierto::SetUp();
    carpeta_ = std::make_unique<CarpetaDeGeneracion>(programa.path());
  }
  void TearDown() override {
    CentroAbierto::TearDown();
    carpeta_.reset();
  }
  // The settings a data-set file shows opened on its own in a new window,
  // and its first day's heading in the teachers' view.
  std::string AbiertoSolo(const fs::path& archivo, std::string* primerDia = nullptr) {
    Cerrar();
    VentanaMostrada();
    AbrirDatos(archivo);
    EXPECT_EQ(fs::path(ventana->ArchivoDatos()), archivo);
    if (primerDia && Soluc()) *primerDia = Soluc()->Vista(VISTA_PROFE).TextoCabecera(1, 0);
    return AjustesEnMemoria();
  }
  // "Generar" > "Poner" > "Sesiones no colocadas", run to its end (where the
  // run window writes its backup) and left.
  void GenerarNoColocadas() {
    dialogos->alEjecutar = [](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      return int(QDialog::Rejected);
    };
    Accion("MPonerNoColocadas")->trigger();
    dialogos->alEjecutar = nullptr;
  }

 private:
  std::unique_ptr<CarpetaDeGeneracion> carpeta_;
};

// Each writer, from the window (after a day renamed and a cell layout
// changed, which the school's settings file does not hold yet) or from the
// command line (the school as its files hold it): the copy opened on its
// own shows the settings the data set had.
TEST_F(CopiaReabreIgual, CadaEscritorDejaLosAjustesDeLaCopia) {
  struct Escritor {
    const char* nombre;
    bool ventana;  // written from the window (else a command)
    std::function<fs::path()> escribir;
    bool restaurar = false;  // the copy is a kept state: opened by restoring it
  };
  auto respaldo = [&] { return programa.path() / "RESPALDO.DAT"; };
  auto otraEncima = [&] {
    // Another school's files under the copy's name.
    fs::copy_file(otra, datos.path() / "COPIA.DAT", fs::copy_options::overwrite_existing);
    Configuracion c;
    text::copyToField(c.NombresDias[0], "OTRO LUNES");
    EXPECT_TRUE(SalvarConfig(c, 2, datos.path() / "COPIA.CFG"));
    return datos.path() / "COPIA.DAT";
  };
  const std::vector<Escritor> escritores = {
      {"Salvar datos", true,
       [&] {
         Accion("MSalvarDatos")->trigger();
         return escuela;
       }},
      {"Salvar datos como", true,
       [&] {
         dialogos->archivosGuardar.push_back(QString::fromStdString((datos.path() / "COPIA.DAT").string()));
         Accion("MSalvarDatosComo")->trigger();
         return datos.path() / "COPIA.DAT";
       }},
      {"Salvar estado actual", true,
       [&] {
         Accion("MSalvarestadoactual")->trigger();
         return escuela;
       },
       true},
      {"copia de seguridad automática", true,
       [&] {
         ventana->Config.IntervaloRespaldo = 0;
         EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(respaldo()); }, 5000));
         ventana->Config.IntervaloRespaldo = 10;
         return respaldo();
       }},
      {"copia al final de una generación", true,
       [&] {
         GenerarNoColocadas();
         return respaldo();
       }},
      {"vardes-gen -o", false,
       [&] {
         const fs::path copia = datos.path() / "COPIA.DAT";
         EXPECT_TRUE(Orden(VARDES_GEN_BIN, {escuela.string(), "--mode", "PonerNoColocadas", "--seed", "1",
                                            "--no-warnings", "-o", copia.string()}));
         return copia;
       }},
      {"vardes-dat resave", false,
       [&] {
         const fs::path copia = datos.path() / "COPIA.DAT";
         EXPECT_TRUE(Orden(VARDES_DAT_BIN, {"resave", escuela.string(), copia.string()}));
         return copia;
       }},
      {"vardes-gen -o sobre otro centro", false,
       [&] {
         const fs::path copia = otraEncima();
         EXPECT_TRUE(Orden(VARDES_GEN_BIN, {escuela.string(), "--mode", "PonerNoColocadas", "--seed", "1",
                                            "--no-warnings", "-o", copia.string()}));
         return copia;
       }},
      {"vardes-dat resave sobre otro centro", false,
       [&] {
         const fs::path copia = otraEncima();
         EXPECT_TRUE(Orden(VARDES_DAT_BIN, {"resave", escuela.string(), copia.string()}));
         return copia;
       }},
  };
  for (const Escritor& e : escritores) {
    SCOPED_TRACE(e.nombre);
    // No backup, and no recent file, of the row before.
    for (const char* f : {"RESPALDO.DAT", "RESPALDO.CFG", "VARDEWIN.CFG"}) fs::remove(programa.path() / f);
    Empezar();
    std::string esperado, diaEsperado;
    if (e.ventana) {
      Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableDias")->item(0, 1)->setText("LUNES-L"); });
      ConfCelda([&] { Soluc()->findChild<QAction*>("MConfigurarcelda")->trigger(); });
      esperado = AjustesEnMemoria();
      diaEsperado = "LUNES-L";
    } else {
      esperado = AbiertoSolo(escuela, &diaEsperado);
      diaEsperado = kDiasCentro[0];
    }
    const fs::path copia = e.escribir();
    ASSERT_TRUE(fs::exists(copia));
    std::string dia;
    if (e.restaurar) {
      // The school's own files hold none of it: the kept state does.
      dialogos->respuestas = {Respuesta::No};
      AbiertoSolo(escuela);
      RecuperarPrimerEstado();
      dia = Soluc()->Vista(VISTA_PROFE).TextoCabecera(1, 0);
      EXPECT_TRUE(AjustesEnMemoria() == esperado) << "the kept state reopens with other settings";
    } else {
      dialogos->respuestas = {Respuesta::No};
      EXPECT_TRUE(AbiertoSolo(copia, &dia) == esperado) << "the copy reopens with other settings";
    }
    EXPECT_EQ(dia, diaEsperado);
    Cerrar();
  }
}

// A copy of a school without settings, written over another school's files,
// leaves no settings file of the other school beside it: it opens as the
// school opens, with the defaults.
TEST_F(CopiaReabreIgual, UnaCopiaSinAjustesNoSeQuedaConLosDelOtro) {
  Empezar();
  const fs::path sin = EscribirCentro("SIN.DAT", 3, false);
  for (const char* orden : {"vardes-dat", "vardes-gen"}) {
    SCOPED_TRACE(orden);
    const fs::path copia = datos.path() / "COPIA.DAT";
    fs::copy_file(otra, copia, fs::copy_options::overwrite_existing);
    fs::copy_file(RutaConfigDatos(otra), datos.path() / "COPIA.CFG", fs::copy_options::overwrite_existing);
    ASSERT_TRUE(std::string(orden) == "vardes-dat"
                    ? Orden(VARDES_DAT_BIN, {"resave", sin.string(), copia.string()})
                    : Orden(VARDES_GEN_BIN, {sin.string(), "--mode", "PonerNoColocadas", "--seed", "1", "--no-warnings",
                                             "-o", copia.string()}));
    EXPECT_FALSE(fs::exists(datos.path() / "COPIA.CFG"));
    EXPECT_TRUE(AbiertoSolo(copia) == AbiertoSolo(sin));
  }
}

// A data-set file beside a settings file of its name (a write cut between
// the two files, or a .DAT copied there alone) opens with those settings,
// which are its own, without a word while they fit its week; saved, it keeps
// them.
TEST_F(CopiaReabreIgual, LosAjustesJuntoAlArchivoSonSuyos) {
  Empezar();
  const fs::path copia = datos.path() / "COPIA.DAT";
  dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
  Accion("MSalvarDatosComo")->trigger();
  ASSERT_TRUE(fs::exists(RutaConfigDatos(copia)));
  const std::string cfg = test::readFileBytes(RutaConfigDatos(copia));
  // Another school's data set put there alone.
  fs::copy_file(otra, copia, fs::copy_options::overwrite_existing);
  // (A new window: its boxes are those of the open.)
  const std::string ajustes = AbiertoSolo(copia);
  EXPECT_EQ(ventana->Datos.NumGrupos, 2);
  Configuracion porDefecto = ventana->Config;
  AjustesDeDatosPorDefecto(porDefecto, ventana->Datos.Horas);
  HorasVistasDeDatos(porDefecto, ventana->Datos.Horas, false);
  EXPECT_FALSE(ajustes == ImagenAjustesDeDatos(porDefecto)) << "opened with the defaults";
  EXPECT_TRUE(test::readFileBytes(RutaConfigDatos(copia)) == cfg) << "opening changed the settings file";
  Accion("MSalvarDatos")->trigger();
  EXPECT_TRUE(AbiertoSolo(copia) == ajustes);
  for (const auto& c : dialogos->cajas) EXPECT_FALSE(c.texto.contains("por defecto")) << c.texto.toStdString();
}

// --- the automatic backup writes only its own files ---------------------------

using RespaldoSoloLoSuyo = CopiaReabreIgual;

// The backup under a name whose file there is not the backup's own (a school
// without settings never opened here, a school with its settings, a school
// that left the recent files) writes nothing over it: it says so once, by
// name, and stays off until its name changes. Over its own files it writes
// again and again. The idle backup and the run window's at the end of a run
// alike.
TEST_F(RespaldoSoloLoSuyo, LaCopiaDeSeguridadSoloEscribeSobreLoSuyo) {
  enum class Archivo { SinAjustes, ConAjustes, NoReciente, Propio };
  const std::pair<Archivo, const char*> archivos[] = {
      {Archivo::SinAjustes, "un centro sin ajustes, nunca abierto"},
      {Archivo::ConAjustes, "un centro con sus ajustes, nunca abierto"},
      {Archivo::NoReciente, "un centro que ya no es reciente"},
      {Archivo::Propio, "la copia de seguridad propia, dos veces"},
  };
  for (const bool alGenerar : {false, true})
    for (const auto& [archivo, nombre] : archivos) {
      SCOPED_TRACE(std::string(nombre) + (alGenerar ? ", al final de una generación" : ", copia automática"));
      for (const char* f : {"VARDEWIN.CFG", "BRASIL.DAT", "BRASIL.CFG", "NUEVO.DAT", "NUEVO.CFG"})
        fs::remove(programa.path() / f);
      Empezar();
      const fs::path brasil = programa.path() / "BRASIL.DAT", config = programa.path() / "BRASIL.CFG";
      if (archivo != Archivo::Propio) fs::copy_file(otra, brasil);
      if (archivo == Archivo::ConAjustes) fs::copy_file(RutaConfigDatos(otra), config);
      if (archivo == Archivo::NoReciente) {
        // Opened here once, then five others opened after it.
        AbrirDatos(brasil);
        for (int i = 0; i < 5; ++i) AbrirDatos(EscribirCentro("OTRA" + std::to_string(i) + ".DAT", 2, false));
        AbrirDatos(escuela);
        for (const std::string& r : ventana->Sesion->Historia()) ASSERT_NE(fs::path(r), brasil);
      }
      ventana->Config.NombreRespaldo = "BRASIL";
      // The backup that falls due: the idle one every second, or the run's.
      auto respaldar = [&] {
        if (alGenerar) {
          GenerarNoColocadas();
        } else {
          ventana->Config.IntervaloRespaldo = 0;
          const int64_t antes = ventana->Sesion->Reloj().UltimoRespaldo;
          EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Sesion->Reloj().UltimoRespaldo > antes; }, 5000));
          ventana->Config.IntervaloRespaldo = 10;
        }
      };
      auto avisos = [&](const fs::path& p) {
        int n = 0;
        for (const auto& c : dialogos->cajas) n += c.texto.contains(QString::fromStdString(p.string()));
        return n;
      };
      const std::string dat = archivo == Archivo::Propio ? "" : test::readFileBytes(brasil);
      const std::string cfg = archivo == Archivo::ConAjustes ? test::readFileBytes(config) : "";
      respaldar();
      if (archivo == Archivo::Propio) {
        ASSERT_EQ(DuenoDeRespaldo(brasil), DuenoRespaldo::Propio);
        // Written again over its own, with what changed since.
        Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableDias")->item(1, 1)->setText("MARTES-B"); });
        const std::string antes = test::readFileBytes(config);
        respaldar();
        EXPECT_NE(test::readFileBytes(config), antes);
        EXPECT_EQ(DuenoDeRespaldo(brasil), DuenoRespaldo::Propio);
        EXPECT_EQ(avisos(brasil), 0);
      } else {
        EXPECT_EQ(avisos(brasil), 1);
        // Off: the next due backup says nothing more and writes nothing.
        respaldar();
        EXPECT_EQ(avisos(brasil), 1);
        EXPECT_TRUE(test::readFileBytes(brasil) == dat) << "the school's file was written over";
        EXPECT_EQ(fs::exists(config), archivo == Archivo::ConAjustes);
        if (archivo == Archivo::ConAjustes) {
          EXPECT_TRUE(test::readFileBytes(config) == cfg);
        }
        // Another name: the backup goes on; the name of the school's file
        // given again is refused again, said again.
        ventana->Config.NombreRespaldo = "NUEVO";
        respaldar();
        EXPECT_EQ(DuenoDeRespaldo(programa.path() / "NUEVO.DAT"), DuenoRespaldo::Propio);
        ventana->Config.NombreRespaldo = "BRASIL";
        respaldar();
        EXPECT_EQ(avisos(brasil), 2);
        EXPECT_TRUE(test::readFileBytes(brasil) == dat);
      }
      Cerrar();
    }
}

}  // namespace
}  // namespace vardes::ui::prueba
#endif
