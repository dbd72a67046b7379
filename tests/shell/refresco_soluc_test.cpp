// A run started from the main window's menu leaves the current solution
// frame up to date: its grid's commands are offered now that there is a
// solution. A placed line deleted and recovered, or duplicated, in the data
// frame keeps its placement through the rebuild on entering the solution.
#include <QAction>
#include <algorithm>
#include <string>
#include <vector>

#include "core/busquedas.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"

#include "solution/ui/marco_soluc.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_generacion.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

using RefrescoSoluc = VentanaGeneracion;

TEST_F(RefrescoSoluc, AfterARunTheCurrentFrameOffersItsGridCommands) {
  AbrirEscuela(60);
  ventana->Datos.ReorganizarAutomat = 0;
  if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
  auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(marco, nullptr);
  ventana->Datos.HaySolucion = 0;
  marco->PageControlEnter();
  QAction* cortar = marco->findChild<QAction*>("MQuitar");
  ASSERT_NE(cortar, nullptr);
  // Without a solution the short-cuts of the grid's commands do nothing.
  EXPECT_FALSE(cortar->isEnabled());
  EXPECT_TRUE(marco->findChild<QAction*>("MCopiar")->isEnabled());

  dialogos->alEjecutar = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
    return int(QDialog::Rejected);
  };
  Accion("MPonerTodas")->trigger();
  ASSERT_EQ(ventana->Datos.HaySolucion, 1);
  ASSERT_EQ(ventana->MarcoSoluc, marco);
  EXPECT_TRUE(cortar->isEnabled());
}

// The start cells of the placed sessions of the lines with these texts.
std::vector<int> Inicios(const Modelo& m, const std::string& asig, const std::string& grup, const std::string& prof) {
  std::vector<int> inicios;
  for (int i = 0; i <= m.UltimaSesion; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.Inicio < 0) continue;
    const TAsig& a = m.ListaAsig[x.IndAsig];
    if (text::fieldView(a.Asig) == asig && text::fieldView(a.Grup) == grup && text::fieldView(a.Prof) == prof)
      inicios.push_back(x.Inicio);
  }
  std::sort(inicios.begin(), inicios.end());
  return inicios;
}

TEST_F(RefrescoSoluc, APlacedLineDeletedAndRecoveredOrDuplicatedKeepsItsPlacement) {
  const std::vector<std::vector<const char*>> ordenes = {{"MSuprimirLinea", "MRecuperarLinea"}, {"MDuplicarLinea"}};
  for (const auto& orden : ordenes) {
    AbrirEscuela(60);
    if (!ventana->ListaMarcoSoluc[0]) ventana->AbrirMarcoSoluc();
    auto* marco = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
    ASSERT_NE(marco, nullptr);
    dialogos->alEjecutar = [&](QDialog* d) {
      if (auto* f = qobject_cast<TFormGenerar*>(d)) GenerarYSalir(*f);
      return int(QDialog::Rejected);
    };
    Accion("MPonerTodas")->trigger();
    Modelo& m = ventana->Datos;
    ASSERT_EQ(m.HaySolucion, 1);
    m.ReorganizarAutomat = 1;

    auto* marcoDatos = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
    ASSERT_NE(marcoDatos, nullptr);
    marcoDatos->IrAPagina(PaginaDatos::Asig);
    marcoDatos->PageControlEnter();
    auto* lineas = marcoDatos->findChild<RejillaDatos*>("DBGridAsig");
    lineas->Modelo().Refrescar();
    // The first line with placed sessions.
    int fila = -1;
    std::string asig, grup, prof;
    std::vector<int> antes;
    for (int i = 0; i < lineas->Modelo().rowCount() && antes.empty(); ++i) {
      auto texto = [&](const char* campo) {
        return text::utf8ToCp1252(lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe(campo)).toStdString());
      };
      asig = texto("ASIG");
      grup = texto("GRUP");
      prof = texto("PROF");
      antes = Inicios(m, asig, grup, prof);
      fila = i;
    }
    ASSERT_FALSE(antes.empty());
    lineas->setCurrentIndex(lineas->Modelo().index(fila, 1));
    for (const char* o : orden) Accion(o)->trigger();
    // Leaving the data for the solution rebuilds the sessions.
    marcoDatos->PageControlExit();
    marcoDatos->FormDeactivate();
    ASSERT_EQ(m.SesionesAlDia, 0);
    marco->PageControlEnter();
    EXPECT_EQ(m.SesionesAlDia, 1) << orden.front();
    EXPECT_EQ(Inicios(m, asig, grup, prof), antes) << orden.front();
    ventana.reset();
  }
}

TEST_F(RefrescoSoluc, DeletingALineOfAConnectionKeepsThePartnerSessions) {
  // A placed school of 6 days x 8 hours whose first two groups share one hour
  // in a connection.
  auto escuela = EscuelaColocada(8, 6);
  const fs::path dat = datos.path() / "CONEXION.DAT";
  ASSERT_TRUE(EscribirArchivoDatos(*escuela, dat));
  Abrir();
  ASSERT_TRUE(ventana->AbrirArchivoDatos(dat));
  Modelo& m = ventana->Datos;
  int borrada = -1, pareja = -1;
  for (int i = 0; i <= m.UltimaSesion && pareja < 0; ++i) {
    const TSesion& x = m.ListaSesiones[i];
    if (!SesionReal(x) || x.NCon == int16_t(VACIO) || x.Inicio < 0) continue;
    if (borrada < 0)
      borrada = x.IndAsig;
    else if (x.IndAsig != borrada)
      pareja = x.IndAsig;
  }
  ASSERT_GE(pareja, 0);
  const std::string nombrePareja = NombreLinea(m, pareja);
  const TAsig& b = m.ListaAsig[borrada];
  const std::string asig(text::fieldView(b.Asig)), grup(text::fieldView(b.Grup)), prof(text::fieldView(b.Prof));
  const TAsig& q = m.ListaAsig[pareja];
  const std::string asigQ(text::fieldView(q.Asig)), grupQ(text::fieldView(q.Grup)), profQ(text::fieldView(q.Prof));
  const std::vector<int> antes = Inicios(m, asigQ, grupQ, profQ);
  ASSERT_FALSE(antes.empty());

  auto* marcoDatos = qobject_cast<TMarcoDatos*>(ventana->MarcoDatos.data());
  ASSERT_NE(marcoDatos, nullptr);
  marcoDatos->IrAPagina(PaginaDatos::Asig);
  auto* lineas = marcoDatos->findChild<RejillaDatos*>("DBGridAsig");
  int fila = -1;
  for (int i = 0; i < lineas->Modelo().rowCount() && fila < 0; ++i) {
    auto texto = [&](const char* campo) {
      return text::utf8ToCp1252(lineas->Modelo().Texto(i, lineas->Modelo().ColumnaDe(campo)).toStdString());
    };
    if (texto("ASIG") == asig && texto("GRUP") == grup && texto("PROF") == prof) fila = i;
  }
  ASSERT_GE(fila, 0);
  lineas->setCurrentIndex(lineas->Modelo().index(fila, 1));
  const std::vector<int> antesBorrada = Inicios(m, asig, grup, prof);
  const std::size_t cajas = dialogos->cajas.size();
  Accion("MSuprimirLinea")->trigger();
  // The deleted line's sessions leave the timetable; the partner's, which no
  // edit touched, stay where they ran, and nothing is said.
  EXPECT_TRUE(Inicios(m, asig, grup, prof).empty());
  EXPECT_EQ(Inicios(m, asigQ, grupQ, profQ), antes);
  EXPECT_EQ(dialogos->cajas.size(), cajas) << nombrePareja;
  // Recovered, the line goes back to its place beside its connection, silently.
  Accion("MRecuperarLinea")->trigger();
  EXPECT_EQ(Inicios(m, asigQ, grupQ, profQ), antes);
  EXPECT_EQ(Inicios(m, asig, grup, prof), antesBorrada);
  EXPECT_EQ(dialogos->cajas.size(), cajas);
}

}  // namespace
}  // namespace vardes::ui::prueba
