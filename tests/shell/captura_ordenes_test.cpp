// Screenshots of the windows the main window's commands open, on a school of
// 6 days and 11 periods whose teachers and groups have codes of ten letters
// and accented names: the cross-table page in a window of 1280 x 800, the
// question of "Reemplazar todo" over the find window, the lines renumbered
// after "Suprimir línea", the session inspector on a list page, the first
// step of the generation wizard on a complete timetable and the lines after a
// "Reemplazar todo" that empties a pattern. Disabled in the
// ordinary run; tests/screenshot_commands.sh runs it under Xvfb with
// VARDES_CAPTURA (the PNG files' prefix).
#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest/QTest>
#include <map>
#include <string>

#include "core/archivo_datos.h"
#include "core/ui/form_buscar.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "generation/ui/form_asistente_generar.h"
#include "platform/text.h"
#include "solution/ui/contexto.h"
#include "solution/ui/form_info_sesion.h"
#include "solution/ui/rejilla_horario.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_escuela.h"

namespace vardes::ui::prueba {
namespace {

using test::Esperar;

// Codes of ten letters made from the names (Windows-1252, accents kept; the
// groups' with "Ñ" and "Á"), each one unique; the lines follow their teachers
// and groups.
void CodigosDeDiezLetras(Modelo& m) {
  for (TipoRecurso tipo : {TipoRecurso::Profe, TipoRecurso::Grupo}) {
    std::map<std::string, std::string> nuevos;
    TRecurso* lista = m.Lista(tipo);
    for (int i = 0; i < m.NumRecursos(tipo); ++i) {
      TRecurso& r = lista[i];
      if (r.Id == VACIO) continue;
      const std::string base = tipo == TipoRecurso::Profe
                                   ? std::string(text::fieldView(r.Nombre))
                                   : "GRUPO" + std::string(text::fieldView(r.Abrev)) + "\xD1\xC1";
      std::string codigo;
      for (char c : base)
        if (c != ' ' && c != '.' && codigo.size() < 10) codigo += text::toUpper1252(c);
      while (codigo.size() < 10) codigo += 'X';
      const std::string sufijo = std::to_string(i);
      codigo.replace(10 - sufijo.size(), sufijo.size(), sufijo);
      nuevos[std::string(text::fieldView(r.Abrev))] = codigo;
      text::copyToField(r.Abrev, codigo);
    }
    for (int a = 0; a < m.NumAsig; ++a) {
      TAsig& l = m.ListaAsig[a];
      if (l.Id == VACIO) continue;
      auto& campo = tipo == TipoRecurso::Profe ? l.Prof : l.Grup;
      if (auto it = nuevos.find(std::string(text::fieldView(campo))); it != nuevos.end())
        text::copyToField(campo, it->second);
    }
  }
}

class CapturaOrdenes : public CapturaVentana {
 protected:
  // The school written and opened in the main window over the whole screen.
  TMainForm& AbrirEscuela() {
    prefijo = qEnvironmentVariable("VARDES_CAPTURA");
    EXPECT_FALSE(prefijo.isEmpty()) << "VARDES_CAPTURA names the PNG files' prefix";
    // VARDES_CAPTURA_HORAS gives another day (a long one of 12 periods makes
    // the preference panel scroll).
    const int horas = qEnvironmentVariableIntValue("VARDES_CAPTURA_HORAS");
    auto m = EscuelaSeisDias(horas > 0 ? horas : 11, true);
    CodigosDeDiezLetras(*m);
    m->PrGrAs = 1;
    const std::filesystem::path archivo = raiz / "CENTRO.DAT";
    EXPECT_TRUE(EscribirArchivoDatos(*m, archivo));
    return AbrirPantallaCompleta(QString::fromStdString(archivo.string()));
  }
};

TEST_F(CapturaOrdenes, DISABLED_CapturaOrdenesVentana) {
  TMainForm& v = AbrirEscuela();
  Esperar(500);
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);

  // The cross-table page with a line current: the window stays on the
  // screen, the preference panel's four week grids scroll.
  marco->IrAPagina(PaginaDatos::PGA);
  if (auto* tabla = marco->findChild<QTableView*>("OvcTablePGA"))
    QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, tabla->visualRect(tabla->model()->index(1, 1)).center());
  Capturar("pga");

  // "Reemplazar todo" on the lines' teacher column: its question comes up
  // over the find window (drawn as the program's message box draws it).
  marco->IrAPagina(PaginaDatos::Asig);
  auto* lineas = marco->findChild<RejillaDatos*>("DBGridAsig");
  ASSERT_NE(lineas, nullptr);
  lineas->setCurrentIndex(lineas->Modelo().index(3, lineas->Modelo().ColumnaDe("PROF")));
  lineas->setFocus();
  marco->MBuscarClick();
  TFormBuscar* buscar = marco->FormBuscar();
  ASSERT_NE(buscar, nullptr);
  const QString profe = lineas->Modelo().Texto(3, lineas->Modelo().ColumnaDe("PROF")).trimmed();
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText(profe);
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(profe);
  dialogos->alMostrar = [this](const DialogosPrueba::Caja& c) {
    QMessageBox caja(QMessageBox::Question, c.titulo, c.texto, QMessageBox::Yes | QMessageBox::No, c.padre);
    caja.show();
    Capturar("reemplazar_todo");
  };
  dialogos->respuestas = {Respuesta::No};
  buscar->findChild<QPushButton*>("BReemplazaTodo")->click();
  dialogos->alMostrar = nullptr;
  marco->OcultarBuscar();

  // The second line deleted: the lines are numbered 1, 2, 3 ... again.
  lineas->setCurrentIndex(lineas->Modelo().index(1, lineas->Modelo().ColumnaDe("ASIG")));
  Accion("MSuprimirLinea")->trigger();
  Capturar("suprimir_linea");

  // The session inspector on the placed sessions' list.
  auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_GRUPO);
  Esperar(300);
  RejillaHorario* rejilla = soluc->RejillaActual();
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
  soluc->PageControl->setCurrentWidget(soluc->TabColocadas);
  Esperar(300);
  soluc->DBGridInformesEnter();
  Capturar("inspector_lista");

  // The wizard's first step on a timetable without unplaced sessions.
  dialogos->alEjecutar = [this](QDialog* d) {
    if (auto* w = qobject_cast<TFormAsistenteGenerar*>(d)) {
      w->show();
      w->FormActivate();
      Capturar("asistente");
    }
    return int(QDialog::Rejected);
  };
  Accion("MAsistenteGenerar")->trigger();
  dialogos->alEjecutar = nullptr;

  // "Reemplazar todo" emptying the current line's pattern, answered Yes: the
  // current row shows its pattern empty, as every other row it matched.
  marco->IrAPagina(PaginaDatos::Asig);
  const int sesi = lineas->Modelo().ColumnaDe("SESI");
  lineas->setCurrentIndex(lineas->Modelo().index(3, sesi));
  lineas->setFocus();
  marco->MBuscarClick();
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText(lineas->Modelo().Texto(3, sesi).trimmed());
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText("");
  dialogos->respuestas = {Respuesta::Si};
  buscar->findChild<QPushButton*>("BReemplazaTodo")->click();
  marco->OcultarBuscar();
  Capturar("sesiones_vaciadas");
}

}  // namespace
}  // namespace vardes::ui::prueba
