// Screenshots of every window of the organizer on a school year of real size
// (six courses, a few hundred students placed into groups). Disabled in the
// ordinary run; tests/screenshot_organizer.sh runs it under Xvfb with
// VARDES_CAPTURAS naming the folder for the PNG files.
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>

#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "organizer/importar.h"
#include "organizer/tablas.h"
#include "organizer/ui/organizar_form.h"
#include "platform/text.h"
#include "tests/organizer/apoyo/centro_grupos.h"
#include "tests/organizer/apoyo/curso_organizador.h"
#include "tests/organizer/prueba_grupos.h"
#include "tests/organizer/ui/prueba_ventanas.h"
#include "tests/support/esperar.h"

namespace vardes::grupos::ui::prueba {
namespace {

using test::Esperar;

// The scripted answers, and every message box also shown for real, where the
// program shows it, and photographed.
class DialogosFoto : public DialogosPrueba {
 public:
  std::function<void(const QString&)> fotografiar;
  inline static int n = 0;  // numbered across the tests of a run

  bool Mensaje(QWidget* padre, const QString& texto, const QString& titulo, BotonesGrupos b, IconoGrupos i) override {
    Mostrar(padre, texto, titulo);
    return DialogosPrueba::Mensaje(padre, texto, titulo, b, i);
  }
  RespuestaGrupos PreguntarSiNoCancelar(QWidget* padre, const QString& texto, const QString& titulo) override {
    Mostrar(padre, texto, titulo);
    return DialogosPrueba::PreguntarSiNoCancelar(padre, texto, titulo);
  }

 private:
  void Mostrar(QWidget* padre, const QString& texto, const QString& titulo) {
    QMessageBox caja(padre);
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    caja.show();
    AbrirBajoLaBarra(&caja);
    if (fotografiar) fotografiar(QString("mensaje_%1").arg(++n, 2, 10, QChar('0')));
  }
};

class CapturaTest : public VentanasPrueba {
 protected:
  void SetUp() override {
    VentanasPrueba::SetUp();
    auto foto = std::make_shared<DialogosFoto>();
    foto->fotografiar = [this](const QString& nombre) { Captura(nombre); };
    dialogos = foto;
  }
  void Captura(const QString& nombre) {
    Esperar(400);
    QPixmap p = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(p.save(carpeta + "/" + nombre + ".png", "PNG")) << nombre.toStdString();
  }
  // A modal dialog is shown for a moment and photographed, then cancelled.
  std::function<int(QDialog*)> Fotografiar(const QString& nombre, std::function<void(QDialog*)> antes = {},
                                           int resultado = QDialog::Rejected) {
    return [this, nombre, antes, resultado](QDialog* d) {
      if (antes) antes(d);
      d->show();
      AbrirBajoLaBarra(d);  // as the program's own dialogs place it
      Captura(nombre);
      d->hide();
      return resultado;
    };
  }
  QString carpeta = qEnvironmentVariable("VARDES_CAPTURAS");
};

TEST_F(CapturaTest, DISABLED_Ventanas) {
  ASSERT_FALSE(carpeta.isEmpty()) << "VARDES_CAPTURAS names the folder for the screenshots";
  grupos::prueba::OpcionesCentro o;
  o.Cursos = 6;
  o.AlumnosPorCurso = 72;
  grupos::prueba::EscribirCentro(vtemp, o);
  const fs::path datos = programa.path() / "2024-25";
  ImportarDatos(vtemp, datos);
  grupos::prueba::RepartirEnGrupos(datos);
  fs::create_directories(programa.path() / "2023-24");

  TControlaForm& c = Abrir();
  c.show();
  Captura("00_inicio");
  dialogos->ejecuciones.push_back(Fotografiar("01_datos"));
  c.BSiguienteClick();  // step 1, cancelled
  dialogos->ejecuciones.push_back([this](QDialog* d) {
    dialogos->ejecuciones.push_back(Fotografiar(
        "02_seleccionar_datos", [](QDialog* l) { l->findChild<QListWidget*>("ListBox1")->setCurrentRow(1); },
        QDialog::Accepted));
    d->findChild<QAbstractButton*>("BSelec")->click();
    return d->result();
  });
  c.IrA(PasoDatos);
  Captura("03_cursos");
  // The "Ir a ..." menu, under its button.
  c.findChild<QAbstractButton*>("BIrA")->click();
  Captura("03_menu_ir_a");
  c.findChild<QMenu*>("PopupMenuControla")->hide();
  c.BSiguienteClick();
  Captura("04_alumnos");
  c.BSiguienteClick();
  Captura("05_asignaturas_curso");
  for (int paso : {PasoNomAsg, PasoProfes, PasoGrupos, PasoAulas}) {
    c.IrA(paso);
    Captura(QString("06_lado_%1").arg(paso));
  }
  dialogos->ejecuciones.push_back(Fotografiar("07_exportar"));
  c.IrA(PasoExportar);
  // Its end is said in a box, which names a teacher the exchange folder lost
  // after the import (a transfer tool wrote PROFT anew without its first row).
  {
    dbf::Table t(dbf::Table::resolve(vtemp / "PROFT.DBF"), dbf::OpenMode::Exclusive);
    t.first();
    t.deleteRow();
    t.pack();
  }
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  c.IrA(PasoExportar);
  dialogos->Textos();
  // In a folder that keeps no whole codes, a subject two exchange rows now
  // share the name and long code of leaves its classes out: the box says so.
  BorrarArchivosTabla(datos, CODIGOS);
  CrearTablas(datos);
  grupos::prueba::Anadir(vtemp, "ASIGNOMT",
                         {{"COD", "FRA2"}, {"CODLARGO", "FRA01"}, {"NOMBRE", text::utf8ToCp1252("Francés")}});
  dialogos->ejecuciones.push_back(Pulsar("BOK"));
  c.IrA(PasoExportar);
  dialogos->Textos();
  dialogos->ejecuciones.push_back(Fotografiar("08_configurar_listado", {}, QDialog::Accepted));
  dialogos->ejecuciones.push_back([this](QDialog* d) {
    d->resize(900, 700);
    return Fotografiar("09_vista_previa_listado")(d);
  });
  c.IrA(PasoListados);
  for (const QString& t : dialogos->Textos()) ADD_FAILURE() << t.toStdString();
  // An import over the open year asks first (Cancel the default, answered No);
  // one into a new folder opens it, and the courses window starts on its course.
  dialogos->textos.push_back("2024-25");
  dialogos->respuestas.push_back(false);
  dialogos->ejecuciones.push_back(Pulsar("BImportar"));
  c.IrA(PasoDatos);
  dialogos->textos.push_back("2025-26");
  dialogos->ejecuciones.push_back(Pulsar("BImportar"));
  c.IrA(PasoDatos);
  c.IrA(PasoCursos);
  Captura("20_cursos_tras_importar");
  dialogos->Textos();
}

// The types window and the automatic organizer's run window on a course of
// 360 students with 20 option subjects: the types, a transfer, the run at its
// start, half way and at its end, and the course organized.
TEST_F(CapturaTest, DISABLED_TiposYOrganizacion) {
  ASSERT_FALSE(carpeta.isEmpty()) << "VARDES_CAPTURAS names the folder for the screenshots";
  const fs::path datos = programa.path() / "2024-25";
  grupos::prueba::OpcionesCurso o;
  o.Alumnos = 360;
  o.Optativas = 20;
  const std::string tnc = grupos::prueba::EscribirCursoOrganizador(datos, o).TNC;
  TControlaForm& c = Abrir();
  c.show();
  c.CambiarCarpeta(datos);
  c.Estado().Curso = {"D", "BAC", "1", tnc};
  c.IrA(PasoTipos);
  QWidget* tipos = Ventana();
  ASSERT_TRUE(tipos);
  tipos->findChild<QPushButton*>("BCalcularTipos")->click();
  auto* vista = tipos->findChild<QTreeWidget*>("ODBRVTipos");
  for (int i = 0; i < 3 && i < vista->topLevelItemCount(); ++i) vista->expandItem(vista->topLevelItem(i));
  vista->setCurrentItem(vista->topLevelItem(0)->child(0));
  Captura("10_tipos");
  dialogos->ejecuciones.push_back(Fotografiar("11_trasladar"));
  tipos->findChild<QPushButton*>("BTrasladarAbajo")->click();
  dialogos->ejecuciones.push_back([this](QDialog* d) {
    d->show();
    Captura("12_organizar_inicio");
    bool mitad = false;
    QObject::connect(qobject_cast<TFormOrganizar*>(d), &TFormOrganizar::Avance, d, [&](int total, int sinColocar) {
      if (mitad || sinColocar > total / 2) return;
      mitad = true;
      Captura("13_organizar_mitad");
    });
    d->findChild<QAbstractButton*>("BOrganizarTodos")->click();
    Captura("14_organizar_fin");
    d->findChild<QAbstractButton*>("BSalir")->click();
    return d->result();
  });
  tipos->findChild<QPushButton*>("BOrgAuto")->click();
  auto* grupos = tipos->findChild<QTreeWidget*>("ODBRVTipGrup");
  for (int i = 0; i < 2 && i < grupos->topLevelItemCount(); ++i) grupos->expandItem(grupos->topLevelItem(i));
  grupos->setCurrentItem(grupos->topLevelItem(0)->child(0));
  Captura("15_tipos_organizados");
  dialogos->ejecuciones.push_back(Fotografiar("16_editor_tipos_en_grupos"));
  tipos->findChild<QPushButton*>("BEditarTipGrup")->click();
  dialogos->ejecuciones.push_back(Fotografiar("17_editor_tipos"));
  tipos->findChild<QPushButton*>("BEditarTipos")->click();
  for (const QString& t : dialogos->Textos()) ADD_FAILURE() << t.toStdString();
  // One student of a row back to the types, then into another group by hand.
  grupos->setCurrentItem(grupos->topLevelItem(0)->child(0));
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QSpinBox*>("SENumero")->setValue(1);
    return Pulsar("BOK")(d);
  });
  tipos->findChild<QPushButton*>("BTrasladarArriba")->click();
  for (int i = 0; i < vista->topLevelItemCount(); ++i)
    for (int h = 0; h < vista->topLevelItem(i)->childCount(); ++h)
      if (vista->topLevelItem(i)->child(h)->text(1) == "1") vista->setCurrentItem(vista->topLevelItem(i)->child(h));
  Captura("18_tipos_uno_sin_grupo");
  // Without a group typed: said in a box, the dialog stays open until cancelled.
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QLineEdit*>("EdGrupo")->clear();
    d->findChild<QAbstractButton*>("BOK")->click();
    if (d->result() != QDialog::Accepted) d->findChild<QAbstractButton*>("BCancelar")->click();
    return d->result();
  });
  tipos->findChild<QPushButton*>("BTrasladarAbajo")->click();
  // Into a full group: refused, said in a box; then into the group it came from.
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QLineEdit*>("EdGrupo")->setText("D");
    return Pulsar("BOK")(d);
  });
  tipos->findChild<QPushButton*>("BTrasladarAbajo")->click();
  dialogos->ejecuciones.push_back([](QDialog* d) {
    d->findChild<QLineEdit*>("EdGrupo")->setText("A");
    return Pulsar("BOK")(d);
  });
  tipos->findChild<QPushButton*>("BTrasladarAbajo")->click();
  Captura("19_tipos_trasladado");
  // A row of the types deleted in their editor: its students stay in their type, as a box says.
  dialogos->ejecuciones.push_back([this](QDialog* d) {
    auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipos");
    emit r->Entrada();
    r->setCurrentIndex(r->model()->index(0, 0));
    Accion("Suprime")->trigger();
    d->findChild<QAbstractButton*>("BCerrar")->click();
    return d->result();
  });
  tipos->findChild<QPushButton*>("BEditarTipos")->click();
  Captura("19_tipos_tras_suprimir");
  tipos->findChild<QPushButton*>("BCalcularTipos")->click();  // "Borrar tipos?", cancelled
  dialogos->Textos();
  // A row of the types in groups deleted and put back in their editor.
  grupos->setCurrentItem(grupos->topLevelItem(0));
  dialogos->ejecuciones.push_back([this](QDialog* d) {
    auto* r = d->findChild<RejillaGrupos*>("wwDBGridTipGrup");
    emit r->Entrada();
    r->setCurrentIndex(r->model()->index(0, 0));
    Accion("Suprime")->trigger();
    r->setCurrentIndex(r->model()->index(0, 0));
    Accion("Recupera")->trigger();
    return Fotografiar("20_editor_fila_recuperada")(d);
  });
  tipos->findChild<QPushButton*>("BEditarTipGrup")->click();
  Captura("21_tipos_tras_recuperar");
  // A placed student deleted in "3 - Alumnos", the window left, and put back.
  c.IrA(PasoAlumnos);
  RejillaGrupos* alumnos = Rejilla("DBGridAlum");
  emit alumnos->Entrada();
  alumnos->setCurrentIndex(alumnos->model()->index(0, 3));
  Accion("Suprime")->trigger();
  c.IrA(PasoTipos);
  c.IrA(PasoAlumnos);
  alumnos = Rejilla("DBGridAlum");
  emit alumnos->Entrada();
  alumnos->setCurrentIndex(alumnos->model()->index(0, 3));
  Accion("Recupera")->trigger();
  Captura("22_alumno_recuperado");
  // Its place, given meanwhile to a student who had none, is named if the group is full.
  c.IrA(PasoTipos);
  dialogos->Textos();
}

}  // namespace
}  // namespace vardes::grupos::ui::prueba
