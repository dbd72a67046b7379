#pragma once
// What the window tests of line edits check of a data set: where each line's
// sessions stand, and what disagrees between the lines, their sessions and
// the occupancy grids, in memory or as the file saved keeps it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/colocacion.h"
#include "core/modelo.h"
#include "core/ui/form_buscar.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/rejilla_datos.h"
#include "platform/text.h"
#include "shell/main_form.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tests/core/claves_prueba.h"
#include "tests/core/ui/prueba_dialogos.h"

// Lets the events run until the condition holds, and fails the test when it
// does not within five seconds (QtTest's own QTRY macros do not fail a
// GoogleTest test: they only leave the function).
#define ESPERAR_QUE(condicion) ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condicion); })) << #condicion
#define ESPERAR_IGUAL(a, b)                            \
  do {                                                 \
    (void)QTest::qWaitFor([&] { return (a) == (b); }); \
    ASSERT_EQ(a, b);                                   \
  } while (false)

namespace vardes::ui::prueba {

// The start cells of the placed sessions of the line in `linea`.
inline std::multiset<int> IniciosDeLinea(const Modelo& m, int linea) {
  std::multiset<int> v;
  for (int s = 0; s <= m.UltimaSesion; ++s)
    if (m.ListaSesiones[s].IndAsig == linea && m.ListaSesiones[s].Inicio >= 0) v.insert(m.ListaSesiones[s].Inicio);
  return v;
}

// What disagrees: every line has as many sessions as its pattern makes (a
// block of n hours is a ring of n sessions of one hour), of its subject,
// group, teacher and room; every placed session stands in the grids of its
// group and teacher, and every grid cell holds a placed session that covers
// it.
inline std::vector<std::string> DesacuerdosLineas(const Modelo& m) {
  std::vector<std::string> v;
  std::map<int, int> porLinea;
  for (int s = 0; s <= m.UltimaSesion; ++s) {
    const TSesion& x = m.ListaSesiones[s];
    if (!SesionReal(x)) continue;
    ++porLinea[x.IndAsig];
    const TAsig& a = m.ListaAsig[x.IndAsig];
    const std::string q = "session " + std::to_string(s) + " of line " + std::to_string(x.IndAsig);
    if (a.Id == VACIO) {
      v.push_back(q + ": its line is gone");
      continue;
    }
    if (x.IndGrupo != a.IndGrupo || x.IndProfe != a.IndProfe || x.IndAula != a.IndAula || x.IndNomAsg != a.IndNomAsg)
      v.push_back(q + ": not the line's group, teacher, room or subject");
    for (int c = x.Inicio; x.Inicio >= 0 && c < x.Inicio + x.Duracion; ++c)
      for (auto [tipo, e] :
           {std::pair{TipoRecurso::Grupo, GrupoEfectivo(x)}, {TipoRecurso::Profe, ProfesorEfectivo(x)}})
        if (e >= 0 && !MismoBloque(m, m.Lista(tipo)[e].Ocupacion[c], s))
          v.push_back(q + ": not in a grid at cell " + std::to_string(c));
  }
  for (TipoRecurso tipo : {TipoRecurso::Grupo, TipoRecurso::Profe})
    for (int e = 0; e < m.NumRecursos(tipo); ++e) {
      if (m.Lista(tipo)[e].Id == VACIO || !m.Lista(tipo)[e].Ocupacion) continue;
      for (int c = 0; c < m.CeldasSemana(); ++c) {
        const int s = m.Lista(tipo)[e].Ocupacion[c];
        if (s < 0) continue;
        const bool cubre = s <= m.UltimaSesion && SesionReal(m.ListaSesiones[s]) && m.ListaSesiones[s].Inicio >= 0 &&
                           c >= m.ListaSesiones[s].Inicio &&
                           c < m.ListaSesiones[s].Inicio + m.ListaSesiones[s].Duracion;
        if (!cubre) v.push_back("a grid holds session " + std::to_string(s) + " where it does not stand");
      }
    }
  for (int i = 0; i < m.NumAsig; ++i) {
    const TAsig& a = m.ListaAsig[i];
    if (a.Id == VACIO) continue;
    int sesiones = 0;
    for (const char* c = a.Sesi; *c; ++c) sesiones += *c >= '1' && *c <= '9' ? *c - '0' : 0;
    if (porLinea[i] != sesiones)
      v.push_back("line " + std::to_string(i) + ": " + std::to_string(porLinea[i]) + " sessions for pattern " +
                  text::cp1252ToUtf8(text::trimRight(text::fieldView(a.Sesi))));
  }
  return v;
}

// The data set as its file keeps it, its lines resolved.
inline std::unique_ptr<Modelo> ReleerDatos(const std::filesystem::path& archivo) {
  auto leido = std::make_unique<Modelo>();
  EXPECT_TRUE(ReservarMemoria(*leido));
  EXPECT_EQ(LeerArchivoDatos(archivo, *leido).fallo, FalloLectura::Ninguno);
  Preparacion p;
  vardes::prueba::Claves(*leido, p);
  return leido;
}

// The file saved against memory: every line with its sessions, as many
// sessions and as many placed as the timetable has, each line's placed
// where they stand in memory.
inline void ComprobarGuardado(const Modelo& m, const std::filesystem::path& archivo) {
  auto leido = ReleerDatos(archivo);
  EXPECT_EQ(DesacuerdosLineas(*leido), std::vector<std::string>{});
  EXPECT_EQ(ContarSesiones(*leido).Sesiones, ContarSesiones(m).Sesiones);
  EXPECT_EQ(ContarSesiones(*leido).Colocadas, ContarSesiones(m).Colocadas);
  for (int k = 0; k < std::max(m.NumAsig, leido->NumAsig); ++k) {
    EXPECT_EQ(IniciosDeLinea(*leido, k), IniciosDeLinea(m, k)) << "line " << k;
    // Every line as it was typed, a line without subject too.
    if (k >= m.NumAsig || k >= leido->NumAsig) continue;
    const TAsig &a = m.ListaAsig[k], &b = leido->ListaAsig[k];
    EXPECT_EQ(b.Id, a.Id) << "line " << k;
    auto textos = [](const TAsig& x) {
      return std::vector<std::string_view>{text::fieldView(x.Asig), text::fieldView(x.Grup), text::fieldView(x.Prof),
                                           text::fieldView(x.NHoras), text::fieldView(x.Sesi)};
    };
    EXPECT_EQ(textos(b), textos(a)) << "line " << k;
  }
}

// "Reemplazar todo" on a grid of the frame: what row `fila` shows in the
// field's column, replaced by `valor` in every row, the question answered Yes.
inline void ReemplazarTodo(TMainForm& v, TMarcoDatos& marco, DialogosPrueba& dialogos, RejillaDatos* r, int fila,
                           const std::string& campo, const QString& valor) {
  const QModelIndex donde = r->Modelo().index(fila, r->Modelo().ColumnaDe(campo));
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(donde).center());
  ESPERAR_IGUAL(r->currentIndex(), donde);
  v.findChild<QAction*>("MBuscar")->trigger();
  TFormBuscar* buscar = marco.FormBuscar();
  ASSERT_NE(buscar, nullptr);
  buscar->findChild<QLineEdit*>("TextoBuscar")->setText(r->Modelo().Texto(fila, donde.column()));
  buscar->findChild<QLineEdit*>("TextoReemplazar")->setText(valor);
  dialogos.respuestas = {Respuesta::Si};
  QTest::mouseClick(buscar->findChild<QPushButton*>("BReemplazaTodo"), Qt::LeftButton);
  buscar->close();
}

// The solution view entered with a click on its group timetable, automatic
// reorganisation on: the sessions are built again where the data changed
// since, and nothing placed leaves, nor does a message say so.
inline void EntrarEnSolucion(TMainForm& v, DialogosPrueba& dialogos) {
  Modelo& m = v.Datos;
  m.ReorganizarAutomat = 1;
  const CuentaSesiones antes = ContarSesiones(m);
  if (!v.ListaMarcoSoluc[0]) v.AbrirMarcoSoluc();
  auto* soluc = qobject_cast<TMarcoSoluc*>(v.ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_GRUPO);
  RejillaHorario* rejilla = soluc->RejillaActual();
  ASSERT_NE(rejilla, nullptr);
  ESPERAR_QUE(rejilla->isVisible());
  const std::size_t cajas = dialogos.cajas.size();
  QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, rejilla->viewport()->rect().center());
  ESPERAR_IGUAL(m.SesionesAlDia, 1);
  EXPECT_EQ(ContarSesiones(m).Sesiones, antes.Sesiones);
  EXPECT_EQ(ContarSesiones(m).Colocadas, antes.Colocadas);
  for (std::size_t i = cajas; i < dialogos.cajas.size(); ++i)
    EXPECT_EQ(dialogos.cajas[i].texto.indexOf("Se han quitado"), -1) << dialogos.cajas[i].texto.toStdString();
}

}  // namespace vardes::ui::prueba
