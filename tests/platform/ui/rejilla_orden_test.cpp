// A grid ordered by a field the user edits: the edited row moves in the order,
// and the next entry (Tab, then a key) still lands on the row the user
// pointed at, before and after the grid shows the table again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/text.h"
#include "platform/ui/rejilla_tabla.h"
#include "tests/support/esperar.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui {
namespace {

class RejillaOrdenada : public ::testing::Test {
 protected:
  void Preparar() {
    tabla_.close();
    dbf::Table::create(archivo_,
                       {dbf::smallIntField("N"), dbf::charField("NOMBRE", 30), dbf::charField("OPCION", 1),
                        dbf::charField("GRUPO", 2)},
                       {dbf::tag("N"), dbf::tag("NOMBRE"), dbf::tag("GRUPO")});
    tabla_.open(archivo_);
    const char* filas[][3] = {{"1", "Adrian", "A"}, {"2", "Luis", "B"}, {"3", "Noa", "C"}};
    for (const auto& f : filas) {
      ASSERT_TRUE(tabla_.append());
      tabla_.field("N").setString(f[0]);
      tabla_.field("NOMBRE").setString(f[1]);
      tabla_.field("GRUPO").setString(f[2]);
      ASSERT_TRUE(tabla_.post());
    }
  }
  // Each row's name, option and group, in file order.
  std::vector<std::string> Filas() {
    dbf::Table t(archivo_);
    std::vector<std::string> v;
    for (t.first(); !t.eof(); t.next())
      v.push_back(t.row().asString("NOMBRE") + "/" + t.row().asString("OPCION") + "/" + t.row().asString("GRUPO"));
    return v;
  }

  test::TempDir dir_;
  std::filesystem::path archivo_ = dir_ / "alum.dbf";
  dbf::Table tabla_;
};

// Typed keys: a cell edited by typing over it, Tab to the next cell, a key
// there and Enter; the grid ordered by the first cell's field.
TEST_F(RejillaOrdenada, LaSiguienteEntradaCaeEnLaFilaEditada) {
  struct Caso {
    const char* tag;      // the grid's order
    int columna;          // the cell typed over (NOMBRE or GRUPO), then Tab to OPCION's neighbour
    const char* escrito;  // what is typed there
    std::vector<std::string> esperado;
  } casos[] = {
      // Adrian renamed Zoe goes last by name; the "B" after Tab is hers.
      {"NOMBRE", 0, "Zoe", {"Zoe/B/A", "Luis//B", "Noa//C"}},
      // Adrian moved to group D goes last by group; the "B" after Tab is his.
      {"GRUPO", 2, "D", {"Adrian/B/D", "Luis//B", "Noa//C"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tag);
    Preparar();
    tabla_.setTag(c.tag);
    // Columns: NOMBRE, OPCION, GRUPO, OPCION again after GRUPO, so Tab always reaches an OPCION.
    RejillaTabla r(tabla_, {{"NOMBRE", 20, "Nombre"}, {"OPCION", 2, "Op"}, {"GRUPO", 2, "Gru"}, {"OPCION", 2, "Op"}},
                   "Rejilla");
    r.resize(500, 200);
    test::MostrarActiva(r);
    r.setFocus();
    r.setCurrentIndex(r.model()->index(0, c.columna));
    // The first key opens the cell's editor, which takes the rest.
    const QString escrito = QString::fromUtf8(c.escrito);
    QTest::keyClicks(&r, escrito.left(1));
    QTest::keyClicks(QApplication::focusWidget(), escrito.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "B");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.Modelo().Desfasado(); }, 5000));
    EXPECT_EQ(Filas(), c.esperado);
    // The grid stands on the edited row, wherever the order put it.
    EXPECT_EQ(r.currentIndex().row(), 2);
    r.close();
  }
}

}  // namespace
}  // namespace vardes::ui
