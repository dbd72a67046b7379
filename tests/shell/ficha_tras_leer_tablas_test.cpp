// The record page shown keeps following its record through the commands that
// copy every working table into the model (a run, a reorganisation, a run its
// checks refuse): a code typed in the form and left there when the command
// is chosen, or typed afterwards, reaches the record and its lines in memory,
// and the lines below the form are still the record's.
#include <QLineEdit>
#include <QTabBar>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

using FichaTrasLeerTablas = VentanaGeneracion;

struct Pagina {
  PaginaDatos pagina;
  TipoRecurso tipo;
  const char* caja;
  const char* rejilla;
};
const Pagina PAGINAS[] = {
    {PaginaDatos::Profes, TipoRecurso::Profe, "wwDBEditAbrevProf", "DBGridAsigProf"},
    {PaginaDatos::Grupos, TipoRecurso::Grupo, "wwDBEditAbrevGrup", "DBGridAsigGrup"},
    {PaginaDatos::Aulas, TipoRecurso::Aula, "wwDBEditAbrevAula", "DBGridAsigAula"},
};

TEST_F(FichaTrasLeerTablas, ElCodigoTecleadoLlegaAlRegistro) {
  struct Camino {
    const char* nombre;
    bool nuevos;        // a new data set (whose checks refuse a run), else a placed school
    const char* orden;  // the command that copies the tables into the model
    bool antes;         // the code typed before the command and left in its box
  };
  const Camino caminos[] = {
      {"Reorganizar", false, "MReorganizarSistema", false},
      {"Poner todas, refused by the checks", true, "MPonerTodas", false},
      {"typed, then Poner todas", false, "MPonerTodas", true},
      {"typed, then No colocadas", false, "MPonerNoColocadas", true},
      {"typed, then Mover no condicionadas", false, "MMoverNoCondic", true},
  };
  for (const Camino& c : caminos)
    for (const Pagina& p : PAGINAS) {
      SCOPED_TRACE(std::string(c.nombre) + " on page " + std::to_string(static_cast<int>(p.pagina)));
      if (c.nuevos) {
        Abrir().resize(1280, 800);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        Accion("MNuevosdatos0")->trigger();
      } else {
        auto escuela = EscuelaColocada(6, 5);
        const fs::path dat = datos.path() / "ESCUELA.DAT";
        ASSERT_TRUE(EscribirArchivoDatos(*escuela, dat));
        AbrirConDatos(dat);
      }
      auto* marco = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
      ASSERT_NE(marco, nullptr);
      QTabBar* b = marco->Paginas()->tabBar();
      QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(static_cast<int>(p.pagina)).center());
      ASSERT_EQ(marco->PaginaActual(), p.pagina);
      auto* caja = ventana->findChild<QLineEdit*>(p.caja);
      ASSERT_NE(caja, nullptr);
      auto teclear = [&](const QString& texto, bool intro = true) {
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
        if (intro) QTest::keyClick(caja, Qt::Key_Return);
        QApplication::processEvents();
      };
      // The new data set gets its first record typed on the empty form.
      if (c.nuevos) teclear("PRIMERO");
      Modelo& m = ventana->Datos;
      ASSERT_GT(m.NumRecursos(p.tipo), 0);
      const std::string antes(text::fieldView(m.Lista(p.tipo)[0].Abrev));
      auto lineasCon = [&](std::string_view codigo) {
        int n = 0;
        for (int i = 0; i < m.NumAsig; ++i) {
          const TAsig& a = m.ListaAsig[i];
          if (a.Id == VACIO) continue;
          n += (p.tipo == TipoRecurso::Profe   ? text::fieldView(a.Prof)
                : p.tipo == TipoRecurso::Grupo ? text::fieldView(a.Grup)
                                               : text::fieldView(a.Aula[0])) == codigo;
        }
        return n;
      };
      const int lineas = lineasCon(antes);
      auto* rejilla = marco->findChild<RejillaDatos*>(p.rejilla);
      ASSERT_NE(rejilla, nullptr);

      dialogos->alEjecutar = [&](QDialog* d) {
        if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
        return int(QDialog::Rejected);
      };
      // The first record's code typed over, before or after the command: the
      // record and its lines follow.
      if (c.antes) teclear("NUEVO1", false);
      Accion(c.orden)->trigger();
      QApplication::processEvents();
      if (!c.antes) {
        ASSERT_EQ(marco->PaginaActual(), p.pagina);
        teclear("NUEVO1");
      }
      EXPECT_EQ(text::fieldView(m.Lista(p.tipo)[0].Abrev), "NUEVO1");
      EXPECT_EQ(lineasCon("NUEVO1"), lineas);
      EXPECT_EQ(lineasCon(antes), 0);
      // The grid below the form shows the record's lines only.
      if (!c.antes) {
        rejilla->Modelo().Refrescar();
        EXPECT_EQ(rejilla->Modelo().rowCount(), lineas);
      }
      ventana.reset();
    }
}

}  // namespace
}  // namespace vardes::ui::prueba
