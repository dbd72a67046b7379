// Field values, numbers, names and the file itself as the dBase layer writes it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <chrono>
#include <cmath>

#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using namespace std::chrono;
using vardes::test::readFileBytes;
using vardes::test::TempDir;

namespace {

// PESO is built by hand to get a width of 10 with 3 decimals; the others come from the helpers.
const std::vector<FieldDef> kAllTypes = {
    charField("NOMBRE", 20),
    smallIntField("N"),
    intField("GRANDE"),
    floatField("HORAS"),
    FieldDef{"PESO", FieldType::Float, 10, 3},
    logicalField("MARCA"),
    dateField("FECHA"),
    memoField("NOTAS"),
};

// The inode number tells whether a path still leads to the same file. Writing a new file and
// renaming it over the old one would change it.
ino_t inodeOf(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_ino;
}

}  // namespace

TEST(DbfFields, EveryTypeReadsBackAsWritten) {
  TempDir dir;
  fs::path file = dir / "tipos.dbf";
  Table::create(file, kAllTypes);
  // The literal is split after \xF1 because a hex escape takes in all hex digits that follow, and
  // the next letter, a, is one.
  const std::string text =
      "Pe\xF1"
      "a \xBD"
      " hora";  // "Peña ½ hora" in Windows-1252
  // With the second line added, the text runs past two 512-byte memo blocks and contains a line
  // break and a non-ASCII byte.
  std::string memo(1500, 'x');
  memo += "\r\nsegunda l\xEDnea";
  {
    Table t(file);
    ASSERT_TRUE(t.append());
    t.field("NOMBRE").setString(text);
    t.field("N").setInt(-12345);
    // The lowest 32-bit signed value.
    t.field("GRANDE").setInt(-2147483648LL);
    t.field("HORAS").setDouble(1234.5678);
    t.field("PESO").setDouble(-0.125);
    t.field("MARCA").setBool(true);
    t.field("FECHA").setDate(year_month_day{year(2024), month(2), day(29)});
    t.field("NOTAS").setString(memo);
    ASSERT_TRUE(t.post());
    // An explicit post stores the row even though no field was set.
    ASSERT_TRUE(t.append());  // a row of blank fields
    ASSERT_TRUE(t.post());
  }
  // The first table is closed by now, so the values below come from the file.
  Table t(file);
  ASSERT_EQ(t.recordCount(), 2);
  t.first();
  EXPECT_EQ(t.field("NOMBRE").asString(), text);
  EXPECT_EQ(t.field("N").asInt(), -12345);
  EXPECT_EQ(t.field("GRANDE").asInt(), -2147483648LL);
  EXPECT_DOUBLE_EQ(t.field("HORAS").asDouble(), 1234.5678);
  EXPECT_EQ(t.field("HORAS").asString(), "1234.5678");
  EXPECT_DOUBLE_EQ(t.field("PESO").asDouble(), -0.125);
  EXPECT_TRUE(t.field("MARCA").asBool());
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ(t.field("FECHA").asDate(), (year_month_day{year(2024), month(2), day(29)}));
  EXPECT_EQ(t.field("NOTAS").asString(), memo);
  t.next();
  // A blank field is null whatever its type, yet the typed readers below still answer with an
  // empty string, 0, false or no date instead of throwing.
  for (int i = 0; i < t.fieldCount(); ++i) EXPECT_TRUE(t.field(i).isNull()) << t.fieldInfo(i).name;
  EXPECT_EQ(t.field("NOMBRE").asString(), "");
  EXPECT_EQ(t.field("N").asInt(), 0);
  EXPECT_FALSE(t.field("MARCA").asBool());
  EXPECT_EQ(t.field("FECHA").asDate(), std::nullopt);
  EXPECT_EQ(t.field("NOTAS").asString(), "");
}

TEST(DbfFields, NumbersAreRightAlignedAndMustFit) {
  TempDir dir;
  fs::path file = dir / "num.dbf";
  Table::create(file, {smallIntField("S"), floatField("F"), numericField("D2", 6, 2), charField("C", 3)});
  Table t(file);
  t.append();
  struct Case {
    const char* field;
    double value;
    const char* stored;
  };
  // Rounding is half away from zero, with '.' whatever the locale.
  for (const Case& c :
       {Case{"S", 2.5, "     3"}, Case{"S", -2.5, "    -3"}, Case{"S", -99999, "-99999"}, Case{"D2", 0.125, "  0.13"},
        Case{"D2", -0.001, "  0.00"}, Case{"F", 29998, "          29998.0000"}}) {
    // 2.5 and 0.125 are exact in binary, so they are true halves and round to 3 and 0.13. -0.001
    // rounds to zero and loses its sign.
    t.field(c.field).setDouble(c.value);
    // The raw bytes are compared so that the padding counts too.
    EXPECT_EQ(std::string(t.row().raw(t.fieldIndex(c.field))), c.stored) << c.field << " " << c.value;
  }
  // The largest number six characters can hold, also used below to detect a write that changed S.
  t.field("S").setInt(999999);
  // The unary plus turns each lambda into a plain function pointer; otherwise each has its own
  // type and the list has no common one. 1000000 and -100000 need seven characters where S has
  // six, 1000.00 needs seven where D2 has six, and 1234 needs four where C has three.
  for (auto set : {+[](Table& tabla) { tabla.field("S").setInt(1000000); },
                   +[](Table& tabla) { tabla.field("S").setInt(-100000); },
                   +[](Table& tabla) { tabla.field("D2").setDouble(1000.0); },
                   +[](Table& tabla) { tabla.field("C").setInt(1234); },
                   +[](Table& tabla) { tabla.field("S").setDouble(std::nan("")); },
                   +[](Table& tabla) { tabla.field("S").setString("12a"); }}) {
    EXPECT_THROW(set(t), Error);
    EXPECT_EQ(t.field("S").asInt(), 999999);  // the failed write left the field alone
  }
  // Blanks around a number are accepted, while the stray letter in "12a" above is refused.
  t.field("S").setString(" 42 ");
  EXPECT_EQ(t.field("S").asInt(), 42);
  t.field("C").setString("ABCDEF");  // text is cut at the width
  EXPECT_EQ(t.field("C").asString(), "ABC");
}

TEST(DbfFields, NamesIgnoreCaseAndAreCutToTenCharacters) {
  TempDir dir;
  // The path has no extension, so .dbf is added, and the spelling given is the one used on disk.
  Table::create(dir / "Grupost", {charField("CodSubGruXade", 15), charField("NOMEABREVGRUPXADE", 5)});
  EXPECT_TRUE(fs::exists(dir / "Grupost.dbf"));
  Table t(dir / "GRUPOST.DBF");
  EXPECT_EQ(t.fieldInfo(0).name, "CODSUBGRUX");
  // The name looked up is cut and folded like the stored one, so all 13 letters still find
  // CODSUBGRUX.
  EXPECT_EQ(t.fieldIndex("codsubgruxade"), 0);
  EXPECT_EQ(t.fieldIndex("NOMEABREVG"), 1);
  // fieldIndex reports an unknown name as -1, whereas field throws.
  EXPECT_EQ(t.fieldIndex("NADA"), -1);
  EXPECT_THROW(t.field("NADA"), Error);
  // Both names become NOMEABREVG once cut to ten characters, so they clash.
  EXPECT_THROW(Table::create(dir / "dup", {charField("NOMEABREVGRUPO", 2), charField("NOMEABREVGRUPXADE", 2)}), Error);
  // A descriptor keeps the width in one byte, which cannot hold 256.
  EXPECT_THROW(Table::create(dir / "wide", {charField("TEXTO", 256)}), Error);
}

TEST(DbfFields, HeaderSaysWindows1252AndCountsTheRecords) {
  TempDir dir;
  fs::path file = dir / "h.dbf";
  Table::create(file, {charField("A", 2), memoField("M")});
  {
    Table t(file);
    for (int i = 0; i < 3; ++i) {
      t.append();
      t.field("A").setInt(i);
      t.post();
    }
  }
  std::string b = readFileBytes(file);
  auto u = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  EXPECT_EQ(u(0), 0x83);  // dBase III with memo file
  EXPECT_EQ(u(29), 0x57);
  EXPECT_EQ(u(4), 3);
  auto today = year_month_day{floor<days>(system_clock::now())};
  // The header stores the year as an offset from 1900, so 2024 is 124.
  EXPECT_EQ(u(1) + 1900, static_cast<int>(today.year()));
  std::size_t headerSize = static_cast<std::size_t>(u(8) | u(9) << 8),
              recordSize = static_cast<std::size_t>(u(10) | u(11) << 8);
  // Header, three records and the end mark account for the whole file.
  EXPECT_EQ(b.size(), headerSize + 3 * recordSize + 1);
  EXPECT_EQ(b.back(), '\x1A');
  EXPECT_TRUE(fs::exists(dir / "h.dbt"));
}

TEST(DbfFields, EditingARowRewritesOnlyThatRecordInPlace) {
  TempDir dir;
  fs::path file = dir / "edit.dbf";
  Table::create(file, {charField("A", 8), smallIntField("N")});
  {
    Table t(file);
    for (int i = 0; i < 5; ++i) {
      t.append();
      t.field("N").setInt(i);
      t.post();
    }
  }
  std::string before = readFileBytes(file);
  ino_t inode = inodeOf(file);
  {
    Table t(file);
    // Rows count from 0, so this is the third record.
    t.moveToRow(2);
    t.edit();
    // Eight letters fill A exactly, and the word is not in the file before.
    t.field("A").setString("cambiado");
    ASSERT_TRUE(t.post());
    // Written at post: a second reader of the file sees it before close.
    std::string now = readFileBytes(file);
    EXPECT_NE(now.find("cambiado"), std::string::npos);
  }
  std::string after = readFileBytes(file);
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(inodeOf(file), inode);
  std::size_t headerSize =
      static_cast<std::size_t>(static_cast<unsigned char>(before[8]) | static_cast<unsigned char>(before[9]) << 8);
  // Deletion flag 1, A 8 and N 6 make 15 bytes.
  std::size_t rs = 1 + 8 + 6;
  // The comparison starts at 4 because bytes 1 to 3 hold the date of the last update, which a post
  // may change. The record count at byte 4 is included and must stay the same.
  for (std::size_t i = 4; i < before.size(); ++i) {
    // Record 2 covers the 15 bytes from headerSize + 30 up to, but not including, headerSize + 45.
    bool inRecord2 = i >= headerSize + 2 * rs && i < headerSize + 3 * rs;
    if (!inRecord2) {
      ASSERT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
}

TEST(DbfFields, MemoTextsSurviveEditsOfOtherFieldsAndRewrites) {
  TempDir dir;
  fs::path file = dir / "HorarioAsig.dbf";
  Table::create(file, {smallIntField("N"), memoField("DIA1"), memoField("DIA2")});
  std::string text;
  {
    Table t(file);
    for (int n = 0; n < 4; ++n) {
      t.append();
      t.field("N").setInt(n);
      t.post();
    }
    t.moveToRow(1);
    // The text ends at 1310 bytes, so on the way it outgrows one 512-byte block and then a second.
    for (int k = 0; k < 60; ++k) {  // grows one entry at a time, as a timetable cell does
      t.edit();
      text += "Profesor " + std::to_string(k) + " (1A-A12)\r\n";
      t.field("DIA1").setString(text);
      t.post();
    }
    // This edit and the next leave DIA1 alone, and its text must survive both posts.
    t.edit();
    t.field("DIA2").setString("corto");
    t.post();
    t.edit();
    t.field("N").setInt(7);
    t.post();
    EXPECT_EQ(t.field("DIA1").asString(), text);
  }
  Table t(file);
  t.moveToRow(1);
  EXPECT_EQ(t.field("N").asInt(), 7);
  EXPECT_EQ(t.field("DIA1").asString(), text);
  EXPECT_EQ(t.field("DIA2").asString(), "corto");
  t.moveToRow(0);
  // Row 0 never received a memo, so the growth of row 1 must not have given it one.
  EXPECT_TRUE(t.field("DIA1").isNull());
}
