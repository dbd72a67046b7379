// What the user keeps and what keys do, in the main window on a placed
// school:
// - a line cut (lines grid, cross table) stays pastable, and a line deleted
//   ("Suprimir línea") recoverable, with its sessions on their cells, whatever
//   the user does before pasting it: another page, "Parámetros generales" OK,
//   the run window left with "Salir", "Borrar" on another line, a save, and
//   (for a cut line) "Suprimir línea" on another;
// - in an availability grid the keys that are no code change nothing;
// - in a record's box Esc gives back what it showed, Ctrl+U ("Buscar")
//   never empties it, and the typing stops at the field's width;
// - Ctrl+D duplicates the line in the data frame, and is "Conf. celda" in
//   the solution frame;
// - the data comment stops the typing at what the file keeps.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest/QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/archivo_datos.h"
#include "core/busquedas.h"
#include "core/colocacion.h"
#include "core/preferencias.h"
#include "core/ui/limite_texto.h"
#include "entry/ui/marco_datos.h"
#include "entry/ui/pagina_pga.h"
#include "entry/ui/panel_pref.h"
#include "entry/ui/rejilla_datos.h"
#include "generation/ui/form_generar.h"
#include "platform/text.h"
#include "solution/ui/marco_soluc.h"
#include "solution/ui/rejilla_horario.h"
#include "solution/vistas.h"
#include "tests/entry/ui/prueba_rejilla.h"
#include "tests/shell/prueba_captura.h"
#include "tests/shell/prueba_escuela.h"
#include "tests/shell/prueba_lineas.h"
#include "tests/shell/prueba_marco.h"

namespace vardes::ui::prueba {
namespace {

namespace fs = std::filesystem;

class EscuelaColocadaEnVentana : public VentanaMarco {
 protected:
  // The placed school (three groups, five teachers, three rooms; the cross
  // table on), opened in the window.
  // With `preferidas`, every teacher prefers Monday's first two hours ("p").
  void AbrirEscuela(bool preferidas = false) {
    auto m = EscuelaColocada(6);
    m->PrGrAs = 1;
    for (int i = 0; preferidas && i < m->NumProfes; ++i) std::memset(m->ListaProfes[i].Cuadro, 'p', 4);
    archivo = datos.path() / "ESCUELA.DAT";
    std::string error;
    ASSERT_TRUE(EscribirArchivoDatos(*m, archivo, &error)) << error;
    AbrirConDatos(archivo);
    ASSERT_NE(Marco(), nullptr);
  }
  RejillaDatos* Lineas() {
    Pagina(PaginaDatos::Asig);
    return Hijo<RejillaDatos>("DBGridAsig");
  }
  // The grid's row of the line in `slot`; -1 when not shown.
  static int FilaDeSlot(RejillaDatos* r, int slot) {
    r->Modelo().Refrescar();
    for (int i = 0; i < r->Tabla().rowCount(); ++i)
      if (r->Tabla().rowAt(i).asInt("ID") == slot) return i;
    return -1;
  }
  // The line's row clicked, and with `seleccionar` also selected (Ctrl+click).
  void ClicLinea(RejillaDatos* r, int slot, bool seleccionar) {
    const int fila = FilaDeSlot(r, slot);
    ASSERT_GE(fila, 0) << slot;
    const QPoint celda = r->visualRect(r->Modelo().index(fila, r->Modelo().ColumnaDe("ASIG"))).center();
    QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
    if (!seleccionar) return;
    QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, celda);
    ESPERAR_IGUAL(r->Seleccion.size(), std::size_t(1));
  }
  // Placed lines outside any connection, in slot order.
  std::vector<int> LineasColocadas() {
    const Modelo& m = ventana->Datos;
    std::vector<int> v;
    for (int i = 0; i < m.NumAsig; ++i)
      if (m.ListaAsig[i].Id != VACIO && (m.ListaAsig[i].NCon <= 0 || m.ListaAsig[i].NCon == VACIO) &&
          !IniciosDeLinea(m, i).empty())
        v.push_back(i);
    return v;
  }
  test::TempDir datos;
  fs::path archivo;
};

// --- the clipboard and the deleted line ---------------------------------------

using PortapapelesDeLineas = EscuelaColocadaEnVentana;

TEST_F(PortapapelesDeLineas, LoCortadoYLoSuprimidoSobrevivenAOtrosPasos) {
  enum class Quitar { CortarRejilla, Suprimir, CortarCuadro };
  struct Paso {
    const char* nombre;
    std::function<void(int otra)> hacer;
  };
  const std::vector<Paso> pasos = {
      {"otra página", [this](int) { Pagina(PaginaDatos::Profes); }},
      {"Parámetros generales: OK",
       [this](int) {
         dialogos->alEjecutar = [](QDialog* d) {
           if (d->objectName() == "FormParaGen") d->findChild<QPushButton*>("BOK")->click();
           return d->result();
         };
         Accion("MParametrosGenerales")->trigger();
         dialogos->alEjecutar = nullptr;
       }},
      {"ventana de generación: Salir",
       [this](int) {
         dialogos->alEjecutar = [](QDialog* d) {
           if (auto* f = qobject_cast<TFormGenerar*>(d)) f->BSalir->click();
           return int(QDialog::Rejected);
         };
         Accion("MPonerTodas")->trigger();
         dialogos->alEjecutar = nullptr;
       }},
      {"Borrar otra línea",
       [this](int otra) {
         RejillaDatos* r = Lineas();
         ClicLinea(r, otra, true);
         Accion("MBorrar")->trigger();
       }},
      {"Salvar datos", [this](int) { Accion("MSalvarDatos")->trigger(); }},
      {"Suprimir otra línea",
       [this](int otra) {
         RejillaDatos* r = Lineas();
         ClicLinea(r, otra, false);
         Accion("MSuprimirLinea")->trigger();
       }},
  };
  for (Quitar q : {Quitar::CortarRejilla, Quitar::Suprimir, Quitar::CortarCuadro})
    for (const Paso& p : pasos) {
      SCOPED_TRACE(std::string(q == Quitar::Suprimir       ? "suprimir"
                               : q == Quitar::CortarCuadro ? "cuadro"
                                                           : "rejilla") +
                   ", " + p.nombre);
      AbrirEscuela();
      Modelo& m = ventana->Datos;
      const std::vector<int> colocadas = LineasColocadas();
      ASSERT_GE(colocadas.size(), 2u);
      const int linea = colocadas[0], otra = colocadas[1];
      const TAsig antes = m.ListaAsig[linea];
      const std::multiset<int> celdas = IniciosDeLinea(m, linea);
      // The line taken off.
      if (q == Quitar::CortarCuadro) {
        Pagina(PaginaDatos::PGA);
        auto* pga = Marco()->findChild<TPaginaPGA*>();
        ASSERT_NE(pga, nullptr);
        ESPERAR_QUE(pga->Cuadro().NumFilas() > 0);
        const CuadroPGA& c = pga->Cuadro();
        int fila = 0, columna = 0;
        for (int f = 1; f <= c.NumFilas(); ++f)
          for (int k = 1; k <= c.NumColumnas(); ++k)
            if (c.Celda(f, k) == linea) fila = f, columna = k;
        ASSERT_GT(fila, 0);
        auto* tabla = Hijo<QAbstractItemView>("OvcTablePGA");
        const QPoint punto = tabla->visualRect(tabla->model()->index(fila - 1, columna - 1)).center();
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {}, punto);
        ESPERAR_IGUAL(pga->LineaActiva(), linea);
        Accion("MCortar")->trigger();
        if (std::string(p.nombre) == "Suprimir otra línea" || std::string(p.nombre) == "Borrar otra línea") {
          // On the cross table: "Borrar" of another line's cell.
          for (int f = 1; f <= c.NumFilas() && fila >= 0; ++f)
            for (int k = 1; k <= c.NumColumnas(); ++k)
              if (c.Celda(f, k) == otra) {
                QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {},
                                  tabla->visualRect(tabla->model()->index(f - 1, k - 1)).center());
                Accion(std::string(p.nombre) == "Borrar otra línea" ? "MBorrar" : "MCortar")->trigger();
                fila = -1;
                break;
              }
          if (std::string(p.nombre) == "Suprimir otra línea") continue;  // a second cut replaces the first
        } else {
          p.hacer(otra);
        }
        Pagina(PaginaDatos::PGA);
        ESPERAR_QUE(Marco()->findChild<TPaginaPGA*>() && Marco()->findChild<TPaginaPGA*>()->Cuadro().NumFilas() > 0);
        auto* pga2 = Marco()->findChild<TPaginaPGA*>();
        auto* tabla2 = Hijo<QAbstractItemView>("OvcTablePGA");
        const CuadroPGA& c2 = pga2->Cuadro();
        // Pasted on the cell of its teacher and group.
        int f2 = 0, k2 = 0;
        for (int f = 1; f <= c2.NumFilas(); ++f)
          if (c2.EntidadFila(f) == antes.IndProfe) f2 = f;
        for (int k = 1; k <= c2.NumColumnas(); ++k)
          if (c2.EntidadColumna(k) == antes.IndGrupo) k2 = k;
        ASSERT_GT(f2 * k2, 0);
        QTest::mouseClick(tabla2->viewport(), Qt::LeftButton, {},
                          tabla2->visualRect(tabla2->model()->index(f2 - 1, k2 - 1)).center());
        ESPERAR_QUE(Accion("MPegar")->isEnabled());
        Accion("MPegar")->trigger();
      } else {
        RejillaDatos* r = Lineas();
        ClicLinea(r, linea, q == Quitar::CortarRejilla);
        Accion(q == Quitar::CortarRejilla ? "MCortar" : "MSuprimirLinea")->trigger();
        ASSERT_TRUE(IniciosDeLinea(m, linea).empty());
        if (q == Quitar::Suprimir && std::string(p.nombre) == "Suprimir otra línea") continue;  // a second delete
        p.hacer(otra);
        r = Lineas();
        const char* orden = q == Quitar::CortarRejilla ? "MPegar" : "MRecuperarLinea";
        ESPERAR_QUE(Accion(orden)->isEnabled());
        Accion(orden)->trigger();
      }
      // The line back in its slot, its sessions on their cells; the file
      // saved next keeps them.
      ESPERAR_QUE(m.ListaAsig[linea].Id == linea);
      EXPECT_EQ(text::fieldView(m.ListaAsig[linea].Asig), text::fieldView(antes.Asig));
      EXPECT_EQ(m.ListaAsig[linea].IndProfe, antes.IndProfe);
      EXPECT_EQ(m.ListaAsig[linea].IndGrupo, antes.IndGrupo);
      EXPECT_EQ(IniciosDeLinea(m, linea), celdas);
      Accion("MSalvarDatos")->trigger();
      auto leido = ReleerDatos(archivo);
      EXPECT_EQ(IniciosDeLinea(*leido, linea), celdas);
      dialogos->respuestas = {Respuesta::No};
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// A line cut on the cross table while the week changes: its own rules (its
// preference clauses, its availability) come back by weekday and hour, as
// its sessions do, pasted on the cross table or on the lines grid; a clause
// whose day or hours are gone does not, and the box names it.
TEST_F(PortapapelesDeLineas, LasReglasDeLaLineaCortadaSiguenALaSemana) {
  const struct {
    const char* que;
    bool dia, insertar;
    int numero;
    const char* despues;
    const char* quitada;  // the clause the box names, if one
  } casos[] = {
      {"un día insertado el primero", true, true, 1, "Mx(1,2),Jz(2,3)", nullptr},
      {"una hora insertada la primera", false, true, 1, "Lx(2,3),Xz(3,4)", nullptr},
      {"el miércoles suprimido", true, false, 3, "Lx(1,2)", "Xz(2,3)"},
  };
  auto textoDe = [](const char* codigo) {
    char t[256];
    PrefATexto(codigo, t, sizeof t);
    std::string s = t;
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, ",");
    return s;
  };
  for (const auto& c : casos)
    for (bool enCuadro : {true, false}) {
      SCOPED_TRACE(std::string(c.que) + (enCuadro ? ", pegada en el cuadro" : ", pegada en las líneas"));
      AbrirEscuela();
      Modelo& m = ventana->Datos;
      const std::vector<int> colocadas = LineasColocadas();
      ASSERT_GE(colocadas.size(), 2u);
      const int linea = colocadas[0], otra = colocadas[1];
      // Monday's second hour, Wednesday's third; Wednesday's first hour not
      // available.
      std::string texto = "Lx(1,2),Xz(2,3)";
      TextoAPref(m.ListaAsig[linea].Pref, texto, m.Dias, m.Horas);
      m.ListaAsig[linea].Cuadro[2 * 2 * m.Horas] = 'x';
      const TAsig antes = m.ListaAsig[linea];
      Pagina(PaginaDatos::PGA);
      auto* pga = Marco()->findChild<TPaginaPGA*>();
      ASSERT_NE(pga, nullptr);
      ESPERAR_QUE(pga->Cuadro().NumFilas() > 0);
      auto clicCelda = [&](int32_t profe, int32_t grupo) {
        // The frame may have been built again: its table looked up anew.
        auto* pagina = Marco()->findChild<TPaginaPGA*>();
        auto* tabla = Hijo<QAbstractItemView>("OvcTablePGA");
        ASSERT_TRUE(pagina && tabla);
        const CuadroPGA& k = pagina->Cuadro();
        int fila = 0, columna = 0;
        for (int f = 1; f <= k.NumFilas(); ++f)
          if (k.EntidadFila(f) == profe) fila = f;
        for (int j = 1; j <= k.NumColumnas(); ++j)
          if (k.EntidadColumna(j) == grupo) columna = j;
        ASSERT_GT(fila * columna, 0);
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {},
                          tabla->visualRect(tabla->model()->index(fila - 1, columna - 1)).center());
      };
      clicCelda(antes.IndProfe, antes.IndGrupo);
      ESPERAR_IGUAL(pga->LineaActiva(), linea);
      Accion("MCortar")->trigger();
      ASSERT_EQ(m.ListaAsig[linea].Id, VACIO);
      const int dias = m.Dias, horas = m.Horas;
      dialogos->alEjecutar = EdicionEstructura(c.dia, c.insertar, c.numero);
      Accion("MParametrosGenerales")->trigger();
      dialogos->alEjecutar = nullptr;
      ASSERT_NE(std::make_pair(m.Dias, m.Horas), std::make_pair(dias, horas));
      std::vector<int> enUso;
      for (int i = 0; i < m.NumAsig; ++i)
        if (m.ListaAsig[i].Id != VACIO) enUso.push_back(i);
      const std::size_t desde = dialogos->cajas.size();
      if (enCuadro) {
        Pagina(PaginaDatos::PGA);
        ESPERAR_QUE(Marco()->findChild<TPaginaPGA*>()->Cuadro().NumFilas() > 0);
        clicCelda(antes.IndProfe, antes.IndGrupo);
      } else {
        ClicLinea(Lineas(), otra, false);
      }
      ESPERAR_QUE(Accion("MPegar")->isEnabled());
      Accion("MPegar")->trigger();
      int vuelta = -1;
      ESPERAR_QUE([&] {
        for (int i = 0; i < m.NumAsig; ++i)
          if (m.ListaAsig[i].Id != VACIO && !std::count(enUso.begin(), enUso.end(), i)) vuelta = i;
        return vuelta >= 0;
      }());
      EXPECT_EQ(textoDe(m.ListaAsig[vuelta].Pref), c.despues);
      // Wednesday's first hour, where Wednesday still is.
      const int miercoles = c.dia ? (c.insertar ? 3 : -1) : 2;
      if (miercoles >= 0) {
        EXPECT_EQ(m.ListaAsig[vuelta].Cuadro[miercoles * 2 * m.Horas + (c.dia ? 0 : 2)], 'x');
      }
      std::string cajas;
      for (std::size_t k = desde; k < dialogos->cajas.size(); ++k) cajas += dialogos->cajas[k].texto.toStdString();
      const bool nombra = cajas.find("condiciones de preferencia no vuelven con su línea") != std::string::npos;
      EXPECT_EQ(nombra, c.quitada != nullptr) << cajas;
      if (c.quitada) {
        EXPECT_NE(cajas.find(c.quitada), std::string::npos) << cajas;
      }
      dialogos->respuestas = {Respuesta::No};
      ventana.reset();
      dialogos = std::make_shared<DialogosPrueba>();
    }
}

// --- keys in an availability grid ---------------------------------------------

using TeclasEnDisponibilidad = EscuelaColocadaEnVentana;

TEST_F(TeclasEnDisponibilidad, LasTeclasQueNoSonCodigosNoCambianNada) {
  AbrirEscuela(true);
  Modelo& m = ventana->Datos;
  Pagina(PaginaDatos::Profes);
  auto* pref = ventana->findChild<TFormPref*>();
  ASSERT_NE(pref, nullptr);
  RejillaPref* rejilla = pref->Rejilla(SeccionPref::Prof);
  ESPERAR_QUE(rejilla->isVisible());
  // The teacher the page shows prefers Monday's first two hours.
  const int profe = BuscarRecurso(m, TipoRecurso::Profe, ventana->DataMod->TablaProf->row().asString("ABREV"), -1);
  ASSERT_GE(profe, 0);
  ASSERT_EQ(m.ListaProfes[profe].Cuadro[0], 'p');
  ASSERT_EQ(m.ListaProfes[profe].Cuadro[2], 'p');
  rejilla->setFocus();
  struct Tecla {
    const char* nombre;
    int tecla;
    Qt::KeyboardModifiers mod;
    const char* texto;
  } teclas[] = {
      {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b"},
      {"Retroceso", Qt::Key_Backspace, Qt::NoModifier, "\b"},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, "\x1a"},
      {"q", Qt::Key_Q, Qt::NoModifier, "q"},
      {"5", Qt::Key_5, Qt::NoModifier, "5"},
      {"Supr", Qt::Key_Delete, Qt::NoModifier, ""},
  };
  m.DatosModificados = 0;
  for (const Tecla& t : teclas) {
    SCOPED_TRACE(t.nombre);
    // The cursor on Monday's first hour.
    rejilla->Fila = 1;
    rejilla->Columna = 1;
    m.DatosModificados = 0;
    QKeyEvent e(QEvent::KeyPress, t.tecla, t.mod, QString::fromLatin1(t.texto));
    QApplication::sendEvent(rejilla, &e);
    EXPECT_EQ(m.ListaProfes[profe].Cuadro[0], 'p');
    EXPECT_EQ(m.ListaProfes[profe].Cuadro[2], 'p');
    EXPECT_EQ(pref->Edicion().CodigoMostrado(SeccionPref::Prof, 0), 'p');
    EXPECT_EQ(m.DatosModificados, 0);
  }
  // A code still goes in.
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  rejilla->Fila = 2;
  rejilla->Columna = 1;
  QApplication::sendEvent(rejilla, &x);
  EXPECT_EQ(m.ListaProfes[profe].Cuadro[2], 'x');
  dialogos->respuestas = {Respuesta::No};
}

// --- keys in a record's boxes --------------------------------------------------

using TeclasEnCajas = EscuelaColocadaEnVentana;

TEST_F(TeclasEnCajas, EscCtrlUYElAnchoDelCampo) {
  AbrirEscuela();
  Modelo& m = ventana->Datos;
  struct Caso {
    const char* nombre;
    std::function<void(QLineEdit*)> teclear;
    QString queda;  // in the box; empty: what it showed
  };
  const std::vector<Caso> casos = {
      {"Ctrl+U", [](QLineEdit* c) { QTest::keyClick(c, Qt::Key_U, Qt::ControlModifier); }, {}},
      {"escrito y Esc",
       [](QLineEdit* c) {
         c->end(false);
         QTest::keyClicks(c, "XYZ");
         QTest::keyClick(c, Qt::Key_Escape);
       },
       {}},
      {"más largo que el campo",
       [](QLineEdit* c) {
         c->selectAll();
         for (const QChar ch : QString::fromUtf8("CARMENNÚÑEZG")) {
           QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
           QApplication::sendEvent(c, &e);
         }
       },
       QString::fromUtf8("CARMENNÚÑE")},
  };
  for (const char* caja : {"wwDBEditNomProf", "wwDBEditAbrevProf"})
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(caja) + ", " + c.nombre);
      Pagina(PaginaDatos::Profes);
      auto* box = Hijo<QLineEdit>(caja);
      ASSERT_NE(box, nullptr);
      const QString antes = box->text();
      const std::string campo = std::string(caja) == "wwDBEditNomProf" ? "NOMBRE" : "ABREV";
      QTest::mouseClick(box, Qt::LeftButton);
      ESPERAR_QUE(box->hasFocus());
      c.teclear(box);
      // The name's field takes forty characters: all of the code typed.
      const QString queda =
          c.queda.isEmpty() ? antes : (campo == "ABREV" ? c.queda : QString::fromUtf8("CARMENNÚÑEZG"));
      EXPECT_EQ(box->text(), queda);
      // Confirmed by leaving the box: the record holds what the box shows.
      Pagina(PaginaDatos::Grupos);
      Pagina(PaginaDatos::Profes);
      const int profe = int(ventana->DataMod->TablaProf->row().asInt("ID"));
      const TRecurso& r = m.ListaProfes[profe];
      const std::string_view guardado = campo == "ABREV" ? text::fieldView(r.Abrev) : text::fieldView(r.Nombre);
      EXPECT_EQ(QString::fromStdString(text::cp1252ToUtf8(text::trimRight(guardado))), queda);
    }
  dialogos->respuestas = {Respuesta::No};
}

// --- keys in every kind of box, after a real click ------------------------------

using TeclasQueGuardanLoTecleado = EscuelaColocadaEnVentana;

// A box clicked with the mouse, something typed, then a key of the menus or
// Esc: Ctrl+U ("Buscar" in the data frame, "Permutar" in the solution frame)
// never empties the box; Esc gives back what the line holds; Ctrl+D in a
// cell being typed duplicates the line as typed. (Ctrl+U empties a line edit
// where the desktop binds it so, as X11 does: the Ctrl+U rows see it under
// Xvfb with QT_QPA_PLATFORM=xcb; the offscreen platform binds no such key.)
TEST_F(TeclasQueGuardanLoTecleado, CadaCajaGuardaLoTecleado) {
  enum class Caja { SesionesCuadro, TextoLibre, CeldaLineas };
  struct Caso {
    const char* nombre;
    Caja caja;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
  };
  const Caso casos[] = {
      {"Ctrl+U en Sesiones del cuadro", Caja::SesionesCuadro, Qt::Key_U, Qt::ControlModifier},
      {"Esc en Sesiones del cuadro", Caja::SesionesCuadro, Qt::Key_Escape, Qt::NoModifier},
      {"Ctrl+U en Texto libre", Caja::TextoLibre, Qt::Key_U, Qt::ControlModifier},
      {"Ctrl+D en una celda en edición", Caja::CeldaLineas, Qt::Key_D, Qt::ControlModifier},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    AbrirEscuela();
    Modelo& m = ventana->Datos;
    const int linea = LineasColocadas().front();
    const TAsig antes = m.ListaAsig[linea];
    const std::multiset<int> celdas = IniciosDeLinea(m, linea);
    const std::size_t desde = dialogos->cajas.size();
    switch (c.caja) {
      case Caja::SesionesCuadro: {
        Pagina(PaginaDatos::PGA);
        auto* pga = Marco()->findChild<TPaginaPGA*>();
        ASSERT_NE(pga, nullptr);
        ESPERAR_QUE(pga->Cuadro().NumFilas() > 0);
        int fila = 0, columna = 0;
        for (int f = 1; f <= pga->Cuadro().NumFilas(); ++f)
          for (int k = 1; k <= pga->Cuadro().NumColumnas(); ++k)
            if (pga->Cuadro().Celda(f, k) == linea) fila = f, columna = k;
        ASSERT_GT(fila, 0);
        auto* tabla = Hijo<QAbstractItemView>("OvcTablePGA");
        QTest::mouseClick(tabla->viewport(), Qt::LeftButton, {},
                          tabla->visualRect(tabla->model()->index(fila - 1, columna - 1)).center());
        ESPERAR_IGUAL(pga->LineaActiva(), linea);
        auto* caja = pga->findChild<QLineEdit*>("EdSesion");
        QTest::mouseClick(caja, Qt::LeftButton);
        ESPERAR_QUE(caja->hasFocus());
        const QString mostrado = caja->text();
        caja->end(false);
        QTest::keyClick(caja, Qt::Key_1);
        const QString tecleado = caja->text();
        QTest::keyClick(caja, c.tecla, c.mod);
        EXPECT_EQ(caja->text(), c.tecla == Qt::Key_Escape ? mostrado : tecleado);
        QTest::keyClick(caja, Qt::Key_Tab);
        QApplication::processEvents();
        const std::string sesi(text::fieldView(m.ListaAsig[linea].Sesi));
        EXPECT_EQ(QString::fromStdString(text::cp1252ToUtf8(sesi)), c.tecla == Qt::Key_Escape ? mostrado : tecleado);
        if (c.tecla == Qt::Key_Escape) {
          EXPECT_EQ(IniciosDeLinea(m, linea), celdas);
        }
        break;
      }
      case Caja::TextoLibre: {
        auto* soluc = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
        ASSERT_NE(soluc, nullptr);
        const TSesion* x = nullptr;
        for (int i = 0; i <= m.UltimaSesion && !x; ++i)
          if (m.ListaSesiones[i].IndAsig == linea && m.ListaSesiones[i].Inicio >= 0) x = &m.ListaSesiones[i];
        ASSERT_NE(x, nullptr);
        soluc->MostrarVista(VISTA_GRUPO);
        soluc->SeguirEntidad(TipoRecurso::Grupo, text::fieldView(m.ListaGrupos[x->IndGrupo].Abrev));
        RejillaHorario* r = soluc->RejillaActual();
        ASSERT_NE(r, nullptr);
        ESPERAR_QUE(r->isVisible());
        const int cd = m.CeldasDia();
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {},
                          r->RectCelda(x->Inicio / cd + 1, x->Inicio % cd / 2 + 1).center());
        QWidget* inspector = ventana->findChild<QWidget*>("FormInfoSesion");
        ASSERT_NE(inspector, nullptr);
        ESPERAR_QUE(inspector->isVisible());
        auto* paginas = inspector->findChild<QTabWidget*>("PageControl");
        QWidget* tab = paginas->findChild<QWidget*>("TabTextoLibre");
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {},
                          paginas->tabBar()->tabRect(paginas->indexOf(tab)).center());
        auto* combo = tab->findChild<QComboBox*>("DBLookupComboDlgTexto1");
        ASSERT_NE(combo, nullptr);
        ESPERAR_QUE(combo->isVisible());
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(combo->lineEdit(), "Hola");
        QTest::keyClick(combo->lineEdit(), c.tecla, c.mod);
        EXPECT_EQ(combo->currentText(), QString("Hola"));
        break;
      }
      case Caja::CeldaLineas: {
        RejillaDatos* r = Lineas();
        const int fila = FilaDeSlot(r, linea);
        ASSERT_GE(fila, 0);
        const QModelIndex i = r->Modelo().index(fila, r->Modelo().ColumnaDe("NALUM"));
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
        ESPERAR_IGUAL(r->currentIndex(), i);
        QTest::keyClick(r, Qt::Key_F2);
        QWidget* editor = EditorAbierto(r, "NALUM");
        ASSERT_NE(editor, nullptr);
        auto* l = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(l, nullptr);
        l->selectAll();
        QTest::keyClicks(l, "31");
        QTest::keyClick(l, c.tecla, c.mod);
        QApplication::processEvents();
        // The line and its copy, both as typed.
        int copias = 0;
        for (int k = 0; k < m.NumAsig; ++k) {
          const TAsig& a = m.ListaAsig[k];
          if (a.Id == VACIO || text::fieldView(a.Asig) != text::fieldView(antes.Asig) ||
              text::fieldView(a.Grup) != text::fieldView(antes.Grup) ||
              text::fieldView(a.Prof) != text::fieldView(antes.Prof))
            continue;
          ++copias;
          EXPECT_EQ(a.NAlum, 31) << "slot " << k;
        }
        EXPECT_EQ(copias, 2);
        break;
      }
    }
    // Nothing taken off the timetable in silence.
    for (std::size_t k = desde; k < dialogos->cajas.size(); ++k)
      EXPECT_FALSE(dialogos->cajas[k].texto.contains("Se han quitado")) << dialogos->cajas[k].texto.toStdString();
    dialogos->respuestas = {Respuesta::No};
    ventana.reset();
    dialogos = std::make_shared<DialogosPrueba>();
  }
}

// --- Ctrl+D ---------------------------------------------------------------------

using DuplicarConCtrlD = EscuelaColocadaEnVentana;

TEST_F(DuplicarConCtrlD, EnLaRejillaDuplicaLaLinea) {
  AbrirEscuela();
  Modelo& m = ventana->Datos;
  RejillaDatos* r = Lineas();
  const int linea = LineasColocadas().front();
  ClicLinea(r, linea, false);
  const int antes = m.NumAsig;
  int usadas = 0;
  for (int i = 0; i < m.NumAsig; ++i) usadas += m.ListaAsig[i].Id != VACIO;
  QTest::keyClick(r, Qt::Key_D, Qt::ControlModifier);
  int ahora = 0;
  for (int i = 0; i < std::max(antes, m.NumAsig); ++i) ahora += m.ListaAsig[i].Id != VACIO;
  EXPECT_EQ(ahora, usadas + 1);
  dialogos->respuestas = {Respuesta::No};
}

// --- the session kept aside --------------------------------------------------------

using SesionAlmacenada = EscuelaColocadaEnVentana;

// A session taken off the timetable with Ctrl+X stays in "Sesión almacenada"
// while other lines are edited and their sessions built again.
TEST_F(SesionAlmacenada, SigueTrasEditarOtraLinea) {
  AbrirEscuela();
  Modelo& m = ventana->Datos;
  auto* soluc = qobject_cast<TMarcoSoluc*>(ventana->ListaMarcoSoluc[0].data());
  ASSERT_NE(soluc, nullptr);
  soluc->MostrarVista(VISTA_GRUPO);
  soluc->SeguirEntidad(TipoRecurso::Grupo, text::fieldView(m.ListaGrupos[0].Abrev));
  RejillaHorario* r = soluc->RejillaActual();
  ASSERT_NE(r, nullptr);
  ESPERAR_QUE(r->isVisible());
  // The group's first placed class of the week, outside any connection.
  int celda = -1;
  for (int c = 0; c < m.CeldasSemana() && celda < 0; c += 2) {
    const int32_t s = m.ListaGrupos[0].Ocupacion[c];
    if (s < 0) continue;
    const TAsig& a = m.ListaAsig[m.ListaSesiones[s].IndAsig];
    if (a.NCon <= 0 || a.NCon == VACIO) celda = c;
  }
  ASSERT_GE(celda, 0);
  const int dia = celda / m.CeldasDia(), hora = celda % m.CeldasDia() / 2;
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(dia + 1, hora + 1).center());
  const int32_t linea = m.ListaSesiones[m.ListaGrupos[0].Ocupacion[celda]].IndAsig;
  r->setFocus();
  QTest::keyClick(r, Qt::Key_X, Qt::ControlModifier);
  ESPERAR_QUE(m.SesionEditada >= 0);
  ASSERT_EQ(m.ListaSesiones[m.SesionEditada].IndAsig, linea);
  ASSERT_LT(m.ListaSesiones[m.SesionEditada].Inicio, 0);
  // Another line's number of students, then its hours: its sessions are built again.
  RejillaDatos* lineas = Lineas();
  int otra = -1;
  for (int i : LineasColocadas())
    if (i != linea) otra = i;
  ASSERT_GE(otra, 0);
  EscribirEnCelda(lineas, FilaDeSlot(lineas, otra), "NALUM", "27");
  QApplication::processEvents();
  ASSERT_GE(m.SesionEditada, 0) << "dropped from \"Sesión almacenada\"";
  EXPECT_EQ(m.ListaSesiones[m.SesionEditada].IndAsig, linea);
  EXPECT_LT(m.ListaSesiones[m.SesionEditada].Inicio, 0);
  // Back in the solution frame, automatic reorganisation on: the sessions
  // are built again there too.
  m.ReorganizarAutomat = 1;
  m.SesionesAlDia = 0;
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->RectCelda(dia + 1, hora + 1).center());
  ESPERAR_IGUAL(m.SesionesAlDia, 1);
  ASSERT_GE(m.SesionEditada, 0) << "dropped on entering the solution frame";
  EXPECT_EQ(m.ListaSesiones[m.SesionEditada].IndAsig, linea);
  EXPECT_LT(m.ListaSesiones[m.SesionEditada].Inicio, 0);
  dialogos->respuestas = {Respuesta::No};
}

// --- the data comment ----------------------------------------------------------

using ComentarioDeDatos = EscuelaColocadaEnVentana;

TEST_F(ComentarioDeDatos, LaEscrituraSeDetieneEnLoQueGuardaElArchivo) {
  AbrirEscuela();
  Pagina(PaginaDatos::Coment);
  auto* memo = Marco()->findChild<QPlainTextEdit*>("MemoComent");
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  // 1,189 bytes typed (a line break takes two): one more character goes in,
  // the next ones do not.
  const QString linea = QString(58, QChar('a')) + "\n";  // 60 bytes
  QString texto;
  for (int i = 0; i < 19; ++i) texto += linea;         // 1,140 bytes
  texto += QString::fromUtf8("ñ") + QString(48, 'b');  // 1,189
  memo->setPlainText(texto);
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, "cde");
  EXPECT_EQ(memo->toPlainText(), texto + "c");
  // A paste at the start takes what fits, and nothing at the end goes.
  memo->moveCursor(QTextCursor::Start);
  memo->insertPlainText("XYZ");
  EXPECT_EQ(memo->toPlainText(), texto + "c");
  // What the box shows is what the data set keeps.
  EXPECT_EQ(BytesGuardados(memo->toPlainText()), MAX_TEXTO_COMENTARIO_DATOS);
  EXPECT_EQ(std::string(text::fieldView(ventana->Datos.ComentarioDatos)).size(), 1190u);
  Accion("MSalvarDatos")->trigger();
  auto leido = ReleerDatos(archivo);
  QString guardado = QString::fromStdString(text::cp1252ToUtf8(text::fieldView(leido->ComentarioDatos)));
  guardado.replace("\r\n", "\n");
  EXPECT_EQ(guardado, texto + "c");
}

// The box shows the comment only once its page is shown: a data set opened
// again (another file, or the same) keeps its own comment through a run's
// start and "Reorganizar sistema", whatever the box held before.
TEST_F(ComentarioDeDatos, ElComentarioDelArchivoSobreviveAUnaGeneracionTrasAbrirlo) {
  AbrirEscuela();
  Pagina(PaginaDatos::Coment);
  auto* memo = Marco()->findChild<QPlainTextEdit*>("MemoComent");
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  QTest::keyClicks(memo, "Horario de prueba");
  Pagina(PaginaDatos::Asig);
  Accion("MSalvarDatos")->trigger();
  ASSERT_EQ(ventana->Datos.DatosModificados, 0);
  // Leaving the run window changes nothing; the reorganisation may move classes.
  const struct {
    const char* nombre;
    std::function<void()> hacer;
    bool sinCambios;
  } caminos[] = {
      {"la ventana de generación, dejada con Salir", [&] { DejarVentanaGeneracion("MPonerNoColocadas"); }, true},
      {"Reorganizar sistema", [&] { Accion("MReorganizarSistema")->trigger(); }, false},
  };
  for (const auto& c : caminos) {
    SCOPED_TRACE(c.nombre);
    dialogos->archivosAbrir.push_back(QString::fromStdString(archivo.string()));
    Accion("MAbrirDatos")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(std::string(text::fieldView(ventana->Datos.ComentarioDatos)), "Horario de prueba");
    c.hacer();
    QApplication::processEvents();
    EXPECT_EQ(std::string(text::fieldView(ventana->Datos.ComentarioDatos)), "Horario de prueba");
    if (c.sinCambios) {
      EXPECT_EQ(ventana->Datos.DatosModificados, 0);
    }
    dialogos->respuestas = {Respuesta::No};  // the next opening does not save
  }
}

// --- screenshots ----------------------------------------------------------------

// On a real-size school (tests/captura_shell.sh 'CapturaTeclas.*' ...): a line
// cut, "Parámetros generales" confirmed, the Edit menu on the lines page
// (Pegar on) and the line pasted back; the popup's "Duplicar línea Ctrl+D"
// and Ctrl+D pressed; the data comment typed past what the file keeps; a
// code box typed past its width.
using CapturaTeclas = CapturaVentana;

TEST_F(CapturaTeclas, DISABLED_CapturaPortapapelesYTeclas) {
  TMainForm& v = AbrirDatosCaptura();
  auto* marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  ASSERT_NE(marco, nullptr);
  auto pagina = [&](PaginaDatos p) {
    QTabBar* b = marco->Paginas()->tabBar();
    QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(static_cast<int>(p)).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return marco->PaginaActual() == p; }, 5000));
  };
  pagina(PaginaDatos::Asig);
  auto* r = marco->findChild<RejillaDatos*>("DBGridAsig");
  ASSERT_NE(r, nullptr);
  const QPoint celda = r->visualRect(r->Modelo().index(2, r->Modelo().ColumnaDe("ASIG"))).center();
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
  QTest::mouseClick(r->viewport(), Qt::LeftButton, Qt::ControlModifier, celda);
  Accion("MCortar")->trigger();
  dialogos->alEjecutar = [](QDialog* d) {
    if (d->objectName() == "FormParaGen") d->findChild<QPushButton*>("BOK")->click();
    return d->result();
  };
  Accion("MParametrosGenerales")->trigger();
  dialogos->alEjecutar = nullptr;
  marco = qobject_cast<TMarcoDatos*>(v.MarcoDatos.data());
  pagina(PaginaDatos::Asig);
  r = marco->findChild<RejillaDatos*>("DBGridAsig");
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
  QMenu* editar = Menu("MEditar");
  ASSERT_NE(editar, nullptr);
  editar->popup(v.mapToGlobal(QPoint(60, 20)));
  Capturar("menu_editar_tras_parametros");
  editar->hide();
  Accion("MPegar")->trigger();
  Capturar("linea_pegada");
  auto* popup = marco->findChild<QMenu*>("PopupMenu1");
  ASSERT_NE(popup, nullptr);
  popup->popup(r->viewport()->mapToGlobal(celda));
  Capturar("menu_rejilla");
  popup->hide();
  QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, celda);
  QTest::keyClick(r, Qt::Key_D, Qt::ControlModifier);
  Capturar("duplicada_con_ctrl_d");
  pagina(PaginaDatos::Coment);
  auto* memo = marco->findChild<QPlainTextEdit*>("MemoComent");
  memo->setFocus();
  QTest::keyClicks(memo, QString(1300, 'a'));
  Capturar("comentario_lleno");
  pagina(PaginaDatos::Profes);
  auto* abrev = marco->findChild<QLineEdit*>("wwDBEditAbrevProf");
  QTest::mouseClick(abrev, Qt::LeftButton);
  abrev->selectAll();
  for (const QChar ch : QString::fromUtf8("CARMENNÚÑEZG")) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(abrev, &e);
  }
  Capturar("codigo_al_ancho");
  EXPECT_EQ(abrev->text(), QString::fromUtf8("CARMENNÚÑE"));
  dialogos->respuestas = {Respuesta::No};
}

}  // namespace
}  // namespace vardes::ui::prueba
