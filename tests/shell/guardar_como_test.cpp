// "Salvar datos como" through the real file dialog, the name typed in it: a
// file that the save would replace (another school, whatever the letter case
// or extension typed) is named as it is spelt on disk and replaced only on
// Yes; No leaves it and the data set's name as they were; a name typed without
// an extension ends in ".DAT"; the data set's own file is saved without a
// question.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include "tests/shell/prueba_archivos.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// Qt's own save dialog, the name typed into it and Enter pressed.
class DialogosConGuardarReal : public DialogosPrueba {
 public:
  QString nombreTecleado;
  QString guardarArchivo(QWidget* padre, const QString& carpeta, const QString& filtro, const QString& nombre,
                         const QString& extension, bool confirmarReemplazo) override {
    std::function<void()> teclear = [this, &teclear] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d) {
        QTimer::singleShot(20, teclear);
        return;
      }
      // The folder is listed in the background before the name is typed:
      // rows that come in later select the file the dialog was given again.
      const QDir listada = d->directory();
      const int archivos = static_cast<int>(listada.entryList({"*.dat"}, QDir::Files).size());
      ASSERT_TRUE(QTest::qWaitFor(
          [d, archivos] {
            auto* lista = d->findChild<QListView*>("listView");
            return lista && lista->model()->rowCount(lista->rootIndex()) == archivos;
          },
          10000));
      QApplication::processEvents();
      auto* caja = d->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(caja, nullptr);
      caja->setFocus();
      caja->clear();
      QTest::keyClicks(caja, nombreTecleado);
      QTest::keyClick(caja, Qt::Key_Return);
    };
    QTimer::singleShot(0, teclear);
    return DialogosQt().guardarArchivo(padre, carpeta, filtro, nombre, extension, confirmarReemplazo);
  }
};

class GuardarComoMayusculas : public EscuelaAbierta {
 protected:
  void SetUp() override {
    EscuelaAbierta::SetUp();
    real_ = std::make_shared<DialogosConGuardarReal>();
    dialogos = real_;
  }
  std::shared_ptr<DialogosConGuardarReal> real_;
};

// How "Salvar datos como" is reached.
enum class Via { Menu, Teclado, SalvarAnonimo };

struct CasoNombre {
  const char* tecleado;
  const char* escrito;  // the file written (or asked about), as on disk
  bool otroCentro;      // another school's file: asked about
};

TEST_F(GuardarComoMayusculas, ElArchivoQueSeReemplazaSeNombraYSeConfirma) {
  const CasoNombre casos[] = {
      {"otra", "OTRA.DAT", true},
      {"Otra.Dat", "OTRA.DAT", true},
      {"HORARIO.2026", "HORARIO.DAT", true},
      {"horario.2026", "HORARIO.DAT", true},
      {"FUSION", "FUSION.DAT", false},
      {"escuela", "ESCUELA.DAT", false},
  };
  for (Via via : {Via::Menu, Via::Teclado, Via::SalvarAnonimo})
    for (const CasoNombre& c : casos)
      for (Respuesta respuesta : {Respuesta::No, Respuesta::Si}) {
        if (!c.otroCentro && respuesta == Respuesta::No) continue;
        if (via == Via::SalvarAnonimo && std::string(c.tecleado) == "escuela") continue;
        const std::string caso = std::string(c.tecleado) +
                                 (via == Via::Menu      ? " por el menú"
                                  : via == Via::Teclado ? " por el teclado"
                                                        : " al salvar ANONIMO") +
                                 (respuesta == Respuesta::Si ? ", Sí" : ", No");
        SCOPED_TRACE(caso);
        for (const auto& e : fs::directory_iterator(datos.path())) fs::remove(e.path());
        const fs::path propio = EscribirEscuela(via == Via::SalvarAnonimo ? "anonimo.dat" : "ESCUELA.DAT");
        const fs::path otra = EscribirEscuela("OTRA.DAT", 2), horario = EscribirEscuela("HORARIO.DAT", 3);
        const auto otraAntes = test::readFileBytes(otra), horarioAntes = test::readFileBytes(horario);
        VentanaMostrada();
        AbrirDatos(propio);
        ASSERT_TRUE(Marco());
        real_->nombreTecleado = QString::fromUtf8(c.tecleado);
        dialogos->cajas.clear();
        dialogos->respuestas.assign({respuesta});
        if (via == Via::SalvarAnonimo)
          Clic(Hijo<QToolButton>("SpeedButton3"));
        else
          ElegirEnMenu(ventana->MenuActual(), Accion("MSalvarDatosComo"),
                       via == Via::Menu ? Camino::Menu : Camino::Teclado);
        QApplication::processEvents();
        const fs::path escrito = datos.path() / c.escrito;
        std::vector<QString> preguntas;
        for (const auto& caja : dialogos->cajas) preguntas.push_back(caja.texto);
        if (c.otroCentro) {
          ASSERT_EQ(preguntas.size(), 1u);
          EXPECT_TRUE(preguntas[0].contains(QString::fromStdString(escrito.string()))) << preguntas[0].toStdString();
        } else {
          EXPECT_TRUE(preguntas.empty()) << preguntas[0].toStdString();
        }
        auto leido = LeerArchivo(escrito);
        ASSERT_TRUE(leido);
        if (respuesta == Respuesta::No) {
          // Nothing written, and the data set keeps its name.
          EXPECT_TRUE(test::readFileBytes(otra) == otraAntes);
          EXPECT_TRUE(test::readFileBytes(horario) == horarioAntes);
          EXPECT_EQ(ventana->ArchivoDatos(), propio.string());
        } else {
          EXPECT_EQ(leido->NumGrupos, 4);
          EXPECT_EQ(ventana->ArchivoDatos(), escrito.string());
          // Only the file named was replaced.
          if (escrito != otra) {
            EXPECT_TRUE(test::readFileBytes(otra) == otraAntes);
          }
          if (escrito != horario) {
            EXPECT_TRUE(test::readFileBytes(horario) == horarioAntes);
          }
        }
        // No file was written beside another in other letters.
        int dat = 0;
        for (const auto& e : fs::directory_iterator(datos.path()))
          if (text::equalsNoCase1252(e.path().extension().string(), ".DAT")) ++dat;
        EXPECT_EQ(dat, 3 + (c.escrito == std::string("FUSION.DAT") ? 1 : 0));
        ventana.reset();
      }
}

}  // namespace
}  // namespace vardes::ui::prueba
