// Text typed and not yet confirmed (a grid cell or a record's box still being
// edited) reaches the data set before every command that saves, replaces or
// restores it, whether the command comes from its tool button, its menu item
// clicked in the open menu, or the keyboard: saved with the data set, or asked
// about before the data set is replaced.
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include "tests/shell/prueba_archivos.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

// Where the text was typed.
enum class Donde { Celda, Ficha };

struct OrdenArchivo {
  const char* nombre;
  const char* accion;                 // the item of the data menu
  const char* boton;                  // its tool button, or null
  std::vector<Respuesta> respuestas;  // the user's answers, in order
  const char* archivo;                // the file that must hold the text
  bool conEstado = false;             // a kept state 01 is there before
};

void PrintTo(const OrdenArchivo& o, std::ostream* os) {
  *os << o.nombre;
}

class BarraHerramientas : public EscuelaAbierta, public ::testing::WithParamInterface<OrdenArchivo> {};

TEST_P(BarraHerramientas, LoTecleadoLlegaAlArchivoPorCadaCamino) {
  const OrdenArchivo& orden = GetParam();
  const QString textos[] = {QString::fromUtf8("GEOGRAFÍA E HISTORIA DE ESPAÑA"),
                            QString::fromUtf8("Íñigo Peñalver Ruíz")};
  for (Camino camino : {Camino::Boton, Camino::Menu, Camino::Teclado}) {
    if (camino == Camino::Boton && !orden.boton) continue;
    for (Donde donde : {Donde::Celda, Donde::Ficha}) {
      const QString& texto = textos[static_cast<int>(donde)];
      const std::string caso = std::string(orden.nombre) + " por " + NombreCamino(camino) +
                               (donde == Donde::Celda ? ", en una celda" : ", en una ficha");
      SCOPED_TRACE(caso);
      for (const auto& e : fs::directory_iterator(datos.path())) fs::remove_all(e.path());
      const fs::path escuela = EscribirEscuela();
      if (orden.conEstado) fs::copy_file(escuela, datos.path() / "ESCUELA.V01", fs::copy_options::overwrite_existing);
      VentanaMostrada();
      AbrirDatos(escuela);
      ASSERT_TRUE(Marco() && Soluc());
      ASSERT_EQ(ventana->Datos.DatosModificados, 0);
      dialogos->cajas.clear();
      if (donde == Donde::Celda)
        TeclearEnCelda(texto);
      else
        TeclearEnFicha(texto);
      dialogos->respuestas.assign(orden.respuestas.begin(), orden.respuestas.end());
      dialogos->archivosGuardar.push_back(QString::fromStdString((datos.path() / "COPIA.DAT").string()));
      // The kept states' dialog: its first state restored.
      dialogos->alEjecutar = [](QDialog* d) {
        auto* lista = d->findChild<QListWidget*>("ListBoxEstados");
        auto* recuperar = d->findChild<QPushButton*>("BRecuperar");
        if (!lista || !recuperar || lista->count() == 0) return static_cast<int>(QDialog::Rejected);
        lista->setCurrentRow(0);
        QTest::mouseClick(recuperar, Qt::LeftButton);
        return d->result();
      };
      if (camino == Camino::Boton)
        Clic(Hijo<QToolButton>(orden.boton));
      else
        ElegirEnMenu(ventana->MenuActual(), Accion(orden.accion), camino);
      QApplication::processEvents();
      EXPECT_TRUE(ArchivoTieneNombre(datos.path() / orden.archivo, texto));
      // Where a question came, it was the one about saving the data set.
      if (!orden.respuestas.empty()) {
        ASSERT_FALSE(dialogos->cajas.empty());
        EXPECT_TRUE(dialogos->cajas.front().texto.contains(QString::fromUtf8("¿Salvar?")))
            << dialogos->cajas.front().texto.toStdString();
      }
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
  }
}

// Every command that saves, replaces or restores the data set, with the
// answers that save it where it asks.
const OrdenArchivo ORDENES[] = {
    {"Nuevos datos", "MNuevosDatos", "SpeedButton4", {Respuesta::Si}, "ESCUELA.DAT"},
    {"Abrir datos", "MAbrirDatos", "SpeedButton8", {Respuesta::Si}, "ESCUELA.DAT"},
    {"Historia", "MHist1", nullptr, {Respuesta::Si}, "ESCUELA.DAT"},
    {"Salvar datos", "MSalvarDatos", "SpeedButton3", {}, "ESCUELA.DAT"},
    {"Salvar datos como", "MSalvarDatosComo", nullptr, {}, "COPIA.DAT"},
    {"Nueva solucion", "MNuevaSol", "SpeedButton5", {Respuesta::Si, Respuesta::No}, "ESCUELA.DAT"},
    {"Salvar estado actual", "MSalvarestadoactual", nullptr, {}, "ESCUELA.V01"},
    {"Recuperar estados", "MRecuperarEstadosAnteriores", nullptr, {Respuesta::Si}, "ESCUELA.DAT", true},
    {"Importar datos", "MImportarDatos", nullptr, {Respuesta::Si}, "ESCUELA.DAT"},
    {"Combinar horarios", "MAsistenteCombinarHorarios2", nullptr, {Respuesta::Si}, "ESCUELA.DAT"},
    {"Salir", "MSalir1", nullptr, {Respuesta::Si}, "ESCUELA.DAT"},
};

INSTANTIATE_TEST_SUITE_P(Ordenes, BarraHerramientas, ::testing::ValuesIn(ORDENES),
                         [](const ::testing::TestParamInfo<OrdenArchivo>& i) { return std::string(i.param.accion); });

}  // namespace
}  // namespace vardes::ui::prueba
