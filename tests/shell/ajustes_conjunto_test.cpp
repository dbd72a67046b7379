// What the data set or its settings file keeps is the data set's: each change
// of it, by every road that reaches it, is asked about on every way out of
// the data set and written by "Sí" (the .DAT and the .CFG as they stood when
// asked), left on disk as it was by "No"; and OK in a dialog where nothing was
// changed changes nothing, asks nothing and writes nothing.
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/sesion_archivos.h"
#include "core/traduccion.h"
#include "core/ui/dialogos.h"
#include "core/ui/form_cambio_idioma2.h"
#include "core/ui/qt_modelo.h"
#include "entry/ui/form_para_gen.h"
#include "entry/ui/panel_distri.h"
#include "exchange/ui/asistente_transformador.h"
#include "generation/ui/form_generar.h"
#include "platform/dbf/table.h"
#include "platform/files.h"
#include "platform/ui/rejilla_tabla.h"
#include "setup/ui/buscar_registro.h"
#include "setup/ui/pagina_depart.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/exchange/tablas_prueba.h"
#include "tests/shell/prueba_centro.h"
#include "tests/shell/prueba_impresion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

const QString kPreguntaSalvar = QString::fromUtf8("ha sido modificado");

class AjustesSonDelConjunto;

// A change of what the data set keeps, by one road.
struct Ajuste {
  const char* nombre;
  std::function<void(AjustesSonDelConjunto&)> cambiar;
  // Tried on one way out only (they all ask through the same question).
  bool unaSalida = false;
};

// A way out of the data set.
struct Salida {
  const char* nombre;
  std::function<void(AjustesSonDelConjunto&)> preparar;  // before the change
  std::function<void(AjustesSonDelConjunto&)> salir;
};

class AjustesSonDelConjunto : public CentroAbierto {
 protected:
  // The comments page of the solution frame, one of its two texts typed.
  void Comentario(bool individual) {
    TMarcoSoluc* s = Soluc();
    s->MostrarVista(VISTA_PROFE);
    ClicPestana(s->PageControl, s->PageControl->indexOf(s->TabComent));
    QPlainTextEdit* memo = individual ? s->MemoComentIndiv : s->MemoComent;
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    Teclear(QString::fromUtf8(" Revisión de junio"));
  }
  // The departments page on the school's department.
  TPaginaDepart* PaginaDepart() {
    Marco()->IrAPagina(PaginaDatos::Depart);
    auto* pagina = Marco()->findChild<TPaginaDepart*>();
    EXPECT_NE(pagina, nullptr);
    if (!pagina) return nullptr;
    const QString dep = QString::fromStdString(text::cp1252ToUtf8(departamento));
    dialogos->alEjecutar = [dep](QDialog* d) {
      auto* b = qobject_cast<TBuscarRegistro*>(d);
      return b && b->Buscar(dep) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    pagina->findChild<QToolButton*>("wwDBNavigator4SearchDialog")->click();
    dialogos->alEjecutar = nullptr;
    return pagina;
  }
  // The distribution panel beside the connections page, on the flexible
  // connection (the last one).
  TFormDistriConex* Distribucion() {
    Marco()->IrAPagina(PaginaDatos::Conex);
    QTest::mouseClick(Hijo<QToolButton>("wwDBNavigatorConexLast"), Qt::LeftButton);
    auto* d = ventana->findChild<TFormDistriConex*>("FormDistriConex");
    EXPECT_NE(d, nullptr);
    if (d) {
      EXPECT_EQ(d->Distri().ConexionMostrada, kConexionFlexible);
    }
    return d;
  }

  // The changes and the ways out of the table.
  static std::vector<Ajuste> Ajustes();
  static std::vector<Salida> Salidas();
};

std::vector<Ajuste> AjustesSonDelConjunto::Ajustes() {
  using A = AjustesSonDelConjunto;
  return {
      {"texto de una hora",
       [](A& t) {
         t.Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableHoras")->item(0, 1)->setText("1ª"); });
       }},
      {"hora de inicio",
       [](A& t) {
         t.Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableHoras")->item(2, 2)->setText("09:05"); });
       }},
      {"nombre de un día",
       [](A& t) {
         t.Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableDias")->item(3, 1)->setText("VIERNES-A"); });
       }},
      {"Conf. celda con Ctrl+D",
       [](A& t) {
         t.ConfCelda([&t] {
           RejillaHorario* r = t.Soluc()->RejillaActual();
           r->setFocus();
           QTest::keyClick(r, Qt::Key_D, Qt::ControlModifier);
         });
       }},
      {"Conf. celda del menú",
       [](A& t) { t.ConfCelda([&t] { t.Soluc()->findChild<QAction*>("MConfigurarcelda")->trigger(); }); }},
      {"Conf. celda del botón",
       [](A& t) { t.ConfCelda([&t] { Clic(t.ventana->findChild<QToolButton*>("SpeedButtonConfCelda")); }); }},
      {"Reorganizar automáticamente", [](A& t) { t.Accion("MReorganizarAutomat")->trigger(); }, true},
      {"fuente de las rejillas",
       [](A& t) {
         t.dialogos->fuente = [](const QFont& f) {
           QFont otra = f;
           otra.setPointSize(f.pointSize() + 3);
           return otra;
         };
         t.Accion("MFuente")->trigger();
         t.dialogos->fuente = nullptr;
       },
       true},
      {"Sincro desmarcado", [](A& t) { Clic(t.Hijo<QCheckBox>("CBSincro")); }, true},
      {"intervalo de la copia de seguridad",
       [](A& t) {
         t.EnDialogo(
             "FormRespaldo",
             [](QDialog& d) {
               auto* spin = d.findChild<QAbstractSpinBox*>("SpinIntervalo");
               spin->stepUp();
               d.findChild<QPushButton*>("BOK")->click();
             },
             [&t] { t.Accion("MCopiaSeguridad")->trigger(); });
       },
       true},
      {"plantilla elegida",
       [](A& t) {
         const fs::path plantillas = t.programa.path() / "Plantillas";
         fs::copy(fs::path(VARDES_DATA) / "Plantillas", plantillas,
                  fs::copy_options::recursive | fs::copy_options::skip_existing);
         fs::copy(plantillas / "general", plantillas / "otra",
                  fs::copy_options::recursive | fs::copy_options::skip_existing);
         t.EnDialogo(
             "MarcoPlanti",
             [](QDialog& d) {
               auto* combo = d.findChild<QComboBox*>("cbPlantillas");
               const int otra = combo->findText("otra") == combo->currentIndex() ? combo->findText("general")
                                                                                 : combo->findText("otra");
               combo->setCurrentIndex(otra);
               d.findChild<QPushButton*>("BSalir")->click();
             },
             [&t] { t.Accion("MConfigurarPlantillas")->trigger(); });
       },
       true},
      {"comentario de la solución", [](A& t) { t.Comentario(false); }},
      {"comentario de un horario", [](A& t) { t.Comentario(true); }},
      {"Activar todas", [](A& t) { t.PaginaDepart()->findChild<QPushButton*>("BMarcarDepart")->click(); }},
      {"Desactivar todas", [](A& t) { t.PaginaDepart()->findChild<QPushButton*>("BDesmarcarDepart")->click(); }},
      {"Otra combinación", [](A& t) { t.Distribucion()->findChild<QPushButton*>("BOtra")->click(); }},
      {"Otra combinación por nivel", [](A& t) { t.Distribucion()->findChild<QPushButton*>("BOtra2")->click(); }},
      {"arrastre en la rejilla de la conexión",
       [](A& t) {
         TFormDistriConex* d = t.Distribucion();
         RejillaConex* g = d->DGConex;
         // The first line of the first level onto the spare column.
         QTest::mousePress(g, Qt::LeftButton, {}, g->Celda(2, 1).center());
         QTest::mouseRelease(g, Qt::LeftButton, {}, g->Celda(2, d->Distri().ColumnasRejilla() - 1).center());
       }},
  };
}

std::vector<Salida> AjustesSonDelConjunto::Salidas() {
  using A = AjustesSonDelConjunto;
  auto nada = [](A&) {};
  return {
      {"cerrar la ventana", nada, [](A& t) { t.ventana->close(); }},
      {"Archivos > Salir", nada, [](A& t) { t.Accion("MSalir1")->trigger(); }},
      {"Abrir datos", nada,
       [](A& t) {
         t.dialogos->archivosAbrir.push_back(QString::fromStdString(t.otra.string()));
         t.Accion("MAbrirDatos")->trigger();
       }},
      {"Nuevos datos", nada, [](A& t) { t.Accion("MNuevosDatos")->trigger(); }},
      {"un archivo reciente", nada, [](A& t) { t.Accion("MHist2")->trigger(); }},
      {"Importar datos", nada, [](A& t) { t.Accion("MImportarDatos")->trigger(); }},
      {"Combinar horarios", nada, [](A& t) { t.Accion("MAsistenteCombinarHorarios2")->trigger(); }},
      {"recuperar un estado", [](A& t) { t.Accion("MSalvarestadoactual")->trigger(); },
       [](A& t) { t.RecuperarPrimerEstado(); }},
  };
}

// Each change by each road, on each way out: asked once; "No" leaves the
// school's .DAT and .CFG as they were; "Sí" (each change once, the ways out
// in turn) writes both as they stood when asked.
TEST_F(AjustesSonDelConjunto, CadaCambioSePreguntaEnCadaSalidaYSeSalvaConElConjunto) {
  const std::vector<Ajuste> ajustes = Ajustes();
  const std::vector<Salida> salidas = Salidas();
  for (std::size_t a = 0; a < ajustes.size(); ++a)
    for (std::size_t s = 0; s < salidas.size(); ++s)
      for (Respuesta r : {Respuesta::No, Respuesta::Si}) {
        if ((r == Respuesta::Si || ajustes[a].unaSalida) && s != a % salidas.size()) continue;
        SCOPED_TRACE(std::string(ajustes[a].nombre) + ", " + salidas[s].nombre +
                     (r == Respuesta::Si ? ", Sí" : ", No"));
        Empezar();
        salidas[s].preparar(*this);
        const fs::path cfg = RutaConfigDatos(escuela);
        const std::string datAntes = test::readFileBytes(escuela), cfgAntes = test::readFileBytes(cfg);
        const std::string memoria = DatosEnMemoria() + AjustesEnMemoria() + EleccionesEnMemoria();
        ajustes[a].cambiar(*this);
        ASSERT_NE(DatosEnMemoria() + AjustesEnMemoria() + EleccionesEnMemoria(), memoria) << "the road changed nothing";
        int preguntas = 0;
        std::string preguntado, ajustesDatos, elecciones;
        dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
          if (!c.texto.contains(kPreguntaSalvar)) return;
          ++preguntas;
          preguntado = DatosEnMemoria();
          ajustesDatos = AjustesEnMemoria();
          elecciones = EleccionesEnMemoria();
        };
        dialogos->respuestas = {r};
        salidas[s].salir(*this);
        dialogos->alMostrar = nullptr;
        EXPECT_EQ(preguntas, 1);
        if (r == Respuesta::No) {
          EXPECT_TRUE(test::readFileBytes(escuela) == datAntes) << "the .DAT changed";
          EXPECT_TRUE(test::readFileBytes(cfg) == cfgAntes) << "the .CFG changed";
        } else if (preguntas == 1) {
          EXPECT_TRUE(test::readFileBytes(escuela) == preguntado) << "the .DAT is not the data set asked about";
          EXPECT_TRUE(ImagenDeArchivo(cfg) == ajustesDatos) << "the .CFG is not the settings asked about";
          EXPECT_TRUE(EleccionesDeArchivo(cfg) == elecciones) << "the .CFG is not the choices asked about";
        }
        Cerrar();
      }
}

// A comment typed in a solution frame's "Comentarios" reaches the file: a
// second frame closed by its own X keeps it (closing the program asks), and
// a frame on the same page with nothing typed does not write back the text it
// read over it.
TEST_F(AjustesSonDelConjunto, ElComentarioDeCadaMarcoLlegaAlArchivo) {
  const QString tecleado = QString::fromUtf8("Revisión de junio");
  auto enComentarios = [&](TMarcoSoluc* s, bool teclear) {
    s->MostrarVista(VISTA_PROFE);
    ClicPestana(s->PageControl, s->PageControl->indexOf(s->TabComent));
    if (!teclear) return;
    s->MemoComent->setFocus();
    s->MemoComent->moveCursor(QTextCursor::End);
    Teclear(" " + tecleado);
  };
  auto segundo = [&]() -> TMarcoSoluc* {
    Accion("MMarcoSoluciones")->trigger();
    QApplication::processEvents();
    return qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[1].data());
  };
  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
  };
  const std::vector<Caso> casos = {
      {"segundo marco cerrado con su X",
       [&] {
         TMarcoSoluc* s = segundo();
         ASSERT_NE(s, nullptr);
         enComentarios(s, true);
         s->close();
         QApplication::processEvents();
       }},
      {"dos marcos en Comentarios, el primero escrito",
       [&] {
         enComentarios(Soluc(), true);
         TMarcoSoluc* s = segundo();
         ASSERT_NE(s, nullptr);
         enComentarios(s, false);
       }},
      {"dos marcos en Comentarios, el segundo escrito",
       [&] {
         enComentarios(Soluc(), false);
         TMarcoSoluc* s = segundo();
         ASSERT_NE(s, nullptr);
         enComentarios(s, true);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Empezar();
    c.hacer();
    int preguntas = 0;
    dialogos->alMostrar = [&](const DialogosPrueba::Caja& caja) { preguntas += caja.texto.contains(kPreguntaSalvar); };
    dialogos->respuestas = {Respuesta::Si};
    ventana->close();
    dialogos->alMostrar = nullptr;
    EXPECT_EQ(preguntas, 1);
    auto leido = LeerArchivo(escuela);
    ASSERT_NE(leido, nullptr);
    EXPECT_NE(QString::fromStdString(text::cp1252ToUtf8(text::fieldView(leido->ComentarioSoluc))).indexOf(tecleado),
              -1);
    Cerrar();
  }
}

// The grid font of a data set is its own, even where it is not installed:
// every road that opens it shows it (in the grids and in the tool bar's
// boxes), "Fuente" accepted with nothing touched changes nothing and asks
// nothing, and a save of another change writes it as it was.
TEST_F(AjustesSonDelConjunto, LaFuenteDelConjuntoEsLaSuyaAunqueNoEsteInstalada) {
  const char* const kFuente = "Fuente Sin Instalar";
  auto fuenteDe = [](const fs::path& cfg) {
    Configuracion c;
    LeerConfig(c, 2, cfg, DimensionesVentana{});
    return std::pair(std::string(text::fieldView(c.FuenteRejillas.Nombre)), c.FuenteRejillas.Tamano);
  };
  struct Camino {
    const char* nombre;
    std::function<void()> abrir;
  };
  const std::vector<Camino> caminos = {
      {"Abrir datos", [&] { AbrirDatos(escuela); }},
      {"un archivo reciente", [&] { Accion("MHist2")->trigger(); }},
      {"recuperar un estado",
       [&] {
         AbrirDatos(escuela);
         Accion("MSalvarestadoactual")->trigger();
         // The font changed in the tool bar and not saved: the state
         // restored shows its own.
         auto* tamano = Hijo<QComboBox>("OvcComboSizeFontBox");
         tamano->setFocus();
         tamano->lineEdit()->selectAll();
         QTest::keyClicks(tamano->lineEdit(), "12");
         QTest::keyClick(tamano->lineEdit(), Qt::Key_Return);
         ASSERT_EQ(ventana->FuenteRejillas.pointSize(), 12);
         dialogos->respuestas = {Respuesta::No};
         RecuperarPrimerEstado();
       }},
  };
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    for (const auto& e : fs::directory_iterator(datos.path())) fs::remove_all(e.path());
    escuela = EscribirCentro("ESCUELA.DAT", 4);
    otra = EscribirCentro("OTRA.DAT", 2);
    {
      Configuracion cfg;
      LeerConfig(cfg, 2, RutaConfigDatos(escuela), DimensionesVentana{});
      text::copyToField(cfg.FuenteRejillas.Nombre, kFuente);
      cfg.FuenteRejillas.Tamano = 8;
      ASSERT_TRUE(SalvarConfig(cfg, 2, RutaConfigDatos(escuela)));
    }
    AbrirCentro(otra, escuela);
    c.abrir();
    ASSERT_EQ(ventana->Sesion->NombreDatos(), "ESCUELA");
    EXPECT_EQ(ventana->FuenteRejillas.family(), kFuente);
    EXPECT_EQ(ventana->FuenteRejillas.pointSize(), 8);
    EXPECT_EQ(Hijo<QComboBox>("OvcComboSizeFontBox")->currentText(), "8");

    // "Fuente" through the real dialog, accepted as it opens.
    dialogos->fuente = [](const QFont& f) {
      QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* d = qobject_cast<QFontDialog*>(w); d && d->isVisible()) d->accept();
      });
      return DialogosQt().elegirFuente(nullptr, f);
    };
    Accion("MFuente")->trigger();
    dialogos->fuente = nullptr;
    EXPECT_EQ(ventana->FuenteRejillas.family(), kFuente);
    EXPECT_EQ(ventana->FuenteRejillas.pointSize(), 8);
    int preguntas = 0;
    dialogos->alMostrar = [&](const DialogosPrueba::Caja& caja) { preguntas += caja.texto.contains(kPreguntaSalvar); };
    // Another change saved: the font is written as it was.
    ConfCelda([&] { Soluc()->findChild<QAction*>("MConfigurarcelda")->trigger(); });
    dialogos->respuestas = {Respuesta::Si};
    ventana->close();
    dialogos->alMostrar = nullptr;
    EXPECT_EQ(preguntas, 1);
    EXPECT_EQ(fuenteDe(RutaConfigDeArchivo(ventana->Sesion->ArchivoDatos())),
              std::pair(std::string(kFuente), int32_t{8}));
    Cerrar();
  }
}

// What the departments table lists, row by row.
std::vector<std::string> Departamentos(TMainForm& v) {
  std::vector<std::string> d;
  dbf::Table t(v.DataMod->TablaDepart.Ruta());
  for (t.first(); !t.eof(); t.next()) d.push_back(t.row().asString("DEP"));
  return d;
}

// A dialog closed by OK (or by the command's own end) with nothing changed in
// it changes nothing of the data set or its settings: closing then asks
// nothing, and the files stay as they were. A weekday renamed in the texts
// dialog is the school's: the language file does not take it.
TEST_F(AjustesSonDelConjunto, OkSinCambiosNoCambiaNada) {
  struct Caso {
    const char* nombre;
    std::function<void()> hacer;
    bool pregunta = false;  // the change asked about on closing
  };
  const fs::path idioma = programa.path() / "Castellano.IDI";
  auto ok = [](QDialog& d) { d.findChild<QPushButton*>("BOK")->click(); };
  const std::vector<Caso> casos = {
      {"textos: OK sin editar", [&] { Textos([](QDialog&) {}); }},
      {"Cambio de idioma: abierto y cerrado", [&] { SalirDelIdioma(); }},
      {"textos: un día renombrado",
       [&] { Textos([](QDialog& d) { d.findChild<QTableWidget*>("OvcTableDias")->item(0, 1)->setText("DiaDos"); }); },
       true},
      {"Color de una asignatura: OK sin elegir",
       [&] {
         Marco()->IrAPagina(PaginaDatos::NomAsg);
         TablaDatos& nombres = ventana->DataMod->TablaNomAsg;
         auto colorActual = [&] { return QColorDe(ventana->Datos.ListaNomAsg[nombres->row().asInt("ID")].ColorFondo); };
         // The solid samples beside the names and in the dialog show the
         // subject the cursor stands on.
         auto muestra = [](QWidget* w) {
           const QImage i = w->findChild<QWidget*>("ShapeMuestraSolido")->grab().toImage();
           return i.pixelColor(i.width() / 2, 3);
         };
         auto* panel = Hijo<QWidget>("FormColorNomAsg");
         ASSERT_NE(panel, nullptr);
         const QColor esperado = colorActual();
         ASSERT_NE(esperado, QColor(Qt::white));
         EXPECT_EQ(muestra(panel), esperado);
         EnDialogo(
             "FormColor",
             [&](QDialog& d) {
               d.show();
               EXPECT_EQ(muestra(&d), esperado);
               d.findChild<QPushButton*>("BOK")->click();
             },
             [&] { Clic(Hijo<QPushButton>("BColorAsig")); });
         // Another subject clicked: the panel follows.
         auto* rejilla = Hijo<RejillaTabla>("DBGridNomAsg");
         QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                           rejilla->visualRect(rejilla->model()->index(2, 1)).center());
         ASSERT_NE(colorActual(), esperado);
         EXPECT_EQ(muestra(panel), colorActual());
       }},
      {"Parámetros generales: OK sin cambiar",
       [&] {
         const std::vector<std::string> antes = Departamentos(*ventana);
         ASSERT_GT(antes.size(), 1u);
         EnDialogo("FormParaGen", ok, [&] { Accion("MParametrosGenerales")->trigger(); });
         EXPECT_EQ(Departamentos(*ventana), antes);
       }},
      {"ventana de generación: abierta y dejada con Salir", [&] { DejarVentanaGeneracion("MPonerNoColocadas"); }},
      {"Conf. celda: OK sin cambiar",
       [&] { ConfCelda([&] { Soluc()->findChild<QAction*>("MConfigurarcelda")->trigger(); }, 0); }},
      {"Imprimir sin cambiar nada",
       [&] {
         Soluc()->MostrarVista(VISTA_PROFE);
         QTest::mouseClick(Soluc()->RejillaActual()->viewport(), Qt::LeftButton, {}, QPoint(1, 1));
         std::vector<std::string> vistos;
         dialogos->alEjecutar = SoloHorarioActual(vistos, [](TFormVistaPrevia&) {});
         Accion("MImprimir")->trigger();
         dialogos->alEjecutar = nullptr;
         EXPECT_NE(std::find(vistos.begin(), vistos.end(), "FormVistaPrevia"), vistos.end());
       }},
      {"clics en las celdas de un horario",
       [&] {
         // The cursor of a view moves with the user's clicks: no change of the data set.
         Soluc()->MostrarVista(VISTA_PROFE);
         RejillaHorario* r = Soluc()->RejillaActual();
         auto cursores = [&] {
           std::vector<int> v;
           for (const TConfCelda& c : ventana->Config.ConfCelda) v.insert(v.end(), {c.CursorDia, c.CursorFranja});
           return v;
         };
         const std::vector<int> antes = cursores();
         for (int fila = 1; fila <= 3; ++fila)
           QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(fila + 1, fila).center());
         EXPECT_NE(cursores(), antes);
       }},
      {"Cambio de idioma: el mismo otra vez",
       [&] {
         EnDialogo(
             "FormCambioIdioma2",
             [](QDialog& d) {
               auto* combo = d.findChild<QComboBox*>("ComboBoxIdiomas");
               combo->setCurrentText("castellano");
               emit combo->textActivated(combo->currentText());
               d.findChild<QPushButton*>("BSalir")->click();
             },
             [&] { Accion("MCambioIdioma")->trigger(); });
         EXPECT_EQ(ventana->Config.Idioma, "Castellano");
         Configuracion delPrograma;
         LeerConfig(delPrograma, 1, RutaConfigPrograma(programa.path()), DimensionesVentana{});
         EXPECT_EQ(delPrograma.Idioma, "Castellano");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Empezar();
    const fs::path cfg = RutaConfigDatos(escuela);
    const std::string dat = test::readFileBytes(escuela), ajustes = test::readFileBytes(cfg);
    const std::string lengua = test::readFileBytes(idioma), enMemoria = AjustesEnMemoria();
    c.hacer();
    if (!c.pregunta) {
      EXPECT_TRUE(AjustesEnMemoria() == enMemoria) << "the data set's settings changed";
    }
    EXPECT_TRUE(test::readFileBytes(idioma) == lengua) << "the language file changed";
    int preguntas = 0;
    dialogos->alMostrar = [&](const DialogosPrueba::Caja& caja) { preguntas += caja.texto.contains(kPreguntaSalvar); };
    dialogos->respuestas = {Respuesta::No};
    ventana->close();
    dialogos->alMostrar = nullptr;
    EXPECT_EQ(preguntas, c.pregunta ? 1 : 0);
    EXPECT_TRUE(test::readFileBytes(escuela) == dat);
    EXPECT_TRUE(test::readFileBytes(cfg) == ajustes);
    Cerrar();
  }
}

// "Cambiar la estructura del horario" > "Insertar" an hour closes
// "Parámetros generales" as OK: the dialog is not left open for a
// "Cancelar" that would keep the inserted hour.
TEST_F(AjustesSonDelConjunto, TrasInsertarUnaHoraLosParametrosSeCierranComoOk) {
  Empezar();
  int resultado = -1;
  dialogos->alEjecutar = [&](QDialog* d) {
    d->setResult(0);
    if (d->objectName() == "ModifEstructHorario") {
      d->findChild<QComboBox*>("CBHora")->setCurrentIndex(0);
      d->findChild<QPushButton*>("BInsertarHora")->click();
    } else if (d->objectName() == "FormParaGen") {
      d->findChild<QPushButton*>("BEstructHor")->click();
      resultado = d->result();
      if (d->result() == 0) d->findChild<QPushButton*>("BCancelar")->click();
    } else {
      d->setResult(QDialog::Accepted);
    }
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  dialogos->alEjecutar = nullptr;
  EXPECT_EQ(resultado, QDialog::Accepted);
  EXPECT_EQ(ventana->Datos.Horas, 10);
}

// --- a data set without settings starts from the defaults ---------------------

using SinAjustesPorDefecto = AjustesSonDelConjunto;

// A school without a settings file, opened after one with its own by each
// road that reads a data set: every setting of the data set is the default
// one (the language's day names, the default hour rows, cell labels, printed
// words and cell layouts), nothing of the school before; and the next save
// writes those.
TEST_F(SinAjustesPorDefecto, UnConjuntoSinAjustesEmpiezaPorLosDeFabrica) {
  struct Camino {
    const char* nombre;
    std::function<void(const fs::path&)> abrir;
  };
  const std::vector<Camino> caminos = {
      {"Abrir datos", [&](const fs::path& p) { AbrirDatos(p); }},
      {"un archivo reciente",
       [&](const fs::path& p) {
         AbrirDatos(p);
         AbrirDatos(escuela);
         Accion("MHist2")->trigger();
       }},
      {"recuperar un estado que no tiene ajustes",
       [&](const fs::path& p) {
         AbrirDatos(p);
         Accion("MSalvarestadoactual")->trigger();
         const fs::path estado = datos.path() / "SIN.V01";
         ASSERT_TRUE(fs::exists(estado));
         fs::remove(RutaConfigDeArchivo(estado));
         AbrirDatos(escuela);
         AbrirDatos(p);
         RecuperarPrimerEstado();
         ASSERT_EQ(fs::path(ventana->ArchivoDatos()).extension(), ".V01");
       }},
      {"un archivo de ajustes de una versión anterior, más corto",
       [&](const fs::path& p) {
         // The defaults up to the day names; no hour rows nor cell labels.
         Configuracion c = ventana->Config;
         AjustesDeDatosPorDefecto(c, 9);
         constexpr std::size_t kHastaNombresDias = TAM_FIRMA_CONFIG + 6 * (704 + 24 * 64) + 256 + 8 + 20 + 81 +
                                                   4 * LON_TITULO_IMPRESION + 2 * 41 + 7 * LON_NOMBRE_DIA;
         test::writeFileBytes(RutaConfigDatos(p), SerializarConfig(c, 2).substr(0, kHastaNombresDias));
         AbrirDatos(p);
       }},
  };
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    Empezar();
    const fs::path sin = EscribirCentro("SIN.DAT", 3, false);
    // What a data set of its week without settings shows.
    Configuracion esperada = ventana->Config;
    AjustesDeDatosPorDefecto(esperada, 9);
    HorasVistasDeDatos(esperada, 9, false);
    ASSERT_NE(AjustesEnMemoria(), ImagenAjustesDeDatos(esperada)) << "the school's own settings";
    c.abrir(sin);
    ASSERT_EQ(ventana->Datos.NumGrupos, 3);
    EXPECT_TRUE(AjustesEnMemoria() == ImagenAjustesDeDatos(esperada)) << "settings of the school before stayed";
    EXPECT_EQ(std::string(text::fieldView(ventana->Config.TextosHoras[0].Inicio)), "01:00");
    EXPECT_EQ(std::string(text::fieldView(ventana->Config.TitulosImpresion[TituloHorario])), "HORARIO");
    EXPECT_EQ(ventana->Config.ConfCelda[VistaProfe].Lineas, 2);
    // Nothing changed: closing asks nothing; saved, its settings are those.
    Accion("MSalvarDatos")->trigger();
    EXPECT_TRUE(ImagenDeArchivo(RutaConfigDeArchivo(ventana->ArchivoDatos())) == ImagenAjustesDeDatos(esperada));
    Cerrar();
  }
}

// A school imported over one with settings of its own, by each road of
// "Importar datos" that makes a new data set: every setting of the new one is
// a new data set's of its week (the language's day names, the default hour
// rows, cell labels, printed words and cell layouts), nothing of the school
// before; and the first save writes those beside it.
TEST_F(SinAjustesPorDefecto, UnaEscuelaImportadaEmpiezaPorLosDeFabrica) {
  const fs::path vtemp = raiz.path() / "VTEMP";
  const struct {
    const char* nombre;
    int elemento;  // of the import wizard's list
  } caminos[] = {{"la carpeta de intercambio", 0}, {"la carpeta Import", 1}, {"el resultado del organizador", 2}};
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.nombre);
    Empezar();
    fs::remove_all(vtemp);
    fs::create_directories(vtemp);
    test::EscribirTablaPrueba(vtemp, "ASIGNOMT.DBF", test::CamposAsignomt(), {{{"COD", "MAT"}, {"NOMBRE", "Mates"}}});
    test::EscribirTablaPrueba(vtemp, "GRUPOST.DBF", test::CamposGrupost(),
                              {{{"ABREV", "1A"}, {"TURNO", "D"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}}});
    test::EscribirTablaPrueba(vtemp, "PROFT.DBF", test::CamposProft(), {{{"ABREV", "P1"}, {"NOMBRE", "Uno"}}});
    test::EscribirTablaPrueba(vtemp, "AULAT.DBF", test::CamposAulat(), {{{"ABREV", "A1"}}});
    test::EscribirTablaPrueba(vtemp, "ASIGCURT.DBF", test::CamposAsigcurt(),
                              {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}}});
    test::EscribirTablaPrueba(vtemp, "CONEX.DBF", test::CamposConex(), {});
    test::EscribirTablaPrueba(vtemp, "TIPGRUP.DBF", test::CamposTipgrup(),
                              {{{"TNC", "DESO1"}, {"TNCG", "DESO1A"}, {"ASIG1", "MAT"}, {"DIV1", "A"}}});
    // The school's own settings, a cell label among them.
    text::copyToField(ventana->Config.TextosCeldas[1][0], "Tutoría");
    ASSERT_NE(ventana->Config.ConfCelda[VistaProfe].Lineas, 2);
    dialogos->respuestas = {Respuesta::No};  // the school open is not saved
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* p = dynamic_cast<TFormParaGen*>(d)) {
        p->findChild<QPushButton*>("BOK")->click();
        return p->result();
      }
      auto* a = dynamic_cast<intercambio::ui::AsistenteTransformador*>(d);
      if (!a) return static_cast<int>(QDialog::Rejected);
      a->findChild<QRadioButton*>(QString("RadioGroup1_%1").arg(c.elemento))->setChecked(true);
      a->BSiguiente->click();
      return a->result();
    };
    Accion("MImportarDatos")->trigger();
    dialogos->alEjecutar = nullptr;
    ASSERT_EQ(ventana->Sesion->ArchivoDatos().filename(), "anonimo.dat")
        << (dialogos->cajas.empty() ? QString() : dialogos->cajas.back().texto).toStdString();
    Configuracion esperada = ventana->Config;
    AjustesDeDatosPorDefecto(esperada, ventana->Datos.Horas);
    EXPECT_TRUE(AjustesEnMemoria() == ImagenAjustesDeDatos(esperada)) << "settings of the school before stayed";
    EXPECT_EQ(std::string(text::fieldView(ventana->Config.TitulosImpresion[TituloHorario])), "HORARIO");
    EXPECT_EQ(ventana->Config.ConfCelda[VistaProfe].Lineas, 2);
    EXPECT_EQ(std::string(text::fieldView(ventana->Config.TextosCeldas[1][0])), "2-1");
    // Saved under a name, its settings file holds those.
    const fs::path nuevo = datos.path() / "IMPORTADA.DAT";
    dialogos->archivosGuardar = {QString::fromStdString(nuevo.string())};
    Accion("MSalvarDatosComo")->trigger();
    ASSERT_TRUE(fs::exists(nuevo));
    EXPECT_TRUE(ImagenDeArchivo(RutaConfigDeArchivo(nuevo)) == ImagenAjustesDeDatos(esperada));
    Cerrar();
  }
}

// The settings are written with the data set, never ahead of it: after the
// hours changed in "Parámetros generales", neither leaving "Cambio de
// idioma" nor the cell layout button writes the school's .CFG beside its
// unsaved .DAT; "Sí" on closing writes both, of the same week.
TEST_F(SinAjustesPorDefecto, LosAjustesSeEscribenConElConjuntoNuncaAntes) {
  struct Camino {
    const char* nombre;
    std::function<void()> escribirAntes;
  };
  const std::vector<Camino> caminos = {
      {"Cambio de idioma > Salir", [&] { SalirDelIdioma(); }},
      {"el botón de Conf. celda",
       [&] { ConfCelda([&] { Clic(ventana->findChild<QToolButton*>("SpeedButtonConfCelda")); }); }},
  };
  for (const Camino& c : caminos) {
    SCOPED_TRACE(c.nombre);
    Empezar();
    const fs::path cfg = RutaConfigDatos(escuela);
    const std::string antes = test::readFileBytes(cfg);
    EnDialogo(
        "FormParaGen",
        [](QDialog& d) {
          d.findChild<QSpinBox*>("EdHoras")->setValue(10);
          d.findChild<QPushButton*>("BOK")->click();
        },
        [&] { Accion("MParametrosGenerales")->trigger(); });
    ASSERT_EQ(ventana->Datos.Horas, 10);
    c.escribirAntes();
    EXPECT_TRUE(test::readFileBytes(cfg) == antes) << "the .CFG was written ahead of its .DAT";
    dialogos->respuestas = {Respuesta::Si};
    ventana->close();
    auto m = LeerArchivo(escuela);
    ASSERT_TRUE(m);
    Configuracion leida;
    LeerConfig(leida, 2, cfg, DimensionesVentana{});
    EXPECT_EQ(m->Horas, 10);
    EXPECT_EQ(leida.Horas, 10);
    Cerrar();
  }
}

}  // namespace
}  // namespace vardes::ui::prueba
