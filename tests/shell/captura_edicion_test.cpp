// Screenshots of line edits and a record deletion on a real-size placed
// school: the message that names the sessions an edit took off, the cross
// table after a line was cut and pasted back, the message of a deleted room
// and the timetable right after it. Disabled in the ordinary run;
// tests/screenshot_edicion.sh runs it under Xvfb with VARDES_CAPTURA (the PNG
// files' prefix) and VARDES_CAPTURA_DATOS (a placed data set). Beside the
// pictures it checks that no session of a line the step did not touch moved.
#include <QAction>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <set>

#include "core/colocacion.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tables/modulo.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_lineas.h"

namespace vardes::ui::prueba {
namespace {

using CapturaEdicion = CapturaVentana;

// Every line's placed cells.
std::vector<std::multiset<int>> Celdas(const Modelo& m) {
  std::vector<std::multiset<int>> v;
  for (int k = 0; k < m.NumAsig; ++k) v.push_back(IniciosDeLinea(m, k));
  return v;
}

// The lines whose cells differ, but those of `tocadas`.
std::vector<int> Movidas(const Modelo& m, const std::vector<std::multiset<int>>& antes, std::set<int> tocadas) {
  std::vector<int> v;
  const auto ahora = Celdas(m);
  for (int k = 0; k < static_cast<int>(std::min(antes.size(), ahora.size())); ++k)
    if (!tocadas.count(k) && ahora[static_cast<std::size_t>(k)] != antes[static_cast<std::size_t>(k)]) v.push_back(k);
  return v;
}

TEST_F(CapturaEdicion, DISABLED_CapturaQuitadasNombradas) {
  TMainForm& v = AbrirDatosCaptura();
  Modelo& m = v.Datos;
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  if (!v.ListaMarcoSoluc[0]) v.AbrirMarcoSoluc();
  // Some rings fixed and some taken off, as a timetable being finished has.
  for (int s = 0, k = 0; s <= m.UltimaSesion; ++s) {
    TSesion& x = m.ListaSesiones[s];
    if (!SesionReal(x) || x.Inicio < 0 || PrimeraDelBloque(m, s) != s) continue;
    if (++k % 11 == 0)
      QuitarSesion(m, s);
    else if (k % 7 == 0)
      for (int i = 0; i <= m.UltimaSesion; ++i)
        if (MismoBloque(m, i, s)) m.ListaSesiones[i].Marcas |= MARCA_FIJA;
  }
  // The message boxes drawn as the program draws them, each captured.
  int caja = 0;
  dialogos->alMostrar = [&](const DialogosPrueba::Caja& c) {
    if (c.botones != Botones::Aceptar) return;
    QMessageBox mensaje(QMessageBox::Warning, c.titulo, c.texto, QMessageBox::Ok, c.padre);
    mensaje.show();
    Capturar(QString("mensaje_%1").arg(++caja));
  };

  // A placed line's teacher becomes one who teaches at one of its cells.
  marco->IrAPagina(PaginaDatos::Asig);
  auto* lineas = marco->findChild<RejillaDatos*>("DBGridAsig");
  ASSERT_NE(lineas, nullptr);
  int linea = -1, profe = -1;
  for (int k = 0; k < m.NumAsig && linea < 0; ++k) {
    const std::multiset<int> celdas = IniciosDeLinea(m, k);
    if (celdas.size() < 2 || m.ListaAsig[k].NCon != int16_t(VACIO)) continue;
    for (int p = 0; p < m.NumProfes && linea < 0; ++p) {
      if (p == m.ListaAsig[k].IndProfe || m.ListaProfes[p].Id == VACIO) continue;
      int ocupadas = 0;
      for (int c : celdas) ocupadas += m.ListaProfes[p].Ocupacion[c] >= 0;
      if (ocupadas == 1) {
        linea = k;
        profe = p;
      }
    }
  }
  ASSERT_GE(linea, 0);
  const auto antes = Celdas(m);
  int fila = -1;
  for (int i = 0; i < lineas->Tabla().rowCount() && fila < 0; ++i)
    if (lineas->Tabla().rowAt(i).asInt("ID") == linea) fila = i;
  ASSERT_GE(fila, 0);
  lineas->scrollTo(lineas->Modelo().index(fila, 1));
  EscribirEnCelda(lineas, fila, "PROF", QString::fromStdString(text::cp1252ToUtf8(m.ListaProfes[profe].Abrev)));
  EXPECT_EQ(IniciosDeLinea(m, linea).size() + 1, antes[static_cast<std::size_t>(linea)].size());
  EXPECT_EQ(Movidas(m, antes, {linea}), std::vector<int>{});
  Capturar("linea_editada");

  // The cross table: a placed line cut and pasted back into its cell.
  const auto antesCuadro = Celdas(m);
  marco->IrAPagina(PaginaDatos::PGA);
  auto* pga = marco->findChild<TPaginaPGA*>();
  ASSERT_NE(pga, nullptr);
  ESPERAR_QUE(pga->Cuadro().NumFilas() > 0);
  auto* tabla = v.findChild<QAbstractItemView*>("OvcTablePGA");
  int cortada = -1;
  QModelIndex celda;
  for (int r = 0; r < tabla->model()->rowCount() && cortada < 0; ++r)
    for (int c = 0; c < tabla->model()->columnCount() && cortada < 0; ++c) {
      const int32_t l = pga->Cuadro().Celda(r + 1, c + 1);
      if (l != VACIO && !IniciosDeLinea(m, l).empty()) {
        cortada = l;
        celda = tabla->model()->index(r, c);
      }
    }
  ASSERT_GE(cortada, 0);
  tabla->scrollTo(celda);
  auto clic = [&] {
    const QPoint p = tabla->visualRect(celda).center();
    QTest::mousePress(tabla->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(tabla->viewport(), Qt::LeftButton, {}, p);
  };
  clic();
  ESPERAR_IGUAL(pga->LineaActiva(), cortada);
  v.findChild<QAction*>("MCortar")->trigger();
  clic();
  v.findChild<QAction*>("MPegar")->trigger();
  ESPERAR_QUE(pga->LineaActiva() != VACIO);
  EXPECT_EQ(IniciosDeLinea(m, pga->LineaActiva()), antesCuadro[static_cast<std::size_t>(cortada)]);
  EXPECT_EQ(Movidas(m, antesCuadro, {cortada, pga->LineaActiva()}), std::vector<int>{});
  Capturar("cuadro_pegado");

  // The room of most placed sessions deleted, both questions answered yes.
  std::map<int, int> porAula;
  for (int s = 0; s <= m.UltimaSesion; ++s)
    if (SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio >= 0 && m.ListaSesiones[s].IndAula >= 0 &&
        m.ListaSesiones[s].IndAula < VARIOS)
      ++porAula[m.ListaSesiones[s].IndAula];
  ASSERT_FALSE(porAula.empty());
  const int aula =
      std::max_element(porAula.begin(), porAula.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  marco->IrAPagina(PaginaDatos::Aulas);
  TablaDatos& aulas = v.DataMod->TablaAula;
  QTest::mouseClick(v.findChild<QToolButton*>("wwDBNavigator3First"), Qt::LeftButton);
  for (int k = 0; k < m.NumAulas && aulas->row().asInt("ID") != aula; ++k)
    QTest::mouseClick(v.findChild<QToolButton*>("wwDBNavigator3Next"), Qt::LeftButton);
  ASSERT_EQ(aulas->row().asInt("ID"), aula);
  std::set<int> usan;
  for (int k = 0; k < m.NumAsig; ++k)
    if (m.ListaAsig[k].IndAula == aula) usan.insert(k);
  const auto antesAula = Celdas(m);
  dialogos->respuestas = {Respuesta::Si, Respuesta::Si};
  QTest::mouseClick(v.findChild<QToolButton*>("wwNavButton22"), Qt::LeftButton);
  EXPECT_EQ(Movidas(m, antesAula, usan), std::vector<int>{});
  for (int k : usan) EXPECT_TRUE(IniciosDeLinea(m, k).empty()) << k;
  // The timetable entered right after: the group of a line that lost its
  // sessions shows none of them.
  auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_GRUPO);
  RejillaHorario* rejilla = soluc->RejillaActual();
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->RectCelda(1, 1).center());
  Capturar("solucion_tras_borrar");
  dialogos->alMostrar = nullptr;

  // Saved and read again: the counts of the file are the timetable's.
  v.findChild<QAction*>("MSalvarDatos")->trigger();
  ESPERAR_IGUAL(m.DatosModificados, 0);
  auto leido = ReleerDatos(v.ArchivoDatos());
  EXPECT_EQ(ContarSesiones(*leido).Sesiones, ContarSesiones(m).Sesiones);
  EXPECT_EQ(ContarSesiones(*leido).Colocadas, ContarSesiones(m).Colocadas);
  EXPECT_EQ(DesacuerdosLineas(*leido), std::vector<std::string>{});
}

}  // namespace
}  // namespace vardes::ui::prueba
