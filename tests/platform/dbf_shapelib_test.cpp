// Tables written by the layer read by shapelib's dbfdump, and tables written by
// shapelib's dbfcreate/dbfadd read by the layer: an independent dBase reader agrees.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/dbf/table.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace vardes::dbf;
using namespace std::chrono;
using vardes::test::TempDir;

namespace {

// The shell exits with 0 only when both lookups succeed. A shell that cannot start gives a
// non-zero result too, so the tests are then skipped and do not fail.
bool haveShapelib() {
  return std::system("command -v dbfdump >/dev/null 2>&1 && command -v dbfadd >/dev/null 2>&1") == 0;
}

std::string run(const std::string& command) {
  return vardes::test::runCommand(command);
}

// The path ends up inside a shell command line, and the quotes keep one that holds blanks as a
// single argument.
std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

struct Dump {
  struct FieldLine {
    char type;
    std::string name;
    int width, decimals;
  };
  // Kept in the order printed, because the test pairs them by position with the table's own
  // fields.
  std::vector<FieldLine> fields;
  // Looking up a name with [] that was not printed yields an empty string and adds it, so a
  // missing field shows up as a failed comparison.
  std::vector<std::map<std::string, std::string>> records;  // field name -> value as printed
};

// Parses `dbfdump -h -m [-r]`: "Field i: Type=C/String, Title=`NAME', Width=w, Decimals=d",
// then per record "Record: i" and "NAME: value" lines (value padded to the field width).
Dump dump(const fs::path& file, bool raw) {
  Dump d;
  std::istringstream in(run("dbfdump -h -m " + std::string(raw ? "-r " : "") + quoted(file)));
  std::string line;
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    if (line.rfind("Field ", 0) == 0) {
      Dump::FieldLine f{};
      // "Type=" is five characters long, so for "Type=C/String" this takes the 'C'.
      f.type = line[line.find("Type=") + 5];
      std::size_t t = line.find('`') + 1;
      // The title opens with a backquote and closes with an apostrophe, so the search for its end
      // starts after the opening mark.
      f.name = line.substr(t, line.find('\'', t) - t);
      // stoi stops at the first character that is not a digit, so "10, Decimals=0" gives 10.
      f.width = std::stoi(line.substr(line.find("Width=") + 6));
      f.decimals = std::stoi(line.substr(line.find("Decimals=") + 9));
      d.fields.push_back(f);
    } else if (line.rfind("Record: ", 0) == 0) {
      // Later value lines go into the newest record. Until the first one exists, the check on
      // records below drops any line with a colon.
      d.records.emplace_back();
    } else if (!d.records.empty() && line.find(": ") != std::string::npos) {
      std::size_t c = line.find(": ");
      // Only the first ": " separates name from value, so a value holding another one stays whole.
      // The padding is kept, since the tests check widths.
      d.records.back()[line.substr(0, c)] = line.substr(c + 2);
    }
  }
  return d;
}

}  // namespace

TEST(DbfShapelib, DbfdumpReadsWhatTheLayerWrites) {
  if (!haveShapelib()) GTEST_SKIP() << "shapelib tools (dbfdump, dbfadd) are not installed";
  TempDir dir;
  fs::path file = dir / "Asig.dbf";
  Table::create(
      file,
      {charField("ASIG", 10), charField("NHORAS", 3), smallIntField("N"), intField("ID"), floatField("THORAS"),
       FieldDef{"PESO", FieldType::Float, 12, 3}, logicalField("MARCA"), dateField("FECHA")},
      {tag("ASIG"), expressionTag("ASIGH", "ASIG+NHORAS"), descendingTag("N")});  // tags kept in the header
  {
    // The braces end this Table before dbfdump and the second Table open the file.
    Table t(file);
    t.append();
    t.field("ASIG").setString("Espa\xF1ol");  // "Español"
    t.field("NHORAS").setString("3\xBD");     // "3½"
    t.field("N").setInt(-7);
    t.field("ID").setInt(29998);
    t.field("THORAS").setDouble(12.5);
    t.field("PESO").setDouble(-0.25);
    t.field("MARCA").setBool(true);
    t.field("FECHA").setDate(year_month_day{year(2023), month(9), day(1)});
    t.post();
    t.append();  // blank row
    t.post();
  }
  Dump d = dump(file, true);
  Table t(file);
  // Fatal on a mismatch, because the loop indexes d.fields by the table's own count.
  ASSERT_EQ(d.fields.size(), static_cast<std::size_t>(t.fieldCount()));
  for (int i = 0; i < t.fieldCount(); ++i) {
    const auto& f = d.fields[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.name, t.fieldInfo(i).name);
    // The enumerators of FieldType carry the dBase type letter as their value, which is what the
    // dump prints first after "Type=".
    EXPECT_EQ(f.type, static_cast<char>(t.fieldInfo(i).type));
    EXPECT_EQ(f.width, t.fieldInfo(i).width);
    EXPECT_EQ(f.decimals, t.fieldInfo(i).decimals);
  }
  ASSERT_EQ(d.records.size(), 2u);
  // dbfdump -r prints a value's stored bytes without leading blanks, padded to the width.
  auto trimmed = [](std::string s) {
    // On an all-blank string this search gives npos and the erase empties it. The next search then
    // gives npos as well, and adding 1 wraps to 0, so erasing from there is valid on the empty
    // string.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  for (int r = 0; r < 2; ++r) {
    t.moveToRow(r);
    for (int i = 0; i < t.fieldCount(); ++i) {
      const std::string& shown = d.records[static_cast<std::size_t>(r)][t.fieldInfo(i).name];
      EXPECT_EQ(shown.size(), static_cast<std::size_t>(t.fieldInfo(i).width));
      // Both sides are trimmed because the dump moves a value's leading blanks; the width was
      // checked just before.
      EXPECT_EQ(trimmed(shown), trimmed(std::string(t.row().raw(i)))) << t.fieldInfo(i).name;
    }
  }
  // Seven bytes in a field of width 10 leave three blanks; the two bytes of NHORAS leave one in
  // width 3.
  EXPECT_EQ(d.records[0]["ASIG"], "Espa\xF1ol   ");
  EXPECT_EQ(d.records[0]["NHORAS"], "3\xBD ");
  // Interpreted (not raw): numbers read as values, blank fields as null.
  Dump v = dump(file, false);
  EXPECT_EQ(std::stoi(v.records[0]["N"]), -7);
  EXPECT_DOUBLE_EQ(std::stod(v.records[0]["THORAS"]), 12.5);
  EXPECT_DOUBLE_EQ(std::stod(v.records[0]["PESO"]), -0.25);
  // Only the first six characters are compared, the length of "(NULL)", so that padding after it
  // does not matter.
  EXPECT_EQ(v.records[1]["N"].substr(0, 6), "(NULL)");
  EXPECT_EQ(v.records[1]["ASIG"].substr(0, 6), "(NULL)");
}

TEST(DbfShapelib, LayerReadsAndExtendsWhatShapelibWrites) {
  if (!haveShapelib()) GTEST_SKIP() << "shapelib tools (dbfcreate, dbfadd) are not installed";
  TempDir dir;
  fs::path base = dir / "PROFT";
  ASSERT_EQ(std::system(("dbfcreate " + quoted(base) + " -s NOMBRE 12 -n MAXALUM 6 0 -n HORAS 12 3").c_str()), 0);
  // The literal is split after \xF1 because a hex escape takes every hex digit that follows, and
  // the 'a' would become part of it.
  ASSERT_EQ(std::system(("dbfadd " + quoted(base) +
                         " 'Pe\xF1"
                         "a \xBD' 42 -3.25")
                            .c_str()),
            0);
  ASSERT_EQ(std::system(("dbfadd " + quoted(base) + " '' '' ''").c_str()), 0);
  {
    Table t(dir / "proft");  // other case, no extension
    ASSERT_EQ(t.fieldCount(), 3);
    EXPECT_EQ(t.fieldInfo(1).type, FieldType::Numeric);
    EXPECT_EQ(t.fieldInfo(2).decimals, 3);
    ASSERT_EQ(t.rowCount(), 2);
    t.first();
    EXPECT_EQ(t.field("NOMBRE").asString(),
              "Pe\xF1"
              "a \xBD");
    EXPECT_EQ(t.field("MAXALUM").asInt(), 42);  // shapelib aligns numbers to the left
    EXPECT_DOUBLE_EQ(t.field("HORAS").asDouble(), -3.25);
    t.next();
    EXPECT_TRUE(t.field("MAXALUM").isNull());  // shapelib writes a null number as '*'s
    // A null number also reads as 0, so only isNull tells it from a stored zero.
    EXPECT_EQ(t.field("MAXALUM").asInt(), 0);
    EXPECT_EQ(t.field("NOMBRE").asString(), "");
    // HORAS is left unset in this row, which becomes the third record, index 2 in the dump below.
    t.append();
    t.field("NOMBRE").setString("Nuevo");
    t.field("MAXALUM").setInt(30);
    t.post();
  }
  Dump d = dump(dir / "PROFT.dbf", false);
  ASSERT_EQ(d.records.size(), 3u);
  // The five letters are padded with seven blanks to the width of 12 given to dbfcreate.
  EXPECT_EQ(d.records[2]["NOMBRE"], "Nuevo       ");
  EXPECT_EQ(std::stoi(d.records[2]["MAXALUM"]), 30);
}
