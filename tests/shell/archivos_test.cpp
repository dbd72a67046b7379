// The file commands through the main window: start-up tables, new, open,
// save, save as, recent files, kept states, the close question.
#include <QListWidget>
#include <QMenuBar>
#include <QFrame>
#include <QPushButton>

#include "core/archivo_datos.h"
#include "core/sesion_archivos.h"
#include "platform/paths.h"
#include "tests/shell/prueba_ventana.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

const fs::path FIXTURE = fs::path(VARDES_FIXTURES) / "datos" / "dat" / "actual_O.dat";

class ArchivosTest : public VentanaPrueba {
protected:
    // A copy of the fixture data set in the data folder under `nombre`.
    fs::path Copia(const std::string& nombre) {
        fs::path p = datos / nombre;
        fs::copy_file(FIXTURE, p, fs::copy_options::overwrite_existing);
        return p;
    }
    void AbrirDatos(const fs::path& p) {
        dialogos->archivosAbrir.push_back(QString::fromStdString(p.string()));
        Accion(ventana->MenuActual()->objectName() == "MenuInicio" ? "MAbrirDatos0" : "MAbrirDatos")->trigger();
    }
    int Usados(TipoRecurso t) {
        int n = 0;
        for (int i = 0; i < ventana->Datos.NumRecursos(t); ++i)
            if (ventana->Datos.Lista(t)[i].Id != VACIO) ++n;
        return n;
    }
    test::TempDir datos;
};

TEST_F(ArchivosTest, StartUpInAnEmptyProgramFolderCreatesTheWorkingTables) {
    Abrir();
    for (const char* t : {"nomasg.dbf", "prof.dbf", "grup.dbf", "aula.dbf", "asig.dbf", "asigprof.dbf", "conex.dbf",
                          "errores.dbf", "Depart.dbf", "textocel.dbf"})
        EXPECT_TRUE(paths::findNoCase(programa.path(), t).has_value()) << t;
    EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuInicio");
    EXPECT_TRUE(dialogos->cajas.empty());
}

TEST_F(ArchivosTest, NewOpensTheDataMenusWithAnAnonymousDataSet) {
    Abrir();
    Accion("MNuevosdatos0")->trigger();
    ASSERT_EQ(dialogos->cajas.size(), 1u);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es 'ANONIMO.DAT'");
    EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
    EXPECT_TRUE(ventana->findChild<QFrame*>("PanelSBGuardar")->isVisibleTo(ventana.get()));
    EXPECT_TRUE(ventana->MarcoDatos);
    EXPECT_EQ(ventana->NombreDatos(), "anonimo");
    EXPECT_EQ(ventana->windowTitle(), "Vardewin  " + QString::fromStdString((programa.path() / "anonimo").string()).toLower());
    EXPECT_EQ(ventana->Datos.DatosAbiertos, 1);
    EXPECT_EQ(ventana->Datos.Dias, 5);
    EXPECT_EQ(ventana->Datos.Horas, 6);
    EXPECT_EQ(ventana->AnchoPanelInfo, ventana->width() - 500);
    EXPECT_GT(ventana->AltoPanelSol, 5);
}

TEST_F(ArchivosTest, OpenAndSaveAsRoundTripTheFixture) {
    Abrir();
    fs::path original = Copia("IES2004.DAT");
    AbrirDatos(original);
    ASSERT_TRUE(dialogos->cajas.empty()) << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(ventana->MenuActual()->objectName(), "MenuDatos");
    EXPECT_EQ(ventana->windowTitle(), "Vardewin  " + QString::fromStdString((datos.path() / "ies2004").string()).toLower());
    EXPECT_EQ(Usados(TipoRecurso::Profe), 2);
    EXPECT_EQ(Usados(TipoRecurso::Grupo), 1);
    EXPECT_EQ(dialogos->ultimaCarpeta.toStdString(), programa.path().string());  // no data folder yet
    // The working tables mirror the data set.
    EXPECT_FALSE(ventana->findChild<QAction*>("MHist1")->data().toString().isEmpty());

    fs::path copia = datos / "copia.dat";
    dialogos->archivosGuardar.push_back(QString::fromStdString(copia.string()));
    Accion("MSalvarDatosComo")->trigger();
    fs::path escrito = datos / "copia.DAT";
    ASSERT_TRUE(fs::exists(escrito));
    EXPECT_EQ(ventana->NombreDatos(), "copia");

    // Reopened: the same data set, written again byte for byte; the recent
    // list names both files.
    AbrirDatos(escrito);
    EXPECT_EQ(Usados(TipoRecurso::Profe), 2);
    EXPECT_EQ(Usados(TipoRecurso::Grupo), 1);
    dialogos->archivosGuardar.push_back(QString::fromStdString((datos / "otra.dat").string()));
    Accion("MSalvarDatosComo")->trigger();
    EXPECT_TRUE(test::readFileBytes(datos / "otra.DAT") == test::readFileBytes(escrito));
    AbrirDatos(escrito);
    EXPECT_EQ(ventana->findChild<QAction*>("MHist1")->data().toString().toStdString(), escrito.string());
    EXPECT_TRUE(ventana->findChild<QAction*>("MHist2")->isVisible());
    // The next open starts in the remembered data folder.
    AbrirDatos(original);
    EXPECT_EQ(dialogos->ultimaCarpeta.toStdString(), datos.path().string());
}

TEST_F(ArchivosTest, ADamagedDataSetIsRefusedAndTheOpenOneStays) {
    Abrir();
    fs::path bueno = Copia("BUENO.DAT");
    AbrirDatos(bueno);
    ASSERT_TRUE(dialogos->cajas.empty());
    const int profes = Usados(TipoRecurso::Profe);
    std::string bytes = test::readFileBytes(bueno);
    fs::path malo = datos / "MALO.DAT";
    test::writeFileBytes(malo, bytes.substr(0, bytes.size() / 3));
    AbrirDatos(malo);
    ASSERT_EQ(dialogos->cajas.size(), 1u);
    EXPECT_EQ(dialogos->cajas[0].texto, "Archivo incompatible.");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Error);
    EXPECT_EQ(ventana->ArchivoDatos(), bueno.string());
    EXPECT_EQ(ventana->NombreDatos(), "BUENO");
    EXPECT_EQ(Usados(TipoRecurso::Profe), profes);
    EXPECT_TRUE(ventana->MarcoDatos);
    EXPECT_EQ(ventana->windowTitle(), "Vardewin  " + QString::fromStdString((datos.path() / "bueno").string()).toLower());
    // A later save writes the data set that was open, into its own file.
    Accion("MSalvarDatos")->trigger();
    EXPECT_TRUE(test::readFileBytes(malo) == bytes.substr(0, bytes.size() / 3));
}

TEST_F(ArchivosTest, ClosingWithChangesAsksAndCancelKeepsTheWindow) {
    Abrir();
    AbrirDatos(Copia("IES.DAT"));
    ventana->Datos.DatosModificados = 1;
    dialogos->respuestas = {Respuesta::Cancelar};
    EXPECT_FALSE(ventana->close());
    ASSERT_EQ(dialogos->cajas.size(), 1u);
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNoCancelar);
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Pregunta);
    EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("Archivo actual (IES) ha sido modificado. ¿Salvar?"));
    dialogos->respuestas = {Respuesta::No};
    EXPECT_TRUE(ventana->close());
}

TEST_F(ArchivosTest, ClosingAsksAlsoForAChangedSolutionAndYesSaves) {
    Abrir();
    fs::path p = Copia("IES.DAT");
    AbrirDatos(p);
    ventana->Datos.SolucionModificada = 1;
    fs::remove(p);
    dialogos->respuestas = {Respuesta::Si};
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(fs::exists(p));
}

TEST_F(ArchivosTest, ADeclinedSaveKeepsTheProgramRunning) {
    Abrir();
    Accion("MNuevosdatos0")->trigger();
    ventana->Datos.DatosModificados = 1;
    // Yes to saving, then No to keeping the name ANONIMO: nothing was saved.
    dialogos->respuestas = {Respuesta::Si, Respuesta::No};
    EXPECT_FALSE(ventana->close());
    EXPECT_FALSE(fs::exists(programa / "anonimo.dat"));
}

TEST_F(ArchivosTest, KeptStatesAreWrittenListedAndRestored) {
    Abrir();
    fs::path p = Copia("IES.DAT");
    AbrirDatos(p);
    Accion("MSalvarestadoactual")->trigger();
    Accion("MSalvarestadoactual")->trigger();
    EXPECT_TRUE(fs::exists(datos / "IES.V01"));
    EXPECT_TRUE(fs::exists(datos / "IES.V02"));
    QStringList lineas;
    dialogos->alEjecutar = [&](QDialog* d) {
        EXPECT_EQ(d->objectName(), "FormEstados");
        auto* lista = d->findChild<QListWidget*>("ListBoxEstados");
        for (int i = 0; i < lista->count(); ++i) lineas << lista->item(i)->text();
        lista->setCurrentRow(static_cast<int>(lineas.indexOf(QRegularExpression("^02   .*"))));
        d->findChild<QPushButton*>("BRecuperar")->click();
        return d->result();
    };
    Accion("MRecuperarEstadosAnteriores")->trigger();
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(QRegularExpression("^0[12]   \\d{4}-\\d{2}-\\d{2}  \\d{2}:\\d{2}:\\d{2}$").match(lineas[0]).hasMatch())
        << lineas[0].toStdString();
    // The kept state is now the file saves write to; the title keeps the name.
    EXPECT_EQ(fs::path(ventana->ArchivoDatos()).filename(), "IES.V02");
    EXPECT_TRUE(ventana->MarcoDatos);
}

TEST_F(ArchivosTest, NewSolutionRebuildsTheSessionsAfterTheQuestions) {
    Abrir();
    AbrirDatos(Copia("IES.DAT"));
    dialogos->cajas.clear();
    dialogos->respuestas = {Respuesta::No};  // "continue?" answered No: nothing happens
    ventana->Datos.HaySolucion = 0;
    Accion("MNuevaSol")->trigger();
    ASSERT_EQ(dialogos->cajas.size(), 1u);
    EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8("La solución actual será eliminada. ¿Continuar?"));
    EXPECT_EQ(ventana->Datos.HaySolucion, 0);
    dialogos->respuestas = {Respuesta::Si};
    Accion("MNuevaSol")->trigger();
    EXPECT_EQ(ventana->Datos.HaySolucion, 1);
    EXPECT_EQ(ventana->Datos.SolucionModificada, 0);
    for (int i = 0; i <= ventana->Datos.UltimaSesion; ++i) EXPECT_EQ(ventana->Datos.ListaSesiones[i].Inicio, -1);
}

TEST_F(ArchivosTest, NewSolutionStopsWhenTheSaveDoesNotHappen) {
    Abrir();
    Accion("MNuevosdatos0")->trigger();
    ventana->Datos.SolucionModificada = 1;
    dialogos->cajas.clear();
    // Yes to saving, No to the name ANONIMO: the solution is not discarded.
    dialogos->respuestas = {Respuesta::Si, Respuesta::No, Respuesta::Si};
    Accion("MNuevaSol")->trigger();
    EXPECT_EQ(dialogos->cajas.size(), 2u);
    EXPECT_EQ(ventana->Datos.SolucionModificada, 1);
}

}  // namespace
}  // namespace vardes::ui::prueba
