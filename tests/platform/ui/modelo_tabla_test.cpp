// The grid model's cell colours: a column's own background where no colour
// rule gives one, the rule's colours where it does.
#include <gtest/gtest.h>

#include <QColor>
#include <map>
#include <string>

#include "platform/dbf/table.h"
#include "platform/ui/modelo_tabla.h"
#include "tests/support/temp_dir.h"

namespace vardes::ui {
namespace {

class ModeloTablaColores : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf::Table::create(archivo_, {dbf::smallIntField("N"), dbf::charField("ABREV", 10)}, {dbf::tag("N")});
    tabla_.open(archivo_);
    for (const char* a : {"MAT", "LEN"}) {
      ASSERT_TRUE(tabla_.append());
      tabla_.field("ABREV").setString(a);
      ASSERT_TRUE(tabla_.post());
    }
  }
  QVariant Fondo(ModeloTabla& m, int fila, int columna) { return m.data(m.index(fila, columna), Qt::BackgroundRole); }

  test::TempDir dir_;
  std::filesystem::path archivo_ = dir_ / "nomasg.dbf";
  dbf::Table tabla_;
};

const QColor PLATA(0xC0, 0xC0, 0xC0);

TEST_F(ModeloTablaColores, AColumnsBackgroundStandsWhereNoRuleGivesOne) {
  ModeloTabla m(tabla_, {{"N", 4, "Nº"}, {"ABREV", 5, "Abrev", true, PLATA}});
  EXPECT_FALSE(Fondo(m, 0, 0).isValid());
  EXPECT_EQ(Fondo(m, 0, 1).value<QColor>(), PLATA);
  EXPECT_FALSE(m.data(m.index(0, 1), Qt::ForegroundRole).isValid());

  // A rule that colours the first row only: its background wins there, the
  // column's stands on the other rows and where the rule sets only the text.
  m.Colores = [](int fila, int columna, const dbf::RowView&, QColor& fondo, QColor& letra) {
    if (fila != 0) return false;
    if (columna == 0) fondo = Qt::yellow;
    letra = Qt::red;
    return true;
  };
  EXPECT_EQ(Fondo(m, 0, 0).value<QColor>(), QColor(Qt::yellow));
  EXPECT_EQ(Fondo(m, 0, 1).value<QColor>(), PLATA);
  EXPECT_EQ(m.data(m.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(Fondo(m, 1, 1).value<QColor>(), PLATA);
  EXPECT_FALSE(Fondo(m, 1, 0).isValid());
}

// A computed column shows what its row gives (here a name looked up by the
// row's code), follows the rows as they change, and is never edited.
TEST_F(ModeloTablaColores, AComputedColumnShowsItsRowsLookupAndIsNotEdited) {
  const std::map<std::string, QString> nombres{{"MAT", "Matemáticas"}};
  auto nombre = [&nombres](const dbf::RowView& r) {
    const auto i = nombres.find(std::string(r.asString("ABREV")));
    return i == nombres.end() ? QString() : i->second;
  };
  ModeloTabla m(tabla_, {{"ABREV", 5, "Abrev"}, {"NOMBRE", 30, "Nombre", false, {}, false, true, nombre}});
  ASSERT_EQ(m.columnCount(), 2);
  const QStringList esperado{"Matemáticas", ""};  // in the order of N: MAT, LEN
  for (int fila = 0; fila < 2; ++fila) {
    EXPECT_EQ(m.data(m.index(fila, 1), Qt::DisplayRole).toString(), esperado[fila]) << fila;
    EXPECT_EQ(m.Texto(fila, 1), esperado[fila]) << fila;
  }
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(0, 1), "Otra", Qt::EditRole));
  EXPECT_EQ(m.CampoDe(1), "NOMBRE");
  EXPECT_EQ(m.ColumnaDe("nombre"), 1);

  // The row's code edited through the grid: the computed text follows it.
  ASSERT_TRUE(m.setData(m.index(1, 0), "MAT", Qt::EditRole));
  EXPECT_EQ(m.Texto(1, 1), "Matemáticas");
  ASSERT_TRUE(m.setData(m.index(0, 0), "XYZ", Qt::EditRole));
  EXPECT_EQ(m.Texto(0, 1), "");
}

}  // namespace
}  // namespace vardes::ui
